#pragma once
// A tap on the food scatters a burst of sprinkles over it, each tweened to
// its own size and height, with a chime. It only works while the game's
// toppings are switched on (GameManager.TopingActive).

#include <cstdint>
#include <string>

#include "core/Component.h"
#include "core/FieldCodec.h"
#include "core/Registry.h"

namespace soothe {

class SpraySprinkles : public Behaviour {
public:
    TemplateRef prefabSprikle;
    SceneNode* sprinklesParent = nullptr;
    std::string TagName;
    bool clickable = true;
    int32_t maxPInsAtOnce = 0;

    void onFrame() override;
    static void describe(Describer<SpraySprinkles>& d);

private:
    void burst(float hitY, float pointerY);
};

}  // namespace soothe
