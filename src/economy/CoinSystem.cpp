/*
 * Each change runs in a fixed order: the persisted total is read, clamped, written back and read
 * again into TotalCoins before the event is raised, so subscribers find the new figures in place.
 * Purchases are checked against TotalCoins, which starts a run at 0, so GetCoin or an increase
 * must refresh it before an item with a positive price can be bought.
 */
#include "economy/CoinSystem.h"

#include <algorithm>
#include <limits>

#include "core/Engine.h"
#include "core/GameManager.h"
#include "core/Log.h"

namespace soothe {

int32_t CoinSystem::TotalCoins = 0;
int32_t CoinSystem::OldCoins = 0;
int32_t CoinSystem::AdditionCoin = 0;
WalletEvent CoinSystem::OnIncreaseAmount;
WalletEvent CoinSystem::OnDecreaseAmount;
bool CoinSystem::isLog = false;
bool CoinSystem::logSwitchRead = false;

const RunReset CoinSystem::runReset(&CoinSystem::resetRun);

namespace {
const char* const kTotalKey = "TotalCoin";

// The wallet holds 0 to the int32 maximum: a gift at the cap keeps the cap,
// a price above the total leaves 0, and neither ever wraps.
int32_t within(int64_t total) { return int32_t(std::clamp<int64_t>(total, 0, std::numeric_limits<int32_t>::max())); }
}  // namespace

// Only the persisted total outlives a run.
void CoinSystem::resetRun() {
    TotalCoins = 0;
    OldCoins = 0;
    AdditionCoin = 0;
    OnIncreaseAmount.clear();
    OnDecreaseAmount.clear();
    // isLog keeps its old value here; clearing this flag makes the next useLogSwitch fetch it
    // again.
    logSwitchRead = false;
}

void CoinSystem::useLogSwitch() {
    if (logSwitchRead) return;
    logSwitchRead = true;
    isLog = GameManager::Instance().islog;
}

int32_t CoinSystem::readTotal() {
    Engine* e = Engine::current();
    // With no engine running the wallet reads as 0, and writeTotal drops its value.
    return e ? e->prefs().getInt(kTotalKey, 0) : 0;
}

void CoinSystem::writeTotal(int32_t total) {
    if (Engine* e = Engine::current()) e->prefs().setInt(kTotalKey, total);
}

int32_t CoinSystem::GetCoin() {
    useLogSwitch();
    if (isLog) Log::info("Get coing from Get Coin Method ");
    TotalCoins = readTotal();
    return TotalCoins;
}

void CoinSystem::IncreaseCoin(int32_t addValue) {
    useLogSwitch();
    OldCoins = readTotal();
    // Holds the amount asked for, not the amount gained: an increase of 1000 at 2147483000 stores
    // 2147483647 but still reports 1000.
    AdditionCoin = addValue;
    writeTotal(within(int64_t(readTotal()) + addValue));
    TotalCoins = readTotal();
    if (isLog) Log::info("Total coin " + std::to_string(OldCoins) + " : Add Value " + std::to_string(addValue));
    OnIncreaseAmount.raise();
}

void CoinSystem::DecreaseInAmount(int32_t amount, const std::string& itemName) {
    useLogSwitch();
    // The in-memory total decides, as the shop's own check does.
    if (TotalCoins < amount) {
        if (isLog) Log::info("Sorry you have not enough money to buy this item.");
        return;
    }
    // Widened to 64 bits before subtracting, so within sees the true difference and not a wrapped
    // one.
    writeTotal(within(int64_t(readTotal()) - amount));
    TotalCoins = readTotal();
    if (isLog) Log::info("Congrats to new item. remaining coins is " + std::to_string(TotalCoins));
    // The item's name is itself the key, and it is marked before the event so that subscribers can
    // already see the purchase.
    if (Engine* e = Engine::current()) e->prefs().setString(itemName, "Purchased");
    OnDecreaseAmount.raise();
}

int32_t CoinSystem::GetOldCoin() {
    useLogSwitch();
    if (isLog) Log::info("Get coing from Get old Coin Method ");
    return OldCoins;
}

int32_t CoinSystem::GetAdditionalCoin() {
    useLogSwitch();
    if (isLog) Log::info("Get coing from Get Additional Coin Method ");
    return AdditionCoin;
}

void CoinSystem::SetOldCoin(int32_t coin) { OldCoins = coin; }
void CoinSystem::SetAdditionalCoin(int32_t coin) { AdditionCoin = coin; }

}  // namespace soothe
