#pragma once
// The two text tables ("zh", "en") and the current language. One instance
// for the run, made on first use; it takes its language from "lang".

#include <map>
#include <set>
#include <string>
#include <vector>

namespace soothe {

struct RunReset;

// A table in the game's format: a line per line feed, parts per "=", the
// first part the key and the second the text; nothing is trimmed, except
// what an editor adds on its own: a carriage return before the line feed
// (CRLF files read as LF) and a byte-order mark at the start. Lines without
// "=", repeated keys (first entry kept) and text that is not UTF-8 are
// reported.
struct TextTable {
    std::map<std::string, std::string> entries;
    std::vector<std::string> problems;  // "zh line 3: ..." for the log
    static TextTable parse(const std::string& name, const std::string& text);
};

class LocalizationManager {
public:
    static constexpr const char* chinese = "zh";
    static constexpr const char* english = "en";

    static LocalizationManager* GetInstance();

    std::string language = "zh";
    std::map<std::string, std::string> dic1;  // Chinese
    std::map<std::string, std::string> dic2;  // English

    void setLang(const std::string& lan);
    // Empty when the key is not in the current language's table (logged
    // once a key and table).
    std::string GetValue(const std::string& key) const;

private:
    mutable std::set<std::string> missingReported_;
    LocalizationManager();
    static LocalizationManager* _instance;
    static void resetRun();
    static const RunReset runReset;
};

}  // namespace soothe
