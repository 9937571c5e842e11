#pragma once
// A steady spin about the node's own Z axis, 50 degrees a second.

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class RotateInCircle : public Behaviour {
public:
    void onFrame() override;
    static void describe(Describer<RotateInCircle>& d);
};

}  // namespace soothe
