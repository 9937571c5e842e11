/*
 * Asks each frame which picture fits the step in hand and touches the icon and its tile only when
 * the answer differs from the last one. look() chooses, onFrame() compares, then shows or hides,
 * fits and nudges.
 */
#include "minigames/SlimeBarIcon.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/Visual.h"
#include "minigames/SlimeSteps.h"
#include "minigames/ToyHint.h"
#include "minigames/ZUDScreen7.h"

namespace soothe {

void SlimeBarIcon::describe(Describer<SlimeBarIcon>& d) {
    d.field("steps", &SlimeBarIcon::steps);
    d.field("icon", &SlimeBarIcon::icon);
    d.field("badge", &SlimeBarIcon::badge);
    d.field("stir", &SlimeBarIcon::stir);
    d.field("stretch", &SlimeBarIcon::stretch);
    d.field("punch", &SlimeBarIcon::punch);
    d.field("box", &SlimeBarIcon::box);
}
SOOTHE_REGISTER(SlimeBarIcon)

const Sprite* SlimeBarIcon::look() const {
    // The toy counts colours from 1 with 0 for none chosen, so 0 becomes -1 and ofColour gives no
    // picture, while 1 takes entry 0.
    const int64_t colour = steps->toy ? int64_t(steps->toy->SlimeSelectValue) - 1 : -1;
    auto ofColour = [colour](const std::vector<const Sprite*>& looks) -> const Sprite* {
        return colour >= 0 && colour < int64_t(looks.size()) ? looks[size_t(colour)] : nullptr;
    };
    switch (steps->step()) {
        case SlimeStep::Stir:
        case SlimeStep::StirNext:
            return stir;
        case SlimeStep::Stretch:
            return ofColour(stretch);
        case SlimeStep::Punch:
        case SlimeStep::Burst:
            return ofColour(punch);
        default:
            return nullptr;
    }
}

void SlimeBarIcon::onFrame() {
    if (!steps || !icon) return;
    const Sprite* now = look();
    if (now == shown_) return;
    shown_ = now;
    icon->setEnabled(now != nullptr);
    if (badge) badge->setEnabled(now != nullptr);
    if (!now) return;
    icon->sprite = now;
    const Vec2 own = now->sizeUnits();
    // The smaller ratio keeps both sides inside the box: a 1.9 by 0.95 picture in the default box
    // gets 0.5 and is drawn 0.95 by 0.475.
    const float k = std::min(box.x / own.x, box.y / own.y);
    icon->size = own * k;
    nudge(engine(), badge ? badge->node() : icon->node(), 1.25f);
}

}  // namespace soothe
