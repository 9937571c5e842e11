#pragma once
// Brings the run's sound service into a scene that may open first (the
// menu opened on its own), and only when no sound service lives yet: the
// one made at start-up stays for the whole run, so coming back to the menu
// brings no second one to be refused.

#include <string>

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class SoundServiceSpawn : public Behaviour {
public:
    std::string service = "SoundService";  // the template of the sound service

    void onCreate() override;
    static void describe(Describer<SoundServiceSpawn>& d);
};

}  // namespace soothe
