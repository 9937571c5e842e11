#pragma once
// Rasterised glyphs in the shared atlas, one set per pixel size. The size is
// picked from the label's height on screen (rounded up to a power of two) so
// that text is drawn from a slightly larger bitmap, never a blown-up one.

#include <cstdint>
#include <unordered_map>
#include <utility>

#include "render/AtlasPages.h"
#include "render/Font.h"

namespace soothe::render {

struct CachedGlyph {
    AtlasRegion region;                    // empty for blank glyphs (spaces)
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // box around the pen, line heights, y up
};

class GlyphCache {
public:
    GlyphCache(const Font& font, AtlasPages& atlas) : font_(font), atlas_(atlas) {}

    static int pixelSizeFor(float screenPixels);
    const CachedGlyph& get(int glyph, int pixelSize);
    void clear() { glyphs_.clear(); }
    // Time spent making new glyphs since the last call.
    double takeMakingSeconds() { return std::exchange(makingSeconds_, 0.0); }

private:
    const Font& font_;
    AtlasPages& atlas_;
    std::unordered_map<uint64_t, CachedGlyph> glyphs_;
    double makingSeconds_ = 0;
};

}  // namespace soothe::render
