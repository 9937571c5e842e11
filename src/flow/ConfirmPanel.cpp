/*
 * Switches one panel node on and off, and the panel's own active state is the only record of
 * whether a question is open.
 */
#include "flow/ConfirmPanel.h"

#include "core/Engine.h"

namespace soothe {

void ConfirmPanel::describe(Describer<ConfirmPanel>& d) {
    d.field("panel", &ConfirmPanel::panel);
    d.field("card", &ConfirmPanel::card);
    d.action("Ask", &ConfirmPanel::Ask);
    d.action("Cancel", &ConfirmPanel::Cancel);
}
SOOTHE_REGISTER(ConfirmPanel)

void ConfirmPanel::onStart() {
    if (panel) panel->setActive(false);
}

void ConfirmPanel::Ask() {
    if (!panel) return;
    panel->setActive(true);
    if (!card) return;
    // Real time: the question may come up over a paused game.
    TweenManager& tweens = engine().tweens();
    // Asking again during the pop must end the running tween first, or two would drive the scale;
    // the pop then restarts from 0.6.
    tweens.killAll(card);
    card->localScale = {0.6f, 0.6f, 1};
    tweens.scale(card, Vec3{1, 1, 1}, 0.3f).setEase(Ease::OutBack).setUnscaled();
}

void ConfirmPanel::Cancel() {
    if (panel) panel->setActive(false);
}

bool ConfirmPanel::asking() const { return panel && panel->activeSelf(); }

}  // namespace soothe
