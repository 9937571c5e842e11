#pragma once
// The game's text tables (data/text/*.txt): localised texts, link addresses.

#include <map>
#include <string>
#include <vector>

namespace soothe {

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

}  // namespace soothe
