/*
 * Gives each test its own engine, built in SetUp and dropped in TearDown, and moves it only by
 * fixed steps of 1/60 s, so timing does not depend on the machine's speed.
 */
#include "support/Fixture.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace soothe::test {

Json cameraNode(const std::string& name) {
    return {{"name", name}, {"tag", "MainCamera"}, {"position", {0, 0, -10}}, {"components", {{{"type", "Camera"}}}}};
}

EngineConfig testConfig() {
    EngineConfig c;
    c.dataDir = SOOTHE_DATA_DIR;
    c.assetDir = SOOTHE_ASSET_DIR;
    return c;
}

void EngineTest::SetUp() { engine_ = std::make_unique<Engine>(testConfig()); }
void EngineTest::TearDown() { engine_.reset(); }

void EngineTest::loadScene(const std::string& name, Json doc) {
    engine_->resources().addScene(name, std::move(doc));
    ASSERT_TRUE(engine_->loadSceneNow(name));
}

void EngineTest::frames(int n) {
    for (int i = 0; i < n; ++i) engine_->step(1.0f / 60.0f);
}

// The small margin absorbs float error: 0.1f is slightly over 0.1, so times 60 it passes 6 and
// would round up to 7 frames instead of 6.
void EngineTest::seconds(float s) { frames(int(std::ceil(double(s) * 60.0 - 1e-6))); }

SceneNode* EngineTest::node(const std::string& path) {
    SceneNode* n = engine_->find(path, true);
    EXPECT_NE(n, nullptr) << "no node " << path;
    return n;
}

void EngineTest::pointerDown(Vec3 world) { engine_->input().pointerDown(engine_->worldToScreen(world)); }
void EngineTest::pointerUp(Vec3 world) { engine_->input().pointerUp(engine_->worldToScreen(world)); }

}  // namespace soothe::test
