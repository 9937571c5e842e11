/*
 * Runs the shell buttons and reports the screen state to the host's bridge, if there is one.
 * Creation reports by scene name, and pause() sends its own state. Pausing works on engine-wide
 * time scale and listener volume, so restart() and GameToMenu() go through resume() before loading
 * a scene. The language toggle is a free function that keeps Prefs and LocalizationManager in
 * step.
 */
#include "shell/ButtonClick.h"

#include "core/Engine.h"
#include "core/GameServices.h"
#include "core/Log.h"
#include "core/SceneNames.h"
#include "shell/LocalizationManager.h"

namespace soothe {

void ButtonClick::describe(Describer<ButtonClick>& d) {
    // The Back key handler takes a shell with this set as a toy's, and picks pause() or resume()
    // by whether the node is active.
    d.field("pauseProj", &ButtonClick::pauseProj);
    d.action("menu", &ButtonClick::menu);
    d.action("pause", &ButtonClick::pause);
    d.action("resume", &ButtonClick::resume);
    d.action("restart", &ButtonClick::restart);
    d.action("GameToMenu", &ButtonClick::GameToMenu);
    d.action("onChangeLangClick", &ButtonClick::onChangeLangClick);
}
SOOTHE_REGISTER(ButtonClick)

namespace {
void report(int32_t state) {
    if (services::Bridge* c = services::host().bridge()) c->changeState(state);
}
// A missing "music" entry reads as 0, so sound counts as off until it is stored as 1.
bool soundOn(Engine& e) { return e.prefs().getInt("music", 0) == 1; }
}  // namespace

LangToggle toggleLanguage() {
    LangToggle t;
    Engine* e = Engine::current();
    if (!e) return t;
    t.before = e->prefs().getString("lang");
    t.after = t.before == LocalizationManager::chinese ? LocalizationManager::english : LocalizationManager::chinese;
    // Stored before GetInstance(), so a manager first made by this call already starts in the new
    // language; setLang() covers one that existed.
    e->prefs().setString("lang", t.after);
    LocalizationManager::GetInstance()->setLang(t.after);
    return t;
}

void ButtonClick::onCreate() {
    const std::string& scene = engine().activeSceneName();
    if (scene == scenes::kMenu) {
        Log::info("主界面");
        report(1);
    } else if (scene == scenes::kLevelSelection) {
        Log::info("选关");
        report(5);
    } else {
        Log::info("进入游戏");
        report(2);
    }
}

void ButtonClick::menu() {
    Log::info("menu");
    engine().loadScene(scenes::kMenu);
}

void ButtonClick::pause() {
    if (pauseProj) pauseProj->setActive(true);
    engine().time().timeScale = 0;
    // With sound off the volume is left untouched here, and resume() likewise does not raise it.
    if (soundOn(engine())) engine().audio().listenerVolume = 0;
    Log::info("暂停");
    report(4);
}

void ButtonClick::resume() {
    engine().time().timeScale = 1;
    if (pauseProj) pauseProj->setActive(false);
    if (soundOn(engine())) engine().audio().listenerVolume = 1;
}

void ButtonClick::restart() {
    resume();
    engine().loadScene(engine().activeSceneName());
}

void ButtonClick::GameToMenu() {
    Log::info("menu");
    resume();
    engine().loadScene(scenes::kLevelSelection);
}

void ButtonClick::onChangeLangClick() {
    Engine& e = engine();
    Log::info(e.prefs().getString("lang"));
    const LangToggle t = toggleLanguage();
    Log::info(t.after);
}

}  // namespace soothe
