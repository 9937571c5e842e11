// The system's Back key: in a toy it opens the pause menu, or closes it when
// it is open; on any other screen it does what the screen's own back button
// does, and the level selection (whose only arrows turn its cards) goes to
// the menu. On the menu itself and the start-up screens there is nowhere to
// go back to.

#include "core/BackKey.h"
#include "core/Button.h"
#include "core/Engine.h"
#include "shell/ButtonClick.h"

namespace soothe {
namespace {

// The names the screens give their back buttons.
constexpr const char* kBackButtons[] = {"Back", "Home"};
constexpr const char* kLevelSelection = "ZUPScene2";

// The first live shell below `n`: with a pause menu (a toy's), or without.
ButtonClick* shellIn(SceneNode* n, bool withPause) {
    if (n->destroyed() || !n->activeInHierarchy()) return nullptr;
    for (ButtonClick* b : n->getComponents<ButtonClick>())
        if ((b->pauseProj != nullptr) == withPause && b->isActiveAndEnabled()) return b;
    for (auto& child : n->children())
        if (ButtonClick* b = shellIn(child.get(), withPause)) return b;
    return nullptr;
}

ButtonClick* shell(Engine& engine, bool withPause) {
    for (auto& root : engine.roots())
        if (ButtonClick* b = shellIn(root.get(), withPause)) return b;
    return nullptr;
}

bool goBack(Engine& engine) {
    if (ButtonClick* toy = shell(engine, true)) {
        if (toy->pauseProj->activeSelf())
            toy->resume();
        else
            toy->pause();
        return true;
    }
    for (const char* name : kBackButtons) {
        SceneNode* n = engine.find(name);
        Button* b = n ? n->getComponent<Button>() : nullptr;
        if (b && b->isActiveAndEnabled() && b->interactable && !b->onClick.empty()) {
            b->click();
            return true;
        }
    }
    if (engine.activeSceneName() == kLevelSelection)
        if (ButtonClick* b = shell(engine, false)) {
            b->menu();
            return true;
        }
    return false;
}

const BackKeyHandler kBackKey(goBack);

}  // namespace
}  // namespace soothe
