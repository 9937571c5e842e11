#pragma once
// Several fingers move objects at once: a moving finger over an object's
// collider carries that object. Only the two hands ("HandL", "HandR") run it.

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class MultiTouch : public Behaviour {
public:
    void onFrame() override;
    static void describe(Describer<MultiTouch>& d);
};

}  // namespace soothe
