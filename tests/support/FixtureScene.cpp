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
    GameManager::Instance() = GameManager{};
}

void FixtureSceneTest::open(Json nodes) { open(std::move(nodes), scene_); }

void FixtureSceneTest::open(Json nodes, const std::string& name) {
    nodes.insert(nodes.begin(), cameraNode("Main Camera"));
    loadScene(name, {{"nodes", nodes}});
}

void FixtureSceneTest::down(Vec3 world) {
    engine().input().pointerDown(engine().worldToScreen(world));
    frames(1);
}

void FixtureSceneTest::moveTo(Vec3 world) {
    engine().input().pointerMove(engine().worldToScreen(world));
    frames(1);
}

void FixtureSceneTest::up() {
    engine().input().pointerUp(engine().input().mousePosition());
    frames(1);
}

}  // namespace soothe::test
