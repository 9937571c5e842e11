/*
 * Each drag step clamps the object into its rectangle, switches the animation by whether the
 * clamped point is strictly inside, and only then polls the clip for completion. Progress is
 * therefore checked during drag callbacks alone, and a release stops both the animation and the
 * drag sound. The finish runs once, guarded by oneTimeonly until onCreate clears it.
 */
#include "touch/MixerDrag.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/GameServices.h"
#include "core/Log.h"
#include "core/ParticleSystem.h"

namespace soothe {

void MixerDrag::describe(Describer<MixerDrag>& d) {
    d.base<DragPattern>();
    d.field("XArea", &MixerDrag::XArea);
    d.field("YArea", &MixerDrag::YArea);
    d.field("boolName", &MixerDrag::boolName);
    d.field("anim", &MixerDrag::anim);
    // "type" names the component kind in scene files, so the data sets it as mixerType.
    d.field("mixerType", &MixerDrag::type);
    d.field("call", &MixerDrag::call);
    d.field("boolNameMixer", &MixerDrag::boolNameMixer);
    d.field("animMixer", &MixerDrag::animMixer);
    d.field("reciverObject", &MixerDrag::reciverObject);
    d.field("MethodName", &MixerDrag::MethodName);
    d.field("nextItem", &MixerDrag::nextItem);
    d.field("itemPos", &MixerDrag::itemPos);
    d.field("partic", &MixerDrag::partic);
    d.field("isPlay", &MixerDrag::isPlay);
    d.field("isItemSoundPlay", &MixerDrag::isItemSoundPlay);
    d.field("soundClip", &MixerDrag::soundClip);
    d.state("oneTimeonly", &MixerDrag::oneTimeonly);
}
SOOTHE_REGISTER(MixerDrag)

void MixerDrag::setMixing(bool on) {
    if (anim) {
        anim->speed = on ? 1.0f : 0.0f;
        anim->setBool(boolName, on);
    }
    // The second animator gets only its bool, and only for the Mixer type; its speed is left
    // alone.
    if (type == MixerTyper::Mixer && animMixer) animMixer->setBool(boolNameMixer, on);
}

void MixerDrag::onPointerDrag() {
    const Vec3 target = dragTarget();
    const float x = std::clamp(target.x, XArea.x, XArea.y);
    const float y = std::clamp(target.y, YArea.x, YArea.y);
    follow({x, y, 0});
    // Clamping puts an outside target exactly on the edge, so the strict test fails there: with
    // XArea {-1, 1}, a target x of 1.4 becomes 1, and 1 < 1 is false.
    const bool inside = x > XArea.x && x < XArea.y && y > YArea.x && y < YArea.y;
    setMixing(inside);
    if (inside) {
        finishCheck();
        if (dragSound()) services::shell().PlaySfxInDrag(soundClip);
    } else if (dragSound()) {
        services::shell().StopSfxNow();
    }
}

void MixerDrag::onPointerUp() {
    release();
    setMixing(false);
    if (dragSound()) services::shell().StopSfxNow();
}

void MixerDrag::finishCheck() {
    if (!anim) return;
    _animationStateinfo = anim->currentStateInfo(0);
    const std::vector<float> clips = anim->currentClipLengths(0);
    if (clips.empty() || oneTimeonly) return;
    // One full play-through of the clip.
    if (!(clips.front() <= clips.front() * _animationStateinfo.normalizedTime)) return;
    oneTimeonly = true;
    Log::info("all Done ");
    if (call == ObjectCall::MethodCall) {
        if (reciverObject) engine().sendMessage(reciverObject, MethodName, std::nullopt);
    } else if (nextItem) {
        // The delay matches the duration of the slide below, so the next item sets off as this
        // node arrives at local x 10.
        engine().tweens().moveLocal(nextItem, {itemPos.x, itemPos.y, 0}, 1).setDelay(1);
    }
    if (isPlay) {
        if (partic) partic->play();
        services::shell().PlaySfx("YeahKids");
    }
    engine().tweens().moveLocalX(node(), 10, 1);
}

}  // namespace soothe
