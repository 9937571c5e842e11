// The crayon-cutting toy played through its real scene data ("ZUPScene3").
#include <map>
#include <string>

#include "core/AudioSource.h"
#include "core/GameManager.h"
#include "core/ParticleSystem.h"
#include "core/Visual.h"
#include "minigames/ZUPScene3.h"
#include "shell/SoundManager.h"
#include "support/ToyTest.h"
#include "touch/cs2dButton.h"

namespace soothe::test {
namespace {

// Plays the crayon toy from a cold knife to the reward, using pointer input on the real scene. The
// helpers follow the toy's order: heatKnife() holds the burner until the knife is hot, choose()
// fills the three slots, and holdAt() then cuts for as long as the pointer stays on the knife.
// getReady() covers everything before the cut. Progress is read from the toy's fields, the nodes'
// positions and sprites, the log and the sound source, and GameManager holds the slot flags that a
// replay has to clear.
class CrayonToyTest : public ToyTest<ZUPScene3> {
protected:
    CrayonToyTest() : ToyTest({.scene = "ZUPScene3", .coinSet = "Canvas/CoinSet"}) {}
    bool fireOn() { return node("FireParticle")->getComponent<ParticleSystem>()->isEmitting(); }
    // The hot knife is a second picture whose opacity rises from 0 when cold to 1 when hot.
    float glow() { return renderer("Knife1")->color.a; }
    // Presses the burner and runs up to the frame its press reaches the toy.
    void pressBurner() {
        pointerDown(node("Burner")->worldPosition());
        // The press takes some frames to reach the toy, so the flame is the sign to go on. The
        // limit of 30 frames keeps a burner that stays dark from hanging the test.
        framesUntil([&] { return fireOn(); }, 30);
        ASSERT_TRUE(fireOn()) << "the burner did not light";
    }
    void releaseBurner() {
        pointerUp(node("Burner")->worldPosition());
        framesUntil([&] { return !fireOn(); }, 30);
    }
    void heatKnife() {
        pressBurner();
        // Heating takes about 180 frames, so 600 leaves plenty of room before giving up.
        framesUntilLogged("Burn", 600);
        releaseBurner();
        // Time for the bar to slide in and the knife to reach its place; tests that choose a
        // crayon or check positions next depend on it.
        seconds(1.0f);
    }
    // Hot knife, three crayons in, one second on: ready to cut.
    void getReady() {
        heatKnife();
        choose(1);
        choose(3);
        choose(5);
        seconds(1.0f);
        ASSERT_TRUE(toy->knifeClick);
    }
    Vec3 onKnife() { return node("Knife")->worldPosition() + Vec3{2.5f, 0.3f, 0}; }  // on the handle
    // One frame with the pointer held at a point (pressed on the first frame).
    void holdAt(Vec3 world) {
        // Pressing anew on each frame would restart the touch, so after the first call the pointer
        // is just moved. It stays down until the test lifts it, also across calls to seconds().
        if (!engine().input().mouseButton())
            down(world);
        else
            moveTo(world);
    }
    SpriteRenderer* crayon(int slot) { return renderer("Cryon (" + std::to_string(slot) + ")"); }
    // Tells which clip is set, not whether it is sounding; the tests pair it with isPlaying() for
    // that.
    const AudioClip* sfx() { return sound->sfxAudio->clip(); }
};

TEST_F(CrayonToyTest, TheBarWaitsHiddenUntilTheKnifeIsHot) {
    EXPECT_FALSE(node("Canvas/PanelBtn")->activeSelf());
    EXPECT_FALSE(toy->barOnOff);
    EXPECT_FLOAT_EQ(node("Canvas/Bar")->localPosition.y, -8.0f);
    for (const char* mark : {"CR1", "CR2", "CR3"}) EXPECT_FALSE(renderer(mark)->enabled());
    // Five idle seconds show that the bar waits for the heat and does not come on a timer.
    seconds(5.0f);
    EXPECT_FLOAT_EQ(node("Canvas/Bar")->localPosition.y, -8.0f);

    heatKnife();
    EXPECT_TRUE(node("Canvas/PanelBtn")->activeSelf());
    EXPECT_TRUE(toy->barOnOff);
    EXPECT_FLOAT_EQ(node("Canvas/Bar")->localPosition.y, -3.95f);
    for (const char* mark : {"CR1", "CR2", "CR3"}) EXPECT_TRUE(renderer(mark)->enabled());
    EXPECT_FALSE(node("Burner")->getComponent<cs2dButton>()->enabled());
    EXPECT_FLOAT_EQ(node("Burner")->localPosition.x, -9.0f);
    EXPECT_EQ(node("Knife")->localPosition, Vec3(4.3f, -3.6f, 0));
    EXPECT_NEAR(node("Knife")->localEuler.x, 0.0f, 1e-4);  // the scene starts it at (-50, 0, 50)
    EXPECT_NEAR(node("Knife")->localEuler.z, 0.0f, 1e-4);
    // The toy adds this collider once the knife is hot; a cold scene has none, as the replay test
    // checks. The null check has to stop the test before the size is read.
    ASSERT_NE(node("Knife")->getComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(node("Knife")->getComponent<BoxCollider>()->size, Vec3(6, 6, 0));
    // A hot knife is not enough to cut: the slots are still empty.
    EXPECT_FALSE(toy->knifeClick);
}

TEST_F(CrayonToyTest, ABreakKeepsTheGlowAndTheKnifeIsHotThreeSecondsAfterTheNextPress) {
    EXPECT_TRUE(node("BurnerHint")->activeSelf());
    pressBurner();
    EXPECT_FALSE(node("BurnerHint")->activeSelf());
    EXPECT_TRUE(node("SmokeParticle")->getComponent<ParticleSystem>()->isEmitting());
    EXPECT_EQ(sfx()->name, "BurnerHiss");
    EXPECT_TRUE(sound->sfxAudio->isPlaying());
    seconds(2.0f);
    releaseBurner();
    EXPECT_FALSE(node("SmokeParticle")->getComponent<ParticleSystem>()->isEmitting());
    EXPECT_FALSE(sound->sfxAudio->isPlaying());
    EXPECT_TRUE(node("BurnerHint")->activeSelf());  // not hot yet: the hand comes back
    const float kept = glow();
    // Two seconds of a three-second fade give about 0.667. The tolerance of 0.03 covers roughly
    // five frames of input delay.
    EXPECT_NEAR(kept, 2.0f / 3.0f, 0.03f);
    seconds(1.0f);
    // With the flame off the glow neither cools nor rises.
    EXPECT_FLOAT_EQ(glow(), kept);
    EXPECT_FALSE(log.has("Burn"));

    pressBurner();
    const int n = framesUntilLogged("Burn", 600);
    // At 60 frames a second the full fade takes 180 frames; finishing just the remaining third
    // would take about 60.
    EXPECT_NEAR(n, 180, 1);  // a fresh 3 s fade from the kept glow, not the 1 s that was left
    EXPECT_FLOAT_EQ(glow(), 1.0f);
    EXPECT_EQ(log.count("Burn"), 1);
}

TEST_F(CrayonToyTest, ThreeChoicesFillTheSlotsInOrderAndAFourthOnlyLogsAndSounds) {
    heatKnife();
    struct Case {
        int colour;
        Vec3 at;
        // A pointer to member, so the loop can read a different GameManager flag for each slot.
        bool GameManager::*flag;
    };
    // Colours count from 1, which is why the sprite lookups below subtract one. The positions are
    // local to each crayon's parent and do not show the order on screen: slot 3 has the lowest x
    // here, yet it stands rightmost in the world.
    const Case cases[] = {{2, {0, 0, 0}, &GameManager::FirstCryon},
                          {6, {1.15f, 0, 0}, &GameManager::SecondCryon},
                          {4, {-1.15f, 0, 0}, &GameManager::ThirdCryon}};
    for (int slot = 1; slot <= 3; ++slot) {
        const Case& c = cases[slot - 1];
        log.clear();
        // The previous choice left the same clip and log text behind, so both are reset to make
        // this choice produce its own.
        sound->sfxAudio->stop();
        choose(c.colour);
        EXPECT_TRUE(log.has("Cryon color is " + std::to_string(c.colour)));
        EXPECT_EQ(sfx()->name, "CrayonChoose");
        EXPECT_TRUE(sound->sfxAudio->isPlaying());
        EXPECT_TRUE(GameManager::Instance().*c.flag);
        EXPECT_EQ(crayon(slot)->sprite, toy->AnimationImage[size_t(c.colour - 1)].Images[0]);
        // The crayon needs up to a second to travel to its slot; the sprite and the flag are
        // already set when it departs.
        seconds(1.0f);
        EXPECT_EQ(node("Cryon (" + std::to_string(slot) + ")")->localPosition, c.at) << "slot " << slot;
    }
    EXPECT_EQ(toy->cryonColor1, 2);
    EXPECT_EQ(toy->cryonColor2, 6);
    EXPECT_EQ(toy->cryonColor3, 4);
    for (const char* mark : {"CR1", "CR2", "CR3"}) EXPECT_FALSE(renderer(mark)->enabled());
    // One second after the third choice the bar has gone for good.
    EXPECT_TRUE(toy->knifeClick);
    EXPECT_FALSE(node("Canvas/PanelBtn")->activeSelf());
    // The button goes first; the bar needs this extra half second to finish sliding out.
    seconds(0.5f);
    EXPECT_FLOAT_EQ(node("Canvas/Bar")->localPosition.y, -8.0f);

    log.clear();
    sound->sfxAudio->stop();
    choose(1);
    // The counter goes past the three slots, so it cannot serve as a slot number without a check.
    // The loop below makes sure that the fourth choice replaced nothing.
    EXPECT_EQ(toy->cryoncount, 4);
    EXPECT_TRUE(log.has("Cryon color is 1"));
    EXPECT_EQ(sfx()->name, "CrayonChoose");
    EXPECT_TRUE(sound->sfxAudio->isPlaying());
    seconds(1.0f);
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_EQ(node("Cryon (" + std::to_string(slot) + ")")->localPosition, cases[slot - 1].at);
        EXPECT_EQ(crayon(slot)->sprite, toy->AnimationImage[size_t(cases[slot - 1].colour - 1)].Images[0]);
    }
}

TEST_F(CrayonToyTest, TheCrayonsStandLeftToRightInTheOrderPicked) {
    getReady();
    // World positions, because the crayons' local ones have different origins and would give
    // another order.
    const auto x = [&](int k) { return node("Cryon (" + std::to_string(k) + ")")->worldPosition().x; };
    EXPECT_LT(x(1), x(2));
    EXPECT_LT(x(2), x(3));
    EXPECT_NEAR(x(2), node("Crayons")->worldPosition().x, 1e-4f) << "the middle one on the holder's centre";
}

TEST_F(CrayonToyTest, TheKnifeCutsOnlyWhileHeldOnItAndOnlyOnceTheCrayonsAreIn) {
    heatKnife();
    choose(1);
    choose(3);
    choose(5);
    // 50 frames are about 0.83 s, short of the second that has to pass after the third choice. The
    // half second further down completes it, and the hint then returns.
    for (int i = 0; i < 50; ++i) holdAt(onKnife());  // the third crayon is still on its way
    EXPECT_EQ(toy->num, 0.0f);
    engine().input().pointerUp(engine().worldToScreen(onKnife()));
    EXPECT_FALSE(node("KnifeHint")->activeSelf());
    seconds(0.5f);
    ASSERT_TRUE(toy->knifeClick);
    EXPECT_TRUE(node("KnifeHint")->activeSelf());

    const Vec3 knifeAt = node("Knife")->localPosition;
    const float maskAt = node("ItemMask")->localPosition.y;
    // Two seconds of holding far from the knife, with the toy ready: neither the progress, the
    // knife, the mask nor the smoke may react.
    for (int i = 0; i < 120; ++i) holdAt({-6, 3, 0});
    EXPECT_EQ(toy->num, 0.0f);
    EXPECT_EQ(toy->moveValue, 0.0f);
    EXPECT_EQ(node("Knife")->localPosition, knifeAt);
    EXPECT_FLOAT_EQ(node("ItemMask")->localPosition.y, maskAt);
    EXPECT_FALSE(node("BurnParticle1")->getComponent<ParticleSystem>()->isEmitting());
    engine().input().pointerUp(engine().worldToScreen({-6, 3, 0}));
    frames(1);

    // A release on the knife stops it where it is and keeps the progress.
    for (int i = 0; i < 90; ++i) holdAt(onKnife());
    EXPECT_FALSE(node("KnifeHint")->activeSelf());
    EXPECT_EQ(toy->num, 90.0f);
    // One step per held frame, and 0.012 of movement for each: 90 frames make 1.08.
    EXPECT_NEAR(toy->moveValue, 90 * 0.012f, 1e-4);
    seconds(0.6f);  // the cutting sound starts half a second into the cut
    EXPECT_EQ(sfx()->name, "KnifeSizzle");
    EXPECT_TRUE(sound->sfxAudio->isPlaying());
    engine().input().pointerUp(engine().worldToScreen(onKnife()));
    frames(1);
    EXPECT_FALSE(sound->sfxAudio->isPlaying());
    EXPECT_TRUE(node("KnifeHint")->activeSelf());
    const Vec3 stopped = node("Knife")->localPosition;
    seconds(1.0f);
    EXPECT_EQ(node("Knife")->localPosition, stopped);
    // Read again instead of assuming 90, because the pointer was still down during the 0.6 s wait
    // above. Ten more held frames have to add to this value and not start over.
    const float progress = toy->num;
    for (int i = 0; i < 10; ++i) holdAt(onKnife());
    EXPECT_EQ(toy->num, progress + 10);
}

TEST_F(CrayonToyTest, TheCrayonsChangeOnTheirCuttingFramesAndTheCutEndsInTheReward) {
    getReady();
    std::map<int, std::string> changes;  // cutting frame -> sprite of slot 1 from then on
    std::string shown = crayon(1)->sprite->name;
    int finishFrame = 0;
    // Ends when the toy clears knifeClick at the end of the cut; the limit of 900 frames stops a
    // cut that does not finish.
    for (int i = 0; i < 900 && toy->knifeClick; ++i) {
        holdAt(onKnife());
        if (crayon(1)->sprite->name != shown) {
            shown = crayon(1)->sprite->name;
            // Keyed by the toy's own progress after the frame, not by the loop index, so the
            // expected numbers are cutting steps.
            changes[int(toy->num)] = shown;
            // Sprite names end in the stage digit, so comparing the last character proves that the
            // three colours change on the same frame: "crayon_red_2" goes with "crayon_yellow_2".
            for (int slot = 2; slot <= 3; ++slot)
                EXPECT_EQ(crayon(slot)->sprite->name.back(), shown.back()) << "slot " << slot;
        }
        // The mask hides the cut part until step 400. From then on the last picture shows in full,
        // so masking has to be off from that same frame.
        const MaskMode expected = toy->num >= 400 ? MaskMode::None : MaskMode::VisibleOutside;
        for (int slot = 1; slot <= 3; ++slot) ASSERT_EQ(crayon(slot)->maskInteraction, expected) << toy->num;
        if (!toy->knifeClick) finishFrame = int(toy->num);
    }
    const std::map<int, std::string> expected = {
        {150, "crayon_red_1"}, {250, "crayon_red_2"}, {330, "crayon_red_3"}, {400, "crayon_red_4"}};
    // Comparing whole maps also rules out extra changes, not just missing or late ones.
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(crayon(2)->sprite->name, "crayon_yellow_4");
    EXPECT_EQ(crayon(3)->sprite->name, "crayon_blue_4");
    // The cut goes on past the last picture change: the knife still has to finish its way down.
    EXPECT_GT(finishFrame, 400);
    const std::string goods[] = {"Good 1", "Good 2", "Good 3", "Good 4"};
    for (const std::string& good : goods) EXPECT_EQ(log.count(good), 1) << good;

    // The finishing frame: the reward, and no new cutting sound.
    EXPECT_LE(node("ItemMask")->localPosition.y, 0.0f);
    EXPECT_EQ(log.count("Blast call"), 1);
    EXPECT_TRUE(log.has("获得金币"));
    EXPECT_TRUE(log.has("changeState3"));
    // Coins are paid on the finishing frame itself, before any waiting. Later checks repeat the
    // same total to show that holding on does not pay twice.
    EXPECT_EQ(wallet(), 100);
    EXPECT_EQ(coins(), 5);
    EXPECT_FALSE(sound->sfxAudio->isPlaying());
    for (const char* burn : {"BurnParticle1", "BurnParticle2", "BurnParticle3"})
        EXPECT_FALSE(node(burn)->getComponent<ParticleSystem>()->isEmitting());
    seconds(0.5f);
    // Off to the right (its last cutting moves still settle its height).
    EXPECT_FLOAT_EQ(node("Knife")->localPosition.x, 15.3f);
    // One second after the finish in all, by which time both end buttons have reached their
    // resting height.
    seconds(0.5f);
    EXPECT_FLOAT_EQ(node("Canvas/Back")->localPosition.y, -2.1f);
    EXPECT_FLOAT_EQ(node("Canvas/Replay")->localPosition.y, -2.1f);
    // Holding on after the cut changes nothing.
    for (int i = 0; i < 60; ++i) holdAt(onKnife());
    EXPECT_EQ(log.count("Blast call"), 1);
    EXPECT_EQ(wallet(), 100);
}

TEST_F(CrayonToyTest, ReplayClearsTheSlotsAndStartsCold) {
    getReady();
    // Replays from the state just before cutting, with all three slots taken, so there is
    // something to clear.
    replay();
    ASSERT_NE(toy, nullptr);
    const GameManager& game = GameManager::Instance();
    // These flags sit in the shared GameManager and not in the toy, so a fresh toy alone would not
    // reset them.
    EXPECT_FALSE(game.FirstCryon || game.SecondCryon || game.ThirdCryon);
    EXPECT_EQ(toy->cryoncount, 0);
    EXPECT_FALSE(toy->knifeClick);
    EXPECT_FALSE(node("Canvas/PanelBtn")->activeSelf());
    EXPECT_TRUE(node("Burner")->getComponent<cs2dButton>()->enabled());
    EXPECT_EQ(glow(), 0.0f);
    // No collider again, so the knife has to be heated before it can be held.
    EXPECT_EQ(node("Knife")->getComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(coins(), 0);
}

}  // namespace
}  // namespace soothe::test
