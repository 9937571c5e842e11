/*
 * Each frame takes one of three paths: a press decides whether a drag starts and stops any
 * coasting, a held drag moves the content by the pointer's step, and otherwise the content coasts
 * on its last velocity. The paths share dragging_, lastPointer_ and velocity_. Whichever path ran,
 * the clamp to the limits comes last.
 */
#include "core/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"

namespace soothe {

void ScrollView::describe(Describer<ScrollView>& d) {
    d.field("content", &ScrollView::content);
    d.field("viewport", &ScrollView::viewport);
    d.field("horizontal", &ScrollView::horizontal);
    d.field("vertical", &ScrollView::vertical);
    d.field("minPosition", &ScrollView::minPosition);
    d.field("maxPosition", &ScrollView::maxPosition);
    d.field("deceleration", &ScrollView::deceleration);
}
SOOTHE_REGISTER(ScrollView)

void ScrollView::onDisable() {
    dragging_ = false;
    velocity_ = {0, 0};
}

void ScrollView::onFrame() {
    if (!content) return;
    Engine& e = engine();
    const Input& in = e.input();
    const Vec3 p = e.pointerWorld();
    const float dt = e.time().unscaledDeltaTime;
    if (in.mouseButtonDown()) {
        // Testing in the node's own space makes the viewport follow the node's position, rotation
        // and scale.
        const Vec3 local = node()->worldMatrix().inverse().point(p);
        dragging_ = std::fabs(local.x) < viewport.x / 2 && std::fabs(local.y) < viewport.y / 2;
        lastPointer_ = p;
        velocity_ = {0, 0};
    } else if (dragging_ && in.mouseButton()) {
        const Vec3 delta = p - lastPointer_;
        lastPointer_ = p;
        const Vec2 step{horizontal ? delta.x : 0, vertical ? delta.y : 0};
        content->localPosition.x += step.x;
        content->localPosition.y += step.y;
        // A frame with zero dt keeps the previous velocity instead of dividing by zero.
        if (dt > 0) velocity_ = {step.x / dt, step.y / dt};
    } else {
        dragging_ = false;
        // The power ties the slowdown to time, not frame count: at 0.135, half a second keeps
        // about 0.37 of the velocity.
        const float keep = std::pow(deceleration, dt);
        velocity_ = {velocity_.x * keep, velocity_.y * keep};
        content->localPosition.x += velocity_.x * dt;
        content->localPosition.y += velocity_.y * dt;
    }
    content->localPosition.x = std::clamp(content->localPosition.x, minPosition.x, maxPosition.x);
    content->localPosition.y = std::clamp(content->localPosition.y, minPosition.y, maxPosition.y);
}

}  // namespace soothe
