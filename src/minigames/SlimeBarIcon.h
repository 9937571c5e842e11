#pragma once
// The picture on a tile at the left end of the slime toy's progress bar says
// what is filling it: the stirring hand, the stretched slime, a punch mark, in the
// chosen colour. It pops when the step changes and is hidden before the
// stirring, when the bar has nothing to count.

#include <vector>

#include "core/Assets.h"
#include "core/Component.h"
#include "core/Math.h"
#include "core/Registry.h"

namespace soothe {

class SlimeSteps;
class UIImage;

class SlimeBarIcon : public Behaviour {
public:
    SlimeSteps* steps = nullptr;
    UIImage* icon = nullptr;
    UIImage* badge = nullptr;  // the tile behind the picture, shown with it
    const Sprite* stir = nullptr;
    std::vector<const Sprite*> stretch;  // per colour, index colour - 1
    std::vector<const Sprite*> punch;    // per colour
    Vec2 box{0.95f, 0.95f};              // each picture fits in it, keeping its shape

    void onFrame() override;
    static void describe(Describer<SlimeBarIcon>& d);

private:
    const Sprite* look() const;
    const Sprite* shown_ = nullptr;
};

}  // namespace soothe
