#pragma once
// The driver's `shot FILE`: renders the current frame offscreen to a PNG.

#include <functional>
#include <memory>
#include <string>

namespace soothe {
class Engine;
// An offscreen context already being made.
struct ScreenshotStart;
// Begins the offscreen context on a helper thread when the script takes any
// shot (of width x height), so that loading the GL driver overlaps reading
// the data; null when it takes none (or the build has no renderer).
std::shared_ptr<ScreenshotStart> beginScreenshots(const std::string& scriptFile, int width, int height);
// The offscreen context is made on the first shot unless `started`; without
// GL every shot fails with the reason and the script goes on.
std::function<bool(const std::string& file, std::string& error)> makeScreenshotter(
    Engine& engine, int width, int height, std::shared_ptr<ScreenshotStart> started = nullptr);
}  // namespace soothe
