/*
 * Runs tweens against simulated time and checks the node fields or local variables they write, the
 * callbacks they fire and how many stay alive. The tests start tweens through the engine, step the
 * clock with seconds() or frames(), then read the result. Where an exact end value matters, the
 * clock is stepped to or past the end first; mid-flight values get a tolerance for frame rounding.
 */
#include "support/Fixture.h"

namespace soothe::test {
namespace {

class TweenTest : public EngineTest {
protected:
    SceneNode* box() {
        // Created on first use, so repeated calls within a test return the same node.
        if (!box_) box_ = engine().createNode("Box");
        return box_;
    }
    SceneNode* box_ = nullptr;
};

TEST_F(TweenTest, MoveLocalYReachesTargetAtDurationAndCallsCompleteOnce) {
    int completed = 0;
    engine().tweens().moveLocalY(box(), 2.5f, 4.0f).setEase(Ease::Linear).onComplete([&] { ++completed; });
    seconds(2.0f);
    // Half of 4 s gives 1.25; at 0.625 units per second the 0.05 tolerance allows 0.08 s of frame
    // rounding.
    EXPECT_NEAR(box()->localPosition.y, 1.25f, 0.05f);
    seconds(2.0f);
    EXPECT_FLOAT_EQ(box()->localPosition.y, 2.5f);
    EXPECT_EQ(completed, 1);
    // Extra frames after the end would expose a second completion call.
    frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(engine().tweens().count(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    engine().tweens().moveLocalX(box(), 1.0f, 1.0f);
    seconds(0.5f);
    // OutQuad gives 0.75 at half time where linear gives 0.5, so the narrow tolerance tells them
    // apart.
    EXPECT_NEAR(box()->localPosition.x, evaluateEase(Ease::OutQuad, 0.5f), 0.02f);
}

TEST_F(TweenTest, EasesStartAtZeroAndEndAtOne) {
    for (auto& [name, ease] : EnumNames<Ease>::list) {
        EXPECT_NEAR(evaluateEase(ease, 0), 0, 1e-4) << name;
        EXPECT_NEAR(evaluateEase(ease, 1), 1, 1e-4) << name;
    }
    EXPECT_GT(evaluateEase(Ease::OutBack, 0.7f), 1.0f);  // overshoots
    // InBack dips below the start first, so eased values are not confined to 0..1.
    EXPECT_LT(evaluateEase(Ease::InBack, 0.2f), 0.0f);
}

TEST_F(TweenTest, DelayHoldsStartValueUntilItStarts) {
    box()->localScale = {1, 1, 1};
    int started = 0;
    engine().tweens().scaleAxis(box(), 1, 0.2f, 5.0f).setEase(Ease::Linear).setDelay(3.0f).onStart([&] { ++started; });
    seconds(2.9f);
    EXPECT_FLOAT_EQ(box()->localScale.y, 1.0f);
    EXPECT_EQ(started, 0);
    // Total time is 8.1 s, just past the 3 s delay plus 5 s of scaling.
    seconds(5.2f);
    EXPECT_FLOAT_EQ(box()->localScale.y, 0.2f);
    EXPECT_EQ(started, 1);
}

TEST_F(TweenTest, YoyoLoopsEndAtStartForEvenCounts) {
    box()->localScale = {1, 1, 1};
    // Ten passes of 0.3 s end at 3.0 s, and the checks run to 3.1 s. Even passes run backwards, so
    // the tenth lands on 1.0; an odd count would end at 1.2.
    engine().tweens().scale(box(), 1.2f, 0.3f).setLoops(10, LoopType::Yoyo);
    seconds(0.3f);
    EXPECT_NEAR(box()->localScale.x, 1.2f, 0.01f);
    seconds(2.8f);
    EXPECT_FLOAT_EQ(box()->localScale.x, 1.0f);
}

TEST_F(TweenTest, RestartLoopsJumpBackEachLoop) {
    int updates = 0;
    engine().tweens().moveLocalX(box(), 1.0f, 1.0f).setEase(Ease::Linear).setLoops(3).onUpdate([&] { ++updates; });
    seconds(1.5f);
    // Halfway through the second pass: 0.5, not an accumulated 1.5.
    EXPECT_NEAR(box()->localPosition.x, 0.5f, 0.02f);
    seconds(2.0f);
    EXPECT_FLOAT_EQ(box()->localPosition.x, 1.0f);
    EXPECT_GT(updates, 170);
}

TEST_F(TweenTest, PauseAllOfTargetStopsOnlyThatTarget) {
    SceneNode* other = engine().createNode("Other");
    engine().tweens().moveLocalY(box(), 5, 1).setEase(Ease::Linear);
    engine().tweens().moveLocalY(other, 5, 1).setEase(Ease::Linear);
    seconds(0.5f);
    EXPECT_EQ(engine().tweens().pauseAll(box()), 1);
    // Sampled after the pause, so the later check does not depend on the exact frame it took
    // effect.
    const float held = box()->localPosition.y;
    seconds(1.0f);
    EXPECT_FLOAT_EQ(box()->localPosition.y, held);
    EXPECT_FLOAT_EQ(other->localPosition.y, 5.0f);
}

TEST_F(TweenTest, LaterTweenOnSamePropertyWritesLast) {
    engine().tweens().moveLocalX(box(), 10, 1).setEase(Ease::Linear);
    engine().tweens().moveLocalX(box(), -10, 1).setEase(Ease::Linear);
    seconds(1.0f);
    EXPECT_FLOAT_EQ(box()->localPosition.x, -10.0f);
}

TEST_F(TweenTest, JumpArcsAboveTheLineAndLands) {
    engine().tweens().jumpLocal(box(), {2, -1, 0}, 2.0f, 1, 0.8f).setEase(Ease::Linear);
    seconds(0.4f);
    EXPECT_GT(box()->localPosition.y, 1.0f);  // -0.5 on the line, +2 of jump power at the top
    seconds(0.4f);
    EXPECT_EQ(box()->localPosition, Vec3(2, -1, 0));
}

TEST_F(TweenTest, ShakeRotationReturnsToRest) {
    // A nonzero rest angle tells returning to the start apart from resetting to zero.
    box()->localEuler = {0, 0, 3};
    engine().tweens().shakeRotation(box(), 1.0f, 5, 4, 5);
    seconds(0.3f);
    EXPECT_NE(box()->localEuler.z, 3.0f);
    seconds(0.8f);
    EXPECT_FLOAT_EQ(box()->localEuler.z, 3.0f);
}

TEST_F(TweenTest, FadeColourAndFillTweenComponentValues) {
    Color c{1, 1, 1, 0};
    float fill = 1;
    engine().tweens().fade(box(), c, 2.0f, 0.1f);
    engine().tweens().value(box(), fill, 0.0f, 1.0f).setEase(Ease::Linear);
    seconds(0.5f);
    // The target of 2.0 lies above full opacity, so this also shows that alpha is not clamped.
    EXPECT_FLOAT_EQ(c.a, 2.0f);
    EXPECT_NEAR(fill, 0.5f, 0.02f);
}

TEST_F(TweenTest, UnscaledTweenRunsWhileTimeScaleIsZero) {
    engine().time().timeScale = 0;
    SceneNode* other = engine().createNode("Other");
    engine().tweens().moveLocalX(box(), 1, 0.5f).setUnscaled();
    engine().tweens().moveLocalX(other, 1, 0.5f);
    seconds(0.6f);
    EXPECT_FLOAT_EQ(box()->localPosition.x, 1.0f);
    EXPECT_FLOAT_EQ(other->localPosition.x, 0.0f);
}

TEST_F(TweenTest, DestroyingTheTargetEndsItsTweensWithoutCallbacks) {
    int completed = 0;
    engine().tweens().moveLocalX(box(), 1, 1).onComplete([&] { ++completed; });
    engine().destroy(box());
    // One frame is enough for the tween to be dropped. box_ still holds the old pointer, so box()
    // must not be used after the destroy.
    frames(1);
    EXPECT_EQ(engine().tweens().count(), 0u);
    seconds(2);
    EXPECT_EQ(completed, 0);
}

}  // namespace
}  // namespace soothe::test
