#pragma once
// The 2D part of a transform: items live on the z = 0 plane of an orthographic
// camera, so x' = a*x + c*y + e, y' = b*x + d*y + f is all a vertex needs.

#include <cmath>

#include "core/DrawList.h"

namespace soothe::render {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Affine2 from(const Mat4& m) { return {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.m[3][0], m.m[3][1]}; }

    // World -> clip space of an orthographic camera with the given view aspect.
    static Affine2 view(const CameraView& cam, float aspect, bool withRotation) {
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

    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // Length of the transformed y axis: how tall one local unit appears.
    float yScale() const { return std::sqrt(c * c + d * d); }
};

}  // namespace soothe::render
