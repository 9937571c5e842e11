#pragma once
// The node's first child fades in slowly after a short beat (a glow, a
// sheen): 1.5 s wait, then 5 s to full opacity.

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class ChildFade : public Behaviour {
public:
    void onStart() override;
    static void describe(Describer<ChildFade>& d);
};

}  // namespace soothe
