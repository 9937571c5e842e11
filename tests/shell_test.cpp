// The shell around the scenes: screen reports, pause, resume, restart, the
// ways back, keeping a node across loads, the splash and the consent screen.
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "core/Button.h"
#include "core/Visual.h"
#include "flow/Policy.h"
#include "shell/ButtonClick.h"
#include "shell/LocalizationManager.h"
#include "support/DriverScript.h"
#include "support/FakeHost.h"
#include "support/Fixture.h"
#include "support/RunServices.h"
#include "touch/cs2dButton.h"

namespace soothe::test {
namespace {

// Records the addresses the game asks the app to open.
class RecordingApp : public AppServices {
public:
    // Addresses in the order they were asked for; the consent test compares the whole list, so an
    // extra or swapped call fails it.
    std::vector<std::string> opened;
    bool quitAsked = false;
    // Only notes the request and ignores the exit code, so the test process keeps running.
    void quit(int) override { quitAsked = true; }
    void openUrl(const std::string& url) override { opened.push_back(url); }
    std::string applicationId() const override { return "com.soothe.toys"; }
};

// A prefs store in memory that counts the writes holding a key.
class CountingStore : public PrefsStorage {
public:
    std::string name() const override { return "memory"; }
    // Hands back an empty result whatever was written before, so each engine starts without saved
    // values and tests set the prefs they need.
    Read read() override { return {}; }
    // Keeps each written body as its own entry and reports success, which lets a test tell one
    // write from two.
    bool replace(const std::string& b, std::string&) override {
        bodies.push_back(b);
        return true;
    }
    bool moveAside(const std::string&, std::string&, std::string&) override { return false; }
    // Matches the key as plain text and counts a body once, however often the key occurs in it.
    // The result is a number of writes, not of values.
    int count(const std::string& key) const {
        return int(std::count_if(bodies.begin(), bodies.end(),
                                 [&](const std::string& b) { return b.find(key) != std::string::npos; }));
    }
    std::vector<std::string> bodies;
};

class ShellTest : public EngineTest {
protected:
    // Builds its own engine instead of calling the base SetUp, because the host, app and prefs
    // doubles have to be in the config when the engine is constructed. The scene callback is set
    // before a test opens its first scene, so that load is recorded too.
    void SetUp() override {
        EngineConfig c = testConfig();
        c.host = &host;
        c.app = &app;
        c.prefs = &store;
        engine_ = std::make_unique<Engine>(c);
        addRunServices(engine());
        engine().onSceneLoaded = [this](const std::string& n) { loaded.push_back(n); };
    }
    void open(const std::string& scene) {
        // A failed ASSERT leaves only this helper; the test that called it runs on with the
        // failure recorded.
        ASSERT_TRUE(engine().loadSceneNow(scene));
        frames(1);
    }
    // Needs a loaded scene that holds a ButtonClick, since the result is dereferenced unchecked.
    // It is looked up on each call because a load replaces the scene's objects, so don't keep the
    // reference across one.
    ButtonClick& shell() { return *engine().findObjectOfType<ButtonClick>(); }
    bool reported(int state) const {
        // Compares whole entries, such as "changeState 4", and is content with one or more of
        // them. Clear host.calls first when only a new report should count.
        return std::count(host.calls.begin(), host.calls.end(), "changeState " + std::to_string(state)) > 0;
    }
    FakeHost host;
    RecordingApp app;
    CountingStore store;
    std::vector<std::string> loaded;
};

TEST_F(ShellTest, EverySceneReportsItselfWhenItsShellIsCreated) {
    struct Case {
        const char* scene;
        const char* line;
        int state;
    };
    for (const Case& c :
         {Case{"ZUPScene1", "主界面", 1}, Case{"ZUPScene2", "选关", 5}, Case{"ZUPScene5", "进入游戏", 2},
          Case{"Consent", "进入游戏", 2}, Case{"Splash", "进入游戏", 2}}) {
        // Both records are emptied before the load, so the line and the state can only come from
        // the scene being opened.
        log.clear();
        host.calls.clear();
        open(c.scene);
        EXPECT_EQ(log.count(c.line), 1) << c.scene;
        EXPECT_TRUE(reported(c.state)) << c.scene;
    }
}

TEST_F(ShellTest, PauseStopsThePressAndMutesResumeGoesOn) {
    // Set before the scene opens. With music at 0, pause and resume would leave the volume alone
    // and the checks for 0 and 1 below would not hold.
    engine().prefs().setInt("music", 1);
    open("ZUPScene5");
    seconds(1);  // the bar is in
    node("Canvas/Bar/Item1")->getComponent<Button>()->click();
    const Vec2 at = engine().worldToScreen(node("PowerBtn")->worldPosition());
    engine().input().pointerDown(at);
    // Runs a frame between down and up, so the engine sees the pointer held before it is released.
    frames(1);
    engine().input().pointerUp(at);
    seconds(1.5f);
    const float before = node("Hydrolic")->localPosition.y;
    // Makes sure the press is still under way; if it had already finished, an unmoved Hydrolic
    // would prove nothing about the pause.
    ASSERT_FALSE(node("PowerBtn")->getComponent<cs2dButton>()->enabled()) << "the press runs";

    host.calls.clear();
    node("Canvas/PauseControls/Pause")->getComponent<Button>()->click();
    EXPECT_TRUE(node("Canvas/PauseControls/PausePanel")->activeSelf());
    EXPECT_EQ(engine().time().timeScale, 0);
    EXPECT_EQ(engine().audio().listenerVolume, 0);
    EXPECT_TRUE(log.has("暂停"));
    EXPECT_TRUE(reported(4));
    // Twice the time the press has run so far, so any progress that leaked through the pause would
    // show in the position.
    seconds(3);
    EXPECT_FLOAT_EQ(node("Hydrolic")->localPosition.y, before) << "no progress while paused";

    node("Canvas/PauseControls/PausePanel/Panel/Resume")->getComponent<Button>()->click();
    EXPECT_FALSE(node("Canvas/PauseControls/PausePanel")->activeSelf());
    EXPECT_EQ(engine().time().timeScale, 1);
    EXPECT_EQ(engine().audio().listenerVolume, 1);
    seconds(0.5f);
    EXPECT_NE(node("Hydrolic")->localPosition.y, before);
}

TEST_F(ShellTest, WithSoundOffPauseAndResumeLeaveTheVolume) {
    engine().prefs().setInt("music", 0);
    // Neither 0 nor 1, so both a mute and a restore to full volume would be noticed.
    engine().audio().listenerVolume = 0.25f;
    open("ZUPScene5");
    shell().pause();
    EXPECT_EQ(engine().audio().listenerVolume, 0.25f);
    shell().resume();
    EXPECT_EQ(engine().audio().listenerVolume, 0.25f);
}

TEST_F(ShellTest, RestartAndTheLevelsEndThePauseButMenuKeepsIt) {
    engine().prefs().setInt("music", 1);
    open("ZUPScene5");
    shell().pause();
    shell().restart();
    frames(1);
    EXPECT_EQ(loaded.back(), "ZUPScene5");
    // The pause had set the time scale to 0, and a new scene alone does not reset it, as the menu
    // case below shows; restart has to end the pause itself.
    EXPECT_EQ(engine().time().timeScale, 1);
    EXPECT_EQ(engine().audio().listenerVolume, 1);

    shell().pause();
    shell().GameToMenu();
    frames(1);
    EXPECT_EQ(loaded.back(), "ZUPScene2");
    EXPECT_EQ(engine().time().timeScale, 1);

    open("ZUPScene5");
    shell().pause();
    // Calls the method directly, without resuming first, so the stopped clock and the muted volume
    // carry over into the menu scene.
    shell().menu();
    frames(1);
    EXPECT_EQ(loaded.back(), "ZUPScene1");
    EXPECT_EQ(engine().time().timeScale, 0) << "menu leaves the pause as it is";
    EXPECT_EQ(engine().audio().listenerVolume, 0);
}

TEST_F(ShellTest, ThePanelsHomeButtonResumesBeforeTheMenu) {
    open("ZUPScene5");
    node("Canvas/PauseControls/Pause")->getComponent<Button>()->click();
    // Unlike a bare call of menu(), this button also ends the pause, so the menu starts with time
    // running.
    node("Canvas/PauseControls/PausePanel/Panel/ToMenu")->getComponent<Button>()->click();
    frames(1);
    EXPECT_EQ(loaded.back(), "ZUPScene1");
    EXPECT_EQ(engine().time().timeScale, 1);
}

TEST_F(ShellTest, TheLanguageToggleLogsAndFlipsTheLabelsOfThePanel) {
    // Fixes the starting language before the scene loads, so that the title begins in Chinese and
    // the toggle has a known direction.
    engine().prefs().setString("lang", "zh");
    open("ZUPScene5");
    shell().pause();
    frames(1);
    EXPECT_EQ(node("Canvas/PauseControls/PausePanel/Panel/Title")->getComponent<Text>()->text, "暂停一下");
    log.clear();
    node("Canvas/PauseControls/PausePanel/Panel/Lang")->getComponent<Button>()->click();
    // The toggle logs the old language first and the new one second; the log was cleared just
    // before the click, so these are its first two lines.
    EXPECT_EQ(log.lines().at(0).text, "zh");
    EXPECT_EQ(log.lines().at(1).text, "en");
    EXPECT_EQ(engine().prefs().getString("lang"), "en");
    frames(1);  // paused: labels follow all the same
    EXPECT_EQ(node("Canvas/PauseControls/PausePanel/Panel/Title")->getComponent<Text>()->text, "Paused");
    shell().onChangeLangClick();
    EXPECT_EQ(engine().prefs().getString("lang"), "zh") << "twice is back to the first";
}

// Keeper is nested under Box on purpose: the component must save its own node without its parent,
// so after the load Keeper is found and Box is gone.
TEST_F(ShellTest, DontDestKeepsItsNodeAcrossLoads) {
    loadScene("Keep", Json::parse(R"({"nodes": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
        {"name": "Box", "children": [{"name": "Keeper", "components": [{"type": "DontDest"}]}]}]})"));
    frames(1);
    open("ZUPScene2");
    EXPECT_NE(engine().find("Keeper"), nullptr);
    EXPECT_EQ(engine().find("Box"), nullptr);
}

TEST_F(ShellTest, TheSplashOpensTheMenuAfterFourSeconds) {
    open("Splash");
    // Checks both sides of the limit: still on the splash at 3.9 s, and on the menu by 4.1 s.
    seconds(3.9f);
    EXPECT_EQ(loaded.back(), "Splash");
    seconds(0.2f);
    EXPECT_EQ(loaded.back(), "ZUPScene1") << "build index 1";
    // By name, when the scene says so.
    loadScene("NamedSplash", Json::parse(R"({"nodes": [{"name": "S", "components": [
        {"type": "SplashScreen", "isNameofLoadingScreen": true, "SceneName": "ZUPScene2", "MainMenuScene": 1}]}]})"));
    // The flag selects SceneName over MainMenuScene. Index 1 would lead to ZUPScene1, so arriving
    // at ZUPScene2 shows that the name was used.
    seconds(4.05f);
    EXPECT_EQ(loaded.back(), "ZUPScene2");
}

TEST_F(ShellTest, ConsentOpensItsPagesAndAcceptingTwiceLoadsOnce) {
    open("Consent");
    node("Canvas/Panel/PrivacyLink")->getComponent<Button>()->click();
    node("Canvas/Panel/TermsLink")->getComponent<Button>()->click();
    EXPECT_EQ(app.opened, (std::vector<std::string>{"https://soothe.example.com/privacy-policy/",
                                                    "https://soothe.example.com/terms-and-conditions/"}));
    // Two taps in one go: two sequences ending in one frame, one write, one load.
    const size_t loadsBefore = loaded.size();
    node("Canvas/Accept")->getComponent<Button>()->click();
    node("Canvas/Accept")->getComponent<Button>()->click();
    // The accept sequence lasts about a second; 0.95 s stops just short of its end, and the next
    // 0.1 s carries both sequences past it.
    seconds(0.95f);
    EXPECT_EQ(store.count("GDPR"), 0) << "not before the second";
    seconds(0.1f);
    EXPECT_EQ(store.count("GDPR"), 1);
    // Compared with the count taken before the taps, so a second load of the same scene would show
    // even though the last name stayed equal.
    EXPECT_EQ(loaded.size(), loadsBefore + 1) << "one scene loads";
    EXPECT_EQ(loaded.back(), "Splash") << "the consent screen's build index";
    seconds(4.1f);
    EXPECT_EQ(loaded.back(), "ZUPScene1");
    frames(1);
    EXPECT_FALSE(node("Canvas/GDPRPanel")->activeSelf()) << "the menu after consent has its panel hidden";
}

// With the flag on, MainMenuSceneName is used, yet it holds a number: index 2 leads to ZUPScene2.
// The other field's 1 would lead to ZUPScene1, so the two cannot be confused.
TEST_F(ShellTest, PolicyWithTheNameFlagLoadsItsSecondBuildIndex) {
    loadScene("P", Json::parse(R"({"nodes": [{"name": "Policy", "components": [
        {"type": "Policy", "CallSceneWithName": true, "MainMenuSceneName": 2, "MainMenuSceneNumber": 1}]}]})"));
    // This call starts the wait that ends in the load; the 1.05 s after it cover a delay of about
    // one second.
    engine().findObjectOfType<Policy>()->PlaySound();
    seconds(1.05f);
    EXPECT_EQ(loaded.back(), "ZUPScene2");
}

// The shell played through the real scenes by the driver.
class ShellScripts : public ::testing::TestWithParam<std::vector<std::string>> {};

// Each parameter is a list of script names handed over together, so one case can play several
// scripts.
TEST_P(ShellScripts, ProduceTheirExpectedLinesInOrder) { expectScriptsPass(GetParam()); }

// A case is named after the first script in its list. GoogleTest needs unique names made of
// letters, digits and underscores, so no two lists may start with the same script; shop_again can
// stand alone because it comes last in the shop list.
INSTANTIATE_TEST_SUITE_P(Shell, ShellScripts,
                         ::testing::Values(std::vector<std::string>{"lang_overseas"},
                                           std::vector<std::string>{"lang_vivo"},
                                           std::vector<std::string>{"pause_press"},
                                           std::vector<std::string>{"shop_reward", "shop_buy", "shop_again"},
                                           std::vector<std::string>{"consent_screen"},
                                           std::vector<std::string>{"shop_again"}),
                         [](const auto& info) { return info.param.front(); });

}  // namespace
}  // namespace soothe::test
