/*
 * Passes each log line in turn to a process-wide list of callbacks. Callers register a sink, keep
 * the id they get back and hand it in again to unregister. LogCapture is such a sink tied to an
 * object's lifetime: it stores the lines it hears, and its queries search that store.
 */
#include "core/Log.h"

#include <algorithm>
#include <utility>

namespace soothe {

namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};
// Built on first use, so a sink can be added even while other files' static objects are still
// being constructed.
std::vector<SinkEntry>& sinks() {
    static std::vector<SinkEntry> s;
    return s;
}
int nextId = 1;
}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warn:
            return "warn";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enum.
    return "info";
}

void Log::write(LogLevel level, const std::string& text) {
    // Copy: a sink may add or remove sinks while it runs.
    auto copy = sinks();
    // A sink added during this loop first hears the next line.
    for (auto& s : copy) s.sink(level, text);
}

int Log::addSink(Sink sink) {
    int id = nextId++;
    sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::removeSink(int id) {
    auto& s = sinks();
    // An unknown id erases nothing.
    s.erase(std::remove_if(s.begin(), s.end(), [id](const SinkEntry& e) { return e.id == id; }), s.end());
}

LogCapture::LogCapture() {
    // The lambda holds this object's address, so the destructor has to unregister it.
    id_ = Log::addSink([this](LogLevel level, const std::string& text) { lines_.push_back({level, text}); });
}
LogCapture::~LogCapture() { Log::removeSink(id_); }

bool LogCapture::has(std::string_view text) const { return count(text) > 0; }
bool LogCapture::has(LogLevel level, std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level && l.text == text; });
}
int LogCapture::count(std::string_view text) const {
    return int(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}
bool LogCapture::contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text.find(fragment) != std::string::npos; });
}

}  // namespace soothe
