// The slime-pressing screen through its scene data ("SlimePress") and the
// small slime scenes it opens.
#include <string>
#include <vector>

#include "core/Button.h"
#include "core/Visual.h"
#include "minigames/Screen7.h"
#include "minigames/SlimeMenu.h"
#include "support/ToyTest.h"

namespace soothe::test {
namespace {

// Drives the slime-pressing scene on simulated time and checks the looks, sorting orders, button
// positions and log reports that follow. Pressing starts a turn of the needle that takes 3 s;
// PressingUp before the end cancels it, and a turn that runs through adds a stage to numPress.
// Waits such as 2.9 s and 3.05 s put a check just before or just after such a moment, so changing
// a duration in the toy or its scene means changing them too. The last tests follow the buttons
// from scene to scene and the store link into a recording app service.
class SlimePressTest : public ToyTest<Screen7> {
protected:
    SlimePressTest() : ToyTest({.scene = "SlimePress"}) {}
    void setUpToy() override { seconds(1.0f); }  // the hand has arrived
    // The angle is 0 at rest and runs negative during a press, to below -170 after 2.9 s.
    float needle() { return node("Needle")->localEuler.z; }
    int order(const char* n) { return renderer(n)->sortingOrder; }
    // Holds the press for `s` seconds, then lets go.
    void hold(float s) {
        toy->Pressing();
        seconds(s);
        toy->PressingUp();
    }
    Vec3 local(const char* n) { return node(n)->localPosition; }
};

TEST_F(SlimePressTest, TheFirstFrameBringsTheHandAndTheFirstLook) {
    EXPECT_EQ(sprite("MBMix1"), "slime_big_teal") << "colour 6 of the run";
    EXPECT_NEAR(local("Hand").x, 1.5f, 1e-4f);
    EXPECT_NEAR(local("Hand").y, 3, 1e-4f);
    EXPECT_EQ(order("MBMix2"), 22);
}

TEST_F(SlimePressTest, AShortPressCompletesNothingAndAFullOneAStage) {
    hold(2.9f);
    EXPECT_EQ(toy->numPress, 0);
    EXPECT_LT(needle(), -170);
    seconds(1.0f);
    EXPECT_NEAR(needle(), 0, 1e-3f) << "the needle is back in 1 s";
    seconds(2.0f);
    EXPECT_EQ(toy->numPress, 0) << "the paused tween never completes";
    // After a partial press the next one still takes its full 3 s.
    hold(1.5f);
    // 0.4 s is less than the 1 s the needle needs to return, so the second press starts with it
    // still on its way back. The 1.5 s already held must not count: 2.9 s more completes nothing,
    // and 2.9 + 0.15 = 3.05 s does.
    seconds(0.4f);
    toy->Pressing();
    seconds(2.9f);
    EXPECT_EQ(toy->numPress, 0);
    seconds(0.15f);
    EXPECT_EQ(toy->numPress, 1);
}

TEST_F(SlimePressTest, TheStagesShowTheLooksThenTheEndButtonsAndReportOnce) {
    hold(3.05f);
    EXPECT_EQ(toy->numPress, 1);
    EXPECT_EQ(sprite("MBMix1"), "slime_dent_teal");
    EXPECT_EQ(sprite("MBMix2"), "slime_dent_teal");
    // Longer than the 3.5 s after which the second stage has Home in place, so buttons still at
    // their starting places show that the first stage does not start that sequence at all.
    seconds(4.0f);
    EXPECT_NEAR(local("Hand").x, 1.5f, 1e-4f) << "the first stage leaves the hand";
    EXPECT_NEAR(local("RestBtn").y, -13, 1e-4f);
    EXPECT_NEAR(local("Home").y, 8.5f, 1e-4f);
    EXPECT_FALSE(log.has("changeState3"));

    toy->Pressing();
    // The wait is 3 s without the usual margin, because the checks below measure their times from
    // the completion of this stage.
    seconds(3.0f);
    ASSERT_EQ(toy->numPress, 2);
    EXPECT_EQ(sprite("MBMix1"), "slime_broken_teal");
    EXPECT_FALSE(renderer("MBMix2")->enabled());
    EXPECT_EQ(order("MBMix2"), 20);
    EXPECT_EQ(log.count("changeState3"), 1);
    // Counted from the second stage: 1.45 s is just before RestBtn sets off, 1.65 s just after its
    // move has ended at 1.6 s, 3.55 s finds Home in place and 4.55 s finds Back there too.
    seconds(1.45f);
    EXPECT_NEAR(local("RestBtn").y, -13, 1e-4f);
    seconds(0.2f);  // 1.5 s and its 0.1 s move
    EXPECT_NEAR(local("RestBtn").x, -3, 1e-4f);
    EXPECT_NEAR(local("RestBtn").y, -4, 1e-4f);
    EXPECT_NEAR(local("Hand").x, 11.5f, 1e-4f);
    EXPECT_EQ(order("MBMix2"), 22) << "the hand has left";
    seconds(1.9f);  // 3.5 s: Home is in, Back on its way
    EXPECT_NEAR(local("Home").x, -1.5f, 1e-4f);
    EXPECT_NEAR(local("Home").y, 1, 1e-4f);
    // Back is coming down to y 1, so a height above 1.1 means it is still moving.
    EXPECT_GT(local("Back").y, 1.1f);
    seconds(1.0f);
    EXPECT_NEAR(local("Back").x, 1.5f, 1e-4f);
    EXPECT_NEAR(local("Back").y, 1, 1e-4f);
    EXPECT_NEAR(needle(), 0, 1e-3f);

    toy->Pressing();
    seconds(3.05f);
    EXPECT_EQ(toy->numPress, 3);
    EXPECT_EQ(log.count("changeState3"), 1) << "a third stage does not report again";
}

TEST_F(SlimePressTest, RestStartsOverAtTheSecondLook) {
    hold(3.05f);
    toy->Pressing();
    seconds(3.05f);
    // 2.05 s or so after the stage RestBtn is in, while Home and Back are still to come: Rest is
    // tapped in the middle of the end sequence.
    seconds(2.0f);
    click("RestBtn");
    EXPECT_EQ(toy->numPress, 0);
    EXPECT_EQ(sprite("MBMix1"), "slime_big_teal");
    // Rest drops the order to 19 at once, and about a second later it is back at 22. Only the
    // order returns; the renderer that the second stage switched off stays off.
    EXPECT_EQ(order("MBMix2"), 19);
    seconds(0.1f);
    EXPECT_NEAR(local("RestBtn").y, -13, 1e-4f);
    seconds(1.0f);
    EXPECT_EQ(order("MBMix2"), 22);
    EXPECT_FALSE(renderer("MBMix2")->enabled()) << "the rest does not show it again";
    // With numPress back at 0, one full press shows the dented look again and not the broken one.
    hold(3.05f);
    EXPECT_EQ(sprite("MBMix1"), "slime_dent_teal");
}

TEST_F(SlimePressTest, TheSplashSequenceShowsTheSplatsThenTheEndStep) {
    // The sequence is started by message, with no press before it. The splats appear between 0.95
    // and 1.05 s, and the report follows by 1.85 s.
    engine().sendMessage(node("Press"), "ShowSplash", std::nullopt);
    seconds(0.95f);
    EXPECT_FALSE(renderer("MBMix5/Splash1")->enabled());
    seconds(0.1f);
    EXPECT_TRUE(renderer("MBMix5/Splash1")->enabled());
    EXPECT_TRUE(renderer("MBMix5/Splash3")->enabled());
    EXPECT_FALSE(log.has("changeState3"));
    seconds(0.8f);
    EXPECT_EQ(log.count("changeState3"), 1);
}

TEST_F(SlimePressTest, TheSlimeScenesOpenOneAnother) {
    struct Case {
        const char* scene;
        const char* button;
        const char* opens;
    };
    // The house icon is the menu everywhere; the back arrow goes one screen back.
    const Case cases[] = {
        {"SlimePress", "Stretch", "GVScene10Stratch"}, {"SlimePress", "Home", "ZUPScene1"},
        {"SlimePress", "Back", "SlimeSelection"},      {"GVScene10Stratch", "Back", "SlimeSelection"},
        {"GVScene10Stratch", "Home", "ZUPScene1"},     {"SlimeSelection", "Press", "SlimePress"},
        {"SlimeSelection", "Mix", "ZuplyScreen7"},     {"SlimeSelection", "Stretch", "GVScene10Stratch"},
        {"SlimeSelection", "Home", "ZUPScene1"},       {"SlimeSelection", "Back", "MainMenuSlim"},
        {"MainMenuSlim", "Play", "SlimeSelection"},    {"MainMenuSlim", "Back", "ZUPScene2"},
        {"MainMenuSlim", "Home", "ZUPScene1"}};
    for (const Case& c : cases) {
        // Each case loads its own starting scene, so none depends on where the case before it
        // ended.
        ASSERT_TRUE(engine().loadSceneNow(c.scene));
        frames(1);
        click(c.button);
        frames(1);
        EXPECT_EQ(engine().activeSceneName(), c.opens) << c.scene << " " << c.button;
    }
    // A number without a scene gives null, which a caller has to expect.
    EXPECT_EQ(SlimeMenu::sceneFor(8), nullptr);
}

// The controller's own ways out, whichever buttons the scene binds them to.
TEST_F(SlimePressTest, TheControllersNavigationLoadsItsThreeScenes) {
    struct Case {
        const char* action;
        const char* opens;
    };
    for (const Case& c :
         {Case{"Home", "MainMenuSlim"}, Case{"Back", "SlimeSelection"}, Case{"NextActivity", "GVScene10Stratch"}}) {
        // The action of the round before has left the scene, so it is opened again to have a live
        // controller to send the message to.
        open();
        EXPECT_TRUE(engine().sendMessage(toy->node(), c.action, std::nullopt)) << c.action;
        frames(1);
        EXPECT_EQ(engine().activeSceneName(), c.opens) << c.action;
    }
}

// Rate opens the store's details page through the app services, in both slime scenes.
class FakeApp : public AppServices {
public:
    void quit(int) override {}
    // Records the address in place of opening it, in the order of the taps.
    void openUrl(const std::string& url) override { opened.push_back(url); }
    // A fixed id, which the test expects to find at the end of the address.
    std::string applicationId() const override { return "com.soothe.toys"; }
    std::vector<std::string> opened;
};

TEST(SlimeRate, OpensTheStorePageOfThisApp) {
    // Declared before the engine, which holds a pointer to it: locals are destroyed in reverse
    // order, so the app outlives the engine.
    FakeApp app;
    EngineConfig c = testConfig();
    c.app = &app;
    Engine engine(c);
    for (const char* scene : {"SlimePress", "ZuplyScreen7"}) {
        ASSERT_TRUE(engine.loadSceneNow(scene));
        // One frame for the scene to start up before its button is used.
        engine.step(1.0f / 60);
        SceneNode* button = engine.find(std::string(scene) == "SlimePress" ? "Like" : "GlowBtn", true);
        ASSERT_NE(button, nullptr);
        button->getComponent<Button>()->click();
    }
    // One address for each scene's tap, so a button that opened nothing, or opened the page twice,
    // would fail here.
    EXPECT_EQ(app.opened, (std::vector<std::string>{"https://store.example.com/store/apps/details?com.soothe.toys",
                                                    "https://store.example.com/store/apps/details?com.soothe.toys"}));
}

}  // namespace
}  // namespace soothe::test
