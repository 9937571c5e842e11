/*
 * Prepares the engine, services and game state, then loads scenes built from a test's nodes.
 */
#include "support/FixtureScene.h"

#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "shell/SoundManager.h"
#include "support/RunServices.h"

namespace soothe::test {
void FixtureSceneTest::SetUp() {
    EngineTest::SetUp();
    services = addRunServices(engine());
    services->sounds.push_back(engine().resources().clip(extraSound_));
    // The instance outlives a single test, so values left by the previous one are overwritten
    // here.
    GameManager::Instance() = GameManager{};
}

void FixtureSceneTest::open(Json nodes) { open(std::move(nodes), scene_); }

void FixtureSceneTest::open(Json nodes, const std::string& name) {
    nodes.insert(nodes.begin(), cameraNode("Main Camera"));
    loadScene(name, {{"nodes", nodes}});
}

}  // namespace soothe::test
