#pragma once
// Marks its node to live for the whole run.

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class SoundController : public Behaviour {
public:
    void onStart() override;
    static void describe(Describer<SoundController>& d);
};

}  // namespace soothe
