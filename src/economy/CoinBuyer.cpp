/*
 * Runs one shop item from its stored purchase state and the shared coin total. A click either
 * opens the dialog for too few coins or asks CoinSystem to take the price. The overlay is set on
 * creation and hidden later by the decrease event, which is subscribed only while the item is
 * enabled.
 */
#include "economy/CoinBuyer.h"

#include "core/Engine.h"
#include "core/GameServices.h"
#include "core/Log.h"
#include "core/Visual.h"
#include "economy/CoinSystem.h"

namespace soothe {

void CoinBuyer::describe(Describer<CoinBuyer>& d) {
    d.field("isLog", &CoinBuyer::isLog);
    d.field("itemName", &CoinBuyer::itemName);
    d.field("BuyingAmount", &CoinBuyer::BuyingAmount);
    d.field("TextObject", &CoinBuyer::TextObject);
    d.field("CoinBuyingUI", &CoinBuyer::CoinBuyingUI);
    d.action("BuyingItemClick", &CoinBuyer::BuyingItemClick);
}
SOOTHE_REGISTER(CoinBuyer)

namespace {
const char* const kBought = "Purchased";
}  // namespace

// The fallback "sellitem" differs from kBought, so an item with no stored entry counts as not
// bought.
bool CoinBuyer::purchased() const { return engine().prefs().getString(itemName, "sellitem") == kBought; }

void CoinBuyer::onCreate() {
    if (CoinBuyingUI) CoinBuyingUI->setActive(!purchased());
}

void CoinBuyer::onEnable() {
    CoinSystem::OnDecreaseAmount.subscribe(
        CoinSystem::AmountDecreaseEvent::of<&CoinBuyer::CoinSystem_OnDecreaseAmount>(this));
}

void CoinBuyer::onDisable() {
    // Built from the same object and method as in onEnable, so that it matches the callback added
    // there.
    CoinSystem::OnDecreaseAmount.unsubscribe(
        CoinSystem::AmountDecreaseEvent::of<&CoinBuyer::CoinSystem_OnDecreaseAmount>(this));
}

void CoinBuyer::onStart() { DisplayCoinsOnObject(); }

void CoinBuyer::DisplayCoinsOnObject() {
    // World text first, then a UI label; one Text kind serves both here.
    Text* label = TextObject ? TextObject->getComponent<Text>() : nullptr;
    if (label) label->text = std::to_string(BuyingAmount);
}

void CoinBuyer::BuyingItemClick() {
    if (CoinSystem::TotalCoins < BuyingAmount) {
        engine().instantiate("GoldDailouge");
        // Widened to 64 bits before subtracting, to avoid overflow; 30 coins against a price of 50
        // logs -20.
        if (isLog) Log::info("You have less coin " + std::to_string(int64_t(CoinSystem::TotalCoins) - BuyingAmount));
        Log::info("金币不足");
        if (services::Bridge* c = services::host().bridge()) c->changeState(6);
        return;
    }
    CoinSystem::DecreaseInAmount(BuyingAmount, itemName);
}

void CoinBuyer::CoinSystem_OnDecreaseAmount() {
    // The event names no item, so each subscribed buyer rereads its own entry.
    if (purchased()) {
        if (CoinBuyingUI) CoinBuyingUI->setActive(false);
        if (isLog) Log::info("Change Effect from buyer at decrease ");
    } else if (isLog) {
        Log::info(itemName + " Item is not purchased ");
    }
}

}  // namespace soothe
