// The fidget spinner played through its real scene data ("ZuplyScreen9"),
// and the 2D rigid body it turns on.
#include <cmath>
#include <string>
#include <vector>

#include "core/AudioSource.h"
#include "core/Physics.h"
#include "core/Visual.h"
#include "minigames/SwipSpin.h"
#include "minigames/ZUDScreen9.h"
#include "support/ToyTest.h"

namespace soothe::test {
namespace {

// The body keeps its angular velocity in degrees per second, while torque over inertia gives
// radians; one radian is about 57.3 degrees.
constexpr float kDegPerRad = 180.0f / kPi;
// Length of a physics step in seconds, used both to step a lone body by hand and to work out what
// the engine's own step should give.
constexpr float kStep = 0.02f;

// Fixture for the spinner toy in its real scene. Setup finds the swipe component and the body it
// turns, and the helpers bring the toy to a known state. A test usually calls chooseAndStart(),
// then holdAt() to fix the angle and clear old motion, and then swipes or waits for counts. Swipes
// and counting do nothing until Next has been pressed.
class SpinnerToyTest : public ToyTest<ZUDScreen9> {
protected:
    SpinnerToyTest() : ToyTest({.scene = "ZuplyScreen9"}) {}
    void setUpToy() override {
        spin = engine().findObjectOfType<SwipSpin>();
        ASSERT_NE(spin, nullptr);
        body = node("Fidget")->getComponent<RigidBody2D>();
        ASSERT_NE(body, nullptr);
    }
    void chooseAndStart(int design = 2) {
        choose(design);
        // Next needs this second to reach its place before it can be clicked.
        seconds(1.0f);
        click("NextActive");
        frames(1);
    }
    // Down, one move, up: three frames of the primary pointer.
    void swipe(Vec2 from, Vec2 to) { gestures().swipe(from, to, 1); }
    // The spinner held still at an angle, so that each step counts or not.
    void holdAt(float degrees) {
        // The drag stays at zero for the rest of the test, so speed added later is not damped and
        // can be compared with a plain formula.
        body->angularDrag = 0;
        body->angularVelocity = 0;
        node("Fidget")->localEuler.z = degrees;
    }
    // Frames until the counter reaches `count` (one physics step counts at most one).
    void stepUntilCount(int count) {
        // The frame limit is far above what is needed: at one count per step of 0.02 s, 1000
        // counts take 20 s, or about 1200 frames at 60 per second.
        framesUntil([&] { return spin->RotationCount >= count; }, 100000);
    }
    std::string counterText() { return node("Canvas/BarCanvas/Count")->getComponent<Text>()->text; }
    float fill() { return node("InnerBar")->getComponent<UIImage>()->fillAmount; }
    AudioSource* whirr() { return node("FidgetFast")->getComponent<AudioSource>(); }

    SwipSpin* spin = nullptr;
    RigidBody2D* body = nullptr;
};

TEST_F(SpinnerToyTest, ChoosingANextStartsTheHintAndTheProgressDisplay) {
    EXPECT_FALSE(node("Canvas/BarCanvas")->activeSelf());
    EXPECT_TRUE(toy->barOnOff);
    EXPECT_FALSE(spin->isRotating);
    // The label starts as two zeros, but counts are written without padding, so the first one
    // reads "1".
    EXPECT_EQ(counterText(), "00");

    choose(5);
    EXPECT_EQ(sprite("Fidget"), "spinner_orange");
    seconds(1.0f);
    EXPECT_EQ(node("Fidget")->localPosition, Vec3(0, -2, 0));
    EXPECT_EQ(node("NextActive")->localPosition, Vec3(2, 0.5f, 0));

    click("NextActive");
    EXPECT_TRUE(node("Canvas/BarCanvas")->activeSelf());
    EXPECT_FALSE(node("Canvas/PanelBtn")->activeSelf());
    EXPECT_TRUE(spin->isRotating);
    SceneNode* hand = node("HandHint");
    seconds(0.5f);
    EXPECT_EQ(hand->localPosition, Vec3(0, -2.5f, 0));
    seconds(1.5f);  // 2 s: scaled away while its swipe loops go on
    EXPECT_EQ(hand->localScale, Vec3(0, 0, 0));
    EXPECT_NE(hand->localPosition, Vec3(0, -2.5f, 0));
    seconds(1.7f);
    // About 3.7 s after the click the hand has moved on to its place for the swipe hint, and Next
    // has left for x = 12.
    EXPECT_EQ(hand->localPosition, Vec3(1.5f, -2.3f, 0));
    EXPECT_EQ(node("NextActive")->localPosition, Vec3(12, 0.5f, 0));
}

// One swipe with the blocking flags set before it. Positions have y growing upward, so going from
// y 100 to 200 is an up swipe. The expected counts serve for both the log lines and the torque.
struct SwipeCase {
    const char* name;
    Vec2 from, to;
    bool upBlocked, downBlocked;
    int ups, downs;  // accepted swipes of each kind
};

TEST_F(SpinnerToyTest, OnlyRightwardDiagonalSwipesAddTorqueOnce) {
    // Straight swipes are refused along with leftward ones: a swipe must move on both axes, and to
    // the right. The blocked cases show that each flag stops its own kind and that blocking up
    // swipes leaves down swipes working.
    const std::vector<SwipeCase> cases = {
        {"right and up", {100, 100}, {300, 200}, false, false, 1, 0},
        {"mirrored leftward", {300, 100}, {100, 200}, false, false, 0, 0},
        {"right and down", {100, 300}, {400, 100}, false, false, 0, 1},
        {"left and down", {400, 300}, {100, 100}, false, false, 0, 0},
        {"straight right", {100, 100}, {500, 100}, false, false, 0, 0},
        {"straight up", {100, 100}, {100, 500}, false, false, 0, 0},
        {"up with up swipes blocked", {100, 100}, {300, 200}, true, false, 0, 0},
        {"down with up swipes blocked", {100, 300}, {400, 100}, true, false, 0, 1},
        {"down with down swipes blocked", {100, 300}, {400, 100}, false, true, 0, 0},
    };
    chooseAndStart();
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Clears the speed left by the case before, which would otherwise add to this one because
        // there is no drag.
        holdAt(0);
        spin->upValue = c.upBlocked;
        spin->downValue = c.downBlocked;
        swipe(c.from, c.to);
        frames(2);  // the torque acts in the next physics step
        EXPECT_EQ(log.count("up swipe"), c.ups);
        EXPECT_EQ(log.count("Up Value is great"), c.ups);
        EXPECT_EQ(log.count("down swipe"), c.downs);
        EXPECT_EQ(log.count("Up Down is great"), c.downs);
        // An accepted swipe of either kind turns the spinner the same way. The torque acts for one
        // step, so the speed gained is Torque / inertia * 0.02 * 57.3, about 1.146 degrees per
        // second for each unit of Torque / inertia. With no accepted swipe it is 0.
        const float expected = float(c.ups + c.downs) * spin->Torque * kStep * kDegPerRad / body->inertia;
        EXPECT_NEAR(body->angularVelocity, expected, 1e-2f);
    }
    spin->setFalse();
    EXPECT_FALSE(spin->upValue);
    EXPECT_FALSE(spin->downValue);
}

TEST_F(SpinnerToyTest, APressAndReleaseInOneFrameAddsNothing) {
    chooseAndStart();
    holdAt(0);
    // Both events are queued before a frame runs, so the toy sees the press and the release
    // together and has no movement to measure.
    engine().input().pointerDown({100, 100});
    engine().input().pointerUp({100, 100});
    frames(3);
    EXPECT_EQ(spin->currentSwip, Vec2(0, 0));
    EXPECT_FLOAT_EQ(body->angularVelocity, 0.0f);
    EXPECT_FALSE(log.has("up swipe"));
    EXPECT_FALSE(log.has("down swipe"));
}

TEST_F(SpinnerToyTest, TheTapOnNextIsNoSwipe) {
    choose(1);
    seconds(1.0f);
    // Released up and to the right of where no press was seen.
    const Vec3 next = node("NextActive")->worldPosition();
    pointerDown(next);
    frames(1);
    pointerUp(next);
    frames(3);
    ASSERT_TRUE(spin->isRotating);
    EXPECT_FALSE(log.has("up swipe"));
    EXPECT_FLOAT_EQ(body->angularVelocity, 0.0f);
    // A real swipe right after the tap must still count, which shows that ignoring the tap did not
    // leave the detection stuck.
    swipe({100, 100}, {300, 200});
    EXPECT_EQ(log.count("up swipe"), 1);
}

TEST_F(SpinnerToyTest, BeforeNextSwipesDoNothingAndTheCounterRests) {
    // 200 is an angle that would count on each step once the toy is started, so a count of 0 here
    // is due to Next not having been pressed.
    holdAt(200);
    swipe({100, 100}, {300, 200});
    frames(30);
    EXPECT_FLOAT_EQ(body->angularVelocity, 0.0f);
    EXPECT_EQ(spin->RotationCount, 0);
    EXPECT_EQ(counterText(), "00");
}

TEST_F(SpinnerToyTest, TheCounterPassingOneThousandPaysTheRewardOnce) {
    chooseAndStart();
    holdAt(120);  // not past 190: nothing counts
    frames(30);
    EXPECT_EQ(counterText(), "00");
    EXPECT_FLOAT_EQ(fill(), 0.0f);

    // Held still past 190, the spinner gains a count on each physics step, which reaches large
    // counts without spinning it that many times.
    holdAt(200);
    stepUntilCount(1);
    EXPECT_EQ(counterText(), "1");
    // The bar shows the count over 1000: 1 gives 0.001 and 1000 gives a full bar.
    EXPECT_FLOAT_EQ(fill(), 0.001f);
    stepUntilCount(2);
    EXPECT_EQ(counterText(), "2");

    // Exactly 1000 fills the bar but pays nothing; the reward comes when the count goes above it,
    // at 1001.
    stepUntilCount(1000);
    EXPECT_EQ(spin->RotationCount, 1000);
    EXPECT_EQ(counterText(), "1000");
    EXPECT_FLOAT_EQ(fill(), 1.0f);
    EXPECT_TRUE(node("Canvas/BarCanvas")->activeSelf());
    EXPECT_TRUE(spin->isRotating);
    EXPECT_FALSE(log.has("Blast call"));

    stepUntilCount(1001);
    EXPECT_FALSE(node("Canvas/BarCanvas")->activeSelf());
    EXPECT_FALSE(spin->isRotating);
    EXPECT_EQ(log.count("Blast call"), 1);
    EXPECT_TRUE(log.has("获得金币"));
    EXPECT_TRUE(log.has("changeState3"));
    EXPECT_EQ(coins(), 5);
    EXPECT_EQ(wallet(), 100);
    seconds(1.0f);
    EXPECT_FLOAT_EQ(node("Back")->localPosition.y, -2.0f);
    EXPECT_FLOAT_EQ(node("Replay")->localPosition.y, -2.0f);

    // Done: no more counting, no more swipes, the spinner still turns freely.
    seconds(5.0f);
    // The angle is still 200, so five seconds of counting would have added 5 / 0.02 = 250.
    EXPECT_EQ(spin->RotationCount, 1001);
    // With no drag this speed adds 100 * 0.02 = 2 degrees a step, so a few frames are enough to
    // take the angle above 200 without wrapping.
    body->angularVelocity = 100;
    swipe({100, 100}, {300, 200});
    frames(3);
    EXPECT_FALSE(log.has("up swipe"));
    EXPECT_GT(node("Fidget")->localEuler.z, 200.0f);
    EXPECT_EQ(log.count("Blast call"), 1);
}

TEST_F(SpinnerToyTest, WithTheProgressDisplayClosedTheCounterRunsOnWithoutAReward) {
    chooseAndStart();
    // The reward depends on the display being open, so with it closed the count passes 1001 and
    // the toy stays in its turning state.
    node("Canvas/BarCanvas")->setActive(false);
    holdAt(300);
    stepUntilCount(1100);
    EXPECT_EQ(spin->RotationCount, 1100);
    EXPECT_TRUE(spin->isRotating);
    EXPECT_FALSE(log.has("Blast call"));
    EXPECT_EQ(coins(), 0);
}

TEST_F(SpinnerToyTest, TheWhirrRestartsOnUpSwipesOnlyWhenItsClipIsLongerThanOneSecond) {
    struct Case {
        const char* clip;
        bool restarts;
    };
    chooseAndStart();
    for (const Case& c : {Case{"FidgetWhirr", true}, Case{"PressHum", false}}) {
        SCOPED_TRACE(c.clip);
        log.clear();
        whirr()->setClip(engine().resources().clip(c.clip));
        swipe({100, 100}, {300, 200});
        EXPECT_TRUE(whirr()->isPlaying());
        // These frames put the clip far enough along to tell the outcomes apart: the next swipe
        // lasts three frames, so a restarted clip is behind the old time and one left alone is
        // ahead of it.
        frames(20);
        const float before = whirr()->time();
        swipe({100, 100}, {300, 200});
        // Two up swipes have been made since the log was cleared, yet one message is expected at
        // most: the first swipe starts a silent source and is no repeat.
        EXPECT_EQ(log.count("Repeat to new "), c.restarts ? 1 : 0);
        if (c.restarts)
            EXPECT_LT(whirr()->time(), before);
        else
            EXPECT_GT(whirr()->time(), before);
        // Down swipes make no sound of their own.
        whirr()->stop();
        swipe({100, 300}, {400, 100});
        EXPECT_FALSE(whirr()->isPlaying());
    }
}

TEST(RigidBody2DTorque, TurnsUnderTorqueSlowsWithDragAndReadsBackInOneTurn) {
    SceneNode n("Spinner");
    auto* body = n.addComponent<RigidBody2D>();
    body->inertia = 2;
    body->angularDrag = 0.5f;
    body->addTorque(100);
    body->step(kStep);
    // Torque is applied first and drag then divides the result: 100 / 2 * 0.02 is 1 radian per
    // second, or 57.3 degrees, and dividing by 1 + 0.02 * 0.5 = 1.01 gives about 56.7.
    const float first = 100.0f / 2 * kStep * kDegPerRad / (1 + kStep * 0.5f);
    EXPECT_NEAR(body->angularVelocity, first, 1e-3f);
    body->step(kStep);  // force-mode torque acts in one step only
    EXPECT_NEAR(body->angularVelocity, first / (1 + kStep * 0.5f), 1e-3f);
    // 2000 steps are 40 s. Each divides the speed by 1.01, which leaves far less than the one
    // percent allowed after the loop.
    for (int i = 0; i < 2000; ++i) {
        body->step(kStep);
        ASSERT_GE(n.localEuler.z, 0.0f);
        ASSERT_LT(n.localEuler.z, 360.0f);
        EXPECT_FLOAT_EQ(body->rotation(), n.localEuler.z);
    }
    EXPECT_LT(body->angularVelocity, first * 0.01f);
    // Backwards, the angle wraps the other way.
    body->addTorque(-400, ForceMode2D::Impulse);
    // The forward run ends near 115 degrees, so turning back has to cross zero, and the angle must
    // come round from the top of the range instead of going negative.
    for (int i = 0; i < 100; ++i) body->step(kStep);
    EXPECT_GE(n.localEuler.z, 0.0f);
    EXPECT_LT(n.localEuler.z, 360.0f);
}

TEST(RigidBody2DTorque, AnglesWrapIntoOneTurn) {
    // The range includes 0 but not 360, so whole turns in either direction give 0, and 725 gives
    // 725 - 720 = 5. The case -1e-7 is there for rounding: adding 360 to it in float gives exactly
    // 360, which must still come out as 0.
    const std::vector<std::pair<float, float>> cases = {{0, 0},     {190, 190}, {360, 0},    {725, 5},
                                                        {-10, 350}, {-360, 0},  {-1e-7f, 0}, {359.5f, 359.5f}};
    for (auto [in, out] : cases) EXPECT_FLOAT_EQ(wrapDegrees360(in), out) << in;
}

}  // namespace
}  // namespace soothe::test
