/*
 * Moves the shelf by an offset from its rest place, following a held pointer and then springing
 * back. onFrame takes hold on a press inside the area, updates the offset through giveFor while
 * held, and calls letGo on a lift or when the list is switched off. holding_ and sinceLetGo_
 * select between following and springing, and both write offset_, which is applied once at the
 * end.
 */
#include "minigames/ShelfGive.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/ScrollView.h"
#include "core/Spring.h"

namespace soothe {

namespace {
constexpr float kSpringSeconds = 0.45f;  // ends on a crossing of rest
}  // namespace

void ShelfGive::describe(Describer<ShelfGive>& d) {
    d.field("area", &ShelfGive::area);
    d.field("reach", &ShelfGive::reach);
    d.field("stiffness", &ShelfGive::stiffness);
    d.field("flickMinimum", &ShelfGive::flickMinimum);
    d.field("list", &ShelfGive::list);
    d.field("hint", &ShelfGive::hint);
}
SOOTHE_REGISTER(ShelfGive)

void ShelfGive::onStart() { rest_ = node()->localPosition; }

float ShelfGive::giveFor(float distance) const {
    if (reach <= 0) return 0;
    const float d = std::fabs(distance);
    // With reach 0.8 and stiffness 0.7, a pull of 0.8 gives 0.8 * (1 - 1 / 1.7), about 0.33. The
    // result nears reach without passing it and keeps the pull's sign.
    return std::copysign(reach * (1 - 1 / (1 + stiffness * d / reach)), distance);
}

void ShelfGive::letGo() {
    holding_ = false;
    offsetAtLetGo_ = offset_;
    sinceLetGo_ = 0;
}

void ShelfGive::onFrame() {
    Engine& e = engine();
    const Input& in = e.input();
    const Vec3 p = e.pointerWorld();
    const float dt = e.time().unscaledDeltaTime;
    if (in.mouseButtonDown()) {
        // Where the shelf rests, so a press on a shelf still springing is judged alike.
        const Vec3 local = p - (node()->worldPosition() - Vec3{offset_.x, offset_.y, 0});
        if (std::fabs(local.x) < area.x / 2 && std::fabs(local.y) < area.y / 2) {
            holding_ = true;
            pulled_ = false;
            downAt_ = p;
            moved_ = 0;
            // Stops a spring still running, which would otherwise overwrite the offset that
            // follows the finger.
            sinceLetGo_ = -1;
            if (hint) hint->setActive(false);
        }
    }
    if (holding_) {
        const Vec3 d = p - downAt_;
        moved_ = std::max(moved_, std::sqrt(d.x * d.x + d.y * d.y));
        if (list && !list->enabled()) pulled_ = true;  // an item came out: it goes with the finger
        if (pulled_ || !in.mouseButton()) {
            // Needs both a real move and no item out, so a tap doesn't count as a missed flick.
            const bool missed = !pulled_ && moved_ >= flickMinimum;
            letGo();
            if (missed) {
                ++missed_;
                if (hint) hint->setActive(true);
            }
        } else {
            // Sideways either way, but only down: up is away from the cake.
            offset_ = {giveFor(d.x), giveFor(std::min(d.y, 0.0f))};
        }
    }
    if (sinceLetGo_ >= 0) {
        sinceLetGo_ += dt;
        const float left = sinceLetGo_ >= kSpringSeconds ? 0 : springOffset(sinceLetGo_);
        offset_ = {offsetAtLetGo_.x * left, offsetAtLetGo_.y * left};
        if (sinceLetGo_ >= kSpringSeconds) sinceLetGo_ = -1;
    }
    node()->localPosition = rest_ + Vec3{offset_.x, offset_.y, 0};
}

}  // namespace soothe
