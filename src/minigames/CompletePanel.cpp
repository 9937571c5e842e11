/*
 * Runs the panel's whole life as one timed sequence started in onStart: hidden, popped in with its
 * effects, shown, shrunk and destroyed.
 */
#include "minigames/CompletePanel.h"

#include "core/AudioSource.h"
#include "core/Engine.h"
#include "core/ParticleSystem.h"

namespace soothe {

void CompletePanel::describe(Describer<CompletePanel>& d) {
    d.field("delaySeconds", &CompletePanel::delaySeconds);
    d.field("popSeconds", &CompletePanel::popSeconds);
    d.field("showSeconds", &CompletePanel::showSeconds);
    d.field("closeSeconds", &CompletePanel::closeSeconds);
    d.field("popSound", &CompletePanel::popSound);
}
SOOTHE_REGISTER(CompletePanel)

void CompletePanel::onStart() { engine().startSequence(this, Show()); }

Sequence CompletePanel::Show() {
    SceneNode* panel = node();
    // The scene's own scale must be read before it is zeroed, because the pop grows back to it.
    const Vec3 rest = panel->localScale;
    panel->localScale = {0, 0, 0};
    if (delaySeconds > 0) co_await wait(delaySeconds);
    pop();
    engine().tweens().scale(panel, rest, popSeconds).setEase(Ease::OutBack);
    // The tween runs beside the sequence, so the wait covers the pop as well: 0.35 + 4 = 4.35
    // seconds with the defaults.
    co_await wait(popSeconds + showSeconds);
    engine().tweens().scale(panel, Vec3{0, 0, 0}, closeSeconds).setEase(Ease::InBack);
    co_await wait(closeSeconds);
    engine().destroy(panel);
}

void CompletePanel::pop() {
    if (popSound) engine().audio().start(popSound, 1, false, 0);
    if (auto* source = node()->getComponent<AudioSource>(); source && source->clip()) source->play();
    // Walks the panel and its descendants with an explicit stack; particle systems already playing
    // are not restarted.
    std::vector<SceneNode*> todo{node()};
    while (!todo.empty()) {
        SceneNode* n = todo.back();
        todo.pop_back();
        for (auto& c : n->children()) todo.push_back(c.get());
        if (auto* confetti = n->getComponent<ParticleSystem>(); confetti && !confetti->isPlaying()) confetti->play();
    }
}

}  // namespace soothe
