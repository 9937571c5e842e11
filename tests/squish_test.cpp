// The squish ball played through its real scene data ("ZUPScene6"), with
// fingers as a phone reports them.
#include <cmath>
#include <string>
#include <vector>

#include "core/AudioSource.h"
#include "core/Visual.h"
#include "minigames/ZUPScene6Squish.h"
#include "shell/SoundManager.h"
#include "support/ToyTest.h"

namespace soothe::test {
namespace {

constexpr int kBallFinger = 1;
constexpr int kScissorFinger = 2;

class SquishToyTest : public ToyTest<ZUPScene6Squish> {
protected:
    // 128 px a unit: world points on a 1/128 grid map to pixels exactly,
    // so the open bounds of the cutting area can be met exactly.
    SquishToyTest() : ToyTest({.scene = "ZUPScene6", .screenWidth = 2560, .screenHeight = 1280}) {}
    Vec2 px(Vec3 world) { return engine().worldToScreen(world); }
    void down(int finger, Vec3 at) { engine().input().fingerDown(finger, px(at)); }
    void moveTo(int finger, Vec3 at) { engine().input().fingerMove(finger, px(at)); }
    void lift(int finger, Vec3 at) { engine().input().fingerUp(finger, px(at)); }
    Vec3 ballCentre() { return node("Ball1")->worldPosition() + Vec3{0, 1.8f, 0}; }
    Vec3 scissors() { return node("Scissor")->worldPosition(); }
    float squeezed() { return renderer("Ball2")->color.a; }

    // Ball 3, then next: the toy is unlocked, the hint hand in.
    void chooseAndUnlock() {
        choose(3);
        seconds(1.0f);
        click("NextActive");
        seconds(1.0f);
    }
    // A finger on the ball, held; the scissors come in over 0.5 s.
    void squeeze() {
        down(kBallFinger, ballCentre());
        seconds(0.6f);
    }
    // Drags `finger` along the points in steps of 1/8 unit, one frame each,
    // up to the frame the scissors snap.
    void drag(int finger, std::vector<Vec3> path) {
        Vec3 at = path.front();
        for (size_t i = 1; i < path.size(); ++i) {
            const Vec3 to = path[i];
            const int steps = int(std::ceil(std::max(std::fabs(to.x - at.x), std::fabs(to.y - at.y)) * 8));
            for (int s = 1; s <= steps; ++s) {
                gestures().move(px(at + (to - at) * (float(s) / float(steps))), finger);
                if (log.has("In Area")) return;
            }
            at = to;
        }
    }
    // The second finger takes the scissors where they are and follows `path`.
    void takeScissorsAlong(std::vector<Vec3> path) {
        const Vec3 grip = scissors();
        gestures().down(px(grip), kScissorFinger);
        path.insert(path.begin(), grip);
        drag(kScissorFinger, path);
    }
};

TEST_F(SquishToyTest, SqueezeThenCutWithASecondFingerEndsInTheReward) {
    EXPECT_TRUE(toy->isSquish);
    EXPECT_TRUE(log.has("isSquish True"));
    EXPECT_FALSE(node("CuttingText")->activeSelf());

    choose(3);
    EXPECT_EQ(sprite("Ball1"), "ball_green");
    EXPECT_EQ(sprite("Ball2"), "ball_green_squish");
    EXPECT_EQ(sprite("Spot"), "spot_green");
    EXPECT_EQ(sound->sfxAudio->clip()->name, "SquishChoose");
    seconds(1.0f);
    EXPECT_EQ(node("Ball1")->localPosition, Vec3(0, 0, 0));
    expectNear(node("NextActive")->localPosition, {-1.5f, 2.5f, 0});

    click("NextActive");
    EXPECT_FALSE(toy->isSquish);
    EXPECT_FALSE(node("Canvas/PanelBtn")->activeSelf());
    seconds(1.0f);
    expectNear(node("NextActive")->localPosition, {11, 2.5f, 0});
    EXPECT_EQ(node("Hint")->localPosition, Vec3(0, 0, 0));

    squeeze();
    EXPECT_EQ(sound->sfxAudio->clip()->name, "SquishSqueeze");
    expectNear(scissors(), {0, 3.7f, 0});
    EXPECT_GT(squeezed(), 0.4f);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(squeezed(), 1.0f);
    EXPECT_TRUE(node("CuttingText")->activeSelf());
    EXPECT_FLOAT_EQ(node("Hint")->localPosition.x, 12.0f);

    takeScissorsAlong({{-1, 2, 0}, {-1, -1, 0}});
    EXPECT_EQ(log.count("Here is the name Scissor"), 1);
    EXPECT_EQ(log.count("In Area"), 1);
    EXPECT_EQ(scissors(), Vec3(-2.5f, -0.3f, 0));
    EXPECT_TRUE(toy->isSquish);
    EXPECT_FALSE(node("CuttingText")->activeSelf());

    // Snip, open, snip, and away; the reward 2.1 s after the snap.
    seconds(0.5f);
    EXPECT_EQ(sprite("Scissor"), "scissors_closed");
    EXPECT_EQ(sound->sfxAudio->clip()->name, "ScissorSnip");
    seconds(0.2f);
    EXPECT_EQ(sprite("Scissor"), "scissors_open");
    seconds(0.2f);
    EXPECT_EQ(sprite("Scissor"), "scissors_closed");
    seconds(0.2f);
    EXPECT_EQ(sprite("Scissor"), "scissors_open");
    EXPECT_EQ(sound->sfxAudio->clip()->name, "SquishCut");
    frames(59);
    EXPECT_FALSE(log.has("Blast call"));
    frames(1);  // 126 frames after the snap frame: 2.1 s
    EXPECT_TRUE(log.has("Blast call"));
    EXPECT_TRUE(log.has("获得金币"));
    EXPECT_TRUE(log.has("changeState3"));
    EXPECT_EQ(coins(), 5);
    EXPECT_EQ(wallet(), 100);
    EXPECT_FLOAT_EQ(node("Ball1")->localScale.y, 0.5f);
    EXPECT_FLOAT_EQ(squeezed(), 0.0f);
    EXPECT_FLOAT_EQ(node("Spot")->localScale.x, 1.0f);
    expectNear(scissors(), {-10, 0, 0});
    seconds(1.0f);
    EXPECT_FLOAT_EQ(node("Back")->localPosition.y, -2.0f);
    EXPECT_FLOAT_EQ(node("Replay")->localPosition.y, -2.0f);
    seconds(5);
    EXPECT_EQ(log.count("Blast call"), 1);
}

TEST_F(SquishToyTest, BeforeNextTheBallAndTheScissorsIgnoreThePlayer) {
    choose(1);
    seconds(1.0f);
    const Vec3 restingScissors = scissors();
    squeeze();
    seconds(1.0f);
    down(kScissorFinger, {0, 3.7f, 0});
    frames(1);
    drag(kScissorFinger, {{0, 3.7f, 0}, {-1, -1, 0}});
    lift(kBallFinger, ballCentre());
    frames(1);
    seconds(1.0f);
    EXPECT_FLOAT_EQ(squeezed(), 0.0f);
    EXPECT_FALSE(node("CuttingText")->activeSelf());
    EXPECT_EQ(scissors(), restingScissors);
    EXPECT_EQ(node("Scissor")->localScale, Vec3(1, 1, 1));
    EXPECT_FALSE(log.has("isSquish False"));
    EXPECT_FALSE(log.has("In Area"));
    EXPECT_TRUE(node("Canvas/PanelBtn")->activeSelf());
}

TEST_F(SquishToyTest, OneFingerNeverMovesTheScissors) {
    chooseAndUnlock();
    squeeze();
    lift(kBallFinger, ballCentre());
    seconds(0.5f);
    down(kScissorFinger, scissors());
    frames(1);
    drag(kScissorFinger, {scissors(), {-1, 2, 0}, {-1, -1, 0}});
    lift(kScissorFinger, {-1, -1, 0});
    frames(1);
    expectNear(scissors(), {0, 3.7f, 0});
    EXPECT_FALSE(log.has("Here is the name Scissor"));
    EXPECT_FALSE(log.has("In Area"));
}

TEST_F(SquishToyTest, LettingGoBeforeOneSecondNeverShowsThePrompt) {
    chooseAndUnlock();
    down(kBallFinger, ballCentre());
    bool prompted = false;
    for (int i = 0; i < 40; ++i) {  // about 0.65 s
        frames(1);
        prompted = prompted || node("CuttingText")->activeSelf();
    }
    const float reached = squeezed();
    EXPECT_GT(reached, 0.3f);
    EXPECT_LT(reached, 1.0f);
    lift(kBallFinger, ballCentre());
    frames(1);
    for (int i = 0; i < 90; ++i) {
        frames(1);
        prompted = prompted || node("CuttingText")->activeSelf();
    }
    EXPECT_FALSE(prompted);
    EXPECT_FLOAT_EQ(squeezed(), 0.0f);

    // Held for the full second, the prompt shows; letting go hides it.
    squeeze();
    seconds(0.5f);
    EXPECT_TRUE(node("CuttingText")->activeSelf());
    lift(kBallFinger, ballCentre());
    frames(4);  // the button settles back to its size, then reports the release
    EXPECT_FALSE(node("CuttingText")->activeSelf());
    seconds(0.5f);
    EXPECT_FLOAT_EQ(squeezed(), 0.0f);
}

// Points on the open bounds of the cutting area, approached from outside it.
struct AreaCase {
    const char* name;
    std::vector<Vec3> path;
    bool snaps;
};

TEST_F(SquishToyTest, OnlyTheOpenCuttingAreaSnapsTheScissors) {
    const std::vector<AreaCase> cases = {
        {"x = -4", {{-4, 3, 0}, {-4, -1, 0}}, false},
        {"x = 0", {{0, 3, 0}, {0, -1, 0}}, false},
        {"y = 0", {{-5, 3, 0}, {-5, 0, 0}, {-1, 0, 0}}, false},
        {"y = -2", {{-5, 3, 0}, {-5, -2, 0}, {-1, -2, 0}}, false},
        {"inside", {{-1, 3, 0}, {-1, 0.125f, 0}, {-1, -1, 0}}, true},
    };
    chooseAndUnlock();
    squeeze();
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        takeScissorsAlong(c.path);
        if (c.snaps) {
            EXPECT_EQ(log.count("In Area"), 1);
            EXPECT_EQ(scissors(), Vec3(-2.5f, -0.3f, 0));
            seconds(2.1f);
            EXPECT_EQ(log.count("Blast call"), 1);
        } else {
            EXPECT_FALSE(log.has("In Area"));
            EXPECT_EQ(scissors(), c.path.back() + Vec3(0, 0, -2));
            // Lifting the finger on them puts them back at rest.
            lift(kScissorFinger, c.path.back());
            frames(1);
            EXPECT_EQ(scissors(), Vec3(-1, 3, -2));
        }
    }
}

TEST_F(SquishToyTest, TwoFingersOnTheScissorsStartTheCutOnce) {
    chooseAndUnlock();
    squeeze();
    const Vec3 grip = scissors();
    down(kScissorFinger, grip);
    down(3, grip);
    frames(1);
    EXPECT_EQ(log.count("Here is the name Scissor"), 2);
    for (Vec3 at = grip; at.y > -1; at = at + Vec3{-0.0625f, -0.125f, 0}) {
        moveTo(kScissorFinger, at);
        moveTo(3, at);
        frames(1);
    }
    EXPECT_EQ(log.count("In Area"), 1);
    seconds(3.0f);
    EXPECT_EQ(log.count("Blast call"), 1);
    EXPECT_EQ(coins(), 5);
    EXPECT_EQ(wallet(), 100);
}

TEST_F(SquishToyTest, AnySecondTouchWillDoAndTheBallStaysSqueezedUntilTheCutFadesIt) {
    chooseAndUnlock();
    squeeze();
    seconds(0.5f);
    // The second finger does not have to hold the ball: a finger resting on
    // the table serves as well, the scissors follow the other one.
    lift(kBallFinger, ballCentre());
    down(4, {6, -4, 0});
    frames(1);
    EXPECT_FLOAT_EQ(squeezed(), 1.0f);
    takeScissorsAlong({{-1, 2, 0}, {-1, -1, 0}});
    EXPECT_EQ(log.count("In Area"), 1);
    frames(40);  // the fade-out of the release ran its course
    EXPECT_FLOAT_EQ(squeezed(), 0.0f);
}

TEST_F(SquishToyTest, ReleasingTheBallAfterTheSnapKeepsItSqueezed) {
    chooseAndUnlock();
    squeeze();
    seconds(0.5f);
    takeScissorsAlong({{-1, 2, 0}, {-1, -1, 0}});
    ASSERT_EQ(log.count("In Area"), 1);
    lift(kBallFinger, ballCentre());
    seconds(1.0f);
    EXPECT_FLOAT_EQ(squeezed(), 1.0f);
    EXPECT_TRUE(toy->isSquish);
    seconds(1.1f);
    EXPECT_FLOAT_EQ(squeezed(), 0.0f);
}

TEST_F(SquishToyTest, TheDesktopMouseTakesTheScissorsAsTheSecondFinger) {
    chooseAndUnlock();
    // The right button holds the ball (finger 1), then the left button,
    // which is finger 0, goes down on the scissors: second in the list.
    squeeze();
    const Vec3 grip = scissors();
    pointerDown(grip);
    frames(1);
    ASSERT_EQ(engine().input().touchCount(), 2);
    EXPECT_EQ(engine().input().touches()[1].fingerId, 0);
    for (Vec3 at = grip; at.y > -1; at = at + Vec3{-0.0625f, -0.125f, 0}) {
        engine().input().pointerMove(px(at));
        frames(1);
    }
    EXPECT_EQ(log.count("In Area"), 1);
    seconds(2.1f);
    EXPECT_EQ(log.count("Blast call"), 1);
}

TEST(TouchOrder, AFingerThatLandsAgainGoesToTheEndOfTheList) {
    Input in;
    in.fingerDown(3, {10, 10});
    in.fingerDown(0, {20, 20});
    in.beginFrame();
    in.fingerUp(3, {10, 10});
    in.beginFrame();
    in.beginFrame();  // finger 3 has left
    in.fingerDown(3, {30, 30});
    in.fingerDown(5, {40, 40});
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 3);
    EXPECT_EQ(in.touches()[0].fingerId, 0);
    EXPECT_EQ(in.touches()[1].fingerId, 3);
    EXPECT_EQ(in.touches()[2].fingerId, 5);
    // Lifted and down again within one frame: the lift is seen first, then
    // a new touch, listed last.
    in.fingerUp(0, {20, 20});
    in.fingerDown(0, {50, 50});
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 3);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 3);
    EXPECT_EQ(in.touches()[2].fingerId, 0);
    EXPECT_EQ(in.touches()[2].phase, TouchPhase::Began);
    EXPECT_EQ(in.touches()[2].position, (Vec2{50, 50}));
}

}  // namespace
}  // namespace soothe::test
