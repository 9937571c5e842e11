#pragma once
// World -> clip space of an orthographic camera with the given view aspect
// (or on a frame of a given size), and a view applied to many transforms four
// lanes at a time.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/DrawList.h"
#include "core/ScreenFit.h"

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

// The view of a list's camera on a width x height frame, for the world
// (turned with the camera) or for the interface. The camera's size covers
// the 16:9 design area; other shapes show more around it.
inline Affine2 frameView(const CameraView& cam, int width, int height, bool ui) {
    CameraView fitted = cam;
    fitted.orthographicSize = fitView(cam.orthographicSize, width, height).halfHeight;
    return cameraView(fitted, float(width) / float(height), !ui);
}

// The pixels wide and tall a unit quad mapped by `toClip` shows on a width x height frame.
inline Vec2 shownPixels(const Affine2& toClip, int width, int height) {
    const float hw = 0.5f * float(width), hh = 0.5f * float(height);
    return {std::hypot(toClip.a * hw, toClip.b * hh), std::hypot(toClip.c * hw, toClip.d * hh)};
}

// Four floats (or their bits) in one register where the CPU has vectors, the
// compiler's own vector types: SSE, NEON and wasm alike, plain floats elsewhere.
using Lanes = float __attribute__((vector_size(16)));
using LaneBits = uint32_t __attribute__((vector_size(16)));

inline Lanes absLanes(Lanes x) { return Lanes(LaneBits(x) & 0x7fffffffu); }
// A comparison's lanes as bits, lane 0 the lowest.
template <typename Mask>
inline int laneMask(Mask m) {
#if defined(__SSE2__)
    return _mm_movemask_ps(__m128(m));
#else
    const LaneBits b = LaneBits(m) >> 31;
    return int(b[0] | b[1] << 1 | b[2] << 2 | b[3] << 3);
#endif
}

// A view times the transforms of a run of sprites: Affine2's product with the
// same sums in the same order, so its corners come out to the same bits.
struct ViewLanes {
    Lanes abab, cdcd, efef;
    explicit ViewLanes(const Affine2& v)
        : abab{v.a, v.b, v.a, v.b}, cdcd{v.c, v.d, v.c, v.d}, efef{v.e, v.f, v.e, v.f} {}
    // (view * t) as its a, b, c, d and as e, f, e, f.
    void apply(const Affine2& t, Lanes& abcd, Lanes& ef) const {
        static_assert(offsetof(Affine2, d) == 3 * sizeof(float) && offsetof(Affine2, f) == 5 * sizeof(float));
        Lanes m;
        std::memcpy(&m, &t.a, sizeof m);
        abcd = abab * __builtin_shufflevector(m, m, 0, 0, 2, 2) + cdcd * __builtin_shufflevector(m, m, 1, 1, 3, 3);
        ef = abab * t.e + cdcd * t.f + efef;
    }
};

}  // namespace soothe::render
