#pragma once
// Tapping the drink sips it: the drink sinks in its glass and the straw's
// tail straightens while the finger is down; letting go holds both where
// they are, and the next tap carries on from there.

#include "touch/DragPattern.h"

namespace soothe {

class EatScript1 : public DragPattern {
public:
    void onPointerDown() override;
    void onPointerDrag() override {}
    void onPointerUp() override;

    static void describe(Describer<EatScript1>& d);
};

}  // namespace soothe
