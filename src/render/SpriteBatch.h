#pragma once
// Collects a frame's textured polygons (already in clip space) into runs that
// share a texture and stencil use, uploads them once and draws each run with
// one call. Masks write the stencil with the same program and an alpha cutoff.
// Everything is drawn as quads over one index buffer made at start-up, so a
// frame writes and uploads vertices only; a fan of more points becomes quads
// that share its first point. Adding a quad is the renderer's hottest path:
// it stays inline and writes into a buffer kept from frame to frame.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render/GlProgram.h"

namespace soothe::render {

// A vertex is 16 bytes: texture coordinates are 16-bit fractions (1/32 of a
// texel on a 2048 page) and the tint is one word, bytes r, g, b, a in memory
// order, as GL reads them.
static_assert(std::endian::native == std::endian::little);
constexpr uint32_t packRgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}
// A tint as vertex bytes: each channel held to 0..1, then premultiplied by alpha.
inline uint32_t premultipliedRgbaScalar(float r, float g, float b, float a) {
    const float alpha = std::clamp(a, 0.0f, 1.0f);
    const auto byte = [&](float c) { return uint8_t(std::clamp(c, 0.0f, 1.0f) * alpha * 255.0f + 0.5f); };
    return packRgba(byte(r), byte(g), byte(b), uint8_t(alpha * 255.0f + 0.5f));
}
// The same bytes, the four channels at once where the CPU has vectors: with
// a tint per sprite this runs once a sprite.
inline uint32_t premultipliedRgba(float r, float g, float b, float a) {
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const __m128 held = _mm_min_ps(_mm_max_ps(_mm_setr_ps(r, g, b, a), zero), one);
    // Colour channels times alpha; alpha itself times one (exact).
    const __m128 alpha = _mm_shuffle_ps(held, held, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128 by =
        _mm_castsi128_ps(_mm_or_si128(_mm_and_si128(_mm_castps_si128(alpha), _mm_setr_epi32(-1, -1, -1, 0)),
                                      _mm_and_si128(_mm_castps_si128(one), _mm_setr_epi32(0, 0, 0, -1))));
    const __m128 scaled = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(held, by), _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f));
    const __m128i ints = _mm_cvttps_epi32(scaled);
    const __m128i words = _mm_packs_epi32(ints, ints);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
#else
    return premultipliedRgbaScalar(r, g, b, a);
#endif
}
inline uint32_t packUv(float u, float v) {
    const auto unit = [](float t) { return uint32_t(std::clamp(t, 0.0f, 1.0f) * 65535.0f + 0.5f); };
    return unit(u) | unit(v) << 16;
}

struct Vertex {
    float x, y;     // clip space
    uint32_t uv;    // packUv()
    uint32_t rgba;  // premultiplied tint, packRgba()
};

// A texture rect's corners in quad order: (u0,v0), (u1,v0), (u1,v1), (u0,v1).
struct QuadUv {
    uint32_t corner[4];
    static QuadUv of(float u0, float v0, float u1, float v1) {
        return {{packUv(u0, v0), packUv(u1, v0), packUv(u1, v1), packUv(u0, v1)}};
    }
};

enum class StencilUse : uint8_t { Off, Inside, Outside, Write };

// A growing array of plain values whose new room is left unwritten.
template <typename T>
class RawBuffer {
public:
    T* grow(size_t n) {
        if (size_ + n > capacity_) reserve(size_ + n);
        T* at = data_.get() + size_;
        size_ += n;
        return at;
    }
    void shrink(size_t size) { size_ = size; }
    void clear() { size_ = 0; }
    size_t size() const { return size_; }
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    T& operator[](size_t i) { return data_[i]; }

private:
    void reserve(size_t need) {
        size_t cap = capacity_ ? capacity_ * 2 : 1024;
        while (cap < need) cap *= 2;
        std::unique_ptr<T[]> bigger(new T[cap]);
        std::copy(data_.get(), data_.get() + size_, bigger.get());
        data_ = std::move(bigger);
        capacity_ = cap;
    }
    std::unique_ptr<T[]> data_;
    size_t size_ = 0, capacity_ = 0;
};

class SpriteBatch {
public:
    SpriteBatch() = default;
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    bool init(std::string& err);
    void begin();
    // Adds a convex (or centre-star-shaped) polygon of 3 to 8 points drawn as
    // a fan from point 0; polygons wholly outside the view are dropped.
    void addFan(GLuint texture, StencilUse stencil, const Vertex* points, int count);
    // The parallelogram around (cx, cy) with corners c -/+ q -/+ r, in the
    // order -q-r, +q-r, +q+r, -q+r, and the texture rect's corners to match.
    inline void addQuad(GLuint texture, StencilUse stencil, float cx, float cy, float qx, float qy, float rx, float ry,
                        const QuadUv& uv, uint32_t rgba);
    void clearStencil();
    // Uploads and draws everything added since begin(); returns the draw calls made.
    int flush();
    int vertexCount() const { return int(vertices_.size()); }

private:
    // A command's quads run up to the next command's first vertex (or the end).
    struct Command {
        enum class Type : uint8_t { Draw, ClearStencil } type;
        GLuint texture = 0;
        StencilUse stencil = StencilUse::Off;
        uint32_t firstVertex = 0;
        uint32_t baseVertex = 0;  // where the run's 16-bit indices count from
    };
    static constexpr uint32_t kRunQuads = 16384;  // what 16-bit indices reach
    // Room for one more quad in the current run, after starting a new run
    // when the texture or stencil use differs or the indices would not reach.
    Vertex* quadFor(GLuint texture, StencilUse stencil) {
        const uint32_t first = uint32_t(vertices_.size());
        if (!runOpen_ || texture != runTexture_ || stencil != runStencil_ || first - baseVertex_ >= 4 * kRunQuads)
            startRun(texture, stencil, first);
        return vertices_.grow(4);
    }
    void startRun(GLuint texture, StencilUse stencil, uint32_t first);
    void applyStencil(StencilUse use);

    GlProgram program_;
    GLint textureLoc_ = -1, cutoffLoc_ = -1;
    GLuint vbo_ = 0, ibo_ = 0;
    RawBuffer<Vertex> vertices_;
    std::vector<Command> commands_;
    uint32_t baseVertex_ = 0;
    bool runOpen_ = false;  // the last command is a run that quads can join
    GLuint runTexture_ = 0;
    StencilUse runStencil_ = StencilUse::Off;
};

inline void SpriteBatch::addQuad(GLuint texture, StencilUse stencil, float cx, float cy, float qx, float qy, float rx,
                                 float ry, const QuadUv& uv, uint32_t rgba) {
    // Outside the view when the centre is further off than the half extent.
    const float extentX = std::fabs(qx) + std::fabs(rx), extentY = std::fabs(qy) + std::fabs(ry);
    if (std::fabs(cx) - extentX > 1 || std::fabs(cy) - extentY > 1) return;
    Vertex* out = quadFor(texture, stencil);
    out[0] = {cx - qx - rx, cy - qy - ry, uv.corner[0], rgba};
    out[1] = {cx + qx - rx, cy + qy - ry, uv.corner[1], rgba};
    out[2] = {cx + qx + rx, cy + qy + ry, uv.corner[2], rgba};
    out[3] = {cx - qx + rx, cy - qy + ry, uv.corner[3], rgba};
}

}  // namespace soothe::render
