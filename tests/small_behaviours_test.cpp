// The small behaviours on fixture scenes: jump-ins, tilt, spin, sprinkles,
// fades, the animation-end relay and the tap answer that outlives scenes.
#include <nlohmann/json.hpp>
#include <string>

#include "core/AudioSource.h"
#include "core/GameManager.h"
#include "core/ParticleSystem.h"
#include "core/Visual.h"
#include "shell/SoundManager.h"
#include "support/FixtureScene.h"
#include "touch/SpraySprinkles.h"

namespace soothe::test {
namespace {

// Builds one scene node as JSON. The SpriteRenderer with the "coin" sprite goes in first and the
// caller's components follow in their order, so a test can read the renderer back by type without
// listing it. With no components passed, the node has the sprite alone.
Json spriteNode(const char* name, Json pos, Json components = Json::array()) {
    Json list = Json::array();
    list.push_back({{"type", "SpriteRenderer"}, {"sprite", "coin"}});
    for (auto& c : components) list.push_back(c);
    return {{"name", name}, {"position", pos}, {"components", list}};
}

// Hands each test below the same scene name, "SmallFixture", and the name "chime", which the
// sprinkles test later expects as the clip on the sound effect source.
class SmallTest : public FixtureSceneTest {
protected:
    SmallTest() : FixtureSceneTest("SmallFixture", "chime") {}
};

TEST_F(SmallTest, AJumpWithDefaultsGoesFromJumpFromToTheScenePositionInWorldSpace) {
    // Parent sits at (1, 1) and Cherry at (2, 0) inside it, so the landing point is (3, 1) in
    // world space. The offset parent is what tells the two spaces apart: a jump that ended at the
    // local numbers would stop at (2, 0) and fail the checks below.
    open({{{"name", "Parent"},
           {"position", {1, 1}},
           {"children",
            {spriteNode("Cherry", {2, 0},
                        {{{"type", "JumpOver"},
                          {"JumpFrom", {-5, -3, 0}},
                          {"fpower", 1},
                          {"ijump", 1},
                          {"SetActiveObject", "Glow"},
                          {"SetFalseObject", "Hint"},
                          {"TargetObject", "Relay"},
                          {"Message", "Complete"},
                          {"EndSound", "Land"}}})}}},
          {{"name", "Glow"}, {"active", false}},
          {{"name", "Hint"}},
          {{"name", "Land"}, {"components", {{{"type", "AudioSource"}, {"clip", "Pop"}}}}},
          {{"name", "Relay"},
           {"components", {{{"type", "AnimationComplete"}, {"Receiver", "Relay2"}, {"MethodName", "Complete"}}}}},
          {{"name", "Relay2"}, {"components", {{{"type", "AnimationComplete"}}}}}});
    frames(1);
    SceneNode* cherry = node("Parent/Cherry");
    // A third of the way from JumpFrom (world) after one frame: put there, then moving.
    EXPECT_GT(cherry->worldPosition().x, -5);
    EXPECT_LT(cherry->worldPosition().x, 0);
    // Glow starts inactive and must stay so while the jump is under way; the switch of Glow and
    // Hint belongs to the landing.
    EXPECT_FALSE(node("Glow")->activeSelf());
    frames(2);  // 0.05 s in all
    EXPECT_NEAR(cherry->worldPosition().x, 3, 1e-3f);
    EXPECT_NEAR(cherry->worldPosition().y, 1, 1e-3f);
    EXPECT_TRUE(node("Glow")->activeSelf());
    EXPECT_FALSE(node("Hint")->activeSelf());
    EXPECT_TRUE(node("Land")->getComponent<AudioSource>()->isPlaying());
}

TEST_F(SmallTest, TiltMovesAlongTheNodesXAxisReversedWithNegAndStaysInBounds) {
    open({spriteNode(
        "Straw", {0, 2},
        {{{"type", "AccelerationScript"}, {"speed", 60}, {"minimum", -1}, {"maximum", 1.5}, {"neg", true}}})});
    engine().input().setAcceleration({0.5f, 0, -1});  // tilted to the right
    frames(1);
    EXPECT_TRUE(log.has("Yield"));
    // The starting point is read after a frame has run, so the next check measures one frame's
    // movement whether or not the first frame already moved the node.
    const float x0 = node("Straw")->worldPosition().x;
    frames(1);
    // Tilt 0.5 times speed 60 over a sixtieth of a second is 0.5 units a frame, subtracted because
    // neg is set.
    EXPECT_NEAR(node("Straw")->worldPosition().x, x0 - 0.5f * 60 / 60, 1e-3f);
    // Thirty frames at 0.5 would carry the node 15 units, far past the minimum, so it must be held
    // at exactly -1. The bound is checked after every frame to catch an overshoot that is
    // corrected later.
    for (int i = 0; i < 30; ++i) {
        frames(1);
        EXPECT_GE(node("Straw")->worldPosition().x, -1);
    }
    EXPECT_FLOAT_EQ(node("Straw")->worldPosition().x, -1);
    EXPECT_FLOAT_EQ(node("Straw")->worldPosition().y, 2);
    // The opposite tilt at full strength moves 1 unit a frame, so the 2.5 units from -1 to 1.5
    // take three frames and the rest press against the maximum.
    engine().input().setAcceleration({-1, 0, -1});
    for (int i = 0; i < 30; ++i) {
        frames(1);
        EXPECT_LE(node("Straw")->worldPosition().x, 1.5f);
    }
    EXPECT_FLOAT_EQ(node("Straw")->worldPosition().x, 1.5f);
}

TEST_F(SmallTest, ASpinTurnsFiftyDegreesASecond) {
    open({spriteNode("Plate", {0, 0}, {{{"type", "RotateInCircle"}}})});
    frames(1);
    // Taken after the first frame, so that the 60 frames that follow make exactly one second of
    // turning. The node sets no speed, so 50 degrees is the component's default.
    const float z0 = node("Plate")->localEuler.z;
    frames(60);
    EXPECT_NEAR(node("Plate")->localEuler.z - z0, 50, 1e-2f);
}

TEST_F(SmallTest, ABurstOfThreeSprinklesIsReadyAgainInTheSameFrame) {
    // Registers the template under the name that prefabSprikle gives below; the burst makes its
    // copies from it.
    engine().resources().addTemplate(
        "TestSprinkle",
        {{"root", {{"name", "Sprinkle"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", "star"}}}}}}});
    open({{{"name", "Cake"},
           {"components",
            {{{"type", "BoxCollider2D"}, {"size", {4, 2}}},
             {{"type", "SpraySprinkles"},
              {"prefabSprikle", "TestSprinkle"},
              {"sprinklesParent", "Sprinkles"},
              {"TagName", "Sprinkle"},
              {"maxPInsAtOnce", 3}}}}},
          {{"name", "Sprinkles"}},
          spriteNode("Hands", {0, -3})});
    frames(1);
    auto* spray = node("Cake")->getComponent<SpraySprinkles>();
    // The collider is 4 by 2, reaching 2 units sideways and 1 up from its centre, so a press at
    // (0, 0.5) lands on it. That makes the flag in GameManager the reason nothing appears.
    pointerDown({0, 0.5f, 0});
    frames(1);
    EXPECT_EQ(node("Sprinkles")->childCount(), 0);  // toppings are off
    // The pointer is lifted before the flag changes, so the next press is a new one and not the
    // old one still held.
    pointerUp({0, 0.5f, 0});
    frames(1);
    GameManager::Instance().TopingActive = true;
    log.clear();
    pointerDown({0, 0.5f, 0});
    frames(1);
    SceneNode* parent = node("Sprinkles");
    ASSERT_EQ(parent->childCount(), 3);
    // Checked in the frame of the burst itself: the spray must accept another press without
    // waiting for the sprinkles to settle.
    EXPECT_TRUE(spray->clickable);
    EXPECT_EQ(services->sfxAudio->clip()->name, "chime");
    EXPECT_FALSE(node("Hands")->getComponent<SpriteRenderer>()->enabled());
    for (int i = 0; i < 3; ++i) {
        SceneNode* s = parent->child(i);
        EXPECT_EQ(s->tag, "Sprinkle");
        // The pointer is at x = 0, so the sprinkles may spread up to 1.3 units to either side of
        // it.
        EXPECT_GE(s->worldPosition().x, -1.3f);
        EXPECT_LE(s->worldPosition().x, 1.3f);
    }
    seconds(1);
    for (int i = 0; i < 3; ++i) {
        const float y = parent->child(i)->worldPosition().y;
        EXPECT_GE(y, 0.5f - 1e-3f);  // the pointer was low: to [0.7, a] with a = 0.5
        EXPECT_LE(y, 0.7f + 1e-3f);
        EXPECT_GE(parent->child(i)->localScale.x, 0.3f);
        EXPECT_LE(parent->child(i)->localScale.x, 0.5f);
    }
    pointerUp({0, 0.5f, 0});
    frames(1);
    pointerDown({0.5f, 0.2f, 0});
    frames(1);
    // A second press adds three more to the three already lying there; earlier sprinkles are kept.
    EXPECT_EQ(parent->childCount(), 6);
}

TEST_F(SmallTest, ABrokenPieceStaysTwoSecondsFadesTwoAndIsGone) {
    open({spriteNode("Crumb", {0, 0}, {{{"type", "SlimBreak"}}})});
    frames(1);
    // With the frame before it this comes to about 1.97 s, just inside the two seconds of rest, so
    // the alpha must still be exactly 1.
    seconds(1.95f);
    ASSERT_NE(engine().find("Crumb"), nullptr);
    EXPECT_FLOAT_EQ(node("Crumb")->getComponent<SpriteRenderer>()->color.a, 1);
    // Now about 2.97 s in, near the middle of the fade. Only a value strictly between 0 and 1 is
    // asked for, so the shape of the fade is left open.
    seconds(1);
    const float halfway = node("Crumb")->getComponent<SpriteRenderer>()->color.a;
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 1);
    // About 4.07 s in, just past rest and fade together. The lookup goes through find, which gives
    // null once the node is gone.
    seconds(1.1f);
    EXPECT_EQ(engine().find("Crumb"), nullptr);
}

TEST_F(SmallTest, AChildFadesInAfterABeat) {
    // ChildFade sits on Cake, which has no renderer of its own, while Shine starts with alpha 0.
    // The fade therefore has to reach down to the child.
    open({{{"name", "Cake"},
           {"children",
            {{{"name", "Shine"},
              {"components", {{{"type", "SpriteRenderer"}, {"sprite", "coin"}, {"color", {1, 1, 1, 0}}}}}}}},
           {"components", {{{"type", "ChildFade"}}}}}});
    frames(1);
    // The two waits bracket the fade: nothing may show at about 1.47 s, and the child must be
    // opaque by about 6.57 s.
    seconds(1.45f);
    EXPECT_FLOAT_EQ(node("Cake/Shine")->getComponent<SpriteRenderer>()->color.a, 0);
    seconds(5.1f);
    EXPECT_NEAR(node("Cake/Shine")->getComponent<SpriteRenderer>()->color.a, 1, 1e-3f);
}

TEST_F(SmallTest, TheTapAnswerPlaysWhereverThePointerGoesDownAndOutlivesSceneLoads) {
    open(Json::array());
    SceneNode* feedback = engine().instantiate("TapFeedback");
    ASSERT_NE(feedback, nullptr);
    frames(1);
    // This pointer is used again after the second scene has been opened, which works only because
    // the node outlives the load; the ASSERT on TapFeedback stops the test first if it did not.
    auto* puff = node("Click_Particale")->getComponent<ParticleSystem>();
    EXPECT_EQ(puff->sortingOrder, 20);
    open(Json::array(), "SmallFixture2");
    frames(1);
    ASSERT_NE(engine().find("TapFeedback"), nullptr);
    // Both scenes are empty, so there is no scene object under the press; the answer must come
    // from the pointer alone.
    pointerDown({2, -1, 0});
    frames(1);
    // The particle node is moved to the pressed point before it plays, so the puff appears under
    // the pointer.
    EXPECT_NEAR(node("Click_Particale")->localPosition.x, 2, 1e-3f);
    EXPECT_NEAR(node("Click_Particale")->localPosition.y, -1, 1e-3f);
    EXPECT_TRUE(puff->isPlaying());
    EXPECT_TRUE(node("Click_1")->getComponent<AudioSource>()->isPlaying());
}

}  // namespace
}  // namespace soothe::test
