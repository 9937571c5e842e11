#pragma once
// Sits on a scrolling list of decorations: a flick away from the press point
// pulls a new item out under the finger, the list stops scrolling while it
// is dragged, and on release it is either taken by its drop area (its
// two-digit number recorded in the game's flags) or falls away.

#include "core/Component.h"
#include "core/FieldCodec.h"
#include "core/Registry.h"
#include "core/Sequence.h"

namespace soothe {

class ScrollView;

class NQ_Drag_Item : public Behaviour {
public:
    Vec2 firstPressPos{0, 0};
    Vec2 secondPressPos{0, 0};
    Vec2 currentSwip{0, 0};
    ScrollView* srct = nullptr;
    TemplateRef preFabInst;
    WeakNode move;  // the item being dragged, or empty
    bool objDrag = false;
    bool inst = true;
    bool up = false, down = false, left = false, right = false;
    bool objGen = false;

    void onStart() override;
    void onFrame() override;
    void onPointerDown() override;
    void onPointerUp() override;
    void onPointerDrag() override {}
    static void describe(Describer<NQ_Drag_Item>& d);

private:
    void swipeTest();
    void dragStep();
    void dropStep();
    void fall(SceneNode* item);
    Sequence removeLater(WeakNode item, float seconds);
    void enableList();
};

}  // namespace soothe
