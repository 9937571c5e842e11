// Input state, camera conversions and physics queries.
#include <nlohmann/json.hpp>

#include "core/Camera.h"
#include "support/Fixture.h"
#include "support/Probe.h"

namespace soothe::test {
namespace {

// Each test starts from the same small scene: a camera at z -10, a box at (2, 1, 0) and an
// inactive cover one unit nearer the camera. World points are turned into screen points and back,
// rays and point tests are put to the colliders, and pointer and finger events are fed in and read
// back as state. The input tests run a frame between feeding events and reading them; a moved or
// turned node counts in the next query without one.
class InputPhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The call list is reached through the class, not the engine, so it is emptied before the
        // load; otherwise an entry left by an earlier test could satisfy a later search.
        Probe::calls().clear();
        // Both boxes are 0.2 deep, so their near faces lie at z -0.1 and z -1.1, which is 9.9 and
        // 8.9 from the camera. The ray tests rest on these two distances.
        loadScene("s", {{"nodes",
                         {{{"name", "Cam"},
                           {"tag", "MainCamera"},
                           {"position", {0, 0, -10}},
                           {"components", {{{"type", "Camera"}}}}},
                          {{"name", "Box"},
                           {"position", {2, 1, 0}},
                           {"components",
                            {{{"type", "BoxCollider"}, {"size", {1, 1, 0.2}}}, {{"type", "Probe"}, {"label", "box"}}}}},
                          {{"name", "Cover"},
                           {"position", {2, 1, -1}},
                           {"active", false},
                           {"components", {{{"type", "BoxCollider"}, {"size", {1, 1, 0.2}}}}}}}}});
    }
};

TEST_F(InputPhysicsTest, ScreenAndWorldConvertAtSizeFiveAndSixteenByNine) {
    EXPECT_EQ(engine().worldToScreen({0, 0, 0}), Vec2(960, 540));
    // Five units fill the upper half of the view, 540 pixels, so a unit is 108 pixels and the
    // right edge lies at 960 / 108 = 8.8889.
    const Vec3 top = engine().screenToWorld({1920, 1080});
    EXPECT_NEAR(top.x, 8.8889f, 1e-3);
    EXPECT_NEAR(top.y, 5.0f, 1e-4);
    auto* cam = engine().mainCamera();
    cam->node()->localEuler.z = 90;  // a shaken camera turns the view
    // One unit right of the centre. With the camera rolled by 90 degrees its right is the world's
    // up, so the point lands at (0, 1).
    const Vec3 turned = engine().screenToWorld({960 + 108, 540});
    EXPECT_NEAR(turned.x, 0, 1e-4);
    EXPECT_NEAR(turned.y, 1, 1e-4);
}

TEST_F(InputPhysicsTest, RayCastFindsNearestColliderWithDistanceAndRespectsMaxLength) {
    const Ray ray = engine().screenRay(engine().worldToScreen({2, 1, 0}));
    auto hit = engine().raycast(ray, 1e8f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->node()->name, "Box");
    EXPECT_NEAR(hit->distance, 9.9f, 1e-4);
    EXPECT_FALSE(engine().raycast(ray, 9.0f));
    // Once active, the cover is nearer at 8.9 and wins; the first cast went past it because it was
    // inactive.
    node("Cover")->setActive(true);
    hit = engine().raycast(ray, 1e8f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->node()->name, "Cover");
    EXPECT_FALSE(engine().raycast(engine().screenRay(engine().worldToScreen({5, 1, 0})), 1e8f));
}

TEST_F(InputPhysicsTest, CollidersAddedAtRunTimeAnswerAndPointTestsWorkIn2D) {
    SceneNode* n = engine().createNode("Late");
    n->localPosition = {-3, 0, 0};
    auto* c2 = n->addComponent<BoxCollider2D>();
    c2->size = {2, 1};
    // The box spans x -4 to -2 and y -0.5 to 0.5: the first point is inside, the second 0.1 beyond
    // the right edge.
    EXPECT_EQ(engine().overlapPoint2D({-2.2f, 0.4f}), c2);
    EXPECT_EQ(engine().overlapPoint2D({-1.9f, 0}), nullptr);
    n->localEuler.z = 90;
    EXPECT_EQ(engine().overlapPoint2D({-3, 0.9f}), c2);
    auto* c3 = n->addComponent<BoxCollider>();
    auto hit = engine().raycast(engine().screenRay(engine().worldToScreen({-3, 0, 0})), 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, c3);
}

TEST_F(InputPhysicsTest, MouseIsFingerZeroAndFingersRestUntilEnded) {
    Input& in = engine().input();
    in.pointerDown({100, 100});
    in.fingerDown(1, {500, 500});
    frames(1);
    EXPECT_TRUE(in.mouseButtonDown());
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touches()[0].fingerId, 0);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    frames(1);
    EXPECT_FALSE(in.mouseButtonDown());
    EXPECT_TRUE(in.mouseButton());
    EXPECT_EQ(in.touches()[1].phase, TouchPhase::Stationary);
    in.pointerMove({120, 100});
    in.fingerUp(1, {500, 500});
    frames(1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(in.touches()[1].phase, TouchPhase::Ended);
    in.pointerUp({120, 100});
    frames(1);
    EXPECT_TRUE(in.mouseButtonUp());
    EXPECT_EQ(in.touchCount(), 1);
    frames(1);
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(InputPhysicsTest, TheBeganTouchesAreTheNewOnesWhereTheyAreAtTheEndOfTheFrame) {
    Input& in = engine().input();
    in.fingerDown(3, {10, 10});
    frames(1);
    in.fingerMove(3, {15, 10});
    in.fingerDown(5, {40, 40});
    in.pointerDown({60, 60});
    in.pointerMove({70, 60});  // moved in the frame it went down: still began, at its last place
    in.fingerDown(7, {80, 80});
    in.fingerUp(7, {80, 80});  // down and up between two frames: began now, ended the next
    frames(1);
    // Finger 3 is left out because it went down a frame earlier. The others are listed in the
    // order they went down: 5, the mouse as 0, then 7.
    ASSERT_EQ(in.began().size(), 3u);
    EXPECT_EQ(in.began()[0].fingerId, 5);
    EXPECT_EQ(in.began()[1].fingerId, 0);
    EXPECT_EQ(in.began()[1].position, Vec2(70, 60));
    EXPECT_EQ(in.began()[2].fingerId, 7);
    frames(1);
    EXPECT_TRUE(in.began().empty());
    EXPECT_EQ(in.touchCount(), 4);  // finger 7 is listed once more, ended
    frames(1);
    EXPECT_EQ(in.touchCount(), 3);
}

TEST_F(InputPhysicsTest, AFingerReachesAHundredUnitsIntoTheScene) {
    const Vec2 at = engine().worldToScreen({2, 1, 0});
    struct Case {
        float boxZ;
        bool hit;
    };
    // The camera is at z -10 and the box 0.2 deep: its near face at z - 0.1.
    for (const Case c : {Case{0, true}, Case{89, true}, Case{91, false}}) {
        // At z 89 the near face is 98.9 away, inside the default reach of 100; at z 91 it is 100.9
        // away and missed.
        SCOPED_TRACE(c.boxZ);
        node("Box")->localPosition.z = c.boxZ;
        const auto hit = engine().hitUnder(at);
        EXPECT_EQ(bool(hit), c.hit);
        if (hit) {
            EXPECT_NEAR(hit->distance, c.boxZ + 9.9f, 1e-3);
        }
        EXPECT_TRUE(engine().hitUnder(at, 1e8f)) << "a longer reach finds it";
    }
    EXPECT_FALSE(engine().hitUnder(engine().worldToScreen({5, 1, 0})));
}

TEST_F(InputPhysicsTest, PointerHooksGoToTheColliderUnderThePointer) {
    pointerDown({2, 1, 0});
    frames(1);
    pointerUp({6, 1, 0});  // released elsewhere: the pressed node still hears it
    frames(1);
    auto& calls = Probe::calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "box:pointerDown"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "box:pointerUp"), calls.end());
}

TEST_F(InputPhysicsTest, BodiesIntegrateInFixedStepsAndNotWhilePaused) {
    SceneNode* n = engine().createNode("Spinner");
    auto* rb = n->addComponent<RigidBody2D>();
    rb->angularDrag = 0;
    rb->addTorque(kPi / 180.0f * 50.0f);  // one step of force
    frames(1);
    EXPECT_EQ(rb->angularVelocity, 0.0f);  // 1/60 s: no fixed step yet
    frames(1);
    EXPECT_NEAR(rb->angularVelocity, 1.0f, 1e-3);  // 50 * 0.02 s
    // Sixty frames in all make about one second, so at 1 degree per second the node has turned
    // about 1 degree; the tolerance takes up the start, before the first fixed step.
    frames(58);
    EXPECT_NEAR(n->localEuler.z, 1.0f, 0.05f);
    engine().time().timeScale = 0;
    const float held = n->localEuler.z;
    frames(30);
    EXPECT_FLOAT_EQ(n->localEuler.z, held);

    SceneNode* ball = engine().createNode("Ball");
    auto* body = ball->addComponent<RigidBody>();
    engine().time().timeScale = 1;
    // One second of fall gives a speed of 9.81 and a drop of about 4.9. The speed tolerance of 0.2
    // leaves room for one fixed step, 9.81 * 0.02 = 0.196.
    seconds(1);
    EXPECT_NEAR(body->velocity.y, -9.81f, 0.2f);
    EXPECT_LT(ball->localPosition.y, -4.5f);
}

}  // namespace
}  // namespace soothe::test
