#pragma once
// A broken piece that lingers, then fades away and is gone: fully visible
// for 2 s, transparent over the next 2 s, then its node is removed.

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class SlimBreak : public Behaviour {
public:
    void onStart() override;
    static void describe(Describer<SlimBreak>& d);
};

}  // namespace soothe
