#include "minigames/PressImpact.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/ParticleSystem.h"
#include "core/Visual.h"
#include "minigames/ZUPScene5Press.h"

namespace soothe {

void PressImpact::describe(Describer<PressImpact>& d) {
    d.field("head", &PressImpact::head);
    d.field("item", &PressImpact::item);
    d.field("press", &PressImpact::press);
    d.field("crumbs", &PressImpact::crumbs);
    d.field("startSound", &PressImpact::startSound);
    d.field("impactSound", &PressImpact::impactSound);
    d.field("crumbColours", &PressImpact::crumbColours);
    d.field("contactBelowHead", &PressImpact::contactBelowHead);
}
SOOTHE_REGISTER(PressImpact)

void PressImpact::onStart() {
    if (head) headRest_ = head->localPosition.y;
    if (item) itemRest_ = item->localScale;
}

void PressImpact::play(const AudioClip* clip) {
    if (clip) engine().audio().start(clip, 1, false, 0);
}

float PressImpact::headFace() const { return head->worldPosition().y - contactBelowHead; }

float PressImpact::itemTop(const Sprite& whole) const {
    const float above = whole.sizeUnits().y * (1 - whole.pivot.y);
    return item->worldPosition().y + above * item->lossyScale().y;
}

void PressImpact::onFrame() {
    if (!head || !item || hit_) return;
    auto* look = item->getComponent<SpriteRenderer>();
    if (!started_) {
        // Until the head moves, a new choice may change the object's look.
        if (look) itemLook_ = look->sprite;
        if (head->localPosition.y < headRest_ - 0.001f) {
            started_ = true;
            play(startSound);
        }
        return;
    }
    // The object starts to give way under the head (the press flattens it a
    // hair ahead of the face), the face reaches its top, or it shatters.
    const bool broken = look && look->sprite != itemLook_;
    const bool flattening = item->localScale.y < itemRest_.y - 0.001f;
    const bool touching = itemLook_ && headFace() <= itemTop(*itemLook_);
    if (!broken && !flattening && !touching) return;
    hit_ = true;
    play(impactSound);
    if (crumbs) {
        const int32_t n = press ? press->ItemNumber : 0;
        if (n >= 1 && size_t(n) <= crumbColours.size()) crumbs->startColor = crumbColours[size_t(n - 1)];
        // They burst where the head's face meets the object.
        const float y = itemLook_ ? std::min(headFace(), itemTop(*itemLook_)) : headFace();
        crumbs->node()->setWorldPosition({head->worldPosition().x, y, crumbs->node()->worldPosition().z});
        crumbs->play();
    }
}

}  // namespace soothe
