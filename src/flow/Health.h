#pragma once
// The health-advice scene every start passes through: the notice for 3 s on
// most store channels, the language reset, then the main menu.

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class Engine;

class Health : public Behaviour {
public:
    SceneNode* health = nullptr;

    // Start-up hook: opens "health" unless the first scene already is it.
    static void Initialize(Engine& engine);
    void DownHealth();

    void onStart() override;
    static void describe(Describer<Health>& d);
};

}  // namespace soothe
