#pragma once
// The on-screen coin total, on a node with a world text: shows the wallet on
// its first frame, counts up quickly after an increase and refreshes at once,
// with a burst of "CoinDrop" particles, after a purchase.

#include <cstdint>

#include "core/Component.h"
#include "core/GameManager.h"
#include "core/Registry.h"
#include "core/Sequence.h"

namespace soothe {

class CoinDisplay : public Behaviour {
public:
    bool isLog = GameManager::Instance().islog;  // taken when the display is made
    float duration = 1;  // count-up length in timer steps of 0.1 a frame, and the final wait in seconds

    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void CoinSystem_OnIncreaseAmount();
    void CoinSystem_OnDecreaseAmount();
    Sequence CountTo();

    static void describe(Describer<CoinDisplay>& d);

private:
    void show(int32_t value);
};

}  // namespace soothe
