#pragma once
// The drag every draggable object shares: the grab point stays under the
// finger (the offset between object and pointer is kept from the press), and
// three callback lists report down, each move and up. Drag components derive
// from it and add their own rules around the three steps.

#include "core/Component.h"
#include "core/ListenerList.h"
#include "core/Math.h"
#include "core/Registry.h"

namespace soothe {

class DragPattern : public Behaviour {
public:
    ListenerList ActionDownEvent;  // raised on pointer down
    ListenerList ActionMoveEvent;  // raised after each drag move
    ListenerList ActionUpEvent;    // raised on pointer up
    Vec3 screenPoint{0, 0, 0};     // its z is the depth the pointer is converted at
    Vec3 offset{0, 0, 0};          // object minus pointer world point at the press

    // The pattern alone: grab, follow, release.
    void onPointerDown() override { grab(); }
    void onPointerDrag() override { follow(dragTarget()); }
    void onPointerUp() override { release(); }

    static void describe(Describer<DragPattern>& d);

protected:
    Vec3 pointerWorldPoint() const;
    // Keeps the offset, hides the cursor (unless asked not to), raises ActionDownEvent.
    void grab(bool hideCursor = true);
    // Where the object goes to keep the grab point under the pointer.
    Vec3 dragTarget() const { return pointerWorldPoint() + offset; }
    // Moves the object to a world point and raises ActionMoveEvent.
    void follow(Vec3 worldTarget);
    // Shows the cursor and raises ActionUpEvent.
    void release();
    // A list is raised only when it has listeners.
    static void raise(const ListenerList& list);
};

}  // namespace soothe
