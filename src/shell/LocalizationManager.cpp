#include "shell/LocalizationManager.h"

#include <cstdint>

#include "core/Engine.h"
#include "core/Log.h"

namespace soothe {

LocalizationManager* LocalizationManager::_instance = nullptr;
const RunReset LocalizationManager::runReset(&LocalizationManager::resetRun);

void LocalizationManager::resetRun() {
    delete _instance;
    _instance = nullptr;
}

namespace {
// Whether `s` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool validUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + size_t(extra) + 1 > s.size()) return false;
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((d >> 6) != 0x2) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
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

namespace {
std::map<std::string, std::string> loadTable(const std::string& name) {
    Engine* e = Engine::current();
    const auto text = e ? e->resources().text(name) : std::nullopt;
    if (!text) {
        Log::error("Text table " + name + " is missing");
        return {};
    }
    TextTable t = TextTable::parse(name, *text);
    for (const auto& p : t.problems) Log::error("Text table " + p);
    return std::move(t.entries);
}
}  // namespace

LocalizationManager::LocalizationManager() : dic1(loadTable(chinese)), dic2(loadTable(english)) {}

LocalizationManager* LocalizationManager::GetInstance() {
    if (!_instance) {
        _instance = new LocalizationManager();
        if (Engine* e = Engine::current()) {
            Prefs& p = e->prefs();
            if (!p.hasKey("lang")) p.setString("lang", chinese);
            _instance->setLang(p.getString("lang"));
        }
    }
    return _instance;
}

void LocalizationManager::setLang(const std::string& lan) {
    language = lan;
    if (Engine* e = Engine::current()) e->prefs().setString("lang", lan);
}

std::string LocalizationManager::GetValue(const std::string& key) const {
    const auto& table = language == chinese ? dic1 : dic2;
    auto it = table.find(key);
    if (it != table.end()) return it->second;
    // A blank label with no word of why is hard to find: say it, once a key and table.
    const std::string tableName = language == chinese ? chinese : english;
    if (missingReported_.insert(tableName + "\n" + key).second)
        Log::error("Text key \"" + key + "\" is not in the " + tableName + " table");
    return {};
}

}  // namespace soothe
