/*
 * Turns pointer swipes into torque and physics steps into progress. onFrame passes to Swipe and
 * onPhysicsStep advances the count, and both do nothing until isRotating is set, as ZUDScreen9
 * does once its bar is gone. The count feeds the text and the fill of InnerBar. Passing kTarget
 * hides BarCanvas, stops both paths and calls Blast on the scene's ZUDScreen9.
 */
#include "minigames/SwipSpin.h"

#include <cmath>
#include <string>

#include "core/AudioSource.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "minigames/ZUDScreen9.h"

namespace soothe {

namespace {
// Clips up to this long are left to play out; longer ones restart on each up swipe.
constexpr float kRestartLongerThan = 1.0f;
}  // namespace

void SwipSpin::describe(Describer<SwipSpin>& d) {
    d.state("firstPressPos", &SwipSpin::firstPressPos);
    d.state("secondPressPos", &SwipSpin::secondPressPos);
    d.state("currentSwip", &SwipSpin::currentSwip);
    d.field("upValue", &SwipSpin::upValue);
    d.field("downValue", &SwipSpin::downValue);
    d.field("Torque", &SwipSpin::Torque);
    d.state("RotationCount", &SwipSpin::RotationCount);
    d.field("BarCanvas", &SwipSpin::BarCanvas);
    d.field("textmesh", &SwipSpin::textmesh);
    d.field("isRotating", &SwipSpin::isRotating);
    d.action("setFalse", &SwipSpin::setFalse);
}
SOOTHE_REGISTER(SwipSpin)

void SwipSpin::onStart() {
    if (textmesh) textmesh->text = "00";
    RotationCount = 0;
    upValue = false;
    downValue = false;
    Spin = node()->getComponent<RigidBody2D>();
    if (!Spin) Log::error("SwipSpin: no RigidBody2D on \"" + node()->name + "\"");
}

void SwipSpin::onFrame() {
    if (isRotating) Swipe();
}

void SwipSpin::setFalse() {
    upValue = false;
    downValue = false;
}

void SwipSpin::Swipe() {
    const Input& input = engine().input();
    if (input.mouseButtonDown()) {
        firstPressPos = input.mousePosition();
        pressSeen_ = true;
    }
    // A release whose press came before swiping began (the tap on the next
    // button) is no swipe.
    if (!input.mouseButtonUp() || !pressSeen_) return;
    pressSeen_ = false;
    secondPressPos = input.mousePosition();
    const Vec2 d = secondPressPos - firstPressPos;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // A press and release on the same pixel has length 0. It keeps a zero direction, which avoids
    // the division and passes neither test below.
    currentSwip = length > 0 ? Vec2{d.x / length, d.y / length} : Vec2{0, 0};
    // Only swipes to the right that also go up or down spin it.
    const bool rightward = currentSwip.x > 0 && currentSwip.x < 1;
    // A drag of (30, 40) pixels becomes (0.6, 0.8) and counts as up. A purely horizontal drag has
    // y = 0 and a purely vertical one x = 0, so both are ignored.
    if (currentSwip.y > 0 && rightward && !upValue) {
        moveUp();
        Log::info("up swipe");
    }
    if (currentSwip.y < 0 && rightward && !downValue) {
        movedown();
        Log::info("down swipe");
    }
}

void SwipSpin::moveUp() {
    if (Spin) Spin->addTorque(Torque, ForceMode2D::Force);
    Log::info("Up Value is great");
    SceneNode* fast = engine().find("FidgetFast");
    AudioSource* whirr = fast ? fast->getComponent<AudioSource>() : nullptr;
    if (!whirr) {
        Log::error("Scene node \"FidgetFast\" with an audio source is missing");
        return;
    }
    if (!whirr->isPlaying()) {
        whirr->play();
    } else if (whirr->clip() && whirr->clip()->length() > kRestartLongerThan) {
        whirr->play();  // from the start
        Log::info("Repeat to new ");
    }
}

void SwipSpin::movedown() {
    // The torque has the same sign as in moveUp, so up and down swipes add to one spin instead of
    // braking each other.
    if (Spin) Spin->addTorque(Torque, ForceMode2D::Force);
    Log::info("Up Down is great");
}

void SwipSpin::onPhysicsStep() {
    if (!isRotating) return;
    // This counts physics steps, not turns: each step that finds the angle above 190 adds one, so
    // a slow pass through that arc adds more than a fast one.
    if (wrapDegrees360(node()->worldRotationZ()) <= kCountAbove) return;
    ++RotationCount;
    if (textmesh) textmesh->text = std::to_string(RotationCount);
    if (SceneNode* inner = engine().find("InnerBar")) {
        if (auto* fill = inner->getComponent<UIImage>()) fill->fillAmount = float(RotationCount) / float(kTarget);
    } else {
        Log::error("Scene node \"InnerBar\" is missing");
    }
    // The test is strict: at 1000 the fill is set to 1, and the run ends on the next counted step.
    if (RotationCount > kTarget && BarCanvas && BarCanvas->activeSelf()) {
        BarCanvas->setActive(false);
        isRotating = false;
        if (auto* controller = engine().findObjectOfType<ZUDScreen9>()) controller->Blast();
    }
}

}  // namespace soothe
