#pragma once
// The not-enough-coins dialog: close it, or leave for the level selection.

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class CoinDailouge : public Behaviour {
public:
    SceneNode* Box = nullptr;

    void CancelBox();
    void menu();
    static void describe(Describer<CoinDailouge>& d);
};

}  // namespace soothe
