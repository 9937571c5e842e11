/*
 * Provides the vectors, colours and affine matrices that positions and drawing are computed with.
 * Points are column vectors: in a product the right-hand matrix acts first, and a matrix's last
 * column holds its translation. Node transforms are composed as Mat4 and undone with its inverse.
 * Affine2 keeps just the part of a Mat4 that moves points of the z = 0 plane, and follows the same
 * product order.
 */
#pragma once
// Small value types for positions, colours and transforms.

#include <algorithm>
#include <cmath>

namespace soothe {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    bool operator==(const Vec3&) const = default;
    // There is no range check: any index other than 0 or 1 gives z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    static Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Not clamped: lerp(0, 10, 1.5) is 15. Pass t through clamp01 where overshoot is unwanted.
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)}; }

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};
inline Color lerp(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// Column-major 4x4 affine matrix (m[col][row]).
struct Mat4 {
    // The default is the identity. Each inner brace is a column, so the fourth one is the
    // translation.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Mat4 translate(Vec3 t) {
        Mat4 r;
        r.m[3][0] = t.x;
        r.m[3][1] = t.y;
        r.m[3][2] = t.z;
        return r;
    }
    static Mat4 scale(Vec3 s) {
        Mat4 r;
        r.m[0][0] = s.x;
        r.m[1][1] = s.y;
        r.m[2][2] = s.z;
        return r;
    }
    // Euler angles in degrees, applied Z, then X, then Y.
    static Mat4 rotate(Vec3 eulerDeg);
    // Scale acts first and translation last. With scale 2, a Z turn of 90 degrees and translation
    // (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
    static Mat4 trs(Vec3 t, Vec3 eulerDeg, Vec3 s) { return translate(t) * rotate(eulerDeg) * scale(s); }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float v = 0;
                // Row of this matrix times column of o, which is why o is the one applied first.
                for (int k = 0; k < 4; ++k) v += m[k][row] * o.m[c][k];
                r.m[c][row] = v;
            }
        return r;
    }
    // Treats p as having a fourth coordinate of 1, so the translation counts. The bottom row is
    // never read, so the matrix must be affine.
    Vec3 point(Vec3 p) const {
        return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
                m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
                m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
    }
    // For directions and offsets: the translation is left out, while rotation and scale still
    // apply, so the length can change.
    Vec3 vector(Vec3 v) const {
        return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
    }
    Vec3 translation() const { return {m[3][0], m[3][1], m[3][2]}; }
    Mat4 inverse() const;  // general affine inverse; singular gives identity
};

// Builds one matrix per axis and multiplies them so that the rightmost, Z, acts first. A positive
// Z angle turns counter-clockwise with y up: 90 degrees takes (1, 0, 0) to (0, 1, 0). Changing the
// order of the product changes every rotation about more than one axis.
inline Mat4 Mat4::rotate(Vec3 e) {
    const float cx = std::cos(e.x * kDegToRad), sx = std::sin(e.x * kDegToRad);
    const float cy = std::cos(e.y * kDegToRad), sy = std::sin(e.y * kDegToRad);
    const float cz = std::cos(e.z * kDegToRad), sz = std::sin(e.z * kDegToRad);
    Mat4 rx, ry, rz;
    rx.m[1][1] = cx;
    rx.m[2][1] = -sx;
    rx.m[1][2] = sx;
    rx.m[2][2] = cx;
    ry.m[0][0] = cy;
    ry.m[2][0] = sy;
    ry.m[0][2] = -sy;
    ry.m[2][2] = cy;
    rz.m[0][0] = cz;
    rz.m[1][0] = -sz;
    rz.m[0][1] = sz;
    rz.m[1][1] = cz;
    return ry * rx * rz;
}

// The 2D part of a transform: drawn items live on the z = 0 plane of an
// orthographic camera, so x' = a*x + c*y + e, y' = b*x + d*y + f is all a
// vertex needs. Made from a Mat4 where one is at hand.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Affine2() = default;
    constexpr Affine2(float a_, float b_, float c_, float d_, float e_, float f_)
        : a(a_), b(b_), c(c_), d(d_), e(e_), f(f_) {}
    // Drops the z column and the z row. Nothing is lost for x and y as long as the points have z =
    // 0.
    Affine2(const Mat4& m)  // NOLINT: implicit, a world matrix is assigned as it is
        : a(m.m[0][0]), b(m.m[0][1]), c(m.m[1][0]), d(m.m[1][1]), e(m.m[3][0]), f(m.m[3][1]) {}

    // The offset of o passes through this transform's linear part before the own offset is added.
    // Scaling by 2 after a shift of 3 along x gives e = 2 * 3 + 0 = 6.
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // Length of the transformed y axis: how tall one local unit appears.
    float yScale() const { return std::sqrt(c * c + d * d); }
};

inline Mat4 Mat4::inverse() const {
    // Affine: invert the upper 3x3 and the translation.
    const float a = m[0][0], b = m[1][0], c = m[2][0];
    const float d = m[0][1], e = m[1][1], f = m[2][1];
    const float g = m[0][2], h = m[1][2], i = m[2][2];
    // Cofactors of the first row. They serve twice: for the determinant and, divided by it, as the
    // first column of the inverse.
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    Mat4 r;
    // The determinant grows with the product of the three scales, so one axis scaled to zero is
    // enough to end up here with the identity. A uniform scale below about 0.0001 does so as well.
    if (std::fabs(det) < 1e-12f) return r;
    const float inv = 1.0f / det;
    r.m[0][0] = A * inv;
    r.m[1][0] = -(b * i - c * h) * inv;
    r.m[2][0] = (b * f - c * e) * inv;
    r.m[0][1] = B * inv;
    r.m[1][1] = (a * i - c * g) * inv;
    r.m[2][1] = -(a * f - c * d) * inv;
    r.m[0][2] = C * inv;
    r.m[1][2] = -(a * h - b * g) * inv;
    r.m[2][2] = (a * e - b * d) * inv;
    const Vec3 t = translation();
    // Undoing p' = M * p + t gives p = inv(M) * p' - inv(M) * t. The 3x3 part of r must therefore
    // be complete before this call. For scale 2 and translation 6 the inverse has scale 0.5 and
    // translation -3.
    const Vec3 nt = r.vector(t);
    r.m[3][0] = -nt.x;
    r.m[3][1] = -nt.y;
    r.m[3][2] = -nt.z;
    return r;
}

}  // namespace soothe
