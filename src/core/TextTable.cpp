/*
 * Turns a whole text into a key-to-text map in one pass, row by row. Faults are gathered as
 * messages with the table's name and a row number counted from 1, and parsing goes on after each.
 * The UTF-8 check only reports: a row that fails it is still split and stored.
 */
#include "core/TextTable.h"

#include <cstdint>

namespace soothe {

namespace {
// Whether `s` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool validUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + size_t(extra) + 1 > s.size()) return false;
        // Keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 continuation bytes.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((d >> 6) != 0x2) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Smallest code point that needs each length; C0 80 decodes to 0, below 0x80, so it is
        // rejected as overlong.
        static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += size_t(extra) + 1;
    }
    return true;
}
}  // namespace

TextTable TextTable::parse(const std::string& name, const std::string& text) {
    TextTable t;
    size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    for (int line = 1;; ++line) {
        const size_t end = text.find('\n', start);
        std::string row = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!row.empty() && row.back() == '\r') row.pop_back();
        if (!validUtf8(row)) t.problems.push_back(name + " line " + std::to_string(line) + ": not valid UTF-8");
        const size_t eq = row.find('=');
        if (eq == std::string::npos) {
            t.problems.push_back(name + " line " + std::to_string(line) + ": no \"=\" in \"" + row + "\"");
        } else {
            // A further "=" ends the text.
            const size_t next = row.find('=', eq + 1);
            // "a=b=c" has eq 1 and next 3, giving key "a" and text "b".
            std::string key = row.substr(0, eq);
            std::string value = row.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
            // The key is copied, not moved, because the message below still reads it.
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
