/*
 * Looks up and checks an address, reporting failure as an empty string that openLink skips, so the
 * two calls can be chained without a test between them.
 */
#include "flow/Links.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/TextTable.h"
#include "core/WebAddress.h"

namespace soothe {

std::string linkAddress(Engine& engine, const std::string& key) {
    const auto text = engine.resources().text("links");
    if (!text) {
        Log::error("Link addresses (links) are missing");
        return {};
    }
    const TextTable table = TextTable::parse("links", *text);
    auto it = table.entries.find(key);
    // The reason logged for an absent key, since the || then never reaches webAddress.
    std::string why = "missing";
    if (it == table.entries.end() || !webAddress(it->second, why)) {
        Log::error("Link \"" + key + "\" is not an http(s) address in links (" + why + ")");
        return {};
    }
    return it->second;
}

void openLink(Engine& engine, const std::string& url) {
    if (url.empty()) return;
    if (AppServices* app = engine.app()) app->openUrl(url);
}

}  // namespace soothe
