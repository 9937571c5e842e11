/*
 * Only the two exact names pass, and the node is looked up anew for each callback, so no pointer
 * is kept across scene loads. Past those checks, the result is whatever sendMessage returns.
 */
#include "standins/HostCallbacks.h"

#include "core/Engine.h"
#include "core/Log.h"

namespace soothe {

bool deliverHostCallback(Engine& engine, const std::string& method) {
    if (method != "RewardSuccess" && method != "buySuccess") {
        Log::error("Host callback \"" + method + "\" refused: the game takes only RewardSuccess and buySuccess");
        return false;
    }
    SceneNode* node = engine.find(kRewardNodeName);
    if (!node) {
        Log::error("Host callback \"" + method + "\" has no node \"" + std::string(kRewardNodeName) + "\" to go to");
        return false;
    }
    return engine.sendMessage(node, method, std::nullopt);
}

}  // namespace soothe
