/*
 * Handles the design choice of a spinner toy and then hands play over to SwipSpin. FidgetSelection
 * swaps the spinner's sprite and brings in the next button. When the bar has gone, barTurnedOff
 * shows the progress display, lets SwipSpin read swipes and count, and plays the hand hint.
 */
#include "minigames/ZUDScreen9.h"

#include "core/Engine.h"
#include "core/Visual.h"
#include "minigames/SwipSpin.h"

namespace soothe {

const FrameSettings& ZUDScreen9::frameSettings() {
    static const FrameSettings settings = [] {
        FrameSettings s;
        s.coinSound = false;
        s.rewardEndButtonY = -2.0f;
        s.nextIn = Vec3{2, 0.5f, 0};
        s.nextOut = Vec3{12, 0.5f, 0};
        return s;
    }();
    return settings;
}

void ZUDScreen9::describe(Describer<ZUDScreen9>& d) {
    d.field("Fidget", &ZUDScreen9::Fidget);
    d.field("fidgetSprite", &ZUDScreen9::fidgetSprite);
    d.field("BarCanvas", &ZUDScreen9::BarCanvas);
    describeFrame(d);
    d.action("FidgetSelection", &ZUDScreen9::FidgetSelection);
}
SOOTHE_REGISTER(ZUDScreen9)

void ZUDScreen9::onStart() {
    if (BarCanvas) BarCanvas->setActive(false);
    PanelBarInOut();
}

void ZUDScreen9::FidgetSelection(int32_t num) {
    if (!Fidget) return;
    const Sprite* const* look = listEntry(fidgetSprite, int64_t(num) - 1, "fidgetSprite");
    // Without a sprite for this number, the spinner keeps its look and the next button is not
    // brought in.
    if (!look) return;
    if (auto* renderer = Fidget->getComponent<SpriteRenderer>()) renderer->sprite = *look;
    jumpVariantIn(Fidget, {0, -2, 0});
    moveNextActive(true);
}

void ZUDScreen9::barTurnedOff() {
    moveNextActive(false);
    // SwipSpin ends its run only while its progress display is active, so the display is shown
    // before spinning is switched on.
    if (BarCanvas) BarCanvas->setActive(true);
    if (auto* spinner = engine().findObjectOfType<SwipSpin>()) spinner->isRotating = true;
    SceneNode* hand = sceneNode("HandHint");
    if (!hand) return;
    // Created together: in by 0.5 s, swiping from 0.6 s to 3.6 s, scaled away from 1.5 s to 2 s.
    TweenManager& tweens = engine().tweens();
    tweens.moveLocal(hand, {0, -2.5f, 0}, 0.5f).setEase(Ease::Linear);
    tweens.moveLocal(hand, {1.5f, -2.3f, 0}, 0.5f).setEase(Ease::Linear).setDelay(0.6f).setLoops(6, LoopType::Restart);
    // Shrinking to zero hides the hand while its swiping loops are still running.
    tweens.scale(hand, Vec3{0, 0, 0}, 0.5f).setEase(Ease::Linear).setDelay(1.5f);
}

}  // namespace soothe
