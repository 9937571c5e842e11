#pragma once
// The run-wide services start-up leaves behind: the sound service (with
// "Coin2" in its pool) and a persistent host bridge.

namespace soothe {
class Engine;
class SoundManager;
namespace test {
SoundManager* addRunServices(Engine& engine);
}  // namespace test
}  // namespace soothe
