#include "flow/Links.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TextTable.h"

namespace soothe {

namespace {
bool plainAddress(const std::string& url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    // Blanks and control characters have no place in an address we hand on.
    return scheme && std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 127; });
}
}  // namespace

std::string linkAddress(Engine& engine, const std::string& key) {
    const auto text = engine.resources().text("links");
    if (!text) {
        Log::error("Link addresses (links) are missing");
        return {};
    }
    const TextTable table = TextTable::parse("links", *text);
    auto it = table.entries.find(key);
    if (it == table.entries.end() || !plainAddress(it->second)) {
        Log::error("Link \"" + key + "\" is not an http(s) address in links");
        return {};
    }
    return it->second;
}

void openLink(Engine& engine, const std::string& url) {
    if (url.empty()) return;
    if (AppServices* app = engine.app()) app->openUrl(url);
}

}  // namespace soothe
