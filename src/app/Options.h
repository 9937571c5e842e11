#pragma once
// Command line of the game binary.

#include <cstdint>
#include <optional>
#include <string>

namespace soothe {

struct Options {
    bool headless = false;
    bool checkData = false;
    std::string script;
    std::string prefs;  // empty: the user's data folder
    std::string scene;  // empty: first of the build order
    uint64_t seed = 1;
    int width = 1920, height = 1080;
    std::string dataDir, assetDir;
    std::string host = "desktop";  // none | desktop | test
    std::string channel = "xiaomi";
    int32_t age = 8;
    bool reward = true, order = false;
    // Pages the desktop host opens; SOOTHE_PRIVACY_URL / SOOTHE_STORE_URL
    // replace the defaults, --privacy-url / --store-url replace both.
    std::string privacyUrl = "https://soothe.example.com/privacy-policy/";
    std::string storeUrl = "https://store.example.com/store/apps/details?id=com.soothe.toys";
};

// Parses argv; on a bad argument returns nullopt and sets `error`.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
const char* usageText();

}  // namespace soothe
