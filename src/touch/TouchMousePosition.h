#pragma once
// The node follows the held pointer (a brush, a wand under the finger).

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class TouchMousePosition : public Behaviour {
public:
    void onFrame() override;
    static void describe(Describer<TouchMousePosition>& d);
};

}  // namespace soothe
