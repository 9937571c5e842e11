// Coins won on the menu (its video, a coin pack): the menu's counter counts
// up and a burst of coins flies into it.
#include <string>

#include "core/SceneNames.h"
#include "core/Visual.h"
#include "economy/CoinSystem.h"
#include "support/Fixture.h"

namespace soothe::test {
namespace {

class MenuWalletTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(engine().loadSceneNow(scenes::kMenu));
        frames(2);
    }
    int flying() {
        int n = 0;
        for (auto& r : engine().roots()) n += r->name == "FlyCoin";
        return n;
    }
    std::string shown() { return node("CoinCounter/CoinText")->getComponent<Text>()->text; }
};

TEST_F(MenuWalletTest, CoinsWonOnTheMenuFlyIntoItsCounterAsItCountsUp) {
    EXPECT_EQ(shown(), "0");
    CoinSystem::IncreaseCoin(200);
    frames(1);
    EXPECT_EQ(flying(), 8);
    EXPECT_NE(shown(), "0") << "counting up";
    seconds(2.5f);
    EXPECT_EQ(flying(), 0) << "every coin has landed";
    EXPECT_EQ(shown(), "200");
    EXPECT_TRUE(log.has("progress , score 0 : target 200"));
}

TEST_F(MenuWalletTest, ASpendSendsNoCoinsFlying) {
    CoinSystem::IncreaseCoin(200);
    seconds(2.5f);
    CoinSystem::DecreaseInAmount(100, "Item2");
    frames(1);
    EXPECT_EQ(flying(), 0);
    EXPECT_EQ(shown(), "100");
}

}  // namespace
}  // namespace soothe::test
