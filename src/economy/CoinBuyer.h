#pragma once
// A shop item: shows its price, keeps its for-sale overlay while the item
// is not bought, and buys it through the wallet or opens the
// not-enough-coins dialog.

#include <string>

#include "core/Component.h"
#include "core/GameManager.h"
#include "core/Registry.h"

namespace soothe {

class CoinBuyer : public Behaviour {
public:
    bool isLog = GameManager::Instance().islog;  // taken when the item is made
    std::string itemName;
    int32_t BuyingAmount = 0;
    SceneNode* TextObject = nullptr;
    SceneNode* CoinBuyingUI = nullptr;

    void BuyingItemClick();
    void DisplayCoinsOnObject();
    void CoinSystem_OnDecreaseAmount();

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    static void describe(Describer<CoinBuyer>& d);

private:
    bool purchased() const;
};

}  // namespace soothe
