#pragma once
// The decoration shelf answers a flick too short to pull anything out: it
// follows the finger a little (sideways, and down the way things are pulled),
// harder the further it goes, and springs back when the finger lifts or an
// item comes out. A flick that brought nothing shows the hint hand again.

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class ScrollView;

class ShelfGive : public Behaviour {
public:
    Vec2 area{9.3f, 1.8f};       // where a press takes hold of the shelf, centred on it
    float reach = 0.8f;          // the furthest the shelf gives, world units
    float stiffness = 0.7f;      // how soon it gets there: give = reach * (1 - 1 / (1 + s * d / reach))
    float flickMinimum = 0.15f;  // a move under this is a tap on an entry, not a flick
    ScrollView* list = nullptr;  // switched off while an item is pulled out
    SceneNode* hint = nullptr;   // shown again after a flick that brought nothing

    void onStart() override;
    void onFrame() override;
    int missedFlicks() const { return missed_; }
    static void describe(Describer<ShelfGive>& d);

private:
    float giveFor(float distance) const;
    void letGo();
    Vec3 rest_{0, 0, 0};
    Vec3 downAt_{0, 0, 0};
    Vec2 offset_{0, 0};
    Vec2 offsetAtLetGo_{0, 0};
    float sinceLetGo_ = -1;  // -1: not springing
    float moved_ = 0;        // the furthest the finger went from where it pressed
    bool holding_ = false;
    bool pulled_ = false;
    int missed_ = 0;
};

}  // namespace soothe
