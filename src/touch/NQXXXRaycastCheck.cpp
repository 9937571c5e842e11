/*
 * Polls the pointer each frame and, while it is held over a component's collider, logs the target
 * and instantiates one marker at the pointer.
 */
#include "touch/NQXXXRaycastCheck.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "core/Physics.h"

namespace soothe {

void NQXXXRaycastCheck::describe(Describer<NQXXXRaycastCheck>& d) {
    d.state("offset", &NQXXXRaycastCheck::offset);
    d.field("circle", &NQXXXRaycastCheck::circle);
}
SOOTHE_REGISTER(NQXXXRaycastCheck)

void NQXXXRaycastCheck::onFrame() {
    Engine& e = engine();
    // This is the held state, not the press edge, so a pointer resting on a collider stamps again
    // every frame.
    if (!e.input().mouseButton()) return;
    const Vec2 px = e.input().mousePosition();
    auto hit = e.hitUnder(px);
    if (!hit || !hit->component) return;
    SceneNode* target = hit->component->node();
    Log::info(target->name);
    Log::info(target->tag);
    Log::info("Racaset");
    offset = e.screenToWorld(px, 0);
    if (SceneNode* mark = e.instantiate(circle.path, {offset.x, offset.y, 0}, nullptr)) mark->localEuler = {0, 0, 0};
    Log::info(target->tag);
}

}  // namespace soothe
