/*
 * Each frame, sets the alpha of the node's own sprite from how fast another body turns.
 */
#include "minigames/SpinBlur.h"

#include <algorithm>
#include <cmath>

#include "core/SceneNode.h"
#include "core/Visual.h"

namespace soothe {

void SpinBlur::describe(Describer<SpinBlur>& d) {
    d.field("body", &SpinBlur::body);
    d.field("startAt", &SpinBlur::startAt);
    d.field("fullAt", &SpinBlur::fullAt);
    d.field("maxAlpha", &SpinBlur::maxAlpha);
}
SOOTHE_REGISTER(SpinBlur)

void SpinBlur::onFrame() {
    auto* look = node()->getComponent<SpriteRenderer>();
    if (!look || !body) return;
    const float span = std::max(1.0f, fullAt - startAt);
    // fabs treats both turning directions alike. With the defaults, 820 gives 580 / 1160 = 0.5 and
    // alpha 0.425.
    const float t = std::clamp((std::fabs(body->angularVelocity) - startAt) / span, 0.0f, 1.0f);
    look->color.a = maxAlpha * t;
}

}  // namespace soothe
