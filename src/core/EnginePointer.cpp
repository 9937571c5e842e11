// Engine: the screen and pointer picking — ray and point queries, the main
// camera, screen/world conversion, pressable controls and pointer events.

#include <algorithm>

#include "core/Camera.h"
#include "core/Engine.h"

namespace soothe {

// Answers what lies under a screen point and turns mouse input into calls on components. Queries
// go through the main camera when there is one, and otherwise through a fixed view ten world units
// high. pressables() and pointerEvents() each remember weakly what the button went down on, so the
// release reaches that same object even if the pointer has moved, and nothing if it has been
// destroyed.
Camera* Engine::mainCamera() const {
    // The first live camera tagged "MainCamera", else the first live camera.
    Camera* any = nullptr;
    for (auto* c : cameras_) {
        if (!c || !c->enabled() || c->node()->destroyed() || !c->node()->activeInHierarchy()) continue;
        if (c->node()->tag == "MainCamera") return c;
        if (!any) any = c;
    }
    return any;
}

std::optional<RaycastHit> Engine::raycast(const Ray& ray, float maxDistance) const {
    std::optional<RaycastHit> best;
    for (auto* c : rayTargets_) {
        if (!c || !c->isActiveAndEnabled()) continue;
        float d = 0;
        // The strict comparison keeps the earlier target when two are equally far. The collider
        // entry is null when the target is not a BoxCollider, so callers that need any kind of
        // target use the component.
        if (c->type()->hooks.rayHit(c, ray, maxDistance, d) && (!best || d < best->distance))
            best = RaycastHit{dynamic_cast<BoxCollider*>(c), c, d, ray.at(d)};
    }
    return best;
}

BoxCollider2D* Engine::overlapPoint2D(Vec2 p) const {
    for (auto* c : pointTargets_)
        if (c && c->isActiveAndEnabled())
            if (auto* box = dynamic_cast<BoxCollider2D*>(c); box && box->overlapPoint(p)) return box;
    return nullptr;
}

Vec3 Engine::screenToWorld(Vec2 px, float depth) const {
    if (Camera* cam = mainCamera()) {
        Vec3 p = cam->screenToWorld(px, 0, input_.screenWidth(), input_.screenHeight());
        p.z = depth;
        return p;
    }
    // Without a camera the screen height spans 10 units and the centre is the origin: on 800x600,
    // pixel (700, 300) gives (300 * 10 / 600, 0) = (5, 0). The max with 1 avoids dividing by a
    // zero height.
    const float h = float(std::max(1, input_.screenHeight()));
    return {(px.x - float(input_.screenWidth()) / 2) * 10 / h, (px.y - h / 2) * 10 / h, depth};
}

Vec2 Engine::worldToScreen(Vec3 p) const {
    if (Camera* cam = mainCamera()) return cam->worldToScreen(p, input_.screenWidth(), input_.screenHeight());
    const float h = float(std::max(1, input_.screenHeight()));
    return {p.x * h / 10 + float(input_.screenWidth()) / 2, p.y * h / 10 + h / 2};
}

Ray Engine::screenRay(Vec2 px) const {
    if (Camera* cam = mainCamera()) return cam->screenPointToRay(px, input_.screenWidth(), input_.screenHeight());
    Ray r;
    r.origin = screenToWorld(px, -10);
    return r;
}

std::optional<RaycastHit> Engine::hitUnder(Vec2 screenPoint, float reach) const {
    return raycast(screenRay(screenPoint), reach);
}

SceneNode* Engine::pick(Vec2 px) const {
    // The nearest ray hit, else the first point hit.
    if (auto h = raycast(screenRay(px), 1e8f)) return h->component->node();
    const Vec3 w = screenToWorld(px);
    for (auto* c : pointTargets_)
        if (c && c->isActiveAndEnabled() && c->type()->hooks.pointHit(c, {w.x, w.y})) return c->node();
    return nullptr;
}

void Engine::pointerEvents() {
    auto send = [](SceneNode* n, void (Behaviour::*hook)()) {
        // Weak references are gathered first, because a hook may destroy components or change the
        // node's list while it is being walked.
        std::vector<WeakRef<Component>> comps;
        for (auto& c : n->components()) comps.emplace_back(c.get());
        for (auto& w : comps)
            if (auto* c = w.get(); c && c->isBehaviour() && c->isActiveAndEnabled())
                (static_cast<Behaviour*>(c)->*hook)();
    };
    if (input_.mouseButtonDown()) {
        SceneNode* hit = pick(input_.mousePosition());
        // Stored even when nothing was hit, so an old target cannot receive this press's drag or
        // release.
        pointerTarget_ = WeakNode(hit);
        if (hit) send(hit, &Behaviour::onPointerDown);
    } else if (input_.mouseButton()) {
        if (SceneNode* t = pointerTarget_.get()) send(t, &Behaviour::onPointerDrag);
    }
    if (input_.mouseButtonUp()) {
        if (SceneNode* t = pointerTarget_.get()) send(t, &Behaviour::onPointerUp);
        pointerTarget_ = WeakNode();
    }
}

Component* Engine::pressableAt(Vec3 world) const {
    Component* top = nullptr;
    int32_t topOrder = 0;
    for (auto* c : pressables_) {
        int32_t order = 0;
        if (!c || !c->isActiveAndEnabled() || !c->type()->hooks.pressHit(c, world, order)) continue;
        // On equal order the later entry wins: orders 2, 5, 5 pick the third.
        if (!top || order >= topOrder) {
            top = c;
            topOrder = order;
        }
    }
    return top;
}

void Engine::pressables() {
    if (!input_.mouseButtonDown() && !input_.mouseButtonUp()) return;
    const Vec3 p = pointerWorld();
    if (input_.mouseButtonDown()) {
        if (Component* top = pressableAt(p)) {
            top->type()->hooks.press(top);
            pressed_ = WeakRef<Component>(top);
        }
    }
    // A separate test, not an else, so a press and release within one frame both take effect.
    if (input_.mouseButtonUp()) {
        if (Component* c = pressed_.get()) {
            // Forgotten before the hook runs, so a release is delivered once per press.
            pressed_.reset();
            c->type()->hooks.release(c, p);
        }
    }
}

}  // namespace soothe
