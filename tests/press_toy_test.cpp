// The hydraulic press played through its real scene data ("ZUPScene5").
#include <cmath>
#include <string>

#include "core/AudioSource.h"
#include "core/Camera.h"
#include "core/Visual.h"
#include "economy/CoinSystem.h"
#include "host/Constant.h"
#include "minigames/ZUPScene5Press.h"
#include "shell/SoundManager.h"
#include "support/ToyTest.h"
#include "touch/cs2dButton.h"

namespace soothe::test {
namespace {

// Drives the hydraulic press scene by taps and simulated time, then reads back node positions,
// sprites, sounds, the log and the coin counts. A typical test picks an object with choose(),
// starts the press with startPress() and waits for the "Blast call" log line, the frame in which
// the object breaks and the reward is paid. Later checks count their seconds from that frame, so a
// wait added in between shifts every check below it in the same test.
class PressToyTest : public ToyTest<ZUPScene5Press> {
protected:
    PressToyTest() : ToyTest({.scene = "ZUPScene5"}) {}
    // Looks the button up on each call, so tests that go through replay() or open() do not keep a
    // pointer from the scene before.
    cs2dButton* power() { return node("PowerBtn")->getComponent<cs2dButton>(); }
    void tapPower() { tap("PowerBtn"); }
    // Taps the power button and runs up to the frame the press starts in.
    void startPress() {
        tapPower();
        // The disabled button is the sign that the press has begun. The limit of 30 frames makes a
        // press that does not start fail below instead of waiting on.
        framesUntil([&] { return !power()->enabled(); }, 30);
        // A failed ASSERT returns from this helper only; the calling test carries on with its own
        // checks.
        ASSERT_FALSE(power()->enabled()) << "the press did not start";
    }
    // Frames after the press frame until the end step has run.
    int framesUntilReward() { return framesUntilLogged("Blast call", 1200); }
    // The head rests at 3.67 and is fully down at 0; glass holds it at 2.5.
    float headY() { return node("Hydrolic")->localPosition.y; }
};

TEST_F(PressToyTest, AnObjectIsCrushedForEightSecondsThenBrokenAndRewarded) {
    choose(2);
    EXPECT_EQ(toy->ItemNumber, 2);
    EXPECT_TRUE(toy->isSelectBall);
    EXPECT_EQ(sprite("PressItem"), "item_can");
    EXPECT_EQ(sound->sfxAudio->clip()->name, "PressChoose");
    // One second is enough for the object to slide from its waiting place at x = -14 to the middle
    // of the press.
    seconds(1.0f);
    EXPECT_FLOAT_EQ(node("PressItem")->localPosition.x, 0.0f);
    seconds(2.1f);  // the pulse is over

    startPress();
    EXPECT_EQ(sprite("PowerBtn"), "power_on");
    EXPECT_EQ(sound->sfxAudio->clip()->name, "PressRun");
    EXPECT_FALSE(node("Canvas/PanelBtn")->activeSelf());
    const int after = framesUntilReward();
    // 8 * 60 = 480 frames, less the press frame that startPress() has already run.
    EXPECT_EQ(after, 479);  // 8 s at 60 frames a second, counting the press frame
    // The end step runs as the head touches down, the object flat and wide.
    EXPECT_FLOAT_EQ(headY(), 0.0f);
    EXPECT_FLOAT_EQ(node("PressItem")->localScale.y, 0.2f);
    EXPECT_FLOAT_EQ(node("PressItem")->localScale.x, 1.3f);
    EXPECT_TRUE(log.has("获得金币"));
    EXPECT_TRUE(log.has("changeState3"));
    // The wallet and the coin count are separate figures: one reward adds 100 to the first and 5
    // to the second, and a replay resets only the second.
    EXPECT_EQ(wallet(), 100);
    EXPECT_EQ(coins(), 5);
    EXPECT_EQ(sprite("PressItem"), "item_can_broken");

    seconds(0.3f);
    EXPECT_NE(engine().mainCamera()->node()->localEuler.z, 0.0f);  // shaking
    // Now 1.05 s after the reward: the head is back up, the shake has ended and the Back and
    // Replay buttons have arrived.
    seconds(0.75f);
    EXPECT_FLOAT_EQ(headY(), 3.67f);
    EXPECT_FLOAT_EQ(node("Back")->localPosition.y, -2.22f);
    EXPECT_FLOAT_EQ(node("Replay")->localPosition.y, -2.22f);
    EXPECT_EQ(node("PressItem")->localScale, Vec3(1, 0.7f, 0));
    EXPECT_FLOAT_EQ(engine().mainCamera()->node()->localEuler.z, 0.0f);
    EXPECT_LT(renderer("PowerBtn")->color.a, 0.6f) << "the spent power button no longer looks lit";
    // Longer than a whole 8 s press, so a second run or a repeated end step would show as another
    // "Blast call" or more coins.
    seconds(10);
    EXPECT_EQ(log.count("Blast call"), 1);
    EXPECT_EQ(coins(), 5);
}

TEST_F(PressToyTest, GlassStopsAtTheLidThenShattersAndTheHeadGoesOnDown) {
    choose(2);
    choose(5);  // the last choice counts
    seconds(1.0f);
    // Only 1 s after the choice, so the press starts while the power button is still pulsing.
    startPress();
    // 4 * 60 = 240 frames, less the press frame; glass breaks in half the time of the can.
    EXPECT_EQ(framesUntilReward(), 239);  // 4 s
    EXPECT_FLOAT_EQ(headY(), 2.5f);
    EXPECT_FALSE(renderer("PShadow")->enabled());
    EXPECT_EQ(sprite("PressItem"), "item_glass_broken");
    SceneNode* breaking = engine().find("IndependentSound");
    // The pointer is used on the next lines, so a missing sound object has to end the test here.
    ASSERT_NE(breaking, nullptr);
    EXPECT_EQ(breaking->getComponent<AudioSource>()->clip()->name, "GlassBreak");
    EXPECT_TRUE(breaking->getComponent<AudioSource>()->isPlaying());
    seconds(1.05f);
    EXPECT_FLOAT_EQ(node("Back")->localPosition.y, -2.0f);
    EXPECT_FLOAT_EQ(node("Replay")->localPosition.y, -2.0f);
    // The reward came with the head at 2.5; 1.05 s later it must be on its way down but not yet at
    // the bottom.
    EXPECT_LT(headY(), 2.5f);
    EXPECT_GT(headY(), 0.0f);
    seconds(3.0f);
    EXPECT_FLOAT_EQ(headY(), 0.0f);
    // The breaking sound has its own object, which must remove itself; 4.05 s after the break it
    // is gone.
    EXPECT_EQ(engine().find("IndependentSound"), nullptr);
    EXPECT_EQ(log.count("Blast call"), 1);
    EXPECT_EQ(wallet(), 100);
}

TEST_F(PressToyTest, ThePowerButtonDoesNothingBeforeAChoice) {
    seconds(1.0f);
    // Plain tapPower(), because startPress() would fail when the button stays enabled, which is
    // what this test expects.
    tapPower();
    seconds(1.0f);
    EXPECT_TRUE(power()->enabled());
    EXPECT_FLOAT_EQ(headY(), 3.67f);
    EXPECT_EQ(sprite("PowerBtn"), "power_off");
    EXPECT_EQ(node("PowerBtn")->localScale, Vec3(1, 1, 1));  // no pulse
    EXPECT_TRUE(toy->barOnOff);
    EXPECT_TRUE(node("Canvas/PanelBtn")->activeSelf());
    EXPECT_FLOAT_EQ(node("Canvas/Bar")->localPosition.y, -3.95f);
    // Ten seconds after the tap in all, more than the 8 s press takes, so a press started unseen
    // would have reached its end step.
    seconds(9.0f);
    EXPECT_FALSE(log.has("Blast call"));
}

TEST_F(PressToyTest, AChoicePulsesThePowerButtonForThreeSeconds) {
    choose(1);
    // A half-pulse lasts 0.3 s, so this is the first peak. At 1.5 s the fifth half-pulse ends on a
    // peak again, and the tenth ends at 3 s with the button back at scale 1.
    seconds(0.3f);
    EXPECT_NEAR(node("PowerBtn")->localScale.x, 1.2f, 1e-4);
    seconds(1.2f);  // five half-pulses: up again
    EXPECT_NEAR(node("PowerBtn")->localScale.x, 1.2f, 1e-3);
    seconds(1.55f);
    EXPECT_EQ(node("PowerBtn")->localScale, Vec3(1, 1, 1));
}

TEST_F(PressToyTest, ASecondTapDuringThePressChangesNothing) {
    choose(3);
    seconds(3.1f);
    startPress();
    frames(120);
    tapPower();
    frames(30);
    tapPower();
    // The waits use 120 + 30 = 150 frames and the two taps the other 4, so 325 remain. A tap that
    // restarted or delayed the press would change this number.
    EXPECT_EQ(framesUntilReward(), 479 - 154);
    seconds(12);
    EXPECT_EQ(log.count("Blast call"), 1);
    EXPECT_EQ(wallet(), 100);
}

TEST_F(PressToyTest, ReplayStartsAfreshAndTheWalletKeepsItsCoins) {
    for (int play = 1; play <= 3; ++play) {
        choose(play);
        seconds(3.1f);
        startPress();
        framesUntilReward();
        seconds(2.1f);
        EXPECT_EQ(wallet(), 100 * play);
        EXPECT_EQ(sound->sfxAudio->clip()->name, "Coin2");  // 2 s after the reward
        // The live controller and the coin counter, nothing left from earlier plays.
        EXPECT_EQ(CoinSystem::OnIncreaseAmount.size(), 2u);

        replay();
        // Empties the log so the next round waits for its own "Blast call", not the line from this
        // one.
        log.clear();
        EXPECT_EQ(coins(), 0);
        EXPECT_FALSE(toy->isSelectBall);
        EXPECT_EQ(toy->ItemNumber, 0);
        EXPECT_TRUE(toy->barOnOff);
        EXPECT_TRUE(node("Canvas/PanelBtn")->activeSelf());
        EXPECT_TRUE(power()->enabled());
        EXPECT_EQ(sprite("PowerBtn"), "power_off");
        EXPECT_FLOAT_EQ(node("PressItem")->localPosition.x, -14.0f);
        EXPECT_FLOAT_EQ(headY(), 3.67f);
        // The counter shows the wallet total, so it must already read the earlier winnings in the
        // fresh scene while coins() is back at 0.
        EXPECT_EQ(node("CoinCounter/CoinText")->getComponent<Text>()->text, std::to_string(100 * play));
    }
}

TEST_F(PressToyTest, TheCompletePanelSendsCoinsIntoTheCounterAndClosesItself) {
    choose(4);
    seconds(3.1f);
    startPress();
    framesUntilReward();
    SceneNode* panel = engine().find("CompleteProj");
    ASSERT_NE(panel, nullptr);
    // Taken before the coins fly, as the target their final positions are compared with.
    const Vec3 counterCoin = node("CoinDrop")->worldPosition();
    seconds(1.2f);
    EXPECT_EQ(node("CoinCounter/CoinText")->getComponent<Text>()->text, "100");
    seconds(1.35f);  // 2.55 s: the flying coins are at the counter
    for (const char* name : {"FlyCoin1", "FlyCoin2", "FlyCoin3", "FlyCoin4"}) {
        const Vec3 at = panel->find(std::string("FlyCoins/") + name)->worldPosition();
        EXPECT_NEAR(at.x, counterCoin.x, 0.01f) << name;
        EXPECT_NEAR(at.y, counterCoin.y, 0.01f) << name;
    }
    seconds(1.1f);
    // At 3.65 s the coins have been removed while the panel still stands, so it can still be
    // searched through its pointer.
    EXPECT_EQ(panel->find("FlyCoins/FlyCoin1"), nullptr);
    seconds(1.0f);  // closed after its moment
    // Searched by name from the engine, since the panel itself should be gone by 4.65 s and its
    // pointer must not be used.
    EXPECT_EQ(engine().find("CompleteProj", true), nullptr);
    EXPECT_EQ(coins(), 5);
}

// The counter sits at the screen's corner, so the flying coins pop in by the
// panel as on 16:9 and end at the counter on every shape.
TEST_F(PressToyTest, FlyingCoinsStartAtThePanelAndReachTheCounterOnWideAndTallScreens) {
    for (auto [w, h] : {std::pair{2520, 1080}, {1600, 1200}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // Set before open(), so the scene is opened at the new shape: 21:9 first, then 4:3.
        engine().input().setScreenSize(w, h);
        log.clear();
        open();
        choose(4);
        seconds(1.1f);
        startPress();
        framesUntilReward();
        SceneNode* panel = engine().find("CompleteProj");
        ASSERT_NE(panel, nullptr);
        seconds(1.2f);  // popped in after its beat, not flying yet
        // By the panel, where the template lays it out (as on 16:9).
        const Vec3 first = panel->find("FlyCoins/FlyCoin1")->worldPosition();
        const Vec3 at = panel->worldPosition();
        const float s = panel->localScale.x;
        // Offsets are in the panel's own units, so they are multiplied by its scale: at scale 0.5
        // the coin would sit 1.1 left of the panel's centre.
        EXPECT_NEAR(first.x, at.x - 2.2f * s, 0.01f);
        EXPECT_NEAR(first.y, at.y - 1.3f * s, 0.01f);
        EXPECT_GT(at.x, 3.5f) << "beside the press, not over it";
        const Vec3 counterCoin = node("CoinDrop")->worldPosition();
        // (-7.81, 4.35) is the counter's place on 16:9. Without a clear move away from it, the
        // landing checks below would also pass for coins sent to a fixed spot.
        EXPECT_GT(std::hypot(counterCoin.x + 7.81f, counterCoin.y - 4.35f), 1.5f) << "the counter left its 16:9 place";
        seconds(1.35f);  // 2.55 s: at the counter
        for (const char* name : {"FlyCoin1", "FlyCoin4"}) {
            const Vec3 at = panel->find(std::string("FlyCoins/") + name)->worldPosition();
            EXPECT_NEAR(at.x, counterCoin.x, 0.01f) << name;
            EXPECT_NEAR(at.y, counterCoin.y, 0.01f) << name;
        }
        // Brings the time to 5.55 s after the reward, past the panel's closing, before the next
        // shape opens the scene again.
        seconds(3);
    }
}

TEST_F(PressToyTest, BackLoadsTheLevelSelection) {
    click("Canvas/Back");
    // The new scene is in place one frame after the click, and the press controller must be gone
    // with the old one.
    frames(1);
    EXPECT_EQ(engine().activeSceneName(), "ZUPScene2");
    EXPECT_EQ(engine().findObjectOfType<ZUPScene5Press>(), nullptr);
}

}  // namespace
}  // namespace soothe::test
