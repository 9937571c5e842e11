// The host bridge, the reward node, the ad facade and the desktop hosts.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Button.h"
#include "core/Visual.h"
#include "host/AdsHandler.h"
#include "host/Constant.h"
#include "host/RewardNode.h"
#include "standins/DesktopApp.h"
#include "standins/DesktopHost.h"
#include "standins/HostCallbacks.h"
#include "standins/HostOverlays.h"
#include "standins/TestHost.h"
#include "standins/UrlLauncher.h"
#include "support/FakeHost.h"
#include "support/Fixture.h"
#include "support/Probe.h"

namespace soothe::test {
namespace {

// An engine with a chosen host; a bridge node "RewardNode" as the game has it.
class BridgeTest : public EngineTest {
protected:
    // Swaps the fixture's engine for one with this host. The old engine is destroyed before the
    // new one is built, since assigning alone would have both alive for a while. Nodes and
    // components fetched earlier are gone afterwards, so call this before bridge(). The config
    // takes raw pointers: host and app must outlive the engine.
    void useHost(HostBridge* host, AppServices* app = nullptr) {
        EngineConfig c = testConfig();
        c.host = host;
        c.app = app;
        engine_.reset();
        engine_ = std::make_unique<Engine>(c);
    }
    // Loads a scene whose bridge comes from the HostServices template. The reference belongs to
    // the node, so it dangles once that node is destroyed.
    Constant& bridge() {
        loadScene("Bridge", Json::parse(R"({"nodes": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
            {"template": "HostServices"}]})"));
        return *node("RewardNode")->getComponent<Constant>();
    }
    FakeHost host;
};

// Each getter logs what it held before asking the host, so the log runs one answer behind. The
// first getChannel returns vivo but logs xiaomi; after the host changes to oppo, the next returns
// oppo and logs vivo.
TEST_F(BridgeTest, AttachedHostGettersLogTheCachedValueThenStoreTheAnswer) {
    useHost(&host);
    Constant& c = bridge();
    EXPECT_FALSE(c.isTest) << "a host that is attached is not test mode, whatever the scene says";
    EXPECT_EQ(c.getChannel(), "vivo");
    EXPECT_TRUE(log.has("getChannel：xiaomi"));
    EXPECT_EQ(c.sChannel, "vivo");
    host.channel = "oppo";
    EXPECT_EQ(c.getChannel(), "oppo");
    EXPECT_TRUE(log.has("getChannel：vivo"));

    EXPECT_EQ(c.getStatus(), 7);
    EXPECT_EQ(c.getAdProj(), false);
    EXPECT_EQ(c.getReward(), false);
    EXPECT_EQ(c.getOrder(), true);
    EXPECT_EQ(c.getAge(), 12);
    // These are the values held before the calls above: age logs 8 although 12 was returned, and
    // order logs False although true was returned.
    for (const char* line : {"getStatus0", "getAdProjTrue", "getReward：True", "getOrder：False", "getAge：8"})
        EXPECT_TRUE(log.has(line)) << line;
    // The host's answers have now replaced the held values.
    EXPECT_EQ(c.nStatus, 7);
    EXPECT_EQ(c.nAge, 12);
    EXPECT_FALSE(c.bAdProj);
    EXPECT_TRUE(c.bOrder);
}

TEST_F(BridgeTest, AttachedHostGetsEveryRequestAndAnswersVideosLater) {
    useHost(&host);
    Constant& c = bridge();
    int rewards = 0, orders = 0;
    c.rewardEvent.addListener([&] { ++rewards; });
    c.orderEvent.addListener([&] { ++orders; });
    // The list is compared whole further down, so calls recorded while the scene was being set up
    // must not be in it.
    host.calls.clear();
    c.changeState(5);
    c.openVideo(2);
    c.pay(3);
    c.exit();
    c.clickYS();
    c.moreGame();
    c.showTip("你好");
    c.openNativeIcon(1);
    c.closeNativeIcon();
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"changeState 5", "openVideo 2", "pay 3", "exit", "clickYS", "moreGame",
                                        "showTip 你好", "openNativeIcon 1", "closeNativeIcon"}));
    for (const char* line : {"changeState5", "openVideo2", "pay3", "exit", "clickYS", "moreGame", "showTip：你好",
                             "openNativeIcon1", "closeNativeIcon"})
        EXPECT_TRUE(log.has(line)) << line;
    EXPECT_EQ(rewards, 0) << "the host answers a video through RewardSuccess";
    EXPECT_EQ(orders, 0);
    EXPECT_FALSE(engine().quitRequested()) << "on a host, exit is the host's to do";
}

// Runs on the fixture's own engine, without useHost. The getters fall back to the values the
// bridge already holds, and openVideo and pay invoke their events before returning: no frame runs
// between the calls and the counts.
TEST_F(BridgeTest, WithoutHostRequestsLogAndSucceedAtOnce) {
    Constant& c = bridge();
    int rewards = 0, orders = 0;
    c.rewardEvent.addListener([&] { ++rewards; });
    // The log is checked from inside the listener, because a check after pay returns could not
    // tell which came first.
    c.orderEvent.addListener([&] {
        EXPECT_TRUE(log.has("pay4")) << "the line comes before the listeners";
        ++orders;
    });
    EXPECT_FALSE(c.isTest);
    EXPECT_EQ(c.getChannel(), "xiaomi");
    EXPECT_EQ(c.getAge(), 8);
    EXPECT_TRUE(c.getReward());
    c.openVideo(0);
    c.pay(4);
    c.exit();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(orders, 1);
    EXPECT_TRUE(log.has("openVideo0"));
    EXPECT_TRUE(log.has("exit"));
    EXPECT_FALSE(engine().quitRequested()) << "with no host, exit only logs";
}

// In test mode the bridge answers by itself: getters give constants, a video rewards at once, and
// exit quits the engine.
TEST_F(BridgeTest, TestModeAnswersFixedValuesSilentlyAndQuitsOnExit) {
    TestHost stand{nullptr};
    useHost(&stand);
    Constant& c = bridge();
    ASSERT_TRUE(c.isTest) << "the test stand-in puts the bridge in test mode";
    // Building the scene may log, and the check for silence below needs an empty log to start
    // from.
    log.clear();
    int rewards = 0;
    c.rewardEvent.addListener([&] { ++rewards; });
    EXPECT_EQ(c.getChannel(), "none");
    EXPECT_EQ(c.getAge(), 18);
    EXPECT_EQ(c.getStatus(), 0);
    EXPECT_FALSE(c.getReward());
    EXPECT_FALSE(c.getOrder());
    EXPECT_FALSE(c.getAdProj());
    // The fixed answers are not stored: getChannel gave none and getAge gave 18, yet the fields
    // keep their earlier values.
    EXPECT_EQ(c.sChannel, "xiaomi");
    EXPECT_EQ(c.nAge, 8);
    c.openVideo(1);
    EXPECT_EQ(rewards, 1) << "invoked before openVideo returns";
    c.changeState(1);
    c.clickYS();
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    EXPECT_FALSE(engine().quitRequested());
    c.exit();
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_EQ(engine().exitCode(), 0);
}

TEST_F(BridgeTest, TheFirstBridgeStaysTheInstance) {
    Constant& first = bridge();
    SceneNode* second = engine().createNode("SecondBridge");
    auto* later = second->addComponent<Constant>();
    EXPECT_EQ(Constant::instance.get(), &first);
    EXPECT_NE(later, &first);
    // Both bridges log their start, so this line in the log doesn't tell which one is the
    // instance.
    EXPECT_EQ(log.count("Constant Start"), 2);
    // Once the first has gone, the next bridge made takes its place.
    engine().destroy(first.node());
    frames(1);
    // The second bridge still exists but is not promoted. The instance stays null until another
    // bridge is made.
    EXPECT_EQ(Constant::instance.get(), nullptr);
    auto* third = engine().createNode("ThirdBridge")->addComponent<Constant>();
    EXPECT_EQ(Constant::instance.get(), third);
}

TEST_F(BridgeTest, RewardNodeTurnsCallbacksIntoTheListenerListsAndLivesAcrossLoads) {
    Constant& c = bridge();
    // Let a frame run before loading the next scene: the bridge's node lives across loads only
    // after that.
    frames(1);
    std::vector<std::string> heard;
    c.rewardEvent.addListener([&] { heard.push_back("reward"); });
    c.orderEvent.addListener([&] { heard.push_back("order"); });
    loadScene("Other", Json::parse(R"({"nodes": [{"name": "Thing"}]})"));
    ASSERT_NE(engine().find(kRewardNodeName), nullptr);
    EXPECT_TRUE(deliverHostCallback(engine(), "RewardSuccess"));
    EXPECT_TRUE(deliverHostCallback(engine(), "buySuccess"));
    EXPECT_EQ(heard, (std::vector<std::string>{"reward", "order"}));

    // Anything else a host sends is refused, and nothing runs.
    EXPECT_FALSE(deliverHostCallback(engine(), "test"));
    // The RewardNode does have an action called test, which sendMessage can reach, but a host
    // callback can't: the name is checked against the two allowed ones, not against what the
    // component could handle.
    EXPECT_FALSE(deliverHostCallback(engine(), "GrantCoins"));
    EXPECT_TRUE(log.has(LogLevel::Error,
                        "Host callback \"GrantCoins\" refused: the game takes only RewardSuccess and buySuccess"));
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(BridgeTest, RewardNodeTestButtonsReplaceRunTimeListenersButKeepSceneBoundOnes) {
    // The Counter's RewardNode is the target of a listener bound in the scene data, so rewardEvent
    // has one scene-bound listener before the test adds its run-time one.
    loadScene("Bridge", Json::parse(R"({"nodes": [
        {"name": "Counter", "components": [{"type": "RewardNode"}]},
        {"name": "RewardNode", "components": [
          {"type": "Constant", "rewardEvent": [{"target": "Counter", "action": "buySuccess"}]},
          {"type": "RewardNode"}]}]})"));
    Constant& c = *Constant::instance.get();
    int runTime = 0, orders = 0;
    c.rewardEvent.addListener([&] { ++runTime; });
    c.orderEvent.addListener([&] { ++orders; });
    // With no host, the video succeeds inside this call. The chain is test, openVideo 0,
    // rewardEvent, buySuccess on Counter, orderEvent, and so orders becomes 1 before sendMessage
    // returns.
    engine().sendMessage(node("RewardNode"), "test", std::nullopt);
    EXPECT_EQ(runTime, 0) << "test removes the run-time listeners first";
    EXPECT_TRUE(log.has("openVideo0"));
    // The scene-bound listener ran with the video: it calls buySuccess, which
    // reaches orderEvent — whose run-time listener is still there.
    EXPECT_EQ(orders, 1);
    // The one left is the listener that test put in; the counter added above was removed, as
    // runTime staying 0 shows.
    EXPECT_EQ(c.rewardEvent.runtimeCount(), 1u);
    engine().sendMessage(node("RewardNode"), "test2", std::nullopt);
    EXPECT_TRUE(log.has("pay0"));
    EXPECT_EQ(orders, 1) << "test2 replaced it with a listener that does nothing";
    EXPECT_EQ(c.orderEvent.runtimeCount(), 1u);
}

TEST_F(BridgeTest, RewardNodeWithoutABridgeDoesNothing) {
    loadScene("Lonely", Json::parse(R"({"nodes": [{"name": "RewardNode", "components": [{"type": "RewardNode"}]}]})"));
    // sendMessage still returns true, since the component has these actions. The missing bridge
    // shows only in the log, where no video or payment appears.
    for (const char* action : {"RewardSuccess", "buySuccess", "test", "test2"})
        EXPECT_TRUE(engine().sendMessage(node("RewardNode"), action, std::nullopt));
    EXPECT_FALSE(log.contains("openVideo"));
    EXPECT_FALSE(log.contains("pay"));
}

TEST_F(EngineTest, AdsHandlerInstanceIsOneHandlerUntilItHasGone) {
    // A handler placed in a scene is the one while it lives, kept across loads.
    loadScene("Ads", Json::parse(R"({"nodes": [{"name": "Ads", "components": [{"type": "AdsHandler"}]}]})"));
    AdsHandler* placed = node("Ads")->getComponent<AdsHandler>();
    EXPECT_EQ(AdsHandler::Instance(), placed);
    EXPECT_EQ(AdsHandler::Instance(), placed);
    // As with the bridge, a frame runs before the load that the handler has to survive.
    frames(1);
    loadScene("Next", Json::parse(R"({"nodes": [{"name": "Thing"}]})"));
    ASSERT_NE(engine().find("Ads"), nullptr);
    EXPECT_EQ(AdsHandler::Instance(), placed);
    // Once it has gone, the next call makes one on no node, and keeps it.
    engine().destroy(node("Ads"));
    frames(1);
    AdsHandler* made = AdsHandler::Instance();
    ASSERT_NE(made, nullptr);
    // Belonging to no node, this handler isn't tied to a scene's nodes, and the load below leaves
    // it in place.
    EXPECT_EQ(made->node(), nullptr);
    EXPECT_EQ(AdsHandler::Instance(), made);
    loadScene("Again", Json::parse(R"({"nodes": [{"name": "Thing"}]})"));
    EXPECT_EQ(AdsHandler::Instance(), made);
}

// ---------------------------------------------------------------- desktop host

// What the desktop app was asked to do.
struct AppRecord {
    std::vector<std::string> lines;
    // The returned function holds this record's address, so the record must stay where it is and
    // outlive the app and host that log through it. Both write to the same list, in the order
    // things happen.
    HostLog log() {
        return [this](const std::string& l) { lines.push_back(l); };
    }
    bool has(const std::string& l) const { return std::find(lines.begin(), lines.end(), l) != lines.end(); }
};

// Runs the bridge against the real desktop host and app. Only the ends are replaced: log lines go
// to record, and addresses to be opened go to opened, so no browser starts.
class DesktopHostTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        settings.channel = "oppo";
        settings.age = 16;
        settings.reward = false;
        settings.order = true;
        settings.privacyUrl = "https://example.com/privacy-policy/";
        settings.storeUrl = "https://example.com/store/apps/details?id=x";
        app = std::make_unique<DesktopApp>(record.log(), [this](const std::string& u) { opened.push_back(u); });
        desktop = std::make_unique<DesktopHost>(settings, *app, record.log());
        // The order matters: app and host must exist before the engine, whose config points to
        // them, and they can be bound only once that engine is made. Binding before useHost would
        // tie them to the engine it destroys.
        useHost(desktop.get(), app.get());
        desktop->bind(engine());
        app->bind(engine());
    }
    void TearDown() override {
        // Goes from user to used: the engine points to the host and app, and the host was given a
        // reference to the app. Left to the destructors, this class's members would go first and
        // the base class's engine last, still pointing to them.
        engine_.reset();
        desktop.reset();
        app.reset();
    }
    DesktopHostSettings settings;
    AppRecord record;
    std::vector<std::string> opened;
    std::unique_ptr<DesktopApp> app;
    std::unique_ptr<DesktopHost> desktop;
};

TEST_F(DesktopHostTest, AnswersFromItsSettingsAndRecordsEveryCall) {
    Constant& c = bridge();
    EXPECT_EQ(c.getChannel(), "oppo");
    EXPECT_EQ(c.getAge(), 16);
    EXPECT_FALSE(c.getReward());
    EXPECT_TRUE(c.getOrder());
    c.changeState(3);
    c.clickYS();
    c.moreGame();
    // The order tells the two apart: clickYS opens the privacy address, moreGame the store one.
    EXPECT_EQ(opened, (std::vector<std::string>{settings.privacyUrl, settings.storeUrl}));
    for (const char* line : {"host getChannel", "host getAge", "host changeState 3", "host clickYS", "host moreGame"})
        EXPECT_TRUE(record.has(line)) << line;
    desktop->callVoid("launchRocket", 1);
    EXPECT_TRUE(log.has(LogLevel::Error, "Host has no method void(int) launchRocket"));
    // Unlike a run with no host, exit here reaches the desktop host, which ends the engine with
    // code 0.
    c.exit();
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_EQ(engine().exitCode(), 0);
}

TEST_F(DesktopHostTest, AnUnknownMethodIsRecordedAndNamedByItsSignatureForEveryCallShape) {
    // One row per call shape. The recorded line shows the name and argument, the error the
    // signature: callVoid with -2 records "host fly -2" and reports void(int). Calls that return
    // something must yield 0, false or an empty text.
    struct Case {
        std::function<void()> call;
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {[&] { desktop->callVoid("fly"); }, "host fly", "Host has no method void() fly"},
        {[&] { desktop->callVoid("fly", -2); }, "host fly -2", "Host has no method void(int) fly"},
        {[&] { desktop->callVoid("fly", std::string("up")); }, "host fly up", "Host has no method void(String) fly"},
        {[&] { EXPECT_EQ(desktop->callInt("fly"), 0); }, "host fly", "Host has no method int() fly"},
        {[&] { EXPECT_FALSE(desktop->callBool("fly")); }, "host fly", "Host has no method boolean() fly"},
        {[&] { EXPECT_EQ(desktop->callText("fly"), ""); }, "host fly", "Host has no method String() fly"},
    };
    for (const Case& c : cases) {
        // Both logs start empty for each row. Several rows expect the same "host fly" line, so a
        // leftover could hide a call that recorded nothing.
        record.lines.clear();
        log.clear();
        c.call();
        EXPECT_EQ(record.lines, std::vector<std::string>{c.line}) << c.error;
        EXPECT_TRUE(log.has(LogLevel::Error, c.error)) << c.error;
    }
}

TEST_F(DesktopHostTest, AVideoWatchedToTheEndRewardsThroughTheRewardNode) {
    Constant& c = bridge();
    frames(1);
    int rewards = 0;
    c.rewardEvent.addListener([&] { ++rewards; });
    c.openVideo(0);
    c.openVideo(0);  // one screen at a time
    int overlays = 0;
    // Adds 1 for each root with this name, so a second overlay would give 2, which find alone
    // would not reveal.
    for (auto& r : engine().roots()) overlays += r->name == "HostVideo";
    EXPECT_EQ(overlays, 1);
    // The video runs in real time, also while the game is paused.
    engine().time().timeScale = 0;
    // The two waits bracket the video's length: nothing at 4.9 seconds, rewarded and closed by
    // 5.1. Since timeScale is 0, a video counting game time would never get there.
    seconds(4.9f);
    EXPECT_EQ(rewards, 0);
    EXPECT_NE(engine().find("HostVideo"), nullptr);
    seconds(0.2f);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(engine().find("HostVideo"), nullptr);
    EXPECT_TRUE(record.has("host callback RewardSuccess"));
}

TEST_F(DesktopHostTest, ASkippedVideoOrACancelledPurchaseCallsNothingBack) {
    Constant& c = bridge();
    frames(1);
    int rewards = 0, orders = 0;
    c.rewardEvent.addListener([&] { ++rewards; });
    c.orderEvent.addListener([&] { ++orders; });
    c.openVideo(0);
    seconds(1);
    node("HostVideo/Panel/Skip")->getComponent<Button>()->click();
    // Together with the second before the skip this makes 7 seconds, well past the point where a
    // watched video pays out, so a late reward would show.
    seconds(6);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(record.has("host video skipped"));

    c.pay(9);
    frames(1);
    // The purchase screen shows the number given to pay.
    EXPECT_NE(node("HostPay/Panel/Product")->getComponent<Text>()->text.find("9"), std::string::npos);
    node("HostPay/Panel/Cancel")->getComponent<Button>()->click();
    frames(1);
    EXPECT_EQ(engine().find("HostPay"), nullptr);
    // The cancelled screen has closed, so a new one can open.
    c.pay(9);
    frames(1);
    node("HostPay/Panel/Confirm")->getComponent<Button>()->click();
    frames(1);
    // Covers both purchases: the cancelled one added nothing and the confirmed one added exactly
    // 1.
    EXPECT_EQ(orders, 1);
    EXPECT_TRUE(record.has("host pay cancelled"));
    EXPECT_TRUE(record.has("host callback buySuccess"));
}

TEST_F(DesktopHostTest, TheOverlayTakesTheTapsMeantForTheGame) {
    Constant& c = bridge();
    frames(1);  // the bridge's node now lives across loads
    // Two kinds of target lie under the overlay: a collider at the origin, and a button at x = 3
    // that would send Set with 1 to the Box's probe. The taps below hit both spots.
    loadScene("Game", Json::parse(R"({"nodes": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
        {"name": "Box", "components": [{"type": "BoxCollider", "size": [2, 2, 1]}, {"type": "Probe", "label": "box"}]},
        {"name": "Btn", "position": [3, 0], "components": [
          {"type": "UIImage", "sprite": "btn_round_blue", "sortingOrder": 10},
          {"type": "Button", "onClick": [{"target": "Box", "action": "Set", "arg": 1}]}]}]})"));
    // The list is shared by all probes and outlives a scene, so earlier entries are dropped.
    Probe::calls().clear();
    c.openVideo(0);
    // Gives the overlay a frame to come up before the first tap. Each press and release then gets
    // a frame of its own.
    frames(1);
    pointerDown({0, 0, 0});
    frames(1);
    pointerUp({0, 0, 0});
    frames(1);
    pointerDown({3, 0, 0});
    frames(1);
    pointerUp({3, 0, 0});
    frames(1);
    for (auto& call : Probe::calls()) EXPECT_NE(call, "box:pointerDown");
    auto* probe = node("Box")->getComponent<Probe>();
    EXPECT_EQ(probe->lastArg, -1) << "the button under the overlay did not fire";
}

TEST(UrlLauncherTest, TheAddressIsOneArgumentAndNoShellReadsIt) {
    const auto dir = std::filesystem::temp_directory_path() / "soothe-url-launcher";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The opener writes down its one argument: a shell would have run the
    // part after the semicolon and expanded the rest.
    const std::string opener = (dir / "opener").string();
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$#\" > \"$(dirname \"$0\")/arg\"\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const std::string tricky = "https://example.com/a;touch${IFS}" + (dir / "c").string() + "&x=$(id)`id`";
    UrlLauncher launcher(opener);
    std::string error;
    ASSERT_TRUE(launcher.open(tricky, error)) << error;
    for (int i = 0; i < 200 && launcher.running() > 0; ++i) {
        launcher.reap();
        if (launcher.running()) usleep(10000);
    }
    std::ifstream in(dir / "arg");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), tricky + "|1");
    EXPECT_FALSE(std::filesystem::exists(dir / "c"));
    UrlLauncher missing("soothe-no-such-opener");
    EXPECT_FALSE(missing.open("https://example.com/", error));
    EXPECT_NE(error.find("soothe-no-such-opener"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace soothe::test
