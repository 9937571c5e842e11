// The menu's optional buttons: which ones the host's answers show, the age
// badge, and the rewarded video for coins.
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "core/Visual.h"
#include "economy/CoinSystem.h"
#include "host/ButtonMgr.h"
#include "host/Constant.h"
#include "host/RewardNode.h"
#include "standins/TestHost.h"
#include "support/ChannelButtons.h"
#include "support/FakeHost.h"
#include "support/Fixture.h"

namespace soothe::test {
namespace {

// Rebuilds the engine around a scripted host, loads the button scene and checks what the player
// would see and be paid. The host's answers have to be set first, then useHost() builds an engine
// on them, then shown() loads the scene; node() lookups and button presses come after that.
// Presses go through ButtonMgr, the host's later confirmations are played by calling RewardNode
// directly, and the results are read from CoinSystem, the prefs, the log and the host's recorded
// calls.
class ChannelButtonsTest : public EngineTest {
protected:
    void useHost(HostBridge* h) {
        EngineConfig c = testConfig();
        c.host = h;
        // Destroys the old engine before the next is built. The assignment below would otherwise
        // construct the new one while the old one was still alive.
        engine_.reset();
        engine_ = std::make_unique<Engine>(c);
    }
    // Reloads the scene, so component pointers have to be fetched after this call. Several tests
    // drop the result and call it just for the loading. The set makes the comparison independent
    // of the order in kButtons.
    std::set<std::string> shown(bool withBridge = true) {
        loadScene("Buttons", buttonScene(withBridge));
        frames(1);
        std::set<std::string> out;
        for (const char* b : kButtons)
            if (node(b)->activeSelf()) out.insert(b);
        return out;
    }
    // Handed over by pointer, so a test can still read the recorded calls after the engine has
    // used it.
    FakeHost host;
};

TEST_F(ChannelButtonsTest, TheHostsAnswersDecideWhichButtonsShow) {
    using Names = std::set<std::string>;
    struct Case {
        const char* what;
        const char* channel;  // nullptr: no host attached at all
        bool testMode, reward, order;
        Names expected;
    };
    // The first row answers yes to everything and still gets two buttons, so test mode outranks
    // the answers. The vivo and oppo rows swap the reward and order answers, and REWARD and ORDER
    // swap with them.
    const Case cases[] = {
        {"test mode", "vivo", true, true, true, Names{"EXIT", "LANG"}},
        {"no host, the scene's xiaomi", nullptr, false, false, false, Names{"REWARD", "YINSI", "EXIT", "LANG"}},
        {"vivo", "vivo", false, false, true, Names{"ORDER", "YINSI", "KEFU", "EXIT", "AGE", "LANG"}},
        {"oppo", "oppo", false, true, false, Names{"REWARD", "MOREGAME", "YINSI", "KEFU", "EXIT", "LANG"}},
        {"overseas", "overseas", false, true, false, Names{"REWARD", "EXIT"}},
        {"none", "none", false, false, false, Names{"EXIT", "LANG"}},
        {"an unknown channel", "meizu", false, false, false, Names{"YINSI", "EXIT", "LANG"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.isAttached = !c.testMode;
        // A null pointer cannot be assigned to a std::string. The row with a null channel passes
        // no host at all below, so this text is not used there.
        host.channel = c.channel ? c.channel : "";
        // Both answers are written for each row, as the same host object serves them all and would
        // otherwise carry over the previous row's.
        host.bools["getReward"] = c.reward;
        host.bools["getOrder"] = c.order;
        useHost(c.channel ? &host : nullptr);
        EXPECT_EQ(shown(), c.expected);
    }
}

TEST_F(ChannelButtonsTest, WithoutABridgeOnlyExitShows) {
    useHost(&host);
    EXPECT_EQ(shown(false), (std::set<std::string>{"EXIT"}));
}

TEST_F(ChannelButtonsTest, TheAgeBadgeShowsTheTextFromEighteenAndThePictureBelow) {
    host.channel = "vivo";
    // 18 and 17 stand on either side of the limit. Of the ages below it, 12 and 8 have a picture
    // of their own, while 17 and 10 have none.
    for (int age : {18, 17, 12, 8, 10}) {
        SCOPED_TRACE(age);
        host.ints["getAge"] = age;
        useHost(&host);
        shown();
        UIImage* img = node("AGE/img")->getComponent<UIImage>();
        EXPECT_EQ(node("AGE/img")->activeSelf(), age < 18);
        EXPECT_EQ(node("AGE/Text")->activeSelf(), age >= 18);
        if (age >= 18) continue;
        // The badges the host may answer have their own picture; any other age keeps the image's own.
        const Sprite* badge = engine().resources().sprite("age_" + std::to_string(age));
        // Holds for a missing picture too: the lookup gives null and the override has to be null
        // as well. Age 12 then shows "age_12", age 10 falls back to the scene's "coin".
        EXPECT_EQ(img->overrideSprite, badge);
        EXPECT_EQ(badge != nullptr, age != 10 && age != 17);
        EXPECT_EQ(img->shown()->name, badge ? "age_" + std::to_string(age) : "coin");
    }
}

TEST_F(ChannelButtonsTest, TwoVideoRequestsBeforeTheCallbackPayTwoHundredOnce) {
    host.channel = "oppo";
    host.bools["getReward"] = true;
    useHost(&host);
    shown();
    auto* reward = node("REWARD")->getComponent<ButtonMgr>();
    const int32_t before = CoinSystem::GetCoin();
    reward->addCoin();
    reward->addCoin();
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "openVideo 0"), 2);
    // The second request must not add a second listener: with two of them the single confirmation
    // below would pay 400 instead of 200.
    EXPECT_EQ(Constant::instance->rewardEvent.runtimeCount(), 1u);
    EXPECT_EQ(CoinSystem::GetCoin(), before) << "no coins before the host says the video was watched";
    node("RewardNode")->getComponent<RewardNode>()->RewardSuccess();
    EXPECT_EQ(CoinSystem::GetCoin(), before + 200);
    EXPECT_EQ(log.count("Blast call"), 1);
}

// Every way coins come and go stops at the cap and at 0 instead of wrapping.
TEST_F(ChannelButtonsTest, TheWalletHoldsAtTheCapAndAtZeroForEveryWayCoinsMove) {
    constexpr int32_t kCap = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* what;
        int32_t stored;  // the persisted total before
        // Runs after the scene is loaded, so the node lookups inside the lambdas find the current
        // row's buttons and not those of an engine already destroyed.
        std::function<void()> move;
        int32_t expected;
    };
    // The first four rows pass the cap by 50, 199, 1 and 7; a price of -10 counts as a gain of 10.
    // The last row ends at 0 because the stored 40 counts: taking 300 from the stale copy of 500
    // would leave 200.
    const Case cases[] = {
        {"a toy's reward", kCap - 50, [] { CoinSystem::IncreaseCoin(100); }, kCap},
        {"a rewarded video", kCap - 1, [this] { node("REWARD")->getComponent<ButtonMgr>()->addCoin(); }, kCap},
        {"the coin pack", kCap - 999, [this] { node("ORDER")->getComponent<ButtonMgr>()->order(); }, kCap},
        {"a price below zero", kCap - 3, [] { CoinSystem::DecreaseInAmount(-10, "Odd"); }, kCap},
        {"a price above what another run left", 40,
         [] {
             CoinSystem::TotalCoins = 500;  // this run's copy, from before the other run spent
             CoinSystem::DecreaseInAmount(300, "Sticker");
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Test mode, so the video and the coin pack pay inside the call and need no confirmation
        // from the host.
        host.isAttached = false;
        useHost(&host);
        shown();
        // Written after useHost(), since the prefs are reached through the engine that call has
        // just replaced.
        engine().prefs().setInt("TotalCoin", c.stored);
        CoinSystem::GetCoin();
        c.move();
        EXPECT_EQ(engine().prefs().getInt("TotalCoin"), c.expected);
        // The stored total and the copy in memory have to agree after the move, not just one of
        // them.
        EXPECT_EQ(CoinSystem::TotalCoins, c.expected);
    }
}

TEST_F(ChannelButtonsTest, TheCoinPackPaysOncePerPurchaseRequest) {
    host.channel = "vivo";
    host.bools["getOrder"] = true;
    useHost(&host);
    shown();
    auto* order = node("ORDER")->getComponent<ButtonMgr>();
    auto* callbacks = node("RewardNode")->getComponent<RewardNode>();
    order->order();
    callbacks->buySuccess();
    callbacks->buySuccess();  // the host repeats itself
    EXPECT_EQ(CoinSystem::GetCoin(), 1000);
    EXPECT_TRUE(log.has("Coin pack confirmed without a purchase request; nothing paid"));
    // Requests add up: two orders allow two of the next three confirmations to pay, taking 1000 to
    // 3000. The log count of 3 is one pack from the first round and two from this one.
    order->order();
    order->order();
    callbacks->buySuccess();
    callbacks->buySuccess();
    callbacks->buySuccess();
    EXPECT_EQ(CoinSystem::GetCoin(), 3000) << "two requests, two packs";
    EXPECT_EQ(log.count("Coin pack bought"), 3);
}

TEST_F(ChannelButtonsTest, TestModePaysAtOnceAndExitQuitsAtOnce) {
    host.isAttached = false;
    useHost(&host);
    shown();
    node("REWARD")->getComponent<ButtonMgr>()->addCoin();
    EXPECT_EQ(CoinSystem::GetCoin(), 200);
    node("EXIT")->getComponent<ButtonMgr>()->exit();
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_TRUE(host.calls.empty()) << "test mode asks the host nothing";
}

TEST_F(ChannelButtonsTest, EitherLanguageButtonTogglesAndWritesLang) {
    useHost(&host);
    shown();
    auto* lang = node("LANG")->getComponent<ButtonMgr>();
    // Of these starts just "zh" leads to "en"; the others, "fr" included, lead to "zh". Wrapping
    // the start in std::string below compares the text and not two pointers.
    for (const char* start : {"zh", "en", "", "fr"}) {
        engine().prefs().setString("lang", start);
        lang->changeLang();
        EXPECT_EQ(engine().prefs().getString("lang"), std::string(start) == "zh" ? "en" : "zh") << start;
    }
}

}  // namespace
}  // namespace soothe::test
