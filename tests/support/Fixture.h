#pragma once
// A test engine: data from the repository, art and sounds from the build,
// prefs in memory, fixed 1/60 s frames, and a capture of every log line.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/Gestures.h"
#include "core/Log.h"

namespace soothe::test {

EngineConfig testConfig();
// A main camera at the origin looking down z, as a scene node.
Json cameraNode(const std::string& name = "Cam");

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    Engine& engine() { return *engine_; }
    // Registers `doc` as scene `name` and loads it now.
    void loadScene(const std::string& name, Json doc);
    void frames(int n);
    void seconds(float s);  // whole frames covering s
    SceneNode* node(const std::string& path);
    // Mouse at a world point, as the player's finger; no frame runs.
    void pointerDown(Vec3 world);
    void pointerUp(Vec3 world);
    // The player's fingers and mouse, a frame a step (core/Gestures.h).
    Gestures gestures() {
        return Gestures(engine_->input(), [this](int n) { frames(n); });
    }
    Vec2 screen(Vec3 world) { return engine_->worldToScreen(world); }
    // The pointer's gestures at world points, each step a frame.
    void down(Vec3 world) { gestures().down(screen(world)); }
    void moveTo(Vec3 world) { gestures().move(screen(world)); }
    void up(Vec3 world) { gestures().up(screen(world)); }
    void up() { gestures().up(); }  // where the pointer is
    void tap(Vec3 world) { gestures().tap(screen(world)); }
    // Every node below the loaded roots, inactive ones included, each once.
    template <typename F>
    void eachNode(F&& visit) {
        std::vector<const SceneNode*> todo;
        for (auto& r : engine().roots()) todo.push_back(r.get());
        while (!todo.empty()) {
            const SceneNode* n = todo.back();
            todo.pop_back();
            for (auto& c : n->children()) todo.push_back(c.get());
            visit(n);
        }
    }
    LogCapture log;
    std::unique_ptr<Engine> engine_;
};

}  // namespace soothe::test
