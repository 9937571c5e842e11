/*
 * Provides the dialog's two actions: one destroys the node set as Box, the other logs and loads
 * the level selection scene.
 */
#include "economy/CoinDailouge.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneNames.h"

namespace soothe {

void CoinDailouge::describe(Describer<CoinDailouge>& d) {
    d.field("Box", &CoinDailouge::Box);
    d.action("CancelBox", &CoinDailouge::CancelBox);
    d.action("menu", &CoinDailouge::menu);
}
SOOTHE_REGISTER(CoinDailouge)

void CoinDailouge::CancelBox() {
    // With no Box set, cancelling does nothing.
    if (Box) engine().destroy(Box);
}

void CoinDailouge::menu() {
    Log::info("menu");
    engine().loadScene(scenes::kLevelSelection);
}

}  // namespace soothe
