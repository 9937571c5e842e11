/*
 * Loads both text tables once and looks keys up in the one for the current language. GetInstance()
 * builds the manager on first use and takes the language from Prefs, while setLang() writes each
 * change back there. resetRun() drops the instance, so the next use loads everything afresh.
 */
#include "shell/LocalizationManager.h"

#include "core/Engine.h"
#include "core/Log.h"

namespace soothe {

LocalizationManager* LocalizationManager::_instance = nullptr;
const RunReset LocalizationManager::runReset(&LocalizationManager::resetRun);

void LocalizationManager::resetRun() {
    // Pointers handed out by GetInstance() dangle from here on; deleting a null instance is
    // harmless.
    delete _instance;
    _instance = nullptr;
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
    // Entries that parsed are kept even when problems were logged. The explicit move avoids
    // copying the map, since a member of a local is not moved by itself.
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
    // The code is not checked: GetValue() uses dic1 for "zh" and dic2 for anything else, so "fr"
    // would read English.
    language = lan;
    if (Engine* e = Engine::current()) e->prefs().setString("lang", lan);
}

std::string LocalizationManager::GetValue(const std::string& key) const {
    const auto& table = language == chinese ? dic1 : dic2;
    auto it = table.find(key);
    if (it != table.end()) return it->second;
    // A blank label with no word of why is hard to find: say it, once a key and table.
    const std::string tableName = language == chinese ? chinese : english;
    // insert() reports true only for a new entry, so "zh\nstart" and "en\nstart" are each logged
    // once.
    if (missingReported_.insert(tableName + "\n" + key).second)
        Log::error("Text key \"" + key + "\" is not in the " + tableName + " table");
    return {};
}

}  // namespace soothe
