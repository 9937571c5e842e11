#pragma once
// The slime colour the player mixed, carried from the slime toy into the
// slime house. Beside the toy's controller it hears the toy's own colour
// message, so the colour buttons need no second binding; in the house a node
// with `looks` (its picture in each colour) shows it. The colour lives for the run
// in GameManager::ItemColorSelect, which the house's pressing screen and its
// stretch read too; until a colour is chosen it keeps its start value.

#include <cstdint>
#include <vector>

#include "core/Assets.h"
#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class SlimeColour : public Behaviour {
public:
    std::vector<const Sprite*> looks;  // this node's picture per colour (1-based colours); none: shows nothing

    void onStart() override;
    // `num`: the 1-based colour of the toy's colour buttons.
    void SlimeColorSeletion(int32_t num);

    static int32_t current();
    static void describe(Describer<SlimeColour>& d);

private:
    void show();
};

}  // namespace soothe
