#pragma once
// The small slime scenes' buttons: the slime hub ("MainMenuSlim"), the
// choice of slime scenes ("SlimeSelection") and the stretching scene
// ("GVScene10Stratch") open one another, the slime toys, and the level
// selection again, and the house icon the menu, as on every screen.

#include <cstdint>

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class SlimeMenu : public Behaviour {
public:
    // 1 slime mixing, 2 slime pressing, 3 stretching, 4 the choice of slime
    // scenes, 5 the slime hub, 6 the level selection, 7 the menu.
    void Open(int32_t place);
    static const char* sceneFor(int32_t place);
    static void describe(Describer<SlimeMenu>& d);
};

}  // namespace soothe
