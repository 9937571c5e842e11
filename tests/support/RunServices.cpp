/*
 * Puts the sound service and the host bridge on nodes of their own, marks the bridge's node to
 * survive scene loads, and returns the sound service for further setup.
 */
#include "support/RunServices.h"

#include "core/Engine.h"
#include "host/Constant.h"
#include "shell/SoundManager.h"

namespace soothe::test {

SoundManager* addRunServices(Engine& engine) {
    SceneNode* services = engine.createNode("Services");
    auto* sound = services->addComponent<SoundManager>();
    sound->sounds = {engine.resources().clip("Coin2")};
    SceneNode* bridge = engine.createNode("Bridge");
    bridge->addComponent<Constant>();
    engine.dontDestroyOnLoad(bridge);
    return sound;
}

}  // namespace soothe::test
