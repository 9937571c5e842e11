/*
 * Moves the node to the pointer's world point, flattened to z = 0, on each frame the button is
 * held; after a release it stays where it was.
 */
#include "touch/TouchMousePosition.h"

#include "core/Engine.h"

namespace soothe {

void TouchMousePosition::describe(Describer<TouchMousePosition>&) {}
SOOTHE_REGISTER(TouchMousePosition)

void TouchMousePosition::onFrame() {
    Engine& e = engine();
    if (!e.input().mouseButton()) return;
    const Vec3 p = e.screenToWorld(e.input().mousePosition(), 0);
    node()->setWorldPosition({p.x, p.y, 0});
}

}  // namespace soothe
