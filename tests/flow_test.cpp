// Start-up, main menu, level selection and the loading fade, played through
// the game's own scene data; and the driver scripts under tests/scripts/.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/Button.h"
#include "core/Visual.h"
#include "flow/ZUPScene2.h"
#include "host/Constant.h"
#include "platform/posix/PosixPrefsStorage.h"
#include "shell/SoundManager.h"
#include "support/DriverScript.h"
#include "support/Fixture.h"

namespace fs = std::filesystem;

namespace soothe::test {
namespace {

// Answers the store channel; everything else as the phone's defaults.
class ChannelHost : public HostBridge {
public:
    // Given for every text query, whatever its name. Tests set it before startGame(), as start-up
    // asks for it.
    std::string channel = "vivo";
    // Counts text queries of any name. The host outlives restart(), so the count runs on until a
    // test resets it.
    int channelCalls = 0;
    bool attached() const override { return true; }
    void callVoid(const std::string&) override {}
    void callVoid(const std::string&, int32_t) override {}
    void callVoid(const std::string&, const std::string&) override {}
    int32_t callInt(const std::string&) override { return 8; }
    bool callBool(const std::string&) override { return true; }
    std::string callText(const std::string&) override {
        ++channelCalls;
        return channel;
    }
};

// In card order, so card n opens entry n - 1: card 4 opens ZUPScene4 and card 5 ZuplyScreen7.
const char* const kToyScenes[] = {"ZUPScene6", "ZUPScene5", "ZUPScene3", "ZUPScene4", "ZuplyScreen7", "ZuplyScreen9"};

class FlowTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Replaces the engine made by the base set-up with one that talks to this test's host.
        restart();
    }
    void TearDown() override {
        EngineTest::TearDown();
        if (!prefsFile.empty()) fs::remove(prefsFile);
    }
    // A new run of the game (same prefs file, if any).
    void restart() {
        EngineConfig c = testConfig();
        c.host = &host;
        // The old engine must go before storage is replaced, because it was given a plain pointer
        // to it.
        engine_.reset();
        // Without a file the engine gets a null prefs pointer. With one, each restart opens the
        // same file again, which is how settings reach the next run.
        storage = prefsFile.empty() ? nullptr : std::make_unique<PosixPrefsStorage>(prefsFile);
        c.prefs = storage.get();
        engine_ = std::make_unique<Engine>(c);
        // Set before any scene is started, so loads holds the first one too.
        engine().onSceneLoaded = [this](const std::string& name) { loads.push_back(name); };
        loads.clear();
        // Stand-ins for the toy scenes, so the flow does not depend on them.
        for (const char* toy : kToyScenes)
            engine().resources().addScene(toy, Json::parse(R"({"nodes": [{"name": "Toy"}]})"));
    }
    // From start-up on, as a player starts the game.
    void startGame() { ASSERT_TRUE(engine().start(engine().resources().buildOrder().front())); }
    // Start-up through to the level selection, consent given.
    void toLevelSelection() {
        // This channel shows no health advice, so the menu is there within two frames.
        host.channel = "none";
        startGame();
        frames(2);
        node("Canvas/GDPRPanel/Panel/Accept")->getComponent<Button>()->click();
        node("Canvas/PlayPulse/Play")->getComponent<Button>()->click();
        // Play opens the selection after one second; the extra 0.05 s covers the rounding to whole
        // frames.
        seconds(1.05f);
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(engine().activeSceneName(), "ZUPScene2");
        frames(1);
    }
    Button* card(int n) { return node("Canvas/Scroll/Card" + std::to_string(n))->getComponent<Button>(); }
    ChannelHost host;
    std::string prefsFile;
    std::unique_ptr<PosixPrefsStorage> storage;
    std::vector<std::string> loads;
};

TEST_F(FlowTest, StartUpShowsTheAdviceOnMostChannelsAndResetsTheLanguage) {
    struct Case {
        const char* channel;
        bool advice;
        const char* lang;
    };
    for (const Case c :
         {Case{"vivo", true, "zh"}, Case{"xiaomi", true, "zh"}, Case{"oppo", true, "zh"}, Case{"overseas", false, "en"},
          Case{"hwedu", false, "zh"}, Case{"none", false, "zh"}, Case{"Overseas", true, "zh"}}) {
        restart();
        // The log outlives the restart, and lines of the previous channel could otherwise satisfy
        // the checks.
        log.clear();
        host.channel = c.channel;
        // A value that no channel leads to, so the check on "lang" proves that start-up wrote it.
        engine().prefs().setString("lang", "xx");
        startGame();
        ASSERT_EQ(engine().activeSceneName(), "health");
        frames(1);
        EXPECT_TRUE(log.has("getChannel：xiaomi")) << "the cached value is logged before the host answers";
        // Channel names match by exact case: "Overseas" gets the advice and Chinese, "overseas"
        // neither.
        EXPECT_EQ(Constant::instance->sChannel, c.channel);
        EXPECT_EQ(engine().prefs().getString("lang"), c.lang) << c.channel;
        if (c.advice) {
            EXPECT_TRUE(node("Canvas/HealthPanel")->activeSelf()) << c.channel;
            // With the frame already run this makes about 2.97 s, and the advice still stands. The
            // 0.1 s further on brings it to about 3.07 s, when the menu must be there.
            seconds(2.95f);
            EXPECT_EQ(engine().activeSceneName(), "health") << c.channel;
            EXPECT_TRUE(node("Canvas/HealthPanel")->activeSelf()) << c.channel;
            // Counted before the menu's own buttons ask the channel.
            EXPECT_EQ(host.channelCalls, 1);
            seconds(0.1f);
        } else {
            EXPECT_EQ(host.channelCalls, 1);
        }
        // Without the advice the menu is there after the first frame.
        EXPECT_EQ(engine().activeSceneName(), "ZUPScene1") << c.channel;
        // The menu has asked for the channel by now, and the next round expects exactly one call
        // again.
        host.channelCalls = 0;
    }
}

TEST_F(FlowTest, TheStartUpHookOpensTheAdviceOnceWhateverTheFirstScene) {
    host.channel = "none";
    engine().resources().addScene("Splash", Json::parse(R"({"nodes": [{"name": "Logo"}]})"));
    ASSERT_TRUE(engine().start("Splash"));
    frames(3);
    // The advice scene is put in after whatever scene came first, and leads on to the menu.
    EXPECT_EQ(loads, (std::vector<std::string>{"Splash", "health", "ZUPScene1"}));

    restart();
    host.channel = "none";
    ASSERT_TRUE(engine().start("health"));
    frames(3);
    EXPECT_EQ(loads, (std::vector<std::string>{"health", "ZUPScene1"})) << "a first scene \"health\" is not reloaded";
}

TEST_F(FlowTest, TheConsentPanelShowsUntilAcceptedOnceAcrossRuns) {
    prefsFile = (fs::temp_directory_path() / "soothe-flow-consent.json").string();
    // A file left by an interrupted run would hold the consent already, and the panel would not
    // show.
    fs::remove(prefsFile);
    // The engine from SetUp() was built while prefsFile was still empty; only a new one uses the
    // file.
    restart();
    host.channel = "none";
    startGame();
    frames(2);
    ASSERT_EQ(engine().activeSceneName(), "ZUPScene1");
    EXPECT_TRUE(node("Canvas/GDPRPanel")->activeSelf());
    // The panel takes the taps meant for the menu below it.
    pointerDown(node("Canvas/PlayPulse/Play")->worldPosition());
    frames(1);
    pointerUp(node("Canvas/PlayPulse/Play")->worldPosition());
    // Longer than the one second Play needs, so a tap that leaked through the panel would have
    // changed the scene by now.
    seconds(1.2f);
    EXPECT_EQ(engine().activeSceneName(), "ZUPScene1");
    const Vec3 accept = node("Canvas/GDPRPanel/Panel/Accept")->worldPosition();
    pointerDown(accept);
    frames(1);
    pointerUp(accept);
    frames(1);
    EXPECT_FALSE(node("Canvas/GDPRPanel")->activeSelf());
    EXPECT_EQ(engine().prefs().getInt("GDPR"), 1);

    // A new engine on the same file: the consent has to come from what the first run stored.
    restart();
    host.channel = "none";
    startGame();
    frames(2);
    ASSERT_EQ(engine().activeSceneName(), "ZUPScene1");
    EXPECT_FALSE(node("Canvas/GDPRPanel")->activeSelf());
}

TEST_F(FlowTest, MenuStartsTheMusicAndPlayOpensTheSelectionAfterOneSecond) {
    host.channel = "none";
    startGame();
    frames(2);
    SoundManager* sm = SoundManager::soundMan.get();
    ASSERT_NE(sm, nullptr);
    EXPECT_EQ(sm->musicAudio->clip()->name, "Bg1");
    EXPECT_TRUE(sm->musicAudio->isPlaying());
    node("Canvas/GDPRPanel/Panel/Accept")->getComponent<Button>()->click();
    node("Canvas/PlayPulse/Play")->getComponent<Button>()->click();
    frames(1);
    EXPECT_EQ(sm->sfxAudio->clip()->name, "PlayBtn");
    EXPECT_TRUE(sm->sfxAudio->isPlaying());
    // With the frame above this is about 0.97 s, just short of the second; the next 0.05 s crosses
    // it.
    seconds(0.95f);
    EXPECT_EQ(engine().activeSceneName(), "ZUPScene1");
    seconds(0.05f);
    EXPECT_EQ(engine().activeSceneName(), "ZUPScene2");
    EXPECT_TRUE(log.has("move pos2"));
}

TEST_F(FlowTest, EachLevelButtonOpensItsToyHalfASecondAfterThePress) {
    for (int n = 1; n <= 6; ++n) {
        // Each card gets its own run, because opening a toy leaves the selection.
        restart();
        toLevelSelection();
        // Cards of the second page are reached by paging there first.
        if (n > 3) {
            node("Canvas/Forward")->getComponent<Button>()->click();
            seconds(1.05f);
        }
        card(n)->click();
        EXPECT_EQ(SoundManager::soundMan->sfxAudio->clip()->name, "magic");
        // Fading to 2, the cover is fully shown halfway through its 0.1 s.
        seconds(0.05f);
        for (const char* image : {"LoadingCanvas/Panel/LoadingImg", "LoadingCanvas/Panel/LoadingImg/Image"})
            EXPECT_GE(node(image)->getComponent<UIImage>()->color.a, 1) << image;
        // 0.45 s after the press the selection is still there; 0.1 s more passes the half second.
        seconds(0.4f);
        EXPECT_EQ(engine().activeSceneName(), "ZUPScene2") << n;
        seconds(0.1f);
        EXPECT_EQ(engine().activeSceneName(), kToyScenes[n - 1]) << n;
        EXPECT_EQ(engine().find("LoadingCanvas", true), nullptr) << "the load replaces the canvas with the scene";
    }
}

TEST_F(FlowTest, ASelectionWithNoSceneOrARefusedSceneStaysOnTheSelection) {
    toLevelSelection();
    auto* menu = node("Menu")->getComponent<ZUPScene2>();
    // There are six cards, so 7 leads to no scene. The fade still runs, out and back.
    menu->Selection(7);
    seconds(2);
    EXPECT_EQ(engine().activeSceneName(), "ZUPScene2");
    UIImage* cover = node("LoadingCanvas/Panel/LoadingImg")->getComponent<UIImage>();
    EXPECT_EQ(cover->color.a, 0) << "the faded-out canvas stays behind";

    // A toy scene the build cannot load is refused with its name; the player
    // can choose again.
    engine().resources().addScene(
        "ZUPScene4", Json::parse(R"({"nodes": [{"name": "X", "components": [{"type": "NotYetBuilt"}]}]})"));
    node("Canvas/Forward")->getComponent<Button>()->click();
    seconds(1.05f);
    // Card 4 leads to the scene just replaced, whose component type is not registered.
    card(4)->click();
    seconds(0.6f);
    EXPECT_EQ(engine().activeSceneName(), "ZUPScene2");
    EXPECT_TRUE(log.contains("Scene \"ZUPScene4\" cannot be loaded"));
    // Proves that the refused load did not leave the menu stuck: the next choice works as usual.
    card(5)->click();
    seconds(0.6f);
    EXPECT_EQ(engine().activeSceneName(), "ZuplyScreen7");
}

TEST_F(FlowTest, TheCarouselPagesBetweenItsEndsAndOnlyLogsPastThem) {
    toLevelSelection();
    SceneNode* scroll = node("Canvas/Scroll");
    auto* menu = node("Menu")->getComponent<ZUPScene2>();
    // Copied, since the strip's own position changes as it pages.
    const Vec3 first = scroll->localPosition;
    menu->Backward();
    seconds(1.05f);
    EXPECT_TRUE(log.has("Backward0"));
    EXPECT_EQ(scroll->localPosition, first);
    menu->Forward();
    seconds(1.05f);
    EXPECT_TRUE(log.has("Forward0"));
    EXPECT_EQ(scroll->localPosition, menu->MovePos.back());
    menu->Forward();
    seconds(1.05f);
    EXPECT_TRUE(log.has("Forward1")) << "the last page's index, before the step";
    EXPECT_EQ(log.count("Forward1"), 1);
    EXPECT_EQ(scroll->localPosition, menu->MovePos.back());
    menu->Forward();
    // Checked without running a frame, so the line is logged within the call itself.
    EXPECT_EQ(log.count("Forward1"), 2) << "num stayed on the last page";
    menu->Backward();
    seconds(1.05f);
    // After three calls of Forward() the index is still 1, so a single Backward() is enough to
    // reach the first page.
    EXPECT_TRUE(log.has("Backward1"));
    EXPECT_EQ(scroll->localPosition, first);
}

// Needs neither the host nor the toy scenes, so it runs on the plain fixture.
TEST_F(EngineTest, ACarouselOfOnePageNeverMoves) {
    loadScene("OnePage", Json::parse(R"({"nodes": [
        {"name": "Strip", "position": [1, 2, 0]},
        {"name": "Menu", "components": [{"type": "ZUPScene2", "Scroll": "Strip", "MovePos": [[5, 5, 0]]}]}]})"));
    frames(1);
    auto* menu = node("Menu")->getComponent<ZUPScene2>();
    menu->Forward();
    menu->Backward();
    seconds(1.1f);
    EXPECT_TRUE(log.has("move pos1"));
    EXPECT_TRUE(log.has("Forward0"));
    EXPECT_TRUE(log.has("Backward0"));
    // The only entry in MovePos is (5, 5, 0), away from the strip, so a move to it would show
    // here.
    EXPECT_EQ(node("Strip")->localPosition, (Vec3{1, 2, 0}));
}

TEST_F(FlowTest, APlayFromStartUpKeepsTheServicesInEveryLaterScene) {
    toLevelSelection();
    ASSERT_TRUE(SoundManager::soundMan);
    ASSERT_TRUE(Constant::instance);
    // Plain pointers kept for comparison: the same address later means that the service was
    // carried over and not made anew.
    SoundManager* sound = SoundManager::soundMan.get();
    Constant* bridge = Constant::instance.get();
    card(2)->click();
    seconds(0.6f);
    ASSERT_EQ(engine().activeSceneName(), "ZUPScene5");
    EXPECT_EQ(SoundManager::soundMan.get(), sound);
    EXPECT_EQ(Constant::instance.get(), bridge);
    EXPECT_NE(engine().find("RewardNode"), nullptr);

    // Back on the menu, it brings no second sound service while the first lives.
    seconds(1);
    engine().loadScene("ZUPScene1");
    frames(2);
    EXPECT_FALSE(log.has("More than one SoundManager found in the scene"));
    int services = 0;
    // The comparison adds 0 or 1 for each root. A second service brought in by the menu at the top
    // of the scene would make it 2.
    for (auto& r : engine().roots()) services += r->getComponent<SoundManager>() != nullptr;
    EXPECT_EQ(services, 1);
    EXPECT_EQ(SoundManager::soundMan.get(), sound);
    EXPECT_EQ(sound->musicAudio->clip()->name, "Bg1");
    // The music had been playing for well over a second, so a time this small means it was started
    // again.
    EXPECT_LT(sound->musicAudio->time(), 0.1f) << "the menu starts the music again";
    // The log covers the whole run from start-up, so the one line belongs to the first bridge.
    EXPECT_EQ(log.count("Constant Start"), 1) << "the menu holds no second bridge";
}

// ---------------------------------------------------------------- driver scripts

// Scripts of one case share a prefs file, run after one another (each after
// the ones it names): a replay of several app starts (support/DriverScript.h).
class DriverScripts : public ::testing::TestWithParam<std::vector<std::string>> {};

// The scripts of one parameter run in the order listed, each on the prefs left by the one before.
TEST_P(DriverScripts, ProduceTheirExpectedLinesInOrder) { expectScriptsPass(GetParam()); }

// A case is named after its first script, and names must differ within a suite. The pair starting
// with "consent_first" therefore does not clash with "consent_again" on its own.
INSTANTIATE_TEST_SUITE_P(
    Flow, DriverScripts,
    ::testing::Values(std::vector<std::string>{"startup_vivo"}, std::vector<std::string>{"startup_overseas"},
                      std::vector<std::string>{"startup_hwedu"}, std::vector<std::string>{"startup_none"},
                      std::vector<std::string>{"consent_first", "consent_again"},
                      std::vector<std::string>{"play_and_select"}, std::vector<std::string>{"desktop_host"},
                      std::vector<std::string>{"test_host"}, std::vector<std::string>{"no_host"},
                      std::vector<std::string>{"press_play", "press_again"}, std::vector<std::string>{"press_glass"},
                      std::vector<std::string>{"press_replay"}, std::vector<std::string>{"crayon_play", "crayon_again"},
                      std::vector<std::string>{"jelly_play", "jelly_again"}, std::vector<std::string>{"squish_play"},
                      std::vector<std::string>{"squish_mouse"}, std::vector<std::string>{"spinner_play"},
                      std::vector<std::string>{"dessert_studio"},
                      // Alone: each plays after the scripts it names first.
                      std::vector<std::string>{"consent_again"}, std::vector<std::string>{"press_again"},
                      std::vector<std::string>{"crayon_again"}, std::vector<std::string>{"jelly_again"}),
    [](const auto& info) { return info.param.front(); });

// A second group for the same tests needs its own prefix, which also lets it be run by filter
// apart from Flow.
INSTANTIATE_TEST_SUITE_P(Slime, DriverScripts,
                         ::testing::Values(std::vector<std::string>{"slime_play"},
                                           std::vector<std::string>{"slime_house"}),
                         [](const auto& info) { return info.param.front(); });

}  // namespace
}  // namespace soothe::test
