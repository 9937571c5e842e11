#pragma once
// The coin wallet: one class-level coin total, persisted in Prefs under
// "TotalCoin". Every increase and every purchase raises an event so that
// counters and scenes can react; the total is written before they run.
// The total stays within 0 and the int32 maximum: additions stop at the
// cap and purchases at 0.

#include <cstdint>
#include <string>

#include "core/WalletEvent.h"

namespace soothe {

struct RunReset;

class CoinSystem {
public:
    using AmountIncreaseEvent = WalletCallback;
    using AmountDecreaseEvent = WalletCallback;

    static int32_t TotalCoins;    // copy of "TotalCoin" as of the last refresh
    static int32_t OldCoins;      // the persisted total before the last increase
    static int32_t AdditionCoin;  // the amount of the last increase
    static WalletEvent OnIncreaseAmount;
    static WalletEvent OnDecreaseAmount;

    static int32_t GetCoin();
    static void IncreaseCoin(int32_t addValue);
    static void DecreaseInAmount(int32_t amount, const std::string& itemName);
    static int32_t GetOldCoin();
    static int32_t GetAdditionalCoin();
    static void SetOldCoin(int32_t coin);
    static void SetAdditionalCoin(int32_t coin);

private:
    friend struct CoinSystemTestAccess;
    static void resetRun();
    static void useLogSwitch();
    static int32_t readTotal();
    static void writeTotal(int32_t total);
    static bool isLog;
    static bool logSwitchRead;
    static const RunReset runReset;
};

}  // namespace soothe
