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
};

// Parses argv; on a bad argument returns nullopt and sets `error`.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
const char* usageText();

}  // namespace soothe
