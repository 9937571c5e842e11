#pragma once
// The coin reward of a finished play, shared by the toys' frame and the
// slime house's goals: five coins jump out of the scene's "CoinSet" and stay
// where they land, and the "complete" panel pops beside the toy (its own
// coins fly into the counter). What each caller pays and reports is its own.

#include <cstdint>
#include <string>

namespace soothe {

class Engine;
class SceneNode;
struct Sprite;

namespace reward {

inline constexpr int32_t kAmount = 100;  // coins one finished play pays

// Five copies of `coinTemplate` below `coinSet`, each jumping to a spot of
// the box x -3..3, y -2..-1 of its space. `last` is the coin made last; false
// when a coin could not be made (the rest are not made).
bool scatterCoins(Engine& engine, SceneNode& coinSet, const std::string& coinTemplate, SceneNode*& last);
// The "complete" panel: after a short beat it pops in with its sound and
// confetti. With a `prize` it shows that picture, large, in place of the coin
// amount, and sends no coins to the counter (a toy that pays none).
void showPanel(Engine& engine, const Sprite* prize = nullptr);

}  // namespace reward
}  // namespace soothe
