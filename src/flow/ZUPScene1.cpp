/*
 * Sets up the menu from the saved consent and passes the button presses on to the scene loader or
 * the host bridge.
 */
#include "flow/ZUPScene1.h"

#include "core/Engine.h"
#include "core/GameServices.h"
#include "core/SceneNames.h"

namespace soothe {

void ZUPScene1::describe(Describer<ZUPScene1>& d) {
    d.field("myGDPRPanel", &ZUPScene1::myGDPRPanel);
    d.action("LetsPlay", &ZUPScene1::LetsPlay);
    d.action("PlayBtn", &ZUPScene1::PlayBtn);
    d.action("exit", &ZUPScene1::exit);
    d.action("clickYS", &ZUPScene1::clickYS);
    d.action("more", &ZUPScene1::more);
}
SOOTHE_REGISTER(ZUPScene1)

void ZUPScene1::onStart() {
    services::shell().PlayMusic("Bg1");
    // A key never written reads as 0 and shows the panel; LetsPlay here and the consent screen
    // both store 1 under it.
    const bool accepted = engine().prefs().getInt("GDPR", 0) != 0;
    if (myGDPRPanel) myGDPRPanel->setActive(!accepted);
    services::host().touchAds();
}

void ZUPScene1::LetsPlay() {
    engine().prefs().setInt("GDPR", 1);
    if (myGDPRPanel) myGDPRPanel->setActive(false);
}

void ZUPScene1::PlayBtn() { engine().startSequence(this, PlaySequence()); }

Sequence ZUPScene1::PlaySequence() {
    services::shell().PlaySfx("PlayBtn");
    // The level selection is requested a second after the button sound is started.
    co_await wait(1.0f);
    engine().loadScene(scenes::kLevelSelection);
}

void ZUPScene1::exit() {
    // With no bridge the press does nothing, as in the two handlers below.
    if (services::Bridge* c = services::host().bridge()) c->exit();
}

void ZUPScene1::clickYS() {
    if (services::Bridge* c = services::host().bridge()) c->clickYS();
}

void ZUPScene1::more() {
    if (services::Bridge* c = services::host().bridge()) c->moreGame();
}

}  // namespace soothe
