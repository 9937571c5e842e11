/*
 * At start the node's scene position is saved as the landing point, the node is put at JumpFrom,
 * and a delayed jump tween is set up in local or world space. The tween's callbacks run started()
 * when the jump begins and ended() when it lands.
 */
#include "touch/JumpOver.h"

#include "core/AudioSource.h"
#include "core/Engine.h"
#include "core/ParticleSystem.h"

namespace soothe {

void JumpOver::describe(Describer<JumpOver>& d) {
    d.field("JumpFrom", &JumpOver::JumpFrom);
    d.field("delay", &JumpOver::delay);
    d.field("time", &JumpOver::time);
    d.field("local", &JumpOver::local);
    d.field("global", &JumpOver::global);
    d.field("EndParticle", &JumpOver::EndParticle);
    d.field("StartSound", &JumpOver::StartSound);
    d.field("EndSound", &JumpOver::EndSound);
    d.state("JumpTo", &JumpOver::JumpTo);
    d.field("fpower", &JumpOver::fpower);
    d.field("ijump", &JumpOver::ijump);
    d.field("SetActiveObject", &JumpOver::SetActiveObject);
    d.field("SetFalseObject", &JumpOver::SetFalseObject);
    d.field("TargetObject", &JumpOver::TargetObject);
    d.field("Message", &JumpOver::Message);
}
SOOTHE_REGISTER(JumpOver)

void JumpOver::onStart() {
    TweenManager& tw = engine().tweens();
    SceneNode* n = node();
    // No ease is set on the jump: the facility's default applies.
    if (local) {
        // The landing point must be read before the next line overwrites the position. The node
        // then waits at JumpFrom through the delay.
        JumpTo = n->localPosition;
        n->localPosition = JumpFrom;
        tw.jumpLocal(n, JumpTo, fpower, ijump, time).setDelay(delay).onStart([this] { started(); }).onComplete([this] {
            ended();
        });
    }
    // Not an alternative to the block above: global is true by default, so a purely local jump
    // needs it cleared.
    if (global) {
        JumpTo = n->worldPosition();
        n->setWorldPosition(JumpFrom);
        tw.jump(n, JumpTo, fpower, ijump, time).setDelay(delay).onStart([this] { started(); }).onComplete([this] {
            ended();
        });
    }
}

void JumpOver::started() {
    if (StartSound) StartSound->play();
}

// Each target is optional. The message goes last, so its receiver finds both switches already
// made.
void JumpOver::ended() {
    if (EndParticle) EndParticle->play();
    if (EndSound) EndSound->play();
    if (SetActiveObject) SetActiveObject->setActive(true);
    if (SetFalseObject) SetFalseObject->setActive(false);
    if (TargetObject) engine().sendMessage(TargetObject, Message, std::nullopt);
}

}  // namespace soothe
