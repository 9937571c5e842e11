/*
 * Starts tweens on plain nodes or local values, lets engine time pass, and checks where the values
 * stand on the way and at the end. Values on the way are compared with a tolerance because time
 * advances in whole frames; end values are mostly compared as equal, since a finished tween has to
 * land on its target. The ease curves are also evaluated directly, without an engine step, against
 * formulas and at both ends. Waits run slightly past the nominal end where the last frame might
 * otherwise fall short.
 */
#include <cmath>

#include "support/Fixture.h"

namespace soothe::test {
namespace {

class TweenTest : public EngineTest {
protected:
    // Creates the node on first use and returns the same one afterwards. It does not notice when
    // the node is destroyed, so it must not be called after that.
    SceneNode* box() {
        if (!box_) box_ = engine().createNode("Box");
        return box_;
    }
    SceneNode* box_ = nullptr;
};

TEST_F(TweenTest, MoveLocalYReachesTargetAtDurationAndCallsCompleteOnce) {
    int completed = 0;
    engine().tweens().moveLocalY(box(), 2.5f, 4.0f).setEase(Ease::Linear).onComplete([&] { ++completed; });
    seconds(2.0f);
    EXPECT_NEAR(box()->localPosition.y, 1.25f, 0.05f);
    seconds(2.0f);
    EXPECT_FLOAT_EQ(box()->localPosition.y, 2.5f);
    EXPECT_EQ(completed, 1);
    // The tween has already ended; these frames would reveal a second call of the callback, and
    // the count shows that finished tweens are dropped.
    frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(engine().tweens().count(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    engine().tweens().moveLocalX(box(), 1.0f, 1.0f);
    seconds(0.5f);
    // OutQuad gives 0.75 at the middle, where a linear tween would give 0.5, so the tolerance of
    // 0.02 tells them apart.
    EXPECT_NEAR(box()->localPosition.x, evaluateEase(Ease::OutQuad, 0.5f), 0.02f);
}

// The eases written with products and exp2 against their textbook forms in
// double powers, across the range and on both sides of every InOut's middle.
TEST(Ease, PowersMatchTheirTextbookForms) {
    using std::pow;
    const double b = 1.70158, b2 = b * 1.525, pi = 3.14159265358979, el = 2 * pi / 3, el2 = 2 * pi / 4.5;
    struct Case {
        Ease ease;
        // A plain function pointer, which a lambda converts to only if it captures nothing. The
        // constants are therefore passed as arguments, and each form ignores those it does not
        // need.
        double (*form)(double t, double b, double b2, double el, double el2);
    };
    const Case cases[] = {
        {Ease::InOutQuad,
         [](double t, double, double, double, double) { return t < 0.5 ? 2 * t * t : 1 - pow(-2 * t + 2, 2) / 2; }},
        {Ease::OutCubic, [](double t, double, double, double, double) { return 1 - pow(1 - t, 3); }},
        {Ease::InOutCubic,
         [](double t, double, double, double, double) { return t < 0.5 ? 4 * pow(t, 3) : 1 - pow(-2 * t + 2, 3) / 2; }},
        {Ease::OutQuart, [](double t, double, double, double, double) { return 1 - pow(1 - t, 4); }},
        {Ease::InOutQuart,
         [](double t, double, double, double, double) { return t < 0.5 ? 8 * pow(t, 4) : 1 - pow(-2 * t + 2, 4) / 2; }},
        {Ease::OutQuint, [](double t, double, double, double, double) { return 1 - pow(1 - t, 5); }},
        {Ease::InOutQuint, [](double t, double, double, double,
                              double) { return t < 0.5 ? 16 * pow(t, 5) : 1 - pow(-2 * t + 2, 5) / 2; }},
        {Ease::InExpo, [](double t, double, double, double, double) { return pow(2, 10 * t - 10); }},
        {Ease::OutExpo, [](double t, double, double, double, double) { return 1 - pow(2, -10 * t); }},
        {Ease::InOutExpo, [](double t, double, double, double,
                             double) { return t < 0.5 ? pow(2, 20 * t - 10) / 2 : (2 - pow(2, -20 * t + 10)) / 2; }},
        {Ease::InOutCirc,
         [](double t, double, double, double, double) {
             // Both branches meet at the middle: for t = 0.5 the roots are 0 and each side gives
             // 0.5.
             return t < 0.5 ? (1 - std::sqrt(1 - pow(2 * t, 2))) / 2 : (std::sqrt(1 - pow(-2 * t + 2, 2)) + 1) / 2;
         }},
        {Ease::InElastic, [](double t, double, double, double el,
                             double) { return -pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * el); }},
        {Ease::OutElastic, [](double t, double, double, double el,
                              double) { return pow(2, -10 * t) * std::sin((t * 10 - 0.75) * el) + 1; }},
        {Ease::InOutElastic,
         [](double t, double, double, double, double el2) {
             // At t = 0.5 the sine's argument is -1.125 * el2, a quarter turn back, so the sine is
             // -1 and both branches give 0.5.
             return t < 0.5 ? -(pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * el2)) / 2
                            : (pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * el2)) / 2 + 1;
         }},
        {Ease::OutBack,
         [](double t, double b, double, double, double) { return 1 + (b + 1) * pow(t - 1, 3) + b * pow(t - 1, 2); }},
        {Ease::InOutBack,
         [](double t, double, double b2, double, double) {
             return t < 0.5 ? pow(2 * t, 2) * ((b2 + 1) * 2 * t - b2) / 2
                            : (pow(2 * t - 2, 2) * ((b2 + 1) * (t * 2 - 2) + b2) + 2) / 2;
         }},
    };
    // The engine works in float and the forms in double, hence the small tolerance. The name in
    // the failure text is found by using the enum value as an index, which relies on the list
    // keeping the enum's order.
    for (const Case& c : cases)
        for (double t : {0.05, 0.2, 0.37, 0.49, 0.51, 0.66, 0.8, 0.97})
            EXPECT_NEAR(evaluateEase(c.ease, float(t)), c.form(t, b, b2, el, el2), 2e-5)
                << EnumNames<Ease>::list[int(c.ease)].first << " at " << t;
}

// The bare exponential formula misses its ends: 2^-10 is about 0.001, ten times the tolerance
// here. The ends therefore need exact handling, which the comparison above does not cover because
// it leaves out 0 and 1.
TEST_F(TweenTest, EasesStartAtZeroAndEndAtOne) {
    for (auto& [name, ease] : EnumNames<Ease>::list) {
        EXPECT_NEAR(evaluateEase(ease, 0), 0, 1e-4) << name;
        EXPECT_NEAR(evaluateEase(ease, 1), 1, 1e-4) << name;
    }
    EXPECT_GT(evaluateEase(Ease::OutBack, 0.7f), 1.0f);  // overshoots
    EXPECT_LT(evaluateEase(Ease::InBack, 0.2f), 0.0f);
}

TEST_F(TweenTest, DelayHoldsStartValueUntilItStarts) {
    box()->localScale = {1, 1, 1};
    int started = 0;
    // Axis 1 is y. The delay comes on top of the duration, so the tween ends at 3 + 5 = 8 s, and
    // the two waits add up to 8.1 s.
    engine().tweens().scaleAxis(box(), 1, 0.2f, 5.0f).setEase(Ease::Linear).setDelay(3.0f).onStart([&] { ++started; });
    seconds(2.9f);
    EXPECT_FLOAT_EQ(box()->localScale.y, 1.0f);
    EXPECT_EQ(started, 0);
    seconds(5.2f);
    EXPECT_FLOAT_EQ(box()->localScale.y, 0.2f);
    EXPECT_EQ(started, 1);
}

TEST_F(TweenTest, YoyoLoopsEndAtStartForEvenCounts) {
    box()->localScale = {1, 1, 1};
    // Ten passes of 0.3 s take 3 s. Odd passes go up to 1.2 and even ones come back, so the tenth
    // ends at the starting 1.0.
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
    // Half a second into the second pass the value is 0.5 again; if passes added up it would be
    // 1.5.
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
    // Where exactly the pause falls depends on the frames, so the value is read back instead of
    // computed.
    const float held = box()->localPosition.y;
    seconds(1.0f);
    EXPECT_FLOAT_EQ(box()->localPosition.y, held);
    EXPECT_FLOAT_EQ(other->localPosition.y, 5.0f);
}

// The second tween does not cancel the first. Both keep writing x in the order they were created,
// so the later value remains.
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
    // A rest angle other than zero shows that the shake returns to where it began and not to 0.
    box()->localEuler = {0, 0, 3};
    engine().tweens().shakeRotation(box(), 1.0f, 5, 4, 5);
    seconds(0.3f);
    EXPECT_NE(box()->localEuler.z, 3.0f);
    seconds(0.8f);
    EXPECT_FLOAT_EQ(box()->localEuler.z, 3.0f);
}

TEST_F(TweenTest, FadeColourAndFillTweenComponentValues) {
    // The tweens write straight into these locals, with the box as their target, so no frame may
    // run after the locals are gone. An alpha of 2 must arrive without being cut to 1.
    Color c{1, 1, 1, 0};
    float fill = 1;
    engine().tweens().fade(box(), c, 2.0f, 0.1f);
    engine().tweens().value(box(), fill, 0.0f, 1.0f).setEase(Ease::Linear);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(c.a, 2.0f);
    EXPECT_NEAR(fill, 0.5f, 0.02f);
}

TEST_F(TweenTest, UnscaledTweenRunsWhileTimeScaleIsZero) {
    engine().time().timeScale = 0;
    SceneNode* other = engine().createNode("Other");
    // Both tweens last 0.5 s and 0.6 s pass, so the scaled one staying at 0 is due to the time
    // scale alone.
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
    frames(1);
    EXPECT_EQ(engine().tweens().count(), 0u);
    // Twice the tween's length, so a completion that was merely delayed would show up as well.
    seconds(2);
    EXPECT_EQ(completed, 0);
}

}  // namespace
}  // namespace soothe::test
