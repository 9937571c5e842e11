/*
 * Scales the sideways acceleration by speed and frame time, then steps the node along its own X
 * axis. A node turned by 90 degrees therefore moves up and down in the world.
 */
#include "touch/AccelerationScript.h"

#include <cmath>

#include "core/Engine.h"
#include "core/Log.h"

namespace soothe {

void AccelerationScript::describe(Describer<AccelerationScript>& d) {
    d.field("speed", &AccelerationScript::speed);
    d.field("maximum", &AccelerationScript::maximum);
    d.field("minimum", &AccelerationScript::minimum);
    d.field("neg", &AccelerationScript::neg);
}
SOOTHE_REGISTER(AccelerationScript)

void AccelerationScript::onStart() { Log::info("Yield"); }

void AccelerationScript::onFrame() {
    Engine& e = engine();
    SceneNode* n = node();
    const float d = e.input().acceleration().x * speed * e.time().deltaTime;
    // Along the node's own X axis, turned by its rotation.
    const float turn = n->worldRotationZ() * 3.14159265f / 180.0f;
    const Vec3 axis{std::cos(turn), std::sin(turn), 0};
    n->setWorldPosition(n->worldPosition() + axis * (neg ? -d : d));
    Vec3 w = n->worldPosition();
    // A correction keeps y and sets z to 0. The minimum is tested last on a fresh position, so it
    // wins if the bounds cross.
    if (w.x > maximum) n->setWorldPosition({maximum, w.y, 0});
    w = n->worldPosition();
    if (w.x < minimum) n->setWorldPosition({minimum, w.y, 0});
}

}  // namespace soothe
