#pragma once
// Coins won where no toy's reward shows them (the menu's video, a coin
// pack): a ring of coins bursts out and flies into the counter, which
// hops and chimes as they land, while the counter counts up.

#include <cstdint>

#include "core/Assets.h"
#include "core/Component.h"
#include "core/Math.h"
#include "core/Registry.h"

namespace soothe {

class SceneNode;

class WalletFlyIn : public Behaviour {
public:
    SceneNode* counter = nullptr;  // hops as the coins land
    SceneNode* landing = nullptr;  // where they land; none: on the counter
    const Sprite* coin = nullptr;
    int32_t coins = 8;
    Vec3 from{0, 1.4f, 0};      // where the coins burst from, from the counter
    Vec3 ring{1.8f, 0.45f, 0};  // how far they burst out, across and up
    int32_t sortingOrder = 40;

    void onEnable() override;
    void onDisable() override;
    void CoinSystem_OnIncreaseAmount();
    // The burst and the flight alone, without a change of the wallet.
    void Fly();

    static void describe(Describer<WalletFlyIn>& d);

private:
    void land(bool first);
};

}  // namespace soothe
