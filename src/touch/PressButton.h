#pragma once
// The tactile press button for world sprites, shared by cs2dButton and
// LockMgr: a began touch (or mouse press) on the node's 3D collider that no
// other collider covers starts a press; the button grows while the finger is
// on it, follows the finger off and back on, and completes the press only when
// the finger lifts over it. Press timings run in real time, so the button
// also works while the game is paused.

#include <cstdint>
#include <optional>
#include <string>

#include "core/Assets.h"
#include "core/Camera.h"
#include "core/Component.h"
#include "core/Pressable.h"
#include "core/Registry.h"
#include "core/Sequence.h"
#include "touch/ButtonEvent.h"

namespace soothe {

class BoxCollider;

class PressButton : public Behaviour, public Pressable {
public:
    Camera* viewCamera = nullptr;  // found on the first frame when unset
    const Sprite* buttonDownSprite = nullptr;
    const Sprite* buttonUpSprite = nullptr;
    const Sprite* buttonPressedSprite = nullptr;
    int32_t itemNumber = 0;      // argument of the release message; 0 sends none
    int32_t itemNumberDown = 0;  // argument of the press message; 0 sends none
    const AudioClip* buttonDownSound = nullptr;
    const AudioClip* buttonUpSound = nullptr;
    const AudioClip* buttonPressedSound = nullptr;
    std::string ActionDown;
    std::string ActionUp;
    float targetScale = 1.1f;  // 1: no scale animation
    // The receiver animates the press itself (the jelly net shrinks as it
    // cuts), so the button's own growth stays off; read by the feel checks.
    bool motionByReceiver = false;
    float scaleTime = 0.05f;
    float pressedWaitTime = 0.3f;

    ButtonEvent ButtonDownEvent;
    ButtonEvent ButtonUpEvent;
    ButtonEvent ButtonAutoFireEvent;
    ButtonEvent ButtonPressedEvent;
    int listenPressed(std::function<void()> fn) override {
        return ButtonPressedEvent.subscribe([fn = std::move(fn)](PressButton&) { fn(); });
    }
    void unlistenPressed(int id) override { ButtonPressedEvent.unsubscribe(id); }

    void onEnable() override;
    void onStart() override;
    void onFrame() override;

    void PlaySound(const AudioClip* source);
    Sequence coScale(Vec3 defaultScale, float startScale, float endScale);
    Sequence LocalWaitForSeconds(float seconds);
    Sequence coHandleButtonPress(int32_t fingerId);
    void UpdateSpriteIds() {}

    // The last state sprite recorded; the renderer keeps its own sprite.
    const Sprite* recordedSprite() const { return sprite; }
    bool isButtonDown() const { return buttonDown; }

    static void describe(Describer<PressButton>& d);

protected:
    // What a subclass adds to the first press (between the sound and the
    // down event) and to a completed press (before the up and pressed events).
    virtual void firstPress() {}
    virtual void completedPress() {}

private:
    Ray rayThrough(Vec2 screenPoint) const;
    std::optional<float> hitOwnCollider(const Ray& ray, float maxDistance) const;
    bool pressableAt(Vec2 screenPoint) const;
    std::optional<Vec2> cursor(int32_t fingerId) const;
    void addSizedCollider();

    const Sprite* sprite = nullptr;
    bool buttonDown = false;
};

}  // namespace soothe
