#pragma once
// What the engine does with a component kind besides its behaviour hooks.
// Each kind fills its table in its own `describe` (see Describer in
// Registry.h); the engine keeps one list per hook and never asks for types.
// When each hook runs within a frame is told in Engine.h.

#include <cstdint>

#include "core/Math.h"

namespace soothe {

class Component;
class Engine;
struct DrawList;
struct Ray;

struct ComponentHooks {
    // Its node became active in the hierarchy (e.g. play on awake).
    void (*activated)(Component*) = nullptr;
    // Each fixed physics step, after the behaviours' physics hooks.
    void (*physics)(Component*, float dt) = nullptr;
    // Each frame, after tweens (animation, particles).
    void (*frame)(Component*, Engine&) = nullptr;
    // Adds its draw items (DrawList::add) while the scene is walked in tree order.
    void (*draw)(const Component*, const Mat4& world, DrawList&) = nullptr;

    // Pointer picking, for the node under a pointer that goes down: the nearest
    // ray hit wins, else the first point hit in the order the kinds came alive.
    bool (*rayHit)(const Component*, const Ray&, float maxDistance, float& distance) = nullptr;
    bool (*pointHit)(const Component*, Vec2 world) = nullptr;

    // Pressable overlay controls: the hit with the highest order (the later
    // one on a tie) takes the press; the release says whether it ended over it.
    bool (*pressHit)(const Component*, Vec3 world, int32_t& order) = nullptr;
    void (*press)(Component*) = nullptr;
    void (*release)(Component*, Vec3 world) = nullptr;

    // The kind is a camera (derives from Camera): Engine::mainCamera picks among them.
    bool camera = false;
};

}  // namespace soothe
