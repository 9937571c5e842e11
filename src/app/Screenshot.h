#pragma once
// The driver's `shot FILE`: renders the current frame offscreen to a PNG.

#include <functional>
#include <string>

namespace soothe {
class Engine;
// The offscreen context is made on the first shot; without GL every shot
// fails with the reason and the script goes on.
std::function<bool(const std::string& file, std::string& error)> makeScreenshotter(Engine& engine, int width,
                                                                                   int height);
}  // namespace soothe
