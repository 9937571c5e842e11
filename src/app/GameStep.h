#pragma once

namespace soothe {

// The engine's one step of game time, on every platform and in the headless
// driver: a toy takes the same seconds at any display rate, and scripted
// plays are reproducible.
inline constexpr float kGameStep = 1.0f / 60.0f;

}  // namespace soothe
