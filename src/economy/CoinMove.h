#pragma once
// A decorative coin that, after a pause, flies to MovePosition, shrinks away
// on arrival and removes itself: reward coins seem to travel into the counter.

#include "core/Component.h"
#include "core/Math.h"
#include "core/Registry.h"
#include "core/Sequence.h"

namespace soothe {

class CoinMove : public Behaviour {
public:
    Vec3 MovePosition{0, 0, 0};  // local, in the parent's space

    void onStart() override;
    static void describe(Describer<CoinMove>& d);

private:
    Sequence Fly();
};

}  // namespace soothe
