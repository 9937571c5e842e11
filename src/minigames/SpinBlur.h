#pragma once
// The blur over a spinning toy: fades its own sprite in as the body turns
// faster, so that a fast spin reads as a pale swept disc.

#include "core/Component.h"
#include "core/Physics.h"
#include "core/Registry.h"

namespace soothe {

class SpinBlur : public Behaviour {
public:
    RigidBody2D* body = nullptr;  // the turning body
    float startAt = 240;          // degrees per second where the blur begins
    float fullAt = 1400;          // degrees per second where it is at its strongest
    float maxAlpha = 0.85f;

    void onFrame() override;
    static void describe(Describer<SpinBlur>& d);
};

}  // namespace soothe
