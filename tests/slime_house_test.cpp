// The slime house through its scene data: it shows the colour mixed in the
// slime toy, and its pressing and stretching screens have a goal that pays
// the toys' reward once.
#include <string>
#include <vector>

#include "core/Button.h"
#include "core/Visual.h"
#include "minigames/Screen7.h"
#include "minigames/SlimeGoal.h"
#include "minigames/SlimeStretch.h"
#include "support/ToyTest.h"

namespace soothe::test {
namespace {

class SlimeHouseTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        addRunServices(engine());
    }
    void open(const char* scene) {
        ASSERT_TRUE(engine().loadSceneNow(scene));
        frames(1);
    }
    void click(const std::string& path) { node(path)->getComponent<Button>()->click(); }
    std::string picture(const std::string& path) {
        SceneNode* n = node(path);
        if (auto* image = n->getComponent<UIImage>()) return image->sprite->name;
        return n->getComponent<SpriteRenderer>()->sprite->name;
    }
    int coins() { return engine().prefs().getInt("TotalCoin"); }
    std::string count() { return node("Canvas/GoalBar/Count")->getComponent<Text>()->text; }
    float fill() { return node("Canvas/GoalBar/Fill")->getComponent<UIImage>()->fillAmount; }
    int coinsShown() { return int(node("CoinSet")->children().size()); }
};

TEST_F(SlimeHouseTest, EveryHouseScreenShowsTheColourMixedInTheToy) {
    struct Shown {
        const char* scene;
        const char* path;
        const char* look;  // the picture's name before its colour
        float after;       // seconds before looking
    };
    const Shown shown[] = {{"MainMenuSlim", "HubSlime", "slime_big_", 0},
                           {"SlimeSelection", "Mix/Picture", "slime_big_", 0},
                           {"SlimeSelection", "Press/Picture", "slime_dent_", 0},
                           {"SlimeSelection", "Stretch/Picture", "slime_stretch_", 0},
                           {"SlimePress", "MBMix1", "slime_big_", 0},
                           {"SlimePress", "MBMix2", "slime_big_", 0},
                           {"SlimePress", "MBMix5/Splash1", "splat_", 0},
                           {"GVScene10Stratch", "MBMix3", "slime_stretch_", 0.5f}};
    struct Mix {
        int button;
        const char* colour;
    };
    for (const Mix& mix : {Mix{1, "pink"}, Mix{4, "purple"}, Mix{2, "blue"}}) {
        SCOPED_TRACE(mix.colour);
        open("ZuplyScreen7");
        click("Color" + std::to_string(mix.button));
        for (const Shown& s : shown) {
            open(s.scene);
            seconds(s.after);
            EXPECT_EQ(picture(s.path), s.look + std::string(mix.colour)) << s.scene << " " << s.path;
        }
    }
}

TEST_F(SlimeHouseTest, BeforeAnyMixTheHouseShowsTheRunsStartColour) {
    open("SlimeSelection");
    EXPECT_EQ(picture("Mix/Picture"), "slime_big_teal");
    open("SlimePress");
    EXPECT_EQ(picture("MBMix1"), "slime_big_teal");
}

TEST_F(SlimeHouseTest, ANumberThatIsNoColourChangesNothing) {
    open("ZuplyScreen7");
    click("Color3");
    engine().sendMessage(node("Slime"), "SlimeColorSeletion", 0);
    EXPECT_TRUE(log.has("SlimeColour: no colour 0"));
    open("MainMenuSlim");
    EXPECT_EQ(picture("HubSlime"), "slime_big_green");
}

class SlimePressGoalTest : public SlimeHouseTest {
protected:
    void SetUp() override {
        SlimeHouseTest::SetUp();
        open("SlimePress");
        seconds(1.0f);  // the hand has arrived
        press = engine().findObjectOfType<Screen7>();
        ASSERT_NE(press, nullptr);
    }
    // One full press: the needle turns for 3 s and a stage completes.
    void fullPress() {
        press->Pressing();
        seconds(3.05f);
        press->PressingUp();
        seconds(0.5f);
    }
    Screen7* press = nullptr;
};

// The pressing screen pays no coins: its goal ends on the panel's moment alone.
TEST_F(SlimePressGoalTest, SixPressesOverThreeSlimesFillTheBarAndEndOnTheMomentOnceWithoutCoins) {
    EXPECT_EQ(count(), "0/6");
    EXPECT_EQ(fill(), 0);
    EXPECT_EQ(picture("Canvas/GoalBar/Prize"), "star") << "no coin is promised";
    press->Pressing();
    seconds(2.9f);
    press->PressingUp();
    seconds(1.0f);
    EXPECT_EQ(count(), "0/6") << "a press let go early is no step";
    for (int slime = 0; slime < 3; ++slime) {
        fullPress();
        fullPress();
        EXPECT_EQ(count(), std::to_string(2 * slime + 2) + "/6");
        if (slime < 2) {
            EXPECT_EQ(engine().find("CompleteProj"), nullptr);
            seconds(2.0f);
            click("RestBtn");  // a new slime: the count goes on
            frames(2);
        }
    }
    EXPECT_EQ(log.count("Slime goal reached"), 1);
    SceneNode* panel = engine().find("CompleteProj");
    ASSERT_NE(panel, nullptr) << "the toys' complete panel";
    for (const char* coinPart : {"RewardText", "FlyCoins"})
        EXPECT_FALSE(panel->findInTree(coinPart)->activeSelf()) << coinPart;
    EXPECT_EQ(panel->findInTree("RewardCoinIcon")->getComponent<UIImage>()->sprite->name, "star");
    seconds(1.0f);
    EXPECT_NEAR(fill(), 1, 1e-3f);

    // Beyond the goal the toy goes on, and nothing comes again.
    fullPress();
    seconds(2.0f);
    click("RestBtn");
    fullPress();
    fullPress();
    EXPECT_EQ(count(), "6/6");
    EXPECT_EQ(log.count("Slime goal reached"), 1);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(coinsShown(), 0);
}

TEST_F(SlimePressGoalTest, AStagePastTheEndOfOneSlimeCountsAsAPress) {
    for (int i = 0; i < 5; ++i) fullPress();
    EXPECT_EQ(press->numPress, 5);
    EXPECT_EQ(count(), "5/6");
    EXPECT_EQ(log.count("Slime goal reached"), 0);
    fullPress();
    EXPECT_EQ(log.count("Slime goal reached"), 1);
}

class SlimeStretchGoalTest : public SlimeHouseTest {
protected:
    void SetUp() override {
        SlimeHouseTest::SetUp();
        open("GVScene10Stratch");
        seconds(1.0f);  // the hands are in
        stretch = engine().findObjectOfType<SlimeStretch>();
        ASSERT_NE(stretch, nullptr);
    }
    Vec2 at(const std::string& path) { return engine().worldToScreen(node(path)->worldPosition()); }
    Vec2 atX(float x) { return engine().worldToScreen({x, node("Hands")->worldPosition().y, 0}); }
    // Finger 0 pulls the left hand out to `reachX`, finger 1 keeps it there and
    // finger 0 pulls the right hand out as far; then both let go.
    void pullBoth(float reachX) {
        gestures().down(at("Hands/HandL1"), 0);
        for (int i = 1; i <= 10; ++i) gestures().move(atX(-1.4f - (reachX - 1.4f) * float(i) / 10), 0);
        gestures().down(atX(-reachX), 1);
        gestures().up(atX(-reachX), 0);
        gestures().down(at("Hands/HandR2"), 0);
        for (int i = 1; i <= 10; ++i) gestures().move(atX(1.4f + (reachX - 1.4f) * float(i) / 10), 0);
    }
    void letGo(float reachX) {
        gestures().up(atX(reachX), 0);
        gestures().up(atX(-reachX), 1);
    }
    void fullStretch() {
        pullBoth(4.0f);
        letGo(4.0f);
        seconds(2.0f);  // the hands come back for the next one
    }
    SlimeStretch* stretch = nullptr;
};

TEST_F(SlimeStretchGoalTest, ThePullShowsInTheBarAndFiveStretchesPayOnce) {
    EXPECT_EQ(count(), "0/5");
    // Half way out with both hands: the bar shows part of a step, no step is made.
    pullBoth(2.4f);
    seconds(0.5f);
    EXPECT_GT(fill(), 0.05f);
    EXPECT_LT(fill(), 0.2f);
    EXPECT_EQ(count(), "0/5");
    letGo(2.4f);
    seconds(1.0f);
    EXPECT_LT(fill(), 0.02f) << "let go, the hands slide in and the pull is gone";

    for (int i = 1; i <= 4; ++i) {
        fullStretch();
        EXPECT_EQ(count(), std::to_string(i) + "/5");
    }
    EXPECT_EQ(coins(), 0);
    fullStretch();
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(coinsShown(), 5);
    EXPECT_NE(engine().find("CompleteProj"), nullptr);
    fullStretch();
    fullStretch();
    EXPECT_EQ(count(), "5/5");
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(log.count("Slime goal reached"), 1);
}

}  // namespace
}  // namespace soothe::test
