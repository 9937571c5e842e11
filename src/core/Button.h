#pragma once
// A UI button: a tap that starts and ends over its area calls its bindings.

#include <vector>

#include "core/Binding.h"
#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class Button : public Component {
public:
    std::vector<ActionBinding> onClick;
    bool interactable = true;
    Vec2 size{0, 0};             // hit area in world units; 0: the node's UI image
    float pressedScale = 0.94f;  // feedback while held
    void click();
    Vec2 hitSize() const;
    bool contains(Vec3 worldPoint) const;
    static void describe(Describer<Button>& d);

    // Set while a pointer that went down on it is held.
    bool held = false;
    Vec3 restScale{1, 1, 1};
};

}  // namespace soothe
