#pragma once
// Scenes a test builds from a few nodes: a camera first, the run services
// with one more sound in their pool and the game state fresh.

#include <string>
#include <utility>

#include "support/Fixture.h"

namespace soothe {
class SoundManager;
}

namespace soothe::test {

class FixtureSceneTest : public EngineTest {
protected:
    FixtureSceneTest(std::string scene, std::string extraSound)
        : scene_(std::move(scene)), extraSound_(std::move(extraSound)) {}
    void SetUp() override;
    // Loads the nodes, after the camera, as this fixture's scene or as `name`.
    void open(Json nodes);
    void open(Json nodes, const std::string& name);
    SoundManager* services = nullptr;

private:
    std::string scene_;
    std::string extraSound_;
};

}  // namespace soothe::test
