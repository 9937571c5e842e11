#pragma once
// A toy played through its real scene data: the run-wide services, the scene
// opened with its first frame run, and its controller found. Each toy's
// fixture derives from ToyTest<Controller>, names its scene and adds the
// moves only that toy has.

#include <string>
#include <utility>

#include "core/Button.h"
#include "core/Visual.h"
#include "support/Fixture.h"
#include "support/RunServices.h"

namespace soothe {
class SoundManager;
}

namespace soothe::test {

// What tells one toy's scene from another's, beyond its controller.
struct ToyScene {
    std::string scene;
    std::string items = "Canvas/Bar/Item";  // the choice buttons, numbered from 1
    std::string coinSet = "CoinSet";        // where the reward's coins land
    int screenWidth = 0;                    // 0: the engine's own screen
    int screenHeight = 0;
};

inline void expectNear(Vec3 actual, Vec3 expected) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "axis " << i;
}

template <class Toy>
class ToyTest : public EngineTest {
protected:
    explicit ToyTest(ToyScene scene) : scene_(std::move(scene)) {}

    void SetUp() override {
        EngineTest::SetUp();
        if (scene_.screenWidth > 0) engine().input().setScreenSize(scene_.screenWidth, scene_.screenHeight);
        sound = addRunServices(engine());
        open();
        if (!HasFatalFailure()) setUpToy();
    }
    // What a toy's own fixture sets up once its scene is open.
    virtual void setUpToy() {}
    // Loads the toy's scene afresh, runs one frame and finds the controller.
    void open() {
        ASSERT_TRUE(engine().loadSceneNow(scene_.scene));
        frames(1);
        toy = engine().findObjectOfType<Toy>();
        ASSERT_NE(toy, nullptr);
    }
    // Replay reloads the scene at the end of a frame: the controller is a new one.
    void replay() {
        click("Canvas/Replay");
        frames(2);
        toy = engine().findObjectOfType<Toy>();
    }

    void click(const std::string& path) { node(path)->getComponent<Button>()->click(); }
    void choose(int item) { click(scene_.items + std::to_string(item)); }
    Vec2 screenAt(const std::string& path) { return engine().worldToScreen(node(path)->worldPosition()); }
    // The pointer down on a node for a frame, then up where it went down.
    void tap(const std::string& path) { gestures().tap(screenAt(path)); }
    using EngineTest::tap;
    // Runs frames until `done` holds or `limit` frames have run; returns how many ran.
    template <class Done>
    int framesUntil(Done done, int limit) {
        int n = 0;
        for (; n < limit && !done(); ++n) frames(1);
        return n;
    }
    int framesUntilLogged(const std::string& line, int limit) {
        return framesUntil([&] { return log.has(line); }, limit);
    }

    SpriteRenderer* renderer(const std::string& path) { return node(path)->getComponent<SpriteRenderer>(); }
    std::string sprite(const std::string& path) { return renderer(path)->sprite->name; }
    int coins() { return node(scene_.coinSet)->childCount(); }
    int wallet() { return engine().prefs().getInt("TotalCoin"); }

    SoundManager* sound = nullptr;
    Toy* toy = nullptr;

private:
    ToyScene scene_;
};

}  // namespace soothe::test
