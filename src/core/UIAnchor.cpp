/*
 * Places a node at a point of the safe screen rectangle and keeps it there until something else
 * moves it. Activation clears the yielded flag and calls apply, which turns the anchor point into
 * a world position and records the local position that results. The frame hook compares that
 * record with the node's present local position before it applies again.
 */
#include "core/UIAnchor.h"

#include <cmath>

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/SceneNode.h"

namespace soothe {

void UIAnchor::describe(Describer<UIAnchor>& d) {
    d.field("anchor", &UIAnchor::anchor);
    d.field("offset", &UIAnchor::offset);
    d.field("axes", &UIAnchor::axes);
    d.field("follow", &UIAnchor::follow);
    d.activatedHook([](UIAnchor& a) { a.activated(); });
    d.frameHook([](UIAnchor& a, Engine&) { a.followScreen(); });
}
SOOTHE_REGISTER(UIAnchor)

namespace {

// -1, 0 or +1 along each axis: left/centre/right, bottom/centre/top.
Vec2 sideOf(AnchorPoint a) {
    const int i = int(a);
    // Right has the value 5: 5 % 3 - 1 is 1 and 1 - 5 / 3 is 0, so the right edge at mid height.
    // This relies on the row-by-row order of AnchorPoint.
    return {float(i % 3 - 1), float(1 - i / 3)};
}

float pick(float low, float high, float side) { return side < 0 ? low : side > 0 ? high : (low + high) / 2; }

}  // namespace

void UIAnchor::activated() {
    if (!enabled() || (placed_ && !follow)) return;
    yielded_ = false;
    apply();
    placed_ = true;
}

bool UIAnchor::movedByOthers() const {
    // Before the first placement written_ holds only its initial zeros, and comparing with them
    // would look like a move.
    if (!wrote_) return false;
    const Vec3& now = node()->localPosition;
    return (axes != AnchorAxes::Y && now.x != written_.x) || (axes != AnchorAxes::X && now.y != written_.y);
}

void UIAnchor::followScreen() {
    if (!follow || yielded_) return;
    // A tween or a controller sent the node somewhere: it goes there and stays.
    if (movedByOthers()) {
        yielded_ = true;
        return;
    }
    apply();
}

void UIAnchor::apply() {
    Engine& e = engine();
    const Camera* cam = e.mainCamera();
    if (!cam) return;
    if (const SceneNode* parent = node()->parent()) {
        const Vec3 x = parent->worldMatrix().vector({1, 0, 0}), y = parent->worldMatrix().vector({0, 1, 0});
        // This is the determinant of the parent's x and y axes on the screen plane; near zero, a
        // world position has no matching local one.
        if (std::fabs(x.x * y.y - x.y * y.x) < 1e-8f) return;  // no position to solve for
    }
    const Input& in = e.input();
    const ViewRect r = safeRect(cam->view(in.screenWidth(), in.screenHeight()), in.safeInsets(), in.screenHeight());
    const Vec2 side = sideOf(anchor);
    const Vec3 eye = cam->node()->worldPosition();
    Vec3 p = node()->worldPosition();
    if (axes != AnchorAxes::Y) p.x = eye.x + pick(r.left, r.right, side.x) + offset.x;
    if (axes != AnchorAxes::X) p.y = eye.y + pick(r.bottom, r.top, side.y) + offset.y;
    node()->setWorldPosition(p);
    // Read back in local space, so the exact comparison in movedByOthers ignores motion of the
    // parent.
    written_ = node()->localPosition;
    wrote_ = true;
}

}  // namespace soothe
