/*
 * Converts between screen pixels and world space for an orthographic camera. Both directions share
 * one scale, taken from the visible half height, and put the screen centre at the camera's local
 * origin.
 */
#include "core/Camera.h"

#include <cmath>

#include "core/SceneNode.h"

namespace soothe {

void Camera::describe(Describer<Camera>& d) {
    d.field("orthographicSize", &Camera::orthographicSize);
    d.field("background", &Camera::background);
    d.hooks().camera = true;
}
SOOTHE_REGISTER(Camera)

Vec3 Camera::screenToWorld(Vec2 px, float depth, int width, int height) const {
    const float h = float(height > 0 ? height : 1);
    // With a half height of 5 on a 1080 pixel screen, y = 1080 gives 540 * 10 / 1080 = 5, the top
    // edge.
    const float unitsPerPx = 2 * view(width, height).halfHeight / h;
    const Vec3 local{(px.x - float(width) / 2) * unitsPerPx, (px.y - h / 2) * unitsPerPx, depth};
    return node()->worldMatrix().point(local);
}

Vec2 Camera::worldToScreen(Vec3 p, int width, int height) const {
    const float h = float(height > 0 ? height : 1);
    const Vec3 local = node()->worldMatrix().inverse().point(p);
    const float pxPerUnit = h / (2 * view(width, height).halfHeight);
    return {local.x * pxPerUnit + float(width) / 2, local.y * pxPerUnit + h / 2};
}

Ray Camera::screenPointToRay(Vec2 px, int width, int height) const {
    Ray r;
    r.origin = screenToWorld(px, 0, width, height);
    Vec3 d = node()->worldMatrix().vector({0, 0, 1});
    const float len = d.length();
    // Node scale can stretch the vector, so it is brought back to unit length; a zero vector falls
    // back to +z.
    r.direction = len > 0 ? d * (1 / len) : Vec3{0, 0, 1};
    return r;
}

}  // namespace soothe
