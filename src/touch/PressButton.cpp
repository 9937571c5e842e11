/*
 * onStart prepares the camera, collider and audio source that pressing relies on, then onFrame
 * looks for a new press and hands it to coHandleButtonPress, which runs over many frames.
 * buttonDown is the gate between them: it stays set from the start of the sequence until after the
 * closing wait, so presses cannot overlap. Inside the sequence, cursor tells whether the finger is
 * still down and hitOwnCollider whether it is over the button. Sliding off raises the up event
 * too, so only ButtonPressedEvent marks a completed press.
 */
#include "touch/PressButton.h"

#include "core/AudioSource.h"
#include "core/Engine.h"
#include "core/Physics.h"
#include "core/Visual.h"

namespace soothe {

namespace {
constexpr float kPressRayLength = 1e8f;
// Stops the cover search just short of the button so that its own collider does not count as a
// cover: a hit at distance 10 is searched only to 9.99.
constexpr float kCoverMargin = 0.01f;
constexpr float kColliderDepth = 0.2f;
}  // namespace

void PressButton::describe(Describer<PressButton>& d) {
    d.field("viewCamera", &PressButton::viewCamera);
    d.field("buttonDownSprite", &PressButton::buttonDownSprite);
    d.field("buttonUpSprite", &PressButton::buttonUpSprite);
    d.field("buttonPressedSprite", &PressButton::buttonPressedSprite);
    d.field("itemNumber", &PressButton::itemNumber);
    d.field("itemNumberDown", &PressButton::itemNumberDown);
    d.field("buttonDownSound", &PressButton::buttonDownSound);
    d.field("buttonUpSound", &PressButton::buttonUpSound);
    d.field("buttonPressedSound", &PressButton::buttonPressedSound);
    d.field("ActionDown", &PressButton::ActionDown);
    d.field("ActionUp", &PressButton::ActionUp);
    d.field("targetScale", &PressButton::targetScale);
    d.field("motionByReceiver", &PressButton::motionByReceiver);
    d.field("scaleTime", &PressButton::scaleTime);
    d.field("pressedWaitTime", &PressButton::pressedWaitTime);
    d.state("sprite", &PressButton::sprite);
    d.state("buttonDown", &PressButton::buttonDown);
}

// onFrame ignores input while buttonDown is set, so a press cut short before its last line would
// otherwise leave the button dead when enabled again.
void PressButton::onEnable() { buttonDown = false; }

void PressButton::onStart() {
    // Nearest camera up the hierarchy first, then the main camera. If both are missing, rayThrough
    // falls back on the engine's own screen ray.
    if (!viewCamera) {
        viewCamera = node()->getComponentInParents<Camera>();
        if (!viewCamera) viewCamera = engine().mainCamera();
    }
    if (auto* renderer = node()->getComponent<SpriteRenderer>()) sprite = renderer->sprite;
    if (!node()->getComponent<BoxCollider>()) addSizedCollider();
    if ((buttonDownSound || buttonUpSound || buttonPressedSound) && !node()->getComponent<AudioSource>())
        node()->addComponent<AudioSource>()->playOnAwake = false;
}

void PressButton::addSizedCollider() {
    // Sized to the drawn sprite, around its pivot, and thin in depth.
    Vec2 size{1, 1};
    // Without a sprite these defaults give a 1 by 1 box centred on the node.
    Vec2 pivot{0.5f, 0.5f};
    if (auto* renderer = node()->getComponent<SpriteRenderer>(); renderer && renderer->sprite) {
        // The renderer's size counts only when both sides are positive; otherwise the sprite's
        // natural size is used.
        size = renderer->size.x > 0 && renderer->size.y > 0 ? renderer->size : renderer->sprite->sizeUnits();
        pivot = renderer->sprite->pivot;
    }
    auto* box = node()->addComponent<BoxCollider>();
    box->size = {size.x, size.y, kColliderDepth};
    // Moves the box from the pivot to the middle of the sprite: a 2 by 3 sprite with pivot (0.5,
    // 0) gets its centre at (0, 1.5).
    box->center = {(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0};
}

void PressButton::onFrame() {
    if (buttonDown) return;
    Input& in = engine().input();
    if (in.multiTouchEnabled) {
        for (const Touch& touch : in.began()) {
            if (!pressableAt(touch.position)) continue;
            engine().startSequence(this, coHandleButtonPress(touch.fingerId));
            // Returning here keeps the mouse test below from starting a second press in the same
            // frame.
            return;
        }
    }
    if (in.mouseButtonDown() && pressableAt(in.mousePosition())) engine().startSequence(this, coHandleButtonPress(-1));
}

Ray PressButton::rayThrough(Vec2 px) const {
    const Input& in = engine().input();
    return viewCamera ? viewCamera->screenPointToRay(px, in.screenWidth(), in.screenHeight()) : engine().screenRay(px);
}

// A missing or disabled collider reads as no hit, so disabling it during a press counts as the
// finger sliding off.
std::optional<float> PressButton::hitOwnCollider(const Ray& ray, float maxDistance) const {
    auto* box = node()->getComponent<BoxCollider>();
    if (!box || !box->isActiveAndEnabled()) return std::nullopt;
    return box->raycast(ray, maxDistance);
}

bool PressButton::pressableAt(Vec2 px) const {
    const Ray ray = rayThrough(px);
    const auto hit = hitOwnCollider(ray, kPressRayLength);
    if (!hit) return false;
    // Anything nearer than the button itself covers it.
    return !engine().raycast(ray, *hit - kCoverMargin);
}

// Id -1 stands for the mouse. An empty result ends the press, whether the touch ended, was
// cancelled or is no longer listed.
std::optional<Vec2> PressButton::cursor(int32_t fingerId) const {
    const Input& in = engine().input();
    if (fingerId == -1) return in.mouseButton() ? std::optional<Vec2>(in.mousePosition()) : std::nullopt;
    for (const Touch& touch : in.touches()) {
        if (touch.fingerId != fingerId) continue;
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) break;
        return touch.position;
    }
    return std::nullopt;
}

void PressButton::PlaySound(const AudioClip* source) {
    if (!source) return;
    if (auto* audio = node()->getComponent<AudioSource>()) audio->playOneShot(source);
}

Sequence PressButton::coScale(Vec3 defaultScale, float startScale, float endScale) {
    const double t0 = engine().time().realtimeSinceStartup;
    while (true) {
        const float t = float(engine().time().realtimeSinceStartup - t0);
        // Leaving before the division also covers a scaleTime of 0. Halfway through a 0.05 s
        // growth from 1 to 1.1 the factor is 1.05.
        if (t >= scaleTime) break;
        node()->localScale = defaultScale * lerp(startScale, endScale, clamp01(t / scaleTime));
        co_await nextFrame();
    }
    // Lands exactly on the end scale, whatever the last frame's timing was.
    node()->localScale = defaultScale * endScale;
}

Sequence PressButton::LocalWaitForSeconds(float seconds) {
    const double start = engine().time().realtimeSinceStartup;
    while (engine().time().realtimeSinceStartup - start < double(seconds)) co_await nextFrame();
}

Sequence PressButton::coHandleButtonPress(int32_t fingerId) {
    buttonDown = true;
    bool buttonPressed = true;
    // Taken before any growth and used as the base of every scaling below, so going off and on
    // repeatedly does not compound the size.
    const Vec3 defaultScale = node()->localScale;
    const bool animate = targetScale != 1.0f;

    if (animate) co_await coScale(defaultScale, 1, targetScale);
    PlaySound(buttonDownSound);
    firstPress();
    ButtonDownEvent.raise(*this);

    while (const auto at = cursor(fingerId)) {
        // Covering colliders matter only when a press starts; from here on just the button's own
        // collider is tested.
        const bool over = hitOwnCollider(rayThrough(*at), kPressRayLength).has_value();
        if (buttonPressed && !over) {
            if (animate) co_await coScale(defaultScale, targetScale, 1);
            PlaySound(buttonUpSound);
            if (buttonUpSprite) sprite = buttonUpSprite;
            ButtonUpEvent.raise(*this);
            buttonPressed = false;
        } else if (!buttonPressed && over) {
            if (animate) co_await coScale(defaultScale, 1, targetScale);
            PlaySound(buttonDownSound);
            if (buttonDownSprite) sprite = buttonDownSprite;
            ButtonDownEvent.raise(*this);
            buttonPressed = true;
        }
        // Raised on each pass of the loop while the finger is over the button, including the pass
        // that began the press.
        if (buttonPressed) ButtonAutoFireEvent.raise(*this);
        co_await nextFrame();
    }

    // A finger lifted off the button skips all of this: the loop has already restored the scale
    // and raised the up event.
    if (buttonPressed) {
        if (animate) co_await coScale(defaultScale, targetScale, 1);
        PlaySound(buttonPressedSound);
        if (buttonPressedSprite) sprite = buttonPressedSprite;
        completedPress();
        ButtonUpEvent.raise(*this);
        ButtonPressedEvent.raise(*this);
        // A press that hid the button leaves it idle at once.
        if (node()->activeInHierarchy()) co_await LocalWaitForSeconds(pressedWaitTime);
        if (buttonUpSprite) sprite = buttonUpSprite;
    }
    buttonDown = false;
}

}  // namespace soothe
