/*
 * Converts the pointer to world points at a kept depth and reports grab, move and release to
 * listeners. A grab must come first, because dragTarget() relies on the offset it stores.
 */
#include "touch/DragPattern.h"

#include "core/Engine.h"

namespace soothe {

void DragPattern::describe(Describer<DragPattern>& d) {
    d.field("ActionDownEvent", &DragPattern::ActionDownEvent);
    d.field("ActionMoveEvent", &DragPattern::ActionMoveEvent);
    d.field("ActionUpEvent", &DragPattern::ActionUpEvent);
    d.state("screenPoint", &DragPattern::screenPoint);
    d.state("offset", &DragPattern::offset);
}

Vec3 DragPattern::pointerWorldPoint() const {
    return engine().screenToWorld(engine().input().mousePosition(), screenPoint.z);
}

void DragPattern::grab(bool hideCursor) {
    // With the object at x 2 and the pointer at 1.5 the offset is 0.5, so a pointer at 3 puts the
    // object at 3.5.
    offset = node()->worldPosition() - pointerWorldPoint();
    if (hideCursor) engine().input().cursorVisible = false;
    raise(ActionDownEvent);
}

void DragPattern::follow(Vec3 worldTarget) {
    // Moved before the event, so listeners read the new position.
    node()->setWorldPosition(worldTarget);
    raise(ActionMoveEvent);
}

void DragPattern::release() {
    engine().input().cursorVisible = true;
    raise(ActionUpEvent);
}

void DragPattern::raise(const ListenerList& list) { list.invoke(); }

}  // namespace soothe
