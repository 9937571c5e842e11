#pragma once
// World -> clip space of an orthographic camera with the given view aspect.

#include <cmath>

#include "core/DrawList.h"

namespace soothe::render {

inline Affine2 cameraView(const CameraView& cam, float aspect, bool withRotation) {
    const float size = cam.orthographicSize > 0 ? cam.orthographicSize : 5.0f;
    const float rad = withRotation ? cam.rotationZ * kDegToRad : 0.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const float sx = 1.0f / (size * aspect), sy = 1.0f / size;
    // Rotating the camera by +angle turns the world by -angle on screen.
    Affine2 r{cs * sx, -sn * sy, sn * sx, cs * sy, 0, 0};
    r.e = -(r.a * cam.position.x + r.c * cam.position.y);
    r.f = -(r.b * cam.position.x + r.d * cam.position.y);
    return r;
}

}  // namespace soothe::render
