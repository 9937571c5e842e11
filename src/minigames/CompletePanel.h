#pragma once
// The "complete" panel a finished play shows: it pops in, stays a moment and
// closes itself, so the player sees the coins and Back / Replay again. Its
// decorative coins (CoinMove) fly into the counter meanwhile.

#include "core/Component.h"
#include "core/Registry.h"
#include "core/Sequence.h"

namespace soothe {

class CompletePanel : public Behaviour {
public:
    float popSeconds = 0.35f;
    float showSeconds = 4;  // after the pop, before it closes; longer than its coins' flight
    float closeSeconds = 0.3f;

    void onStart() override;
    static void describe(Describer<CompletePanel>& d);

private:
    Sequence Show();
};

}  // namespace soothe
