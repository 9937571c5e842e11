#pragma once
// The way back from a host application into the game: a callback by method
// name to the node that carries RewardNode. Only the two callbacks the game
// offers are delivered; any other name is refused with an error line.

#include <string>

namespace soothe {

class Engine;

// The node name hosts address their callbacks to (the scene data's name).
inline constexpr const char* kRewardNodeName = "RewardNode";

// On the main thread. False when refused or when no such node is live.
bool deliverHostCallback(Engine& engine, const std::string& method);

}  // namespace soothe
