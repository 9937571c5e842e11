// The coin wallet: persisted total, refresh rules, events and log lines.
#include <filesystem>
#include <string>
#include <vector>

#include "economy/CoinSystem.h"
#include "platform/posix/PosixPrefsStorage.h"
#include "support/Fixture.h"

namespace soothe {
// Turns the wallet's diagnostic switch for a test, as a debug build would.
struct CoinSystemTestAccess {
    // Sets both the value and the flag that marks the switch as already read.
    static void setLog(bool on) {
        CoinSystem::logSwitchRead = true;
        CoinSystem::isLog = on;
    }
};
}  // namespace soothe

namespace soothe::test {
namespace {

// A subscriber that notes what the wallet shows it when called.
struct Listener {
    // Optional list shared between listeners to record call order; when null, only the counts and
    // seen values are kept.
    std::vector<std::string>* record = nullptr;
    std::string name;
    int calls = 0;
    // -1 means not called yet, since no test here produces a negative amount.
    int32_t seenTotal = -1, seenOld = -1, seenAdded = -1, seenPrefs = -1;
    // Reads the wallet and the stored value from inside the event, so a test can tell whether both
    // were updated before subscribers were told.
    void OnAmount() {
        ++calls;
        if (record) record->push_back(name);
        seenTotal = CoinSystem::GetCoin();
        seenOld = CoinSystem::GetOldCoin();
        seenAdded = CoinSystem::GetAdditionalCoin();
        seenPrefs = Engine::current()->prefs().getInt("TotalCoin");
    }
    // Binds this object's address, so the listener must still exist whenever the event is raised.
    // Callbacks made separately from one listener compare equal, which is what lets unsubscribe
    // find them.
    WalletCallback callback() { return WalletCallback::of<&Listener::OnAmount>(this); }
};

class WalletTest : public EngineTest {
protected:
    Prefs& prefs() { return engine().prefs(); }
};

TEST_F(WalletTest, FirstRunIncreasePersistsAndRaisesOnce) {
    Listener l;
    CoinSystem::OnIncreaseAmount.subscribe(l.callback());
    EXPECT_EQ(CoinSystem::GetCoin(), 0);
    CoinSystem::IncreaseCoin(100);
    EXPECT_EQ(prefs().getInt("TotalCoin"), 100);
    EXPECT_EQ(CoinSystem::TotalCoins, 100);
    EXPECT_EQ(CoinSystem::OldCoins, 0);
    EXPECT_EQ(CoinSystem::AdditionCoin, 100);
    EXPECT_EQ(l.calls, 1);
}

TEST_F(WalletTest, SubscribersSeeTheNewTotalAndWhereTheChangeStarted) {
    prefs().setInt("TotalCoin", 250);
    Listener l;
    CoinSystem::OnIncreaseAmount.subscribe(l.callback());
    // Memory has not loaded the 250 yet, so reaching 350 shows that an increase starts from the
    // persisted total.
    CoinSystem::IncreaseCoin(100);
    EXPECT_EQ(l.seenPrefs, 350);
    EXPECT_EQ(l.seenTotal, 350);
    EXPECT_EQ(l.seenOld, 250);
    EXPECT_EQ(l.seenAdded, 100);
}

TEST_F(WalletTest, PurchaseComparesTheInMemoryTotalNotThePersistedOne) {
    prefs().setInt("TotalCoin", 80);
    Listener l;
    CoinSystem::OnDecreaseAmount.subscribe(l.callback());
    CoinSystem::DecreaseInAmount(50, "Sticker3");  // TotalCoins is still 0 in this run
    EXPECT_EQ(prefs().getInt("TotalCoin"), 80);
    // A refused purchase must leave no item key behind.
    EXPECT_FALSE(prefs().hasKey("Sticker3"));
    EXPECT_EQ(l.calls, 0);

    // Called for its side effect: it copies the persisted 80 into TotalCoins, after which the same
    // purchase passes and leaves 30.
    CoinSystem::GetCoin();
    CoinSystem::DecreaseInAmount(50, "Sticker3");
    EXPECT_EQ(prefs().getInt("TotalCoin"), 30);
    EXPECT_EQ(CoinSystem::TotalCoins, 30);
    EXPECT_EQ(prefs().getString("Sticker3"), "Purchased");
    EXPECT_EQ(l.calls, 1);
    EXPECT_EQ(l.seenTotal, 30);
}

TEST_F(WalletTest, PurchaseOfTheWholeTotalLeavesZero) {
    prefs().setInt("TotalCoin", 50);
    Listener l;
    CoinSystem::OnDecreaseAmount.subscribe(l.callback());
    CoinSystem::GetCoin();
    // Price equals total, the boundary case: having exactly enough is accepted.
    CoinSystem::DecreaseInAmount(50, "Ball2");
    EXPECT_EQ(prefs().getInt("TotalCoin"), 0);
    EXPECT_EQ(prefs().getString("Ball2"), "Purchased");
    EXPECT_EQ(l.calls, 1);
}

TEST_F(WalletTest, EventsKeepOrderAllowDuplicatesAndUnsubscribeTheLastAdded) {
    std::vector<std::string> order;
    // Both listeners write to one list, so it shows the order of calls across them.
    Listener a{&order, "a"}, b{&order, "b"};
    WalletEvent& ev = CoinSystem::OnIncreaseAmount;
    ev.subscribe(a.callback());
    ev.subscribe(b.callback());
    ev.subscribe(a.callback());
    CoinSystem::IncreaseCoin(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a"}));

    order.clear();
    // From a, b, a, removing the last copy leaves a, b; removing the first would leave b, a.
    ev.unsubscribe(a.callback());  // the copy added last goes
    CoinSystem::IncreaseCoin(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));

    order.clear();
    // Same method on another object, so a match must take the object into account.
    Listener stranger;
    ev.unsubscribe(stranger.callback());  // never added: nothing changes
    ev.unsubscribe(a.callback());
    // The first call removed the remaining copy of a, so this one finds nothing and must leave b
    // in place.
    ev.unsubscribe(a.callback());
    CoinSystem::IncreaseCoin(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b"}));
}

TEST_F(WalletTest, DiagnosticLinesOnlyWithTheSwitchOn) {
    CoinSystemTestAccess::setLog(false);
    CoinSystem::IncreaseCoin(10);
    CoinSystem::GetCoin();
    // Refused, so the total stays at 10 for the second half of the test.
    CoinSystem::DecreaseInAmount(500, "Too");
    EXPECT_TRUE(log.lines().empty());

    CoinSystemTestAccess::setLog(true);
    CoinSystem::IncreaseCoin(90);  // 10 -> 100
    CoinSystem::GetCoin();
    CoinSystem::GetOldCoin();
    CoinSystem::GetAdditionalCoin();
    CoinSystem::DecreaseInAmount(500, "Too");
    CoinSystem::DecreaseInAmount(40, "Fine");
    // Texts must match to the letter, odd spellings and trailing spaces included. The first line
    // reports the total before the addition, the last one the total after it: 100 - 40 = 60.
    const std::vector<std::string> expected = {
        "Total coin 10 : Add Value 90",
        "Get coing from Get Coin Method ",
        "Get coing from Get old Coin Method ",
        "Get coing from Get Additional Coin Method ",
        "Sorry you have not enough money to buy this item.",
        "Congrats to new item. remaining coins is 60",
    };
    std::vector<std::string> got;
    for (auto& line : log.lines()) got.push_back(line.text);
    EXPECT_EQ(got, expected);
}

// Uses no fixture because it has to create and end two engines itself, one after the other.
TEST(WalletRestart, TheTotalOutlivesARunAndTheMemoryCopyStartsAtZero) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "soothe-wallet-restart";
    // Clears leftovers of an interrupted run, which would otherwise add to the expected 140.
    fs::remove_all(dir);
    fs::create_directories(dir);
    EngineConfig config = testConfig();
    // Declared outside both engine scopes because config keeps a pointer to it; it is what carries
    // the total from one run to the next.
    PosixPrefsStorage storage((dir / "prefs.json").string());
    config.prefs = &storage;
    {
        Engine first(config);
        CoinSystem::IncreaseCoin(100);
        CoinSystem::IncreaseCoin(40);
        Listener l;
        // Never unsubscribed, so the empty event checked in the second run shows that a new engine
        // starts without old subscribers.
        CoinSystem::OnIncreaseAmount.subscribe(l.callback());
    }
    {
        Engine second(config);
        // The in-memory fields have to be checked before GetCoin(), which loads the stored 100 +
        // 40 = 140 into TotalCoins.
        EXPECT_EQ(CoinSystem::TotalCoins, 0);
        EXPECT_EQ(CoinSystem::OldCoins, 0);
        EXPECT_EQ(CoinSystem::AdditionCoin, 0);
        EXPECT_EQ(CoinSystem::OnIncreaseAmount.size(), 0u);  // no subscriber of the last run survives
        EXPECT_EQ(CoinSystem::GetCoin(), 140);
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace soothe::test
