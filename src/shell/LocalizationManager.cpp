/*
 * Loads the two text tables and answers lookups in the current language. GetInstance() builds the
 * manager on first use, parsing both tables, and then takes the language from the "lang"
 * preference. setLang() changes the field and the preference together. The run reset deletes the
 * instance, so a pointer from GetInstance() must not be kept from one run to the next.
 */
#include "shell/LocalizationManager.h"

#include "core/Engine.h"
#include "core/Log.h"

namespace soothe {

LocalizationManager* LocalizationManager::_instance = nullptr;
const RunReset LocalizationManager::runReset(&LocalizationManager::resetRun);

void LocalizationManager::resetRun() {
    delete _instance;
    _instance = nullptr;
}

TextTable TextTable::parse(const std::string& name, const std::string& text) {
    TextTable t;
    size_t start = 0;
    for (int line = 1;; ++line) {
        const size_t end = text.find('\n', start);
        // The last row has no line feed and runs to the end. A text that ends in a line feed
        // therefore yields an empty last row, which is reported as having no "=".
        const std::string row = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t eq = row.find('=');
        if (eq == std::string::npos) {
            t.problems.push_back(name + " line " + std::to_string(line) + ": no \"=\" in \"" + row + "\"");
        } else {
            // A further "=" ends the text.
            const size_t next = row.find('=', eq + 1);
            std::string key = row.substr(0, eq);
            // For "a=b=c", eq is 1 and next is 3, so the value is the 3 - 1 - 1 = 1 character "b".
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
    // No engine is treated like a missing text: the table stays empty and lookups in it give "".
    const auto text = e ? e->resources().text(name) : std::nullopt;
    if (!text) {
        Log::error("Text table " + name + " is missing");
        return {};
    }
    TextTable t = TextTable::parse(name, *text);
    for (const auto& p : t.problems) Log::error("Text table " + p);
    // A member is not moved by a plain return, so the move avoids copying the map.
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
    // Any language other than "zh" reads the English table.
    const auto& table = language == chinese ? dic1 : dic2;
    auto it = table.find(key);
    return it == table.end() ? std::string() : it->second;
}

}  // namespace soothe
