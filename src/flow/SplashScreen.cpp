#include "flow/SplashScreen.h"

#include "core/Engine.h"

namespace soothe {

void SplashScreen::describe(Describer<SplashScreen>& d) {
    d.field("isNameofLoadingScreen", &SplashScreen::isNameofLoadingScreen);
    d.field("MainMenuScene", &SplashScreen::MainMenuScene);
    d.field("SceneName", &SplashScreen::SceneName);
}
SOOTHE_REGISTER(SplashScreen)

void SplashScreen::onStart() { engine().startSequence(this, Splash()); }

Sequence SplashScreen::Splash() {
    co_await wait(4.0f);
    // Only the one request that decides the next scene is made.
    if (isNameofLoadingScreen)
        engine().loadScene(SceneName);
    else
        engine().loadScene(MainMenuScene);
}

}  // namespace soothe
