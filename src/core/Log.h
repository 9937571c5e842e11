#pragma once
// The platform log. Lines go to every registered sink; tests and the
// headless driver read them through a sink.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace soothe {

enum class LogLevel { Info, Warn, Error };

const char* logLevelName(LogLevel level);  // "info", "warn", "error"

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;
    static void info(const std::string& text) { write(LogLevel::Info, text); }
    static void warn(const std::string& text) { write(LogLevel::Warn, text); }
    static void error(const std::string& text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, const std::string& text);
    static int addSink(Sink sink);
    static void removeSink(int id);
};

// Collects lines while it lives; for tests.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<Line>& lines() const { return lines_; }
    bool has(std::string_view text) const;
    bool has(LogLevel level, std::string_view text) const;
    int count(std::string_view text) const;
    bool contains(std::string_view fragment) const;  // any line containing it
    void clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int id_;
};

// "True"/"False" as the game's log lines print booleans.
inline const char* boolText(bool b) { return b ? "True" : "False"; }

}  // namespace soothe
