/*
 * While this node is one of the two hands, every moving touch that hits a component's collider
 * repositions that component's node at the touch.
 */
#include "touch/MultiTouch.h"

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Physics.h"

namespace soothe {

void MultiTouch::describe(Describer<MultiTouch>&) {}
SOOTHE_REGISTER(MultiTouch)

void MultiTouch::onFrame() {
    Engine& e = engine();
    const std::string& own = node()->name;
    Camera* cam = e.mainCamera();
    // Measured from the camera's z: a camera at -10 gives 1, no camera gives 11.
    const float depth = (cam ? cam->node()->worldPosition().z : 0) + 11;
    for (const Touch& t : e.input().touches()) {
        auto hit = e.hitUnder(t.position);
        if (!hit || !hit->component) continue;
        if (own != "HandL" && own != "HandR") continue;
        if (t.phase != TouchPhase::Moved) continue;
        hit->component->node()->setWorldPosition(e.screenToWorld(t.position, depth));
    }
}

}  // namespace soothe
