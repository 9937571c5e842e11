/*
 * Runs the two-handed stretch as a cycle: Begin brings the hands in, onFrame sizes and centres the
 * slime from the gap between them, and finish sends the hands away, raises onStretched and, with
 * again set, schedules the next Begin. active_ and settle_ tie these together: frames do nothing
 * until Begin has found all three nodes, and neither springing back nor finishing can happen while
 * the hands are coming in.
 */
#include "minigames/SlimeStretch.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/GameManager.h"
#include "core/GameServices.h"
#include "core/Visual.h"
#include "minigames/MiniGameFrame.h"

namespace soothe {

namespace {
// Serves both as the length of the hands' tween and as settle_'s countdown, so springBack never
// writes a hand's x while the tween is still moving it.
constexpr float kComeIn = 0.6f;
// The pulled-out look is 5.4 units long; the hands hold it a little inside its ends.
constexpr float kLookLength = 5.4f;
constexpr float kGripOverlap = 0.9f;
}  // namespace

void SlimeStretch::describe(Describer<SlimeStretch>& d) {
    d.field("slime", &SlimeStretch::slime);
    d.field("leftHand", &SlimeStretch::leftHand);
    d.field("rightHand", &SlimeStretch::rightHand);
    d.field("restLooks", &SlimeStretch::restLooks);
    d.field("stretchLooks", &SlimeStretch::stretchLooks);
    d.field("colour", &SlimeStretch::colour);
    d.field("restX", &SlimeStretch::restX);
    d.field("doneX", &SlimeStretch::doneX);
    d.field("awayX", &SlimeStretch::awayX);
    d.field("beginOnStart", &SlimeStretch::beginOnStart);
    d.field("again", &SlimeStretch::again);
    d.field("onStretched", &SlimeStretch::onStretched);
    d.action("Begin", &SlimeStretch::Begin);
    d.action("UseColour", &SlimeStretch::UseColour);
}
SOOTHE_REGISTER(SlimeStretch)

void SlimeStretch::onStart() {
    if (beginOnStart) Begin();
}

// Both colour sources are 1-based, so colour 3 reads entry 2.
void SlimeStretch::showLook(const std::vector<const Sprite*>& looks, const char* listName) {
    const int32_t c = colour > 0 ? colour : GameManager::Instance().ItemColorSelect;
    if (!slime) return;
    if (const Sprite* const* look = listEntry(looks, int64_t(c) - 1, listName))
        if (auto* r = slime->getComponent<SpriteRenderer>()) r->sprite = *look;
}

void SlimeStretch::Begin() {
    if (!slime || !leftHand || !rightHand) return;
    TweenManager& tweens = engine().tweens();
    // A hand still on its way out from the last finish would otherwise be pulled towards awayX and
    // restX at once.
    tweens.killAll(leftHand);
    tweens.killAll(rightHand);
    tweens.killAll(slime);
    // Read once only: on a later call the slime may stand off its home, midway between unevenly
    // pulled hands.
    if (!homeKnown_) {
        homeX_ = slime->localPosition.x;
        homeKnown_ = true;
    }
    showLook(stretchLooks, "stretchLooks");
    slime->setActive(true);
    leftHand->setActive(true);
    rightHand->setActive(true);
    tweens.moveLocalX(leftHand, -restX, kComeIn).setEase(Ease::OutBack);
    tweens.moveLocalX(rightHand, restX, kComeIn).setEase(Ease::OutBack);
    active_ = true;
    settle_ = kComeIn;
}

bool SlimeStretch::held(SceneNode* hand) const {
    for (const Touch& t : engine().input().touches()) {
        // A finger lifted in this frame no longer holds the hand.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        const auto hit = engine().hitUnder(t.position);
        if (hit && hit->collider->node() == hand) return true;
    }
    return false;
}

void SlimeStretch::springBack(SceneNode* hand, float restLocalX, float dt) {
    // Let go, a hand slides back in towards the slime.
    const float k = std::min(1.0f, dt * 6.0f);
    // Covers a share of the remaining way: at 60 frames a second a tenth, so a hand 1.0 out moves
    // 0.1, then 0.09. The cap of 1 lands a very long frame on the grip instead of past it.
    hand->localPosition.x += (restLocalX - hand->localPosition.x) * k;
}

void SlimeStretch::onFrame() {
    if (!active_) return;
    const float dt = engine().time().deltaTime;
    if (settle_ > 0) {
        settle_ -= dt;
    } else {
        if (!held(leftHand)) springBack(leftHand, -restX, dt);
        if (!held(rightHand)) springBack(rightHand, restX, dt);
    }
    const float left = leftHand->worldPosition().x;
    const float right = rightHand->worldPosition().x;
    // With world and local x alike, the default grips give (2.8 + 0.9) / 5.4 = 0.69 and the done
    // distance gives 7.7 / 5.4 = 1.43, for heights of about 1.01 and 0.70. The lower bound also
    // keeps the square root below valid if the hands cross.
    const float sx = std::clamp((right - left + kGripOverlap) / kLookLength, 0.45f, 2.2f);
    // Thinner as it gets longer.
    const float sy = std::clamp(1.0f / std::sqrt(sx / 0.7f), 0.6f, 1.15f);
    slime->localScale = {sx, sy, 1};
    // The slime sits between the hands, however unevenly they are pulled.
    Vec3 at = slime->worldPosition();
    at.x = (left + right) * 0.5f;
    slime->setWorldPosition(at);
    if (settle_ <= 0 && leftHand->worldPosition().x <= -doneX && rightHand->worldPosition().x >= doneX) finish();
}

float SlimeStretch::reach() const {
    // The last test also keeps the division below from dividing by zero.
    if (!active_ || settle_ > 0 || doneX <= restX) return 0;
    // Each hand is clamped alone, so one pulled too far can't make up for the other: hands at -2.4
    // and 1.4 give 0.5 and 0, a reach of 0.25.
    auto out = [this](float x) { return std::clamp((std::abs(x) - restX) / (doneX - restX), 0.0f, 1.0f); };
    return (out(leftHand->localPosition.x) + out(rightHand->localPosition.x)) * 0.5f;
}

void SlimeStretch::finish() {
    // Cleared first, so onFrame stops writing the scale and x that the tweens below take over.
    active_ = false;
    TweenManager& tweens = engine().tweens();
    if (restLooks.empty()) {
        // A stand-in for the stretch only: the scene shows its own slime again.
        slime->setActive(false);
    } else {
        showLook(restLooks, "restLooks");
        slime->localScale = {1.25f, 0.8f, 1};
        tweens.scale(slime, Vec3{1, 1, 0}, 0.6f).setEase(Ease::OutBack);
    }
    tweens.moveLocalX(slime, homeX_, 0.3f).setEase(Ease::OutQuad);
    tweens.moveLocalX(leftHand, -awayX, 0.6f).setEase(Ease::InBack);
    tweens.moveLocalX(rightHand, awayX, 0.6f).setEase(Ease::InBack);
    services::shell().PlaySfx("chime");
    onStretched.invoke();
    // The wait outlasts the hands' 0.6 second way out, so they have left before they are called
    // back.
    if (again) invoke("Begin", 1.5f);
}

}  // namespace soothe
