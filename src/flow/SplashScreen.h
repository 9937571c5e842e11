#pragma once
// Shows the splash for 4 s of game time, then opens the next scene.

#include <string>

#include "core/Component.h"
#include "core/Registry.h"
#include "core/Sequence.h"

namespace soothe {

class SplashScreen : public Behaviour {
public:
    bool isNameofLoadingScreen = false;
    int32_t MainMenuScene = 0;
    std::string SceneName;

    void onStart() override;
    static void describe(Describer<SplashScreen>& d);

private:
    Sequence Splash();
};

}  // namespace soothe
