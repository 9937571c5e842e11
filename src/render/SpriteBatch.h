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
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render/Affine2.h"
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
// The same bytes, the four channels (lanes r, g, b, a) at once where the CPU
// has vectors: with a tint per sprite this runs once a sprite.
inline uint32_t premultipliedRgba(Lanes rgba) {
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const __m128 held = _mm_min_ps(_mm_max_ps(__m128(rgba), zero), one);
    // Colour channels times alpha; alpha itself times one (exact).
    const __m128 alphaOne = _mm_shuffle_ps(held, one, _MM_SHUFFLE(0, 0, 3, 3));
    const __m128 by = _mm_shuffle_ps(alphaOne, alphaOne, _MM_SHUFFLE(2, 0, 0, 0));
    const __m128 scaled = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(held, by), _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f));
    const __m128i ints = _mm_cvttps_epi32(scaled);
    const __m128i words = _mm_packs_epi32(ints, ints);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
#else
    return premultipliedRgbaScalar(rgba[0], rgba[1], rgba[2], rgba[3]);
#endif
}
inline uint32_t premultipliedRgba(float r, float g, float b, float a) { return premultipliedRgba(Lanes{r, g, b, a}); }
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

// A quad's texture corners and tint, paired vertex by vertex as they are
// stored: the same for every quad of a run of one sprite in one tint.
struct QuadLook {
    LaneBits uvRgba01, uvRgba23;  // [uv0 rgba uv1 rgba], [uv2 rgba uv3 rgba]
    QuadLook(const QuadUv& uv, uint32_t rgba)
        : uvRgba01{uv.corner[0], rgba, uv.corner[1], rgba}, uvRgba23{uv.corner[2], rgba, uv.corner[3], rgba} {}
    void setRgba(uint32_t rgba) {
        const LaneBits tint{rgba, rgba, rgba, rgba};
        uvRgba01 = __builtin_shufflevector(uvRgba01, tint, 0, 4, 2, 6);
        uvRgba23 = __builtin_shufflevector(uvRgba23, tint, 0, 4, 2, 6);
    }
};

// The parallelogram around the centre (lanes cx, cy, cx, cy) with half axes
// q and r (lanes qx, qy, rx, ry): outside the view when the centre is further
// off than the half extent.
inline bool outsideView(Lanes centre, Lanes axes) {
    const Lanes a = absLanes(axes);
    return (laneMask(absLanes(centre) - (a + __builtin_shufflevector(a, a, 2, 3, 2, 3)) > 1.0f) & 3) != 0;
}

// Its corners c -/+ q -/+ r in the order -q-r, +q-r, +q+r, -q+r, two a lane
// set, each sum in the same order as one corner at a time.
inline void putQuad(Vertex* out, Lanes centre, Lanes axes, const QuadLook& look) {
    constexpr uint32_t kSign = 0x80000000u;
    const Lanes q = Lanes(LaneBits(__builtin_shufflevector(axes, axes, 0, 1, 0, 1)) ^ LaneBits{kSign, kSign, 0, 0});
    const Lanes r = __builtin_shufflevector(axes, axes, 2, 3, 2, 3);
    const Lanes sides = centre + q;  // c - q, c + q
    const Lanes p01 = sides - r, p32 = sides + r;
    const Lanes look01 = Lanes(look.uvRgba01), look23 = Lanes(look.uvRgba23);
    const auto put = [out](int k, Lanes v) { std::memcpy(out + k, &v, sizeof v); };
    static_assert(sizeof(Lanes) == sizeof(Vertex));
    put(0, __builtin_shufflevector(p01, look01, 0, 1, 4, 5));
    put(1, __builtin_shufflevector(p01, look01, 2, 3, 6, 7));
    put(2, __builtin_shufflevector(p32, look23, 2, 3, 4, 5));
    put(3, __builtin_shufflevector(p32, look23, 0, 1, 6, 7));
}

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
    // Room for `quads` quads of one run, written in place with putQuad();
    // they count from closeQuads(), which takes where writing stopped.
    // Nothing else may be added in between.
    Vertex* openQuads(GLuint texture, StencilUse stencil, size_t quads);
    void closeQuads(const Vertex* end);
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
    };
    // What 16-bit indices reach: a longer run is drawn a part at a time.
    static constexpr uint32_t kRunQuads = 16384;
    // Room for one more quad in the current run, after starting a new run
    // when the texture or stencil use differs.
    Vertex* quadFor(GLuint texture, StencilUse stencil) {
        if (!runOpen_ || texture != runTexture_ || stencil != runStencil_)
            startRun(texture, stencil, uint32_t(vertices_.size()));
        return vertices_.grow(4);
    }
    void startRun(GLuint texture, StencilUse stencil, uint32_t first);
    void applyStencil(StencilUse use);

    GlProgram program_;
    GLint textureLoc_ = -1, cutoffLoc_ = -1;
    GLuint vbo_ = 0, ibo_ = 0;
    RawBuffer<Vertex> vertices_;
    std::vector<Command> commands_;
    bool runOpen_ = false;  // the last command is a run that quads can join
    GLuint runTexture_ = 0;
    StencilUse runStencil_ = StencilUse::Off;
    // What openQuads() was asked for.
    struct Opened {
        GLuint texture = 0;
        StencilUse stencil = StencilUse::Off;
        uint32_t first = 0;
    } opened_;
};

inline void SpriteBatch::addQuad(GLuint texture, StencilUse stencil, float cx, float cy, float qx, float qy, float rx,
                                 float ry, const QuadUv& uv, uint32_t rgba) {
    const Lanes centre{cx, cy, cx, cy}, axes{qx, qy, rx, ry};
    if (!outsideView(centre, axes)) putQuad(quadFor(texture, stencil), centre, axes, QuadLook(uv, rgba));
}

}  // namespace soothe::render
