#pragma once
// The two text tables ("zh", "en") and the current language. One instance
// for the run, made on first use; it takes its language from "lang".

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/TextTable.h"

namespace soothe {

struct RunReset;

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
