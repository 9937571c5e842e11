#pragma once
// The outside addresses the game opens, from the text resource "links"
// (key=address lines: "site" for the policy pages, "service" for customer
// service). Opening goes through the app's services, never a shell.

#include <string>

namespace soothe {

class Engine;

// The address under `key`; empty (and an error line) when it is missing or
// not an http(s) address.
std::string linkAddress(Engine& engine, const std::string& key);
// Opens `url` when it is not empty and the app can open addresses.
void openLink(Engine& engine, const std::string& url);

}  // namespace soothe
