// The jelly-cutting toy played through its real scene data ("ZUPScene4").
#include <string>

#include "core/AudioSource.h"
#include "core/Visual.h"
#include "minigames/ZUPScene4JellyCutting.h"
#include "shell/SoundManager.h"
#include "support/ToyTest.h"
#include "touch/cs2dButton.h"

namespace soothe::test {
namespace {

// Plays the toy through its scene: a colour is chosen, the next button brings the net, and holding
// the net adds up toy->time until the cut finishes at 8 seconds. That time is kept between presses
// and drives the pictures, their fading and the progress bar. bringNet() has to come before a
// press, since it chooses the colour and waits for the net to arrive. The waits between steps let
// movements end before positions are compared exactly.
class JellyToyTest : public ToyTest<ZUPScene4JellyCutting> {
protected:
    JellyToyTest() : ToyTest({.scene = "ZUPScene4", .coinSet = "Canvas/CoinSet"}) {}
    // Picks colour 3, which image() relies on. Each wait of a second lets a movement finish: first
    // the next button coming into view, then the net reaching the origin. The return type is void
    // because ASSERT_EQ can only be used in such a function.
    void bringNet() {
        choose(3);
        seconds(1.0f);
        click("NextActive");
        seconds(1.0f);
        ASSERT_EQ(node("Net")->localPosition, Vec3(0, 0, 0));
    }
    void pressNet() { down(node("Net")->worldPosition()); }
    void releaseNet() { up(node("Net")->worldPosition()); }
    SpriteRenderer* top() { return renderer("Jellytop"); }
    SpriteRenderer* jelly() { return renderer("Jelly"); }
    // Colours count from 1 and the picture sets from 0, so set 2 belongs to the colour 3 chosen in
    // bringNet(). Picture 0 is the whole jelly, and 1 to 8 follow the cut.
    const Sprite* image(int i) { return toy->AnimationImage[2].Images[size_t(i)]; }
};

TEST_F(JellyToyTest, AChoiceBringsTheJellyAndTheNextButtonAndTheNextButtonBringsTheNet) {
    EXPECT_TRUE(toy->barOnOff);
    EXPECT_EQ(node("NextActive")->localPosition, Vec3(3, 2.5f, 0));  // out of view until a choice
    // The second choice comes without a press on the next button, so it must replace the first. In
    // each round 0.4 s catches the jelly in mid-air, 0.8 s finds it landed, and by 1 s the next
    // button is in place.
    for (int colour : {5, 2}) {
        choose(colour);
        EXPECT_EQ(toy->jellySelectValue, colour);
        const Sprite* whole = toy->AnimationImage[size_t(colour - 1)].Images[0];
        EXPECT_EQ(jelly()->sprite, whole);
        EXPECT_EQ(top()->sprite, whole);
        EXPECT_EQ(sound->sfxAudio->clip()->name, "JellyChoose");
        seconds(0.4f);
        EXPECT_GT(node("Jelly")->localPosition.y, 0.5f);  // in the air
        seconds(0.4f);
        EXPECT_EQ(node("Jelly")->localPosition, Vec3(0, 0, 0));
        seconds(0.2f);
        EXPECT_EQ(node("NextActive")->localPosition, Vec3(-1, 2.5f, 0));
        EXPECT_TRUE(toy->barOnOff);  // the bar stays for another choice
    }

    click("NextActive");
    frames(1);
    EXPECT_FALSE(node("Canvas/PanelBtn")->activeSelf());
    EXPECT_EQ(node("Canvas/PanelBtn")->getComponent<UIImage>()->sprite, toy->PaneBarBtnImage[1]);
    seconds(1.0f);
    EXPECT_EQ(node("NextActive")->localPosition, Vec3(3, 2.5f, 0));
    EXPECT_EQ(node("Net")->localPosition, Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(node("Canvas/Bar")->localPosition.y, -8.0f);
    EXPECT_FALSE(toy->pressingNet);
    EXPECT_EQ(toy->time, 0.0f);
}

TEST_F(JellyToyTest, ThreeSecondsAndFiveMoreFinishAtTheEndOfTheSecondPress) {
    bringNet();
    pressNet();
    EXPECT_TRUE(toy->pressingNet);
    EXPECT_FALSE(node("NetHint")->activeSelf());
    seconds(3.0f);
    EXPECT_LT(node("Net")->localScale.x, 1.0f);
    releaseNet();
    EXPECT_FALSE(toy->pressingNet);
    EXPECT_TRUE(node("NetHint")->activeSelf());
    // Kept because the first press may be a few frames off 3 seconds; the second is measured
    // against what is really left, 8 - afterFirst.
    const float afterFirst = toy->time;
    EXPECT_NEAR(afterFirst, 3.0f, 0.05f);
    seconds(0.1f);
    EXPECT_EQ(node("Net")->localScale, Vec3(1, 1, 0));  // sprung back
    seconds(1.0f);
    EXPECT_EQ(toy->time, afterFirst);
    EXPECT_FALSE(log.has("Blast call"));

    pressNet();
    const int n = 1 + framesUntilLogged("Blast call", 599);  // counting the press frame
    EXPECT_NEAR(n / 60.0f, 8.0f - afterFirst, 1.5f / 60);
    EXPECT_GE(toy->time, 8.0f);
    // The pointer is still down here: finishing ends the press by itself and switches the net's
    // button off.
    EXPECT_FALSE(toy->pressingNet);
    EXPECT_FALSE(node("Net")->getComponent<cs2dButton>()->enabled());
    EXPECT_EQ(top()->sprite, image(8));
    EXPECT_TRUE(log.has("获得金币"));
    EXPECT_TRUE(log.has("changeState3"));
    EXPECT_EQ(wallet(), 100);
    EXPECT_EQ(coins(), 5);

    // Still held at the finish: letting go must not call the leaving net back.
    seconds(0.3f);
    releaseNet();
    seconds(1.0f);
    EXPECT_EQ(node("Net")->localPosition, Vec3(20, 0, 0));
    EXPECT_FLOAT_EQ(node("Canvas/Back")->localPosition.y, -1.0f);
    EXPECT_FLOAT_EQ(node("Canvas/Replay")->localPosition.y, -1.0f);
    // Touching the net after the finish does nothing.
    pointerDown(node("Net")->worldPosition());
    seconds(1.0f);
    EXPECT_FALSE(toy->pressingNet);
    EXPECT_EQ(log.count("Blast call"), 1);
}

TEST_F(JellyToyTest, ThePicturesFollowTheSummedTimeAndWholeSecondsChangeNothing) {
    bringNet();
    // Calling the handler directly keeps the pointer helpers out of it, so the hold starts at time
    // 0 and each step adds exactly 0.25.
    toy->NetPressDown();
    struct Step {
        float t;
        int image;  // -1: the whole jelly still shows on Jellytop
        float topAlpha;
        float jellyAlpha;
    };
    // Quarter-second frames sum to whole seconds exactly.
    const Step steps[] = {{0.25f, 1, 0.25f, 1}, {0.5f, 1, 0.5f, 1}, {0.75f, 1, 0.75f, 1}, {1.0f, 1, 0.75f, 1},
                          {1.25f, 2, 1, 0},     {2.0f, 2, 1, 0},    {2.25f, 3, 1, 0},     {3.0f, 3, 1, 0},
                          {3.5f, 4, 1, 0},      {4.0f, 4, 1, 0},    {4.75f, 5, 1, 0},     {5.25f, 6, 1, 0},
                          {6.0f, 6, 1, 0},      {6.5f, 7, 1, 0},    {7.0f, 7, 1, 0},      {7.75f, 8, 1, 0}};
    // A picture stays until its whole second is passed: 2 s still shows picture 2, and 2.25 s
    // shows 3. During the first second, picture 1 fades in over the whole jelly, and 1 s exactly
    // keeps the 0.75 of the step before instead of reaching 1.
    for (const Step& s : steps) {
        while (toy->time < s.t) engine().step(0.25f);
        ASSERT_EQ(toy->time, s.t);
        EXPECT_EQ(top()->sprite, image(s.image)) << "t=" << s.t;
        EXPECT_FLOAT_EQ(top()->color.a, s.topAlpha) << "t=" << s.t;
        EXPECT_FLOAT_EQ(jelly()->color.a, s.jellyAlpha) << "t=" << s.t;
        EXPECT_FALSE(log.has("Blast call")) << "t=" << s.t;
    }
    engine().step(0.25f);
    EXPECT_EQ(toy->time, 8.0f);
    EXPECT_EQ(log.count("Blast call"), 1);
}

TEST_F(JellyToyTest, TheCutBarFollowsTheHeldSecondsAndTheJellyGivesUnderTheNet) {
    auto* bar = node("Canvas/CutProgress");
    auto* fill = node("Canvas/CutProgress/Fill")->getComponent<UIImage>();
    bringNet();
    EXPECT_FALSE(bar->activeSelf()) << "nothing to show before the first press";
    const float restY = node("Jelly")->localScale.y;

    pressNet();
    seconds(2.0f);
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_FLOAT_EQ(fill->color.a, 1.0f);
    EXPECT_NEAR(fill->fillAmount, toy->time / ZUPScene4JellyCutting::kSliceSeconds, 1e-6f);
    // 2 of 8 seconds is 0.25; the tolerance of 0.01 allows 0.08 s, a few frames either way.
    EXPECT_NEAR(fill->fillAmount, 0.25f, 0.01f);
    EXPECT_LT(node("Jelly")->localScale.y, restY - 0.03f) << "the held net presses the jelly in";
    EXPECT_GT(node("Jelly")->localScale.x, 1.0f);

    releaseNet();
    seconds(1.0f);
    EXPECT_TRUE(bar->activeSelf()) << "the bar keeps what was cut between presses";
    EXPECT_NEAR(fill->fillAmount, 0.25f, 0.01f);
    EXPECT_EQ(node("Jelly")->localScale.y, restY) << "sprung back";

    engine().time().timeScale = 0;  // paused: the bar waits too
    pressNet();
    seconds(1.0f);
    EXPECT_NEAR(fill->fillAmount, 0.25f, 0.01f);
    engine().time().timeScale = 1;
    // About 2 seconds were cut before the pause, so 6 more are needed and 0.1 is spare. The net
    // pressed during the pause is still held.
    seconds(6.1f);
    EXPECT_TRUE(log.has("Blast call"));
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f) << "full as the cut is done";
    EXPECT_TRUE(bar->activeSelf());
    releaseNet();
    seconds(1.5f);
    EXPECT_FALSE(bar->activeSelf()) << "then it leaves the payoff alone";
}

TEST_F(JellyToyTest, APausedGameMakesNoProgressUnderAHeldNet) {
    bringNet();
    pressNet();
    // Stops inside the first second, while the picture is still fading, so a fade that ran on
    // during the pause would show. The pause of 10 s is longer than the whole cut for the same
    // reason.
    seconds(0.5f);
    const float before = toy->time;
    const float alpha = top()->color.a;
    engine().time().timeScale = 0;
    seconds(10.0f);
    EXPECT_EQ(toy->time, before);
    EXPECT_EQ(top()->color.a, alpha);
    EXPECT_TRUE(toy->pressingNet);
    EXPECT_FALSE(log.has("Blast call"));
    engine().time().timeScale = 1;
    seconds(8.0f);
    EXPECT_EQ(log.count("Blast call"), 1);
}

}  // namespace
}  // namespace soothe::test
