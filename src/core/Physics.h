#pragma once
// Box colliders and simple bodies. 3D boxes answer ray casts; 2D boxes
// answer point tests and 2D ray casts. No physics engine is needed here.

#include <optional>
#include <vector>

#include "core/Camera.h"
#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class BoxCollider : public Component {
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
    // Distance along the ray to the box, if it is hit within maxDistance.
    std::optional<float> raycast(const Ray& ray, float maxDistance) const;
    static void describe(Describer<BoxCollider>& d);
};

class BoxCollider2D : public Component {
public:
    Vec2 offset{0, 0};
    Vec2 size{1, 1};
    bool overlapPoint(Vec2 worldPoint) const;
    static void describe(Describer<BoxCollider2D>& d);
};

enum class ForceMode2D { Force, Impulse };

// An angle in degrees brought into [0, 360), as Euler angles read back.
float wrapDegrees360(float degrees);

class RigidBody2D : public Component {
public:
    float mass = 1;
    float inertia = 1;
    float angularDrag = 0.05f;
    float angularVelocity = 0;  // degrees per second
    float gravityScale = 0;
    Vec2 velocity{0, 0};
    // Torque turns the body about Z: angular acceleration is torque / inertia.
    void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    void step(float dt);     // one fixed step; leaves the node's Z angle in [0, 360)
    float rotation() const;  // the node's Z angle in [0, 360)
    static void describe(Describer<RigidBody2D>& d);

private:
    float torque_ = 0;
};

class RigidBody : public Component {
public:
    float mass = 1;
    bool useGravity = true;
    bool isKinematic = false;
    float drag = 0;
    Vec3 velocity{0, 0, 0};
    void addForce(Vec3 force);
    void step(float dt);
    static void describe(Describer<RigidBody>& d);
    static constexpr float kGravity = -9.81f;

private:
    Vec3 force_{0, 0, 0};
};

struct RaycastHit {
    BoxCollider* collider = nullptr;  // when a box collider was hit
    Component* component = nullptr;   // what was hit, of any kind with a ray hook
    float distance = 0;
    Vec3 point;
};

}  // namespace soothe
