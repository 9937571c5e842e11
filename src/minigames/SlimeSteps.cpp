#include "minigames/SlimeSteps.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/Registry.h"
#include "core/SceneNames.h"
#include "core/Visual.h"
#include "minigames/FadeAway.h"
#include "minigames/SlimeLinks.h"
#include "minigames/SlimeStretch.h"
#include "minigames/ZUDScreen7.h"

namespace soothe {

namespace {
constexpr float kBarFollow = 12;  // how quickly the bar catches up with a step, per second
}  // namespace

void SlimeSteps::describe(Describer<SlimeSteps>& d) {
    d.field("toy", &SlimeSteps::toy);
    d.field("stretch", &SlimeSteps::stretch);
    d.field("pickHint", &SlimeSteps::pickHint);
    d.field("punchHint", &SlimeSteps::punchHint);
    d.field("boxes", &SlimeSteps::boxes);
    d.field("bowlHintAt", &SlimeSteps::bowlHintAt);
    d.field("nextBtnOut", &SlimeSteps::nextBtnOut);
    d.field("restAt", &SlimeSteps::restAt);
    d.field("restDelay", &SlimeSteps::restDelay);
    d.field("barEmptySeconds", &SlimeSteps::barEmptySeconds);
    d.action("ColourChosen", &SlimeSteps::ColourChosen);
    d.action("ShowBowlHint", &SlimeSteps::ShowBowlHint);
    d.action("StartStretch", &SlimeSteps::StartStretch);
    d.action("StartPunching", &SlimeSteps::StartPunching);
    d.action("Rested", &SlimeSteps::Rested);
    d.action("Home", &SlimeSteps::Home);
}
SOOTHE_REGISTER(SlimeSteps)

void SlimeSteps::onStart() {
    if (SceneNode* slime = engine().find("MBMix3"))
        if (auto* look = slime->getComponent<SpriteRenderer>()) clearAlpha_ = std::min(look->color.a, 0.99f);
}

void SlimeSteps::ColourChosen() {
    if (pickHint) pickHint->setActive(false);
}

void SlimeSteps::ShowBowlHint() {
    bowlAsked_ = true;
    // The bowl waits for its turn: it answers once the hint points at it, so
    // the bowl's own send-off of the hint never meets this tween.
    auto bowlReady = [this] {
        bowlReady_ = true;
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
    stretchAsked_ = true;
    if (SceneNode* next = engine().find("NextBtn")) engine().tweens().moveLocal(next, nextBtnOut, 0.6f);
}

void SlimeSteps::StartPunching() {
    for (SceneNode* box : boxes)
        if (box) box->setActive(true);
    // Let go after the stretch, the slime springs back into its full dome.
    if (SceneNode* slime = engine().find("MBMix3"))
        engine().tweens().scale(slime, Vec3{1, 1, 0}, 0.5f).setFrom({1.25f, 0.8f, 0}).setEase(Ease::OutBack);
    // The bar, full from the stretch, empties: now it counts the punches.
    if (SceneNode* bar = engine().find("InnerBar", true))
        if (auto* fill = bar->getComponent<UIImage>())
            engine().tweens().value(bar, fill->fillAmount, 0, barEmptySeconds).setEase(Ease::OutQuad);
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
    burst_ = false;
    restShown_ = false;
    lastCount_ = 0;
    showPunchHint(true);
    // The last round's blobs and coins make way for the new slime.
    fadeAwayChildren(engine(), engine().find("JelSet"));
    fadeAwayChildren(engine(), engine().find("CoinSet"));
}

void SlimeSteps::Home() { openSlimeScene(engine(), scenes::kSlimeHub); }

void SlimeSteps::showPunchHint(bool on) {
    if (punchHint) punchHint->setActive(on);
}

SlimeStep SlimeSteps::step() const {
    if (burst_) return SlimeStep::Burst;
    if (punching_) return SlimeStep::Punch;
    if (stretchAsked_) return SlimeStep::Stretch;
    if (!toy || toy->SlimeSelectValue == 0) return SlimeStep::Choose;
    if (!bowlAsked_) return SlimeStep::Next;
    if (!bowlTipped_) return SlimeStep::Bowl;
    return stirred() < 1 ? SlimeStep::Stir : SlimeStep::StirNext;
}

float SlimeSteps::stirred() const {
    const SceneNode* slime = engine().find("MBMix3");
    const auto* look = slime ? slime->getComponent<SpriteRenderer>() : nullptr;
    if (!look) return 0;
    return std::clamp((look->color.a - clearAlpha_) / (1 - clearAlpha_), 0.0f, 1.0f);
}

float SlimeSteps::stretched() const {
    if (!stretch || !stretch->leftHand || !stretch->rightHand || !handsIn_) return 0;
    // The hand pulled least is how far the stretch has come: both must go out.
    const float out = std::min(-stretch->leftHand->worldPosition().x, stretch->rightHand->worldPosition().x);
    return std::clamp((out - stretch->restX) / (stretch->doneX - stretch->restX), 0.0f, 1.0f);
}

void SlimeSteps::fillBar(float dt) {
    // Punches landed (the stir-and-punch scene goes straight to them): their count is the bar.
    if (!toy || toy->count > 0) return;
    float target = 0;
    switch (step()) {
        case SlimeStep::Stir:
        case SlimeStep::StirNext:
            target = stirred();
            break;
        case SlimeStep::Stretch:
            target = stretched();
            break;
        default:
            return;  // the punches' own fill, or nothing to show yet
    }
    SceneNode* bar = engine().find("InnerBar", true);
    auto* fill = bar ? bar->getComponent<UIImage>() : nullptr;
    if (!fill) return;
    // A grip on a hand counts as a touch on the toy and sends the bar to the
    // punch count (none yet): until the punches, the step's own fill wins.
    engine().tweens().killAll(bar);
    fill->fillAmount += (target - fill->fillAmount) * std::min(1.0f, dt * kBarFollow);
    if (std::abs(target - fill->fillAmount) < 0.002f) fill->fillAmount = target;
}

void SlimeSteps::onFrame() {
    if (bowlReady_ && !bowlTipped_)
        if (SceneNode* bowl = engine().find("Bowl"))
            if (auto* button = componentNamed(*bowl, "cs2dButton"); button && !button->enabled()) bowlTipped_ = true;
    // The hands come in from the sides: the stretch counts once they grip.
    if (stretchAsked_ && !handsIn_ && stretch && stretch->stretching() && stretch->leftHand && stretch->rightHand) {
        const float l = -stretch->leftHand->worldPosition().x;
        const float r = stretch->rightHand->worldPosition().x;
        handsIn_ = std::max(l, r) <= stretch->restX + 0.05f;
    }
    fillBar(engine().time().deltaTime);
    if (!punching_ || !toy) return;
    if (toy->count > 0 && punchHint && punchHint->activeSelf()) showPunchHint(false);
    if (toy->count > lastCount_ && toy->isClickSpawn) squash();
    lastCount_ = toy->count;
    if (!toy->isClickSpawn && toy->count >= ZUDScreen7::kBreakCount) {
        // Burst: Rest comes in once the blobs have landed.
        punching_ = false;
        burst_ = true;
        if (SceneNode* rest = engine().find("RestBtn"))
            engine()
                .tweens()
                .moveLocal(rest, restAt, 0.5f)
                .setDelay(restDelay)
                .setEase(Ease::OutBack)
                .setLink(node())
                .onComplete([this] { restShown_ = true; });
    }
}

}  // namespace soothe
