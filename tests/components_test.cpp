// Animator, particles and UI buttons as the scene data sets them up.
#include <nlohmann/json.hpp>

#include "core/Animator.h"
#include "core/Button.h"
#include "core/ParticleSystem.h"
#include "core/Visual.h"
#include "support/Fixture.h"
#include "support/Probe.h"

namespace soothe::test {
namespace {

// Builds small scenes from inline JSON and drives an animator, a particle system and a button
// through simulated frames. Where a component should call an action on another node, a Probe there
// records the call, so the binding is checked from scene data to effect. Component pointers are
// fetched after the scene loads and stay in use until the test ends, as no test here loads a
// second scene.
class ComponentsTest : public EngineTest {};

TEST_F(ComponentsTest, AnimatorFollowsBoolParametersAndReportsNormalisedTime) {
    loadScene("s", {{"nodes",
                     {{{"name", "Hand"},
                       {"components",
                        {{{"type", "SpriteRenderer"}, {"sprite", "coin"}},
                         {{"type", "Probe"}},
                         {{"type", "Animator"},
                          {"speed", 2},
                          {"states",
                           {{{"name", "Idle"}, {"length", 1}},
                            {{"name", "Squeeze"},
                             {"length", 2},
                             {"loop", false},
                             {"frames", {"coin", "star"}},
                             {"onEnd", {{{"target", "Hand"}, {"action", "Bump"}}}}}}},
                          {"transitions", {{{"from", "Idle"}, {"to", "Squeeze"}, {"parameter", "press"}}}}}}}}}}});
    auto* anim = node("Hand")->getComponent<Animator>();
    auto* probe = node("Hand")->getComponent<Probe>();
    // A frame in the starting state first, so that the change to Squeeze can be put down to the
    // parameter and not to the loading.
    frames(1);
    EXPECT_EQ(anim->currentState(), "Idle");
    anim->setBool("press", true);
    frames(1);
    EXPECT_EQ(anim->currentState(), "Squeeze");
    // The clip's own length, not shortened by speed 2. Playing it therefore takes one second,
    // which the waits below rely on.
    EXPECT_FLOAT_EQ(anim->currentClipLength(), 2.0f);
    seconds(0.5f);  // speed 2: half of the clip
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 0.03f);
    // Two pictures share the clip evenly, so the second one is up from the halfway point.
    EXPECT_EQ(node("Hand")->getComponent<SpriteRenderer>()->sprite->name, "star");
    EXPECT_EQ(probe->count, 0);
    // 1.1 s at speed 2 makes 2.2 s of a 2 s clip, just past its end. The clip does not loop, so
    // another second must not call the binding again.
    seconds(0.6f);
    EXPECT_EQ(probe->count, 1);  // the clip's end called its binding once
    seconds(1);
    EXPECT_EQ(probe->count, 1);
}

TEST_F(ComponentsTest, ParticlesBurstOnPlayFadeOutAndStopEmitting) {
    loadScene("s", {{"nodes",
                     {{{"name", "CoinDrop"},
                       {"components",
                        {{{"type", "ParticleSystem"},
                          {"sprite", "coin_spark"},
                          {"burst", 12},
                          {"lifetime", 0.5},
                          {"rate", 20},
                          {"loop", true}}}}}}}});
    auto* ps = node("CoinDrop")->getComponent<ParticleSystem>();
    // Loading alone does not start it, even with looping on; play() has to be called.
    EXPECT_FALSE(ps->isPlaying());
    ps->play();
    frames(1);
    // At least 12, not exactly: the steady rate of 20 per second may add to the burst within the
    // same frame.
    EXPECT_GE(ps->particles().size(), 12u);
    DrawList dl;
    engine().buildDrawList(dl);
    // Nothing else in this scene draws, so the list holds one item per living particle.
    EXPECT_EQ(dl.items.size(), ps->particles().size());
    ps->stop();
    // Twice the 0.5 s lifetime, so the last particle emitted before the stop has died too. The
    // system loops and would not have ended by itself.
    seconds(1);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->particles().empty());
}

TEST_F(ComponentsTest, ButtonClicksOnlyWhenPressAndReleaseAreOverIt) {
    loadScene("s",
              {{"nodes",
                {cameraNode(),
                 {{"name", "Target"}, {"components", {{{"type", "Probe"}}}}},
                 {{"name", "Play"},
                  {"position", {2, 0}},
                  {"components",
                   {{{"type", "UIImage"}, {"sprite", "btn_pill_green"}},
                    {{"type", "Button"}, {"onClick", {{{"target", "Target"}, {"action", "Set"}, {"arg", 4}}}}}}}}}}});
    auto* probe = node("Target")->getComponent<Probe>();
    pointerDown({2, 0, 0});
    frames(1);
    EXPECT_LT(node("Play")->localScale.x, 1.0f);  // pressed look
    // Lifted at a different spot from the press but still over the button, which counts as a
    // click.
    pointerUp({2.3f, 0.2f, 0});
    frames(1);
    EXPECT_EQ(probe->lastArg, 4);
    seconds(0.6f);  // springs back to rest
    EXPECT_FLOAT_EQ(node("Play")->localScale.x, 1.0f);
    // Back to a value the binding does not send, since the 4 from the first click would hide
    // whether a second call came.
    probe->lastArg = -1;
    pointerDown({2, 0, 0});
    frames(1);
    pointerUp({6, 3, 0});  // slid off before lifting
    frames(1);
    EXPECT_EQ(probe->lastArg, -1);
}

}  // namespace
}  // namespace soothe::test
