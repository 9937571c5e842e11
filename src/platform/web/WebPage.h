#pragma once
// The page's live game, as the page's test build (WebTestHooks.cpp) reaches it.

namespace soothe {
class Engine;

namespace web {
// Where the data package puts the game's files.
inline constexpr const char* kDataDir = "/game/data";
inline constexpr const char* kAssetDir = "/game/assets";
// Null until the game has started.
Engine* liveEngine();
// The canvas's size on the page, in CSS pixels.
void canvasCssSize(int& width, int& height);
}  // namespace web
}  // namespace soothe
