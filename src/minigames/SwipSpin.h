#pragma once
// The fidget spinner's own behaviour, on the spinner node beside its 2D
// rigid body: right-up and right-down swipes of the primary pointer add
// torque, and every physics step with the spinner turned past 190 degrees
// advances the counter. Past 1000 the progress display closes and the
// scene's ZUDScreen9 pays the reward.

#include <cstdint>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Physics.h"
#include "core/Registry.h"
#include "core/Visual.h"

namespace soothe {

class SwipSpin : public Behaviour {
public:
    Vec2 firstPressPos{0, 0};   // screen pixels where the pointer went down
    Vec2 secondPressPos{0, 0};  // where it was released
    Vec2 currentSwip{0, 0};     // the swipe direction, length 1
    bool upValue = false;       // while true, up swipes are ignored
    bool downValue = false;     // while true, down swipes are ignored
    float Torque = 0;           // added by one accepted swipe
    RigidBody2D* Spin = nullptr;
    int32_t RotationCount = 0;
    SceneNode* BarCanvas = nullptr;  // the progress display, the same node as ZUDScreen9's
    Text* textmesh = nullptr;        // shows the counter
    bool isRotating = false;         // swipes are read and the counter runs only while true

    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;

    void Swipe();
    void setFalse();

    static constexpr int32_t kTarget = 1000;
    static constexpr float kCountAbove = 190.0f;  // degrees
    static void describe(Describer<SwipSpin>& d);

private:
    void moveUp();
    bool pressSeen_ = false;  // the pointer went down while swipes were read
    void movedown();
};

}  // namespace soothe
