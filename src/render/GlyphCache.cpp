/*
 * Each glyph is rasterised on first request, put in the atlas with its coverage in all four
 * channels, and kept under glyph and pixel size together. Repeat lookups are answered from the
 * map, blank glyphs included.
 */
#include "render/GlyphCache.h"

#include <chrono>

namespace soothe::render {

int GlyphCache::pixelSizeFor(float screenPixels) {
    // Doubling from 16, a height of 40 gives 64, while everything above 128 gives 256.
    int size = 16;
    while (size < 256 && float(size) < screenPixels) size *= 2;
    return size;
}

const CachedGlyph& GlyphCache::get(int glyph, int pixelSize) {
    const uint64_t key = (uint64_t(uint32_t(glyph)) << 16) | uint64_t(pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    const auto start = std::chrono::steady_clock::now();
    CachedGlyph g;
    const GlyphBitmap bm = font_.render(glyph, pixelSize);
    if (bm.width > 0) {
        Image im;
        im.width = bm.width;
        im.height = bm.height;
        im.rgba.resize(bm.coverage.size() * 4);
        for (size_t i = 0; i < bm.coverage.size(); ++i)
            for (int c = 0; c < 4; ++c) im.rgba[i * 4 + size_t(c)] = bm.coverage[i];  // premultiplied white
        g.region = atlas_.add(std::move(im), false);
        const float s = 1.0f / float(pixelSize);
        g.x0 = float(bm.x0) * s;
        g.x1 = float(bm.x0 + bm.width) * s;
        // Bitmap rows run down but the box runs up, so at size 32 an offset of -24 with 32 rows
        // spans -0.25 to 0.75.
        g.y0 = -float(bm.y0 + bm.height) * s;
        g.y1 = -float(bm.y0) * s;
    }
    makingSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace soothe::render
