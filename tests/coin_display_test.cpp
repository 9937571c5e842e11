// The counting coin display and the coin fly-in.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/ParticleSystem.h"
#include "core/Visual.h"
#include "economy/CoinDisplay.h"
#include "economy/CoinMove.h"
#include "economy/CoinSystem.h"
#include "support/Fixture.h"

namespace soothe::test {
namespace {

// Checks the coin counter's text against the wallet, frame by frame, and then the flight of a
// single coin. start() stores a total, loads a counter scene and runs one frame; the tests then
// move coins through CoinSystem, whose events drive the display, and read the text back. A gain
// runs in two stages: a count per frame that stops one short of the new total, then a wait of
// about a second in game time before the total itself appears. The coin flight has its own scene
// and is checked at points along its timeline.
class CoinDisplayTest : public EngineTest {
protected:
    void start(int32_t persisted) {
        // Stored before the scene loads, because the display shows the wallet on its first frame.
        // The scene's own text is "-", so a number on screen proves that the display wrote it.
        engine().prefs().setInt("TotalCoin", persisted);
        loadScene(
            "counter",
            {{"nodes",
              {{{"name", "Counter"},
                {"components", {{{"type", "Text"}, {"text", "-"}, {"ui", false}}, {{"type", "CoinDisplay"}}}}},
               {{"name", "CoinDrop"}, {"components", {{{"type", "ParticleSystem"}, {"sprite", "coin_spark"}}}}}}}});
        frames(1);
    }
    std::string shown() { return node("Counter")->getComponent<Text>()->text; }
    CoinDisplay& display() { return *node("Counter")->getComponent<CoinDisplay>(); }
    // The text now and after each of the next n frames.
    std::vector<std::string> countFor(int n) {
        // The reading before the first frame is included, so n frames give n + 1 texts.
        std::vector<std::string> out{shown()};
        for (int i = 0; i < n; ++i) {
            frames(1);
            out.push_back(shown());
        }
        return out;
    }
};

TEST_F(CoinDisplayTest, ShowsTheWalletOnItsFirstFrameBeforeAnyEvent) {
    start(350);
    EXPECT_EQ(shown(), "350");
}

TEST_F(CoinDisplayTest, CountsUpPerFrameStayingJustBelowThenShowsTheTotalAfterTheWait) {
    struct Case {
        int32_t from;
        std::vector<std::string> frames;
    };
    // Both rows climb by the same steps, 10, 18, 21, 20, 15, 9, 4, 2 and 0, so the curve depends
    // on the gain and not on the starting total. It halts at 99 of the 100 coins.
    const Case cases[] = {
        {1234, {"1234", "1244", "1262", "1283", "1303", "1318", "1327", "1331", "1333", "1333"}},
        {0, {"0", "10", "28", "49", "69", "84", "93", "97", "99", "99"}},
    };
    for (const Case& c : cases) {
        TearDown();  // a fresh run for each case
        SetUp();
        start(c.from);
        CoinSystem::IncreaseCoin(100);
        EXPECT_TRUE(log.has("progress , score " + std::to_string(c.from) + " : target 100"));
        EXPECT_EQ(countFor(9), c.frames) << "from " << c.from;
        // The two waits bracket the final step: nine frames and 0.95 s after the gain the text is
        // still one short, and 0.1 s later it is the total.
        seconds(0.95f);
        EXPECT_EQ(shown(), c.frames.back());
        seconds(0.1f);
        EXPECT_EQ(shown(), std::to_string(c.from + 100));
    }
}

TEST_F(CoinDisplayTest, AnIncreaseOfZeroKeepsTheTotalThroughout) {
    start(500);
    CoinSystem::IncreaseCoin(0);
    // A gain of nothing must not use the "one short" stop, which would show 499 here.
    for (const std::string& s : countFor(12)) EXPECT_EQ(s, "500");
    seconds(1.2f);
    EXPECT_EQ(shown(), "500");
}

TEST_F(CoinDisplayTest, ThePerFrameCountGoesOnWhilePausedButTheFinalWaitHolds) {
    start(1234);
    engine().time().timeScale = 0;
    CoinSystem::IncreaseCoin(100);
    // Ten frames are enough for the whole count even at time scale 0. The three seconds after that
    // show that the last step does not come while time stands still.
    frames(10);
    EXPECT_EQ(shown(), "1333");
    seconds(3);
    EXPECT_EQ(shown(), "1333");
    engine().time().timeScale = 1;
    // The one-second wait starts to run down once the time scale is back at 1, so a little over a
    // second completes it.
    seconds(1.05f);
    EXPECT_EQ(shown(), "1334");
}

TEST_F(CoinDisplayTest, ADecreaseRefreshesAtOnceAndBurstsCoinDropParticles) {
    start(300);
    // The display's own log lines are checked below, so its logging is switched on first.
    display().isLog = true;
    CoinSystem::GetCoin();
    CoinSystem::DecreaseInAmount(120, "Hat");
    // Read with no frame in between: 300 - 120 shows at once. The three frames further down prove
    // that no count follows a decrease.
    EXPECT_EQ(shown(), "180");
    EXPECT_TRUE(node("CoinDrop")->getComponent<ParticleSystem>()->isPlaying());
    EXPECT_TRUE(log.has("Decrease amount Change Effect from coin display"));
    frames(3);
    EXPECT_EQ(shown(), "180");
}

TEST_F(CoinDisplayTest, ADisabledDisplayIgnoresEventsAndEnablingDoesNotRefresh) {
    start(100);
    display().setEnabled(false);
    CoinSystem::IncreaseCoin(50);
    // Longer than a full count and its wait, so a display that had heard the event would show 150
    // by now.
    seconds(1.5f);
    EXPECT_EQ(shown(), "100");
    display().setEnabled(true);
    frames(2);
    EXPECT_EQ(shown(), "100");
    display().isLog = true;
    CoinSystem::IncreaseCoin(50);  // 150 -> 200
    EXPECT_TRUE(log.has("Amount  Increase from coin display"));
    seconds(1.2f);
    EXPECT_EQ(shown(), "200");
}

TEST_F(CoinDisplayTest, TwoQuickIncreasesEachCountAndTheLaterOneEndsOnScreen) {
    start(0);
    CoinSystem::IncreaseCoin(100);
    // The first count ends a little over a second after its gain. At 1.3 s it has put 100 on
    // screen over the second count's text, and by 1.8 s the second one has finished with 150.
    seconds(0.5f);
    CoinSystem::IncreaseCoin(50);  // counts 100 -> 150
    seconds(0.8f);                 // the first has just shown its own target
    EXPECT_EQ(shown(), "100");
    seconds(0.5f);
    EXPECT_EQ(shown(), "150");
}

TEST_F(CoinDisplayTest, CountUpsEndWithTheDisplay) {
    start(0);
    CoinSystem::IncreaseCoin(100);
    const size_t before = engine().sequences().running();
    EXPECT_GE(before, 1u);
    engine().destroy(node("Counter"));
    frames(1);
    // Exactly one sequence fewer: the count stops with its node, while other running sequences are
    // left alone. The empty listener list below shows that the display also unsubscribed.
    EXPECT_EQ(engine().sequences().running(), before - 1);
    EXPECT_EQ(CoinSystem::OnIncreaseAmount.size(), 0u);
}

class CoinMoveTest : public EngineTest {};

TEST_F(CoinMoveTest, WaitsThenFliesShrinksAndRemovesItself) {
    // The panel is moved by (1, 1) so that local and world positions differ. The target (-7, 3) is
    // local to the panel; read as a world position it would leave the coin at local (-8, 2).
    loadScene("fly", {{"nodes",
                       {{{"name", "Panel"},
                         {"position", {1, 1, 0}},
                         {"children",
                          {{{"name", "Coin"},
                            {"position", {-2, -1, 0}},
                            {"components", {{{"type", "CoinMove"}, {"MovePosition", {-7, 3, 0}}}}}}}}}}}});
    frames(1);
    SceneNode* coin = node("Panel/Coin");
    seconds(1.45f);
    EXPECT_EQ(coin->localPosition, Vec3(-2, -1, 0));
    EXPECT_EQ(coin->localScale, Vec3(1, 1, 1));
    seconds(1.0f);  // 2.45 s: close to the target, shrinking
    EXPECT_LT(coin->localScale.x, 1.0f);
    EXPECT_GT(coin->localScale.x, 0.0f);
    seconds(0.1f);  // 2.55 s: arrived and gone to nothing
    EXPECT_NEAR(coin->localPosition.x, -7, 1e-4);
    EXPECT_NEAR(coin->localPosition.y, 3, 1e-4);
    EXPECT_NEAR(coin->localScale.x, 0, 1e-4);
    // The arrived coin stays in the scene for a while at zero size: it still exists about 3.4 s
    // after the start and is gone by about 3.55 s.
    seconds(0.85f);
    EXPECT_NE(engine().find("Panel/Coin", true), nullptr);
    seconds(0.15f);
    EXPECT_EQ(engine().find("Panel/Coin", true), nullptr);
}

}  // namespace
}  // namespace soothe::test
