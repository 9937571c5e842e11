// The mini-game frame, through two small controllers that differ the way the
// toys do: one as the ZUP toys run it, one with the settings of the fidget
// spinner (another bar path, no coin sound, the reward as "CoinBlast" with
// the end buttons inside it, a "next" button).
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/AudioSource.h"
#include "core/Button.h"
#include "core/Visual.h"
#include "economy/CoinSystem.h"
#include "host/Constant.h"
#include "minigames/MiniGameFrame.h"
#include "shell/SoundManager.h"
#include "support/Fixture.h"
#include "support/RunServices.h"

namespace soothe::test {
namespace {

// Keeps the frame's default settings and adds one action: PlayBreak hands the GlassBreak clip to
// PlayIndependentSound, so a test can start such a sound by message.
class ZupStyleFrame : public MiniGameFrame {
public:
    static const FrameSettings& frameSettings() {
        // A function-local static is built on first use, so the settings are ready when the base
        // constructor asks for them and outlive each controller made from them.
        static const FrameSettings s;
        return s;
    }
    ZupStyleFrame() : MiniGameFrame(frameSettings()) {}
    void PlayBreak() { PlayIndependentSound(engine().resources().clip("GlassBreak")); }
    static void describe(Describer<ZupStyleFrame>& d) {
        describeFrame(d);
        d.action("PlayBreak", &ZupStyleFrame::PlayBreak);
    }
};
SOOTHE_REGISTER(ZupStyleFrame)

class ZudStyleFrame : public MiniGameFrame {
public:
    static const FrameSettings& frameSettings() {
        // The values go by position: bar path, coin sound off, name of the reward action, the
        // height the end buttons slide to, then the next button's place when shown (x 2) and when
        // put away (x 12).
        static const FrameSettings s{"Canvas (1)/Bar", false, "CoinBlast", -2.0f, Vec3{2, 0.5f, 0}, Vec3{12, 0.5f, 0}};
        return s;
    }
    ZudStyleFrame() : MiniGameFrame(frameSettings()) {}
    int ownBlasts = 0;
    // Gets one entry per barTurnedOff call, so its length tells how often the hook ran and its
    // values whether the toggle was still active then.
    std::vector<bool> panelBtnActiveInHook;
    void Blast() { ++ownBlasts; }  // the toy's own action of that name
    // Starts both moves in the same call: the next button slides to its shown place while Variant
    // jumps from (-9, 3) to (0, -2).
    void Pick() {
        moveNextActive(true);
        jumpVariantIn(engine().find("Variant"), {0, -2, 0});
    }
    // The frame's shared actions are described first. Its reward is registered here as
    // "CoinBlast", which leaves the name "Blast" free for the toy's own method.
    static void describe(Describer<ZudStyleFrame>& d) {
        describeFrame(d);
        d.action("Blast", &ZudStyleFrame::Blast);
        d.action("Pick", &ZudStyleFrame::Pick);
    }

protected:
    // The toggle's state is read before anything else happens, so the record shows what the frame
    // had done by the time it called the hook.
    void barTurnedOff() override {
        panelBtnActiveInHook.push_back(PanelBtn->activeSelf());
        moveNextActive(false);
    }
};
SOOTHE_REGISTER(ZudStyleFrame)

Json barNode(const std::string& canvas) {
    // The bar starts out of view at y -7. Bar2 lifts it to -3.9 and Bar1 takes it back, 0.5 s
    // each, which is why the tests wait 0.6 s after a toggle. In each child but Bar, component 0
    // is the image; a test below puts a Button at index 1.
    return {{"name", canvas},
            {"children",
             {{{"name", "Bar"},
               {"position", {0, -7, 0}},
               {"components",
                {{{"type", "UIImage"}, {"sprite", "bar_panel"}},
                 {{"type", "PreparedTween"},
                  {"id", "Bar2"},
                  {"kind", "MoveLocalY"},
                  {"useFrom", true},
                  {"from", {-7, 0}},
                  {"to", {-3.9, 0}},
                  {"duration", 0.5}},
                 {{"type", "PreparedTween"},
                  {"id", "Bar1"},
                  {"kind", "MoveLocalY"},
                  {"useFrom", true},
                  {"from", {-3.9, 0}},
                  {"to", {-7, 0}},
                  {"duration", 0.5}}}}},
              {{"name", "PanelBtn"},
               {"position", {8, -4, 0}},
               {"components",
                {{{"type", "UIImage"}, {"sprite", "bar_toggle_out"}},
                 {{"type", "Button"}, {"onClick", {{{"target", "Ctl"}, {"action", "PanelBarInOut"}}}}}}}},
              {{"name", "Back"},
               {"position", {-6, -6, 0}},
               {"components", {{{"type", "UIImage"}, {"sprite", "btn_round_blue"}}}}},
              {{"name", "Replay"},
               {"position", {-4, -6, 0}},
               {"components", {{{"type", "UIImage"}, {"sprite", "btn_round_green"}}}}}}}};
}

// The order of the nodes matters: a test below edits this scene by index, with the canvas at 1 and
// the controller at 5. A node added before either of them shifts those indices.
Json frameScene(const std::string& controller, const std::string& canvas, Json extraFields = Json::object()) {
    Json ctl = {{"type", controller},
                {"PanelBtn", canvas + "/PanelBtn"},
                {"PaneBarBtnImage", {"bar_toggle_in", "bar_toggle_out"}},
                {"CoinPreFab", "RewardCoin"}};
    // An extra field replaces a default of the same name, so a test can shorten PaneBarBtnImage
    // without building its own scene.
    for (auto& [k, v] : extraFields.items()) ctl[k] = v;
    return {{"nodes",
             {cameraNode(),
              barNode(canvas),
              {{"name", "CoinSet"}},
              {{"name", "NextActive"}, {"position", {12, 0.5, 0}}},
              {{"name", "Variant"}, {"position", {-9, 3, 0}}},
              {{"name", "Ctl"}, {"components", {ctl}}}}}};
}

class FrameTest : public EngineTest {
protected:
    // The base set-up comes first because the services and the scene go into its engine. ZUPScene2
    // can stay empty: the tests only check that BackToSelection arrives there.
    void SetUp() override {
        EngineTest::SetUp();
        sound = addRunServices(engine());
        engine().resources().addScene("ZUPScene2", {{"nodes", Json::array()}});
    }
    // The one frame after loading lets the controller start up and begin the first bar slide. ctl
    // points into the loaded scene, so it must be fetched again once that scene is replaced.
    void play(const std::string& controller, const std::string& canvas = "Canvas") {
        canvas_ = canvas;
        loadScene("Toy", frameScene(controller, canvas));
        frames(1);
        ctl = engine().find("Ctl")->getComponent<MiniGameFrame>();
    }
    SceneNode* bar() { return node(canvas_ + "/Bar"); }
    SceneNode* panelBtn() { return node(canvas_ + "/PanelBtn"); }
    std::string toggleLook() { return panelBtn()->getComponent<UIImage>()->sprite->name; }
    void act(const std::string& action) { engine().sendMessage(node("Ctl"), action, std::nullopt); }
    // Gives the first line whose whole text matches, or -1. A comparison of two results proves an
    // order only if the earlier one is also checked to be at least 0, since -1 is below every real
    // index.
    int indexOf(const std::string& text) {
        for (size_t i = 0; i < log.lines().size(); ++i)
            if (log.lines()[i].text == text) return int(i);
        return -1;
    }

    SoundManager* sound = nullptr;
    MiniGameFrame* ctl = nullptr;
    std::string canvas_;
};

TEST_F(FrameTest, TheFirstFrameSlidesTheBarInAndEachTapTogglesIt) {
    play("ZupStyleFrame");
    EXPECT_TRUE(ctl->barOnOff);
    EXPECT_EQ(toggleLook(), "bar_toggle_in");
    seconds(0.6f);
    EXPECT_FLOAT_EQ(bar()->localPosition.y, -3.9f);
    // The bar is already in before the first tap, so odd counts leave it out and even counts bring
    // it back.
    for (int taps = 1; taps <= 4; ++taps) {
        panelBtn()->getComponent<Button>()->click();
        seconds(0.6f);
        const bool in = taps % 2 == 0;
        EXPECT_EQ(ctl->barOnOff, in) << taps << " taps";
        EXPECT_EQ(toggleLook(), in ? "bar_toggle_in" : "bar_toggle_out") << taps << " taps";
        EXPECT_FLOAT_EQ(bar()->localPosition.y, in ? -3.9f : -7.0f) << taps << " taps";
    }
    // The opening slide counts as well: in at the start and on taps 2 and 4, out on taps 1 and 3.
    EXPECT_EQ(log.count("In"), 3);
    EXPECT_EQ(log.count("out"), 2);
}

TEST_F(FrameTest, ActiveBarturnOffTakesTheBarAwayForGood) {
    play("ZupStyleFrame");
    seconds(0.6f);
    act("ActiveBarturnOff");
    seconds(0.6f);
    EXPECT_FLOAT_EQ(bar()->localPosition.y, -7.0f);
    EXPECT_FALSE(panelBtn()->activeSelf());
    EXPECT_TRUE(ctl->barOnOff);  // flag and look stay as they were
    EXPECT_EQ(toggleLook(), "bar_toggle_in");
}

TEST_F(FrameTest, TheRewardScattersFiveCoinsPaysOnceShowsThePanelAndTellsTheHost) {
    play("ZupStyleFrame");
    // A balance other than zero shows that the reward is added and not just stored: 40 + 100 =
    // 140. A payment for each of the five coins would give 540.
    engine().prefs().setInt("TotalCoin", 40);
    act("Blast");
    SceneNode* coins = node("CoinSet");
    ASSERT_EQ(coins->childCount(), 5);
    EXPECT_EQ(ctl->genInstance, coins->child(4));
    EXPECT_EQ(engine().prefs().getInt("TotalCoin"), 140);
    EXPECT_NE(engine().find("CompleteProj"), nullptr);
    // Log positions stand in for the order of events: the blast, then the payment, then the
    // message to the host.
    const int blast = indexOf("Blast call"), gained = indexOf("获得金币"), state = indexOf("changeState3");
    EXPECT_GE(blast, 0);
    EXPECT_LT(blast, gained);
    EXPECT_LT(gained, state);
    seconds(0.85f);
    for (int i = 0; i < 5; ++i) {
        SceneNode* c = coins->child(i);
        EXPECT_EQ(c->localScale, Vec3(0.5f, 0.5f, 0));
        EXPECT_GE(c->localPosition.x, -3.0f);
        EXPECT_LE(c->localPosition.x, 3.0f);
        EXPECT_GE(c->localPosition.y, -2.0f);
        EXPECT_LE(c->localPosition.y, -1.0f);
    }
    const Vec3 landed = coins->child(0)->localPosition;
    seconds(5);
    EXPECT_EQ(coins->child(0)->localPosition, landed);       // they stay where they land
    EXPECT_EQ(node("Canvas/Back")->localPosition.y, -6.0f);  // a ZUP toy slides its end buttons itself
}

TEST_F(FrameTest, OnlyTheLiveControllerPlaysTheCoinSoundHoweverOftenTheSceneIsReplayed) {
    play("ZupStyleFrame");
    // The listener list belongs to the class and not to a scene, so it survives a reload. A
    // controller that failed to leave it would add one entry per replay, five after the four
    // below.
    EXPECT_EQ(CoinSystem::OnIncreaseAmount.size(), 1u);
    for (int i = 0; i < 4; ++i) {
        act("ReplayTheGame");
        frames(2);
    }
    EXPECT_EQ(engine().activeSceneName(), "Toy");
    EXPECT_EQ(CoinSystem::OnIncreaseAmount.size(), 1u);
    CoinSystem::IncreaseCoin(100);
    // The 2 s delay plus 0.1 s of playing, which the check of the clip's time relies on.
    seconds(2.1f);
    EXPECT_TRUE(sound->sfxAudio->isPlaying());
    EXPECT_EQ(sound->sfxAudio->clip()->name, "Coin2");
    EXPECT_NEAR(sound->sfxAudio->time(), 0.1f, 0.03f);  // after a 2 s delay
    act("BackToSelection");
    frames(1);
    EXPECT_EQ(engine().activeSceneName(), "ZUPScene2");
    EXPECT_EQ(CoinSystem::OnIncreaseAmount.size(), 0u);
}

TEST_F(FrameTest, AnIndependentSoundPlaysOnItsOwnNodeUntilTheClipHasPlayed) {
    play("ZupStyleFrame");
    const float length = engine().resources().clip("GlassBreak")->length();
    act("PlayBreak");
    SceneNode* soundNode = engine().find("IndependentSound");
    ASSERT_NE(soundNode, nullptr);
    auto* source = soundNode->getComponent<AudioSource>();
    EXPECT_TRUE(source->isPlaying());
    SoundManager::StopSfx();  // the sound service has no hold on it
    EXPECT_TRUE(source->isPlaying());
    // No frame has run since PlayBreak, so the clip's full length is still to come when the pause
    // ends. The two waits after it bracket the end, 0.05 s before and 0.05 s after.
    engine().time().timeScale = 0;
    seconds(length + 1);
    EXPECT_NE(engine().find("IndependentSound"), nullptr);  // paused: the node waits
    engine().time().timeScale = 1;
    seconds(length - 0.05f);
    EXPECT_NE(engine().find("IndependentSound"), nullptr);
    seconds(0.1f);
    EXPECT_EQ(engine().find("IndependentSound"), nullptr);
}

TEST_F(FrameTest, SpinnerSettingsMoveTheBarPathTheRewardNameAndTheEndButtons) {
    play("ZudStyleFrame", "Canvas (1)");
    auto& zud = static_cast<ZudStyleFrame&>(*ctl);
    seconds(0.6f);
    EXPECT_FLOAT_EQ(bar()->localPosition.y, -3.9f);
    EXPECT_EQ(CoinSystem::OnIncreaseAmount.size(), 0u);  // no coin sound

    // Both names are sent in turn: "Blast" must reach the toy's counter and leave CoinSet empty,
    // and only "CoinBlast" may scatter coins and pay.
    act("Blast");
    EXPECT_EQ(zud.ownBlasts, 1);
    EXPECT_EQ(node("CoinSet")->childCount(), 0);
    act("CoinBlast");
    EXPECT_EQ(node("CoinSet")->childCount(), 5);
    EXPECT_EQ(engine().prefs().getInt("TotalCoin"), 100);
    // Long enough for the end buttons to rise from y -6 to the -2 given in the settings.
    seconds(1.0f);
    EXPECT_FLOAT_EQ(node("Canvas (1)/Back")->localPosition.y, -2.0f);
    EXPECT_FLOAT_EQ(node("Canvas (1)/Replay")->localPosition.y, -2.0f);
}

TEST_F(FrameTest, SpinnerSettingsBringTheNextButtonAndTheVariantAndTheHookFollowsTheBar) {
    play("ZudStyleFrame", "Canvas (1)");
    auto& zud = static_cast<ZudStyleFrame&>(*ctl);
    act("Pick");
    seconds(0.4f);
    EXPECT_GT(node("Variant")->localPosition.y, 2.0f);  // mid-jump, well above the straight line (0.5)
    // Brings the total to 1.05 s, by which time both the jump and the next button's slide have
    // ended.
    seconds(0.65f);
    EXPECT_EQ(node("Variant")->localPosition, Vec3(0, -2, 0));
    EXPECT_EQ(node("NextActive")->localPosition, Vec3(2, 0.5f, 0));
    act("ActiveBarturnOff");
    seconds(1.0f);
    // A single false means the hook ran once, after the toggle had been switched off.
    EXPECT_EQ(zud.panelBtnActiveInHook, std::vector<bool>{false});
    EXPECT_EQ(node("NextActive")->localPosition, Vec3(12, 0.5f, 0));
    EXPECT_FLOAT_EQ(bar()->localPosition.y, -7.0f);
}

// A toy scene writes none of the frame's wiring: the controller binds the
// frame's buttons that have no bindings of their own and takes the frame's
// toggle, looks and reward coin; a button the scene binds itself keeps that.
TEST_F(FrameTest, TheControllerBindsTheFramesButtonsAndTakesTheFramesDefaults) {
    // PanelBtn sends the bar out. Back leaves the scene, so its barIn is not read. Replay loads
    // Toy afresh, with the bar in again. In the last row Back carries the scene's own
    // PanelBarInOut binding, so it toggles the bar and stays in Toy.
    const struct {
        const char* button;
        bool ownBinding;
        const char* sceneAfter;
        bool barIn;
    } cases[] = {{"PanelBtn", false, "Toy", false},
                 {"Back", false, "ZUPScene2", true},
                 {"Replay", false, "Toy", true},
                 {"Back", true, "Toy", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.ownBinding ? " bound by the scene" : ""));
        Json scene = frameScene("ZupStyleFrame", "Canvas");
        Json& fields = scene["nodes"][5]["components"][0];
        for (const char* k : {"PanelBtn", "PaneBarBtnImage", "CoinPreFab"}) fields.erase(k);
        for (Json& n : scene["nodes"][1]["children"]) {
            // Bar has no button, and its component 1 is the Bar2 tween, which the assignment below
            // would overwrite.
            if (n["name"] == "Bar") continue;
            // For PanelBtn this replaces the bound button with an unbound one. Back and Replay
            // have only an image, and assigning one past the end of a JSON array appends.
            n["components"][1] = {{"type", "Button"}};
            if (c.ownBinding && n["name"] == c.button)
                n["components"][1]["onClick"] = {{{"target", "Ctl"}, {"action", "PanelBarInOut"}}};
        }
        canvas_ = "Canvas";
        loadScene("Toy", scene);
        frames(1);
        ctl = engine().find("Ctl")->getComponent<MiniGameFrame>();
        EXPECT_EQ(ctl->PanelBtn, panelBtn());
        ASSERT_EQ(ctl->PaneBarBtnImage.size(), 2u);
        EXPECT_EQ(ctl->PaneBarBtnImage[1]->name, "bar_toggle_out");
        EXPECT_EQ(ctl->CoinPreFab.path, "RewardCoin");
        ASSERT_TRUE(ctl->barOnOff);
        node(std::string("Canvas/") + c.button)->getComponent<Button>()->click();
        frames(2);
        EXPECT_EQ(engine().activeSceneName(), c.sceneAfter);
        if (engine().activeSceneName() != "Toy") continue;
        // A replay has put a new controller in place of the one fetched before the click, so the
        // old pointer must not be used here.
        ctl = engine().find("Ctl")->getComponent<MiniGameFrame>();
        EXPECT_EQ(ctl->barOnOff, c.barIn);
    }
}

TEST_F(FrameTest, MissingSceneDataIsReportedWithoutACrash) {
    loadScene("Toy", frameScene("ZupStyleFrame", "Canvas", {{"PaneBarBtnImage", {"bar_toggle_in"}}}));
    frames(1);
    engine().destroy(node("CoinSet"));
    frames(1);
    node("Canvas/PanelBtn")->getComponent<Button>()->click();  // out needs entry 1
    EXPECT_TRUE(log.has(LogLevel::Error, "PaneBarBtnImage: no entry 1 in a list of 1"));
    // With nowhere to put the coins the reward must not pay either, so the total stays at 0.
    act("Blast");
    EXPECT_TRUE(log.contains("\"CoinSet\" is missing"));
    EXPECT_EQ(engine().prefs().getInt("TotalCoin"), 0);
}

}  // namespace
}  // namespace soothe::test
