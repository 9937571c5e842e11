#pragma once
// Keeps its node for the whole run.

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class DontDest : public Behaviour {
public:
    void onStart() override;
    static void describe(Describer<DontDest>& d);
};

}  // namespace soothe
