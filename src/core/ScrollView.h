#pragma once
// A UI scroll area: dragging inside its viewport moves the content node
// along the allowed axes, within limits, with a little inertia.

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class ScrollView : public Behaviour {
public:
    SceneNode* content = nullptr;
    Vec2 viewport{8, 4};  // world units, centred on the node
    bool horizontal = true;
    bool vertical = false;
    Vec2 minPosition{-10, 0};  // content local position limits
    Vec2 maxPosition{0, 0};
    float deceleration = 0.135f;  // velocity kept per second

    void onFrame() override;
    // Switched off mid-drag (an item is being pulled out): the drag ends, so
    // switching back on does not jump to where the pointer went meanwhile.
    void onDisable() override;
    bool dragging() const { return dragging_; }
    static void describe(Describer<ScrollView>& d);

private:
    bool dragging_ = false;
    Vec3 lastPointer_;
    Vec2 velocity_{0, 0};
};

}  // namespace soothe
