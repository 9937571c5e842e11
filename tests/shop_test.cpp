// Shop items: the press's for-sale slots, buying with the wallet, the
// not-enough-coins dialog and ownership that outlives the run.
#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "core/Button.h"
#include "core/Visual.h"
#include "economy/CoinBuyer.h"
#include "economy/CoinSystem.h"
#include "support/FakeHost.h"
#include "support/Fixture.h"
#include "support/RunServices.h"

namespace soothe::test {
namespace {

// Plays the press scene in an Engine wired to a FakeHost and checks the buy buttons by what they
// leave behind: stored coins and records, overlays, dialogs and log lines. SetUp makes a run with
// no coins, and a test that needs a balance calls start again, which replaces the engine.
// Ownership passes to the next run only through `kept`, so a restart is keep followed by start.
// Node and component pointers taken before a start belong to the destroyed engine and must not be
// used after it.
class ShopTest : public EngineTest {
protected:
    void SetUp() override { start(); }
    // A run of the game on the press scene with `coins` stored.
    void start(int coins = 0) {
        EngineConfig c = testConfig();
        c.host = &host;
        // The old engine goes first, so that two never exist at once; the assignment alone would
        // build the new one while the old one still lived.
        engine_.reset();
        engine_ = std::make_unique<Engine>(c);
        // Records and balance are written before the scene loads, so its components can read them
        // from their creation on.
        for (auto& [k, v] : kept) engine().prefs().setString(k, v);
        engine().prefs().setInt("TotalCoin", coins);
        addRunServices(engine());
        ASSERT_TRUE(engine().loadSceneNow("ZUPScene5"));
        frames(1);
    }
    // What a restart keeps: the ownership records.
    void keep() {
        // Cleared first, so that the map mirrors this run alone. An item without a record stays
        // out of it, and start then writes no empty string for it.
        kept.clear();
        for (const char* k : {"PressCake", "PressGlass"})
            if (engine().prefs().hasKey(k)) kept[k] = engine().prefs().getString(k);
    }
    // For items 4 and 5 only: in this scene items 1 to 3 have no CoinBuyer, and the null pointer
    // would be dereferenced.
    CoinBuyer& buyer(int item) { return *node("Canvas/Bar/Item" + std::to_string(item))->getComponent<CoinBuyer>(); }
    bool forSale(int item) { return node("Canvas/Bar/Item" + std::to_string(item) + "/ForSale")->activeSelf(); }
    void tapBuy(int item) {
        node("Canvas/Bar/Item" + std::to_string(item) + "/ForSale")->getComponent<Button>()->click();
        frames(1);
    }
    int dialogs() {
        int n = 0;
        for (auto& r : engine().roots()) n += r->name == "GoldDailouge" && !r->destroyed();
        return n;
    }
    FakeHost host;
    std::map<std::string, std::string> kept;
};

TEST_F(ShopTest, TwoPressItemsShowTheirPriceAndOverlay) {
    for (int item : {1, 2, 3})
        EXPECT_EQ(node("Canvas/Bar/Item" + std::to_string(item))->getComponent<CoinBuyer>(), nullptr);
    EXPECT_TRUE(forSale(4));
    EXPECT_TRUE(forSale(5));
    EXPECT_EQ(node("Canvas/Bar/Item4/ForSale/Tag/Price")->getComponent<Text>()->text, "200");
    EXPECT_EQ(node("Canvas/Bar/Item5/ForSale/Tag/Price")->getComponent<Text>()->text, "300");
}

TEST_F(ShopTest, ThePriceExactlyBuysAndLeavesNothing) {
    start(50);
    // The price is set to the whole balance to test the boundary: 50 - 50 = 0 still buys.
    buyer(4).BuyingAmount = 50;
    tapBuy(4);
    EXPECT_EQ(CoinSystem::GetCoin(), 0);
    EXPECT_EQ(engine().prefs().getString("PressCake"), "Purchased");
    EXPECT_FALSE(forSale(4));
    EXPECT_TRUE(forSale(5)) << "the other item heard the purchase too and stays for sale";
    EXPECT_EQ(dialogs(), 0);
    EXPECT_EQ(node("CoinCounter/CoinText")->getComponent<Text>()->text, "0");
}

TEST_F(ShopTest, OneCoinShortOpensTheDialogAndReportsSix) {
    start(49);
    buyer(4).BuyingAmount = 50;
    buyer(4).isLog = true;
    tapBuy(4);
    EXPECT_EQ(dialogs(), 1);
    // The number logged is the balance less the price: 49 - 50 = -1.
    EXPECT_TRUE(log.has("You have less coin -1"));
    EXPECT_TRUE(log.has("金币不足"));
    EXPECT_TRUE(std::count(host.calls.begin(), host.calls.end(), "changeState 6"));
    EXPECT_EQ(CoinSystem::GetCoin(), 49);
    EXPECT_TRUE(forSale(4));
    EXPECT_FALSE(engine().prefs().hasKey("PressCake"));
    // Each tap opens one more; each closes by itself.
    tapBuy(4);
    EXPECT_EQ(dialogs(), 2);
    node("GoldDailouge/Panel/Close")->getComponent<Button>()->click();
    frames(1);
    EXPECT_EQ(dialogs(), 1);
    // Cleared so that the "menu" line can come only from the tap on Levels.
    log.clear();
    node("GoldDailouge/Panel/Levels")->getComponent<Button>()->click();
    frames(1);
    EXPECT_TRUE(log.has("menu"));
    EXPECT_EQ(engine().activeSceneName(), "ZUPScene2");
}

TEST_F(ShopTest, ABoughtItemStaysBoughtAfterARestart) {
    // 500 less the 300 on the label leaves 200. keep saves no coins, so the second start is given
    // that 200 by hand.
    start(500);
    tapBuy(5);
    EXPECT_FALSE(forSale(5));
    keep();
    start(200);
    EXPECT_FALSE(forSale(5)) << "no overlay from its creation on";
    EXPECT_TRUE(forSale(4));
    // The bought item is chosen like any other.
    node("Canvas/Bar/Item5")->getComponent<Button>()->click();
    EXPECT_EQ(CoinSystem::GetCoin(), 200);
}

TEST_F(ShopTest, APriceLabelTakesWorldOrUiTextAndAnythingElseIsLeft) {
    // A and B point at a world text and a UI text. C points at a node without any Text, so there
    // is no label to compare: its part of the test is that the scene loads and steps a frame all
    // the same.
    loadScene("Shop", Json::parse(R"({"nodes": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
        {"name": "World", "components": [{"type": "Text", "ui": false}]},
        {"name": "Ui", "components": [{"type": "Text"}]},
        {"name": "Plain"},
        {"name": "A", "components": [{"type": "CoinBuyer", "itemName": "a", "BuyingAmount": 7, "TextObject": "World"}]},
        {"name": "B", "components": [{"type": "CoinBuyer", "itemName": "b", "BuyingAmount": 1250, "TextObject": "Ui"}]},
        {"name": "C", "components": [{"type": "CoinBuyer", "itemName": "c", "BuyingAmount": 3, "TextObject": "Plain"}]}]})"));
    frames(1);
    EXPECT_EQ(node("World")->getComponent<Text>()->text, "7");
    EXPECT_EQ(node("Ui")->getComponent<Text>()->text, "1250");
}

}  // namespace
}  // namespace soothe::test
