#include "minigames/SlimeSteps.h"

#include "core/Engine.h"
#include "core/Registry.h"
#include "core/SceneNames.h"
#include "minigames/SlimeLinks.h"
#include "minigames/ZUDScreen7.h"

namespace soothe {

void SlimeSteps::describe(Describer<SlimeSteps>& d) {
    d.field("toy", &SlimeSteps::toy);
    d.field("pickHint", &SlimeSteps::pickHint);
    d.field("punchHint", &SlimeSteps::punchHint);
    d.field("boxes", &SlimeSteps::boxes);
    d.field("bowlHintAt", &SlimeSteps::bowlHintAt);
    d.field("nextBtnOut", &SlimeSteps::nextBtnOut);
    d.field("restAt", &SlimeSteps::restAt);
    d.field("restDelay", &SlimeSteps::restDelay);
    d.action("ColourChosen", &SlimeSteps::ColourChosen);
    d.action("ShowBowlHint", &SlimeSteps::ShowBowlHint);
    d.action("StartStretch", &SlimeSteps::StartStretch);
    d.action("StartPunching", &SlimeSteps::StartPunching);
    d.action("Rested", &SlimeSteps::Rested);
    d.action("Home", &SlimeSteps::Home);
}
SOOTHE_REGISTER(SlimeSteps)

void SlimeSteps::ColourChosen() {
    if (pickHint) pickHint->setActive(false);
}

void SlimeSteps::ShowBowlHint() {
    // The bowl waits for its turn: it answers once the hint points at it, so
    // the bowl's own send-off of the hint never meets this tween.
    auto bowlReady = [this] {
        if (SceneNode* bowl = engine().find("Bowl"))
            if (auto* button = componentNamed(*bowl, "cs2dButton")) button->setEnabled(true);
    };
    SceneNode* hint = engine().find("HandHint");
    if (!hint) {
        bowlReady();
        return;
    }
    engine().tweens().moveLocal(hint, bowlHintAt, 0.8f).setDelay(0.6f).setLink(node()).onComplete(bowlReady);
}

void SlimeSteps::StartStretch() {
    if (SceneNode* next = engine().find("NextBtn")) engine().tweens().moveLocal(next, nextBtnOut, 0.6f);
}

void SlimeSteps::StartPunching() {
    for (SceneNode* box : boxes)
        if (box) box->setActive(true);
    // Let go after the stretch, the slime springs back into its full dome.
    if (SceneNode* slime = engine().find("MBMix3"))
        engine().tweens().scale(slime, Vec3{1, 1, 0}, 0.5f).setFrom({1.25f, 0.8f, 0}).setEase(Ease::OutBack);
    punching_ = true;
    showPunchHint(true);
}

void SlimeSteps::squash() {
    // Each punch gives the slime a quick wobble, back to its own scale.
    SceneNode* slime = engine().find("MBMix3");
    if (!slime) return;
    // From its rest scale, so quick punches never leave it squashed.
    const float z = slime->localScale.z;
    engine().tweens().scale(slime, Vec3{1.06f, 0.92f, z}, 0.06f).setFrom({1, 1, z}).setLoops(2, LoopType::Yoyo);
}

void SlimeSteps::Rested() {
    punching_ = true;
    lastCount_ = 0;
    showPunchHint(true);
}

void SlimeSteps::Home() { openSlimeScene(engine(), scenes::kSlimeHub); }

void SlimeSteps::showPunchHint(bool on) {
    if (punchHint) punchHint->setActive(on);
}

void SlimeSteps::onFrame() {
    if (!punching_ || !toy) return;
    if (toy->count > 0 && punchHint && punchHint->activeSelf()) showPunchHint(false);
    if (toy->count > lastCount_ && toy->isClickSpawn) squash();
    lastCount_ = toy->count;
    if (!toy->isClickSpawn && toy->count >= ZUDScreen7::kBreakCount) {
        // Burst: Rest comes in once the blobs have landed.
        punching_ = false;
        if (SceneNode* rest = engine().find("RestBtn"))
            engine().tweens().moveLocal(rest, restAt, 0.5f).setDelay(restDelay).setEase(Ease::OutBack);
    }
}

}  // namespace soothe
