/*
 * Answers ray and point queries against boxes, and advances simple bodies by fixed steps. Both
 * colliders take the query into the node's local space through the inverse world matrix, so a
 * rotated or scaled box is tested as an axis-aligned one. Bodies collect force or torque between
 * steps; a step turns it into velocity, moves the node and clears it. The hooks set up in the
 * describe functions connect all this to the engine, and bodies do not collide with boxes here.
 */
#include "core/Physics.h"

#include <cmath>
#include <limits>

#include "core/SceneNode.h"

namespace soothe {

void BoxCollider::describe(Describer<BoxCollider>& d) {
    d.field("center", &BoxCollider::center);
    d.field("size", &BoxCollider::size);
    d.rayHitHook([](const BoxCollider& c, const Ray& ray, float maxDistance, float& distance) {
        const auto d = c.raycast(ray, maxDistance);
        // The output distance is left untouched on a miss.
        if (d) distance = *d;
        return d.has_value();
    });
}
SOOTHE_REGISTER(BoxCollider)

std::optional<float> BoxCollider::raycast(const Ray& ray, float maxDistance) const {
    // Slab test in the box's own space; t stays a world distance because the
    // mapping is affine and the world direction has unit length.
    const Mat4 inv = node()->worldMatrix().inverse();
    const Vec3 o = inv.point(ray.origin) - center;
    // Must not be normalised. For a unit box scaled by 2 and a ray from 5 units before its centre,
    // the local origin is -2.5 and the direction 0.5, so entry is at (-0.5 + 2.5) / 0.5 = 4, the
    // world distance.
    const Vec3 d = inv.vector(ray.direction);
    float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        const float half = std::fabs(size[i]) / 2;
        // The ray runs parallel to this pair of faces: it either stays between them all the way or
        // misses, and dividing would be meaningless.
        if (std::fabs(d[i]) < 1e-9f) {
            if (o[i] < -half || o[i] > half) return std::nullopt;
            continue;
        }
        float t1 = (-half - o[i]) / d[i], t2 = (half - o[i]) / d[i];
        // A negative direction meets the far face first.
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        // The ray has left one slab before entering another.
        if (tmin > tmax) return std::nullopt;
    }
    // A ray that starts inside a box does not hit it.
    if (tmin < 0 || tmin > maxDistance) return std::nullopt;
    return tmin;
}

void BoxCollider2D::describe(Describer<BoxCollider2D>& d) {
    d.field("offset", &BoxCollider2D::offset);
    d.field("size", &BoxCollider2D::size);
    d.pointHitHook([](const BoxCollider2D& c, Vec2 p) { return c.overlapPoint(p); });
}
SOOTHE_REGISTER(BoxCollider2D)

bool BoxCollider2D::overlapPoint(Vec2 p) const {
    // The query has no depth, so it is placed at the node's own.
    const Vec3 local = node()->worldMatrix().inverse().point({p.x, p.y, node()->worldPosition().z});
    // Strict comparison: a point exactly on the edge is outside. A negative size counts as its
    // absolute value.
    return std::fabs(local.x - offset.x) < std::fabs(size.x) / 2 &&
           std::fabs(local.y - offset.y) < std::fabs(size.y) / 2;
}

void RigidBody2D::describe(Describer<RigidBody2D>& d) {
    d.field("mass", &RigidBody2D::mass);
    d.field("inertia", &RigidBody2D::inertia);
    d.field("angularDrag", &RigidBody2D::angularDrag);
    d.field("gravityScale", &RigidBody2D::gravityScale);
    d.physicsHook([](RigidBody2D& b, float dt) { b.step(dt); });
}
SOOTHE_REGISTER(RigidBody2D)

float wrapDegrees360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    // The remainder keeps the sign of the input: -90 stays -90 and becomes 270 here, while 725 is
    // already 5.
    if (d < 0) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;  // -1e-7 wraps to 360 in float
}

float RigidBody2D::rotation() const { return wrapDegrees360(node()->localEuler.z); }

void RigidBody2D::addTorque(float torque, ForceMode2D mode) {
    // An impulse changes the spin at once, whatever the step length; a force waits for step().
    // Both convert radians to degrees.
    if (mode == ForceMode2D::Impulse)
        angularVelocity += torque / std::max(inertia, 1e-6f) * (180.0f / kPi);
    else
        torque_ += torque;
}

void RigidBody2D::step(float dt) {
    // Torque in force mode acts over the step it was added in.
    angularVelocity += torque_ / std::max(inertia, 1e-6f) * dt * (180.0f / kPi);
    torque_ = 0;
    // Dividing keeps the sign for any step length. With drag 10 and dt 0.2 the factor is 1/3,
    // where 1 - dt * drag would be -1 and reverse the spin.
    angularVelocity *= 1.0f / (1.0f + dt * angularDrag);
    velocity.y += RigidBody::kGravity * gravityScale * dt;
    // Kept in one turn, so that long spins read back as Euler angles do.
    node()->localEuler.z = wrapDegrees360(node()->localEuler.z + angularVelocity * dt);
    // Moves in the parent's space, unlike RigidBody, which moves in world space.
    node()->localPosition += Vec3{velocity.x, velocity.y, 0} * dt;
}

void RigidBody::describe(Describer<RigidBody>& d) {
    d.field("mass", &RigidBody::mass);
    d.field("useGravity", &RigidBody::useGravity);
    d.field("isKinematic", &RigidBody::isKinematic);
    d.field("drag", &RigidBody::drag);
    d.physicsHook([](RigidBody& b, float dt) { b.step(dt); });
}
SOOTHE_REGISTER(RigidBody)

void RigidBody::addForce(Vec3 f) { force_ += f; }

void RigidBody::step(float dt) {
    if (isKinematic) {
        // Dropped, so that forces do not pile up and act at once when the body stops being
        // kinematic. The velocity is kept.
        force_ = {};
        return;
    }
    velocity += force_ * (dt / std::max(mass, 1e-6f));
    if (useGravity) velocity.y += kGravity * dt;
    velocity = velocity * (1.0f / (1.0f + dt * drag));
    force_ = {};
    node()->setWorldPosition(node()->worldPosition() + velocity * dt);
}

}  // namespace soothe
