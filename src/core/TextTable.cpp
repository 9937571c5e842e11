#include "core/TextTable.h"

namespace soothe {

TextTable TextTable::parse(const std::string& name, const std::string& text) {
    TextTable t;
    size_t start = 0;
    for (int line = 1;; ++line) {
        const size_t end = text.find('\n', start);
        const std::string row = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t eq = row.find('=');
        if (eq == std::string::npos) {
            t.problems.push_back(name + " line " + std::to_string(line) + ": no \"=\" in \"" + row + "\"");
        } else {
            // A further "=" ends the text.
            const size_t next = row.find('=', eq + 1);
            std::string key = row.substr(0, eq);
            std::string value = row.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
            if (!t.entries.emplace(key, std::move(value)).second)
                t.problems.push_back(name + " line " + std::to_string(line) + ": key \"" + key +
                                     "\" again (the first one is kept)");
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return t;
}

}  // namespace soothe
