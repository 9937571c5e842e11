#pragma once
// The drag pattern plus fixed rules keyed by the name of the object it sits
// on: a mould, a spray, a roller over dough, a piping bag over a cream tray,
// a colour bottle and three stirring hands ("MHand1" stirring A, "Hand1"
// stirring B, "Hand121" stirring C) that fill the bowl and the progress bar.

#include <optional>

#include "core/Math.h"
#include "touch/DragPattern.h"

namespace soothe {

class Drag : public DragPattern {
public:
    float f_barFilling = 0;  // stirring progress; only grows

    void onPointerDown() override;
    void onPointerDrag() override;
    void onPointerUp() override;

    static void describe(Describer<Drag>& d);

private:
    void stirA();
    void stirB();
    void stirC();
    // B and C differ in how the tipped piece shrinks and fades.
    void stirMixing(Vec3 pieceScaleStep, float pieceAlphaStep, bool stars);
    void finishMixing(bool stars);
    // The object can no longer be dragged: this component stops taking the pointer.
    void removeFromObject() { setEnabled(false); }
    // The object's transform differs from the one seen at the last check.
    bool transformChangedSinceLastCheck();

    struct Transform {
        Vec3 position, euler, scale;
        bool operator==(const Transform&) const = default;
    };
    std::optional<Transform> lastChecked_;
};

}  // namespace soothe
