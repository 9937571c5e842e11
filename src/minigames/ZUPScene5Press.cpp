/*
 * Plays one press of a chosen object. A pick sets ItemNumber and isSelectBall, the power button
 * then starts HydrolicPress, and the end of the head's tween calls HydrolicBackGlass for the glass
 * item or HydrolicBack for the others. Both endings show the broken look, slide in the end
 * buttons, call Blast and dim the button. ItemNumber has to stay the same from the press to the
 * ending, which reads it again to find the broken picture.
 */
#include "minigames/ZUPScene5Press.h"

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/GameServices.h"
#include "core/Registry.h"
#include "core/Visual.h"

namespace soothe {

namespace {
constexpr float kHeadRest = 3.67f;
constexpr Color kPowerSpent{0.8f, 0.8f, 0.85f, 0.5f};  // greyed and faded
constexpr float kHeadAtGlassLid = 2.5f;
constexpr float kEndButtonsAfterCrush = -2.22f;
constexpr float kEndButtonsAfterGlass = -2.0f;
}  // namespace

const FrameSettings& ZUPScene5Press::frameSettings() {
    static const FrameSettings settings;  // the frame as it stands: bar in on the first frame, coin sound, Blast
    return settings;
}

void ZUPScene5Press::describe(Describer<ZUPScene5Press>& d) {
    d.field("PowerBtn", &ZUPScene5Press::PowerBtn);
    d.state("isSelectBall", &ZUPScene5Press::isSelectBall);
    describeFrame(d);
    d.field("PressItemImages", &ZUPScene5Press::PressItemImages);
    d.field("PressItemBreakImages", &ZUPScene5Press::PressItemBreakImages);
    d.state("ItemNumber", &ZUPScene5Press::ItemNumber);
    d.field("mySceneSoundClip", &ZUPScene5Press::mySceneSoundClip);
    d.action("PressingitemSelection", &ZUPScene5Press::PressingitemSelection);
    d.action("HydrolicPress", &ZUPScene5Press::HydrolicPress);
    d.action("HydrolicBack", &ZUPScene5Press::HydrolicBack);
    d.action("HydrolicBackGlass", &ZUPScene5Press::HydrolicBackGlass);
}
SOOTHE_REGISTER(ZUPScene5Press)

void ZUPScene5Press::playSceneClip(int index) {
    if (const AudioClip* const* clip = listEntry(mySceneSoundClip, index, "mySceneSoundClip"))
        services::shell().PlaySfxClip(*clip);
}

void ZUPScene5Press::PressingitemSelection(int32_t num) {
    ItemNumber = num;
    SceneNode* item = sceneNode("PressItem");
    if (!item) return;
    const Sprite* const* look = listEntry(PressItemImages, int64_t(num) - 1, "PressItemImages");
    // An object without a picture leaves here, so its pick does not set isSelectBall.
    if (!look) return;
    if (auto* renderer = item->getComponent<SpriteRenderer>()) renderer->sprite = *look;
    TweenManager& tweens = engine().tweens();
    tweens.moveLocalX(item, 0, 1.0f).setEase(Ease::Linear);
    isSelectBall = true;
    // Ten half-pulses of 0.3 s: 3 s, ending at its own scale.
    if (SceneNode* power = sceneNode("PowerBtn")) tweens.scale(power, 1.2f, 0.3f).setLoops(10, LoopType::Yoyo);
    playSceneClip(2);
}

void ZUPScene5Press::HydrolicPress() {
    if (!isSelectBall) return;
    // The node named PowerBtn is the button itself; the member PowerBtn is the list of its looks.
    SceneNode* power = sceneNode("PowerBtn");
    SceneNode* head = sceneNode("Hydrolic");
    SceneNode* item = sceneNode("PressItem");
    if (!power || !head || !item) return;
    // isSelectBall stays true after the press, so disabling the button is what keeps a second tap
    // from starting the head again.
    if (auto* button = componentNamed(*power, "cs2dButton")) button->setEnabled(false);
    TweenManager& tweens = engine().tweens();
    if (ItemNumber == kGlassItem) {
        tweens.moveLocalY(head, kHeadAtGlassLid, 4.0f).setEase(Ease::Linear).setLink(node()).onComplete([this] {
            HydrolicBackGlass();
        });
    } else {
        // Starting from kHeadRest at a steady speed, the head is at about 2.3 when the flattening
        // begins at 3 s (3.67 * 5 / 8).
        tweens.moveLocalY(head, 0, 8.0f).setEase(Ease::Linear).setLink(node()).onComplete([this] { HydrolicBack(); });
        // Flattened from 3 s and widened from 4 s, both done as the head lands at 8 s.
        tweens.scaleAxis(item, 1, 0.2f, 5.0f).setEase(Ease::Linear).setDelay(3.0f);
        tweens.scaleAxis(item, 0, 1.3f, 4.0f).setEase(Ease::Linear).setDelay(4.0f);
    }
    if (const Sprite* const* pressedLook = listEntry(PowerBtn, 1, "PowerBtn"))
        if (auto* renderer = power->getComponent<SpriteRenderer>()) renderer->sprite = *pressedLook;
    playSceneClip(1);
    // With the bar gone, a late pick cannot change ItemNumber under the moving head.
    ActiveBarturnOff();
}

void ZUPScene5Press::HydrolicBack() {
    SceneNode* head = sceneNode("Hydrolic");
    SceneNode* item = sceneNode("PressItem");
    if (!head || !item) return;
    shakeCamera(4);
    TweenManager& tweens = engine().tweens();
    tweens.pauseAll(head);
    tweens.moveLocalY(head, kHeadRest, 1.0f);
    showBroken(item);
    slideEndButtons(kEndButtonsAfterCrush);
    // The width returns from 1.3 to 1 in 0.2 s while the slower tween of showBroken moves the
    // whole scale to (1, 0.7). Both aim at width 1, so the end is the same whichever writes last.
    tweens.scaleAxis(item, 0, 1.0f, 0.2f).setEase(Ease::Linear);
    Blast();
    dimPower();
}

void ZUPScene5Press::HydrolicBackGlass() {
    SceneNode* head = sceneNode("Hydrolic");
    SceneNode* item = sceneNode("PressItem");
    if (!head || !item) return;
    shakeCamera(1);
    if (const AudioClip* const* breaking = listEntry(mySceneSoundClip, 3, "mySceneSoundClip"))
        PlayIndependentSound(*breaking);
    TweenManager& tweens = engine().tweens();
    // The tween started after this pause takes the head from 2.5 on to 0, not back to kHeadRest as
    // in HydrolicBack.
    tweens.pauseAll(head);
    if (SceneNode* shadow = sceneNode("PShadow"))
        if (auto* renderer = shadow->getComponent<SpriteRenderer>()) renderer->setEnabled(false);
    // On down through the broken glass.
    tweens.moveLocalY(head, 0, 4.0f);
    showBroken(item);
    slideEndButtons(kEndButtonsAfterGlass);
    tweens.scaleAxis(item, 0, 1.0f, 0.2f).setEase(Ease::Linear);
    Blast();
    dimPower();
}

void ZUPScene5Press::dimPower() {
    // The play is over and the button does nothing more: it stops looking lit.
    SceneNode* power = sceneNode("PowerBtn");
    auto* look = power ? power->getComponent<SpriteRenderer>() : nullptr;
    if (!look) return;
    engine().tweens().colour(power, look->color, kPowerSpent, 0.4f);
}

void ZUPScene5Press::shakeCamera(int vibrato) {
    if (Camera* camera = engine().mainCamera()) engine().tweens().shakeRotation(camera->node(), 1.0f, 5, vibrato, 5);
}

void ZUPScene5Press::showBroken(SceneNode* item) {
    // The number counts from 1 as in the pick: the glass item, 5, reads entry 4. If the entry is
    // missing the old look stays, but the object still settles.
    if (const Sprite* const* broken = listEntry(PressItemBreakImages, int64_t(ItemNumber) - 1, "PressItemBreakImages"))
        if (auto* renderer = item->getComponent<SpriteRenderer>()) renderer->sprite = *broken;
    engine().tweens().scale(item, Vec3{1, 0.7f, 0}, 1.0f);
}

}  // namespace soothe
