#pragma once
// The shell buttons of every scene: menu, pause, resume, restart, the way
// back to the level selection and the language toggle. On creation it tells
// the host which kind of screen is showing.

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class ButtonClick : public Behaviour {
public:
    SceneNode* pauseProj = nullptr;

    void menu();
    void pause();
    void resume();
    void restart();
    void GameToMenu();
    void onChangeLangClick();

    void onCreate() override;
    static void describe(Describer<ButtonClick>& d);
};

// The toggle both language buttons share: "zh" becomes "en", anything else
// "zh"; written to "lang" and handed to the manager. Returns the old and new code.
struct LangToggle {
    std::string before, after;
};
LangToggle toggleLanguage();

}  // namespace soothe
