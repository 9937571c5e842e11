/*
 * Turns a label into textured quads: draw() makes sure a font is loaded, takes the label's line
 * layout from a cache or makes it, picks a glyph pixel size from the size on screen, and batches a
 * quad for each glyph that has a picture. Layouts last from frame to frame only through
 * endFrame(), which has to run once after each frame's drawing.
 */
#include "render/TextRenderer.h"

#include <functional>

#include "render/FontLocator.h"

namespace soothe::render {
namespace {

// Only narrows the search: layout() compares the fields themselves, so two labels with one hash
// cost an extra comparison and never share a block.
uint64_t layoutHash(const DrawText& label) {
    uint64_t h = std::hash<std::string>{}(label.text);
    const auto mix = [&h](uint64_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(std::hash<float>{}(label.fontSize));
    mix(std::hash<float>{}(label.wrapWidth));
    mix(uint64_t(label.align));
    return h;
}

}  // namespace

// Cached glyphs and layouts hold the old font's glyph indices and metrics, so both go; the new
// file is opened at the next draw.
void TextRenderer::setFontFile(const std::string& path, int faceIndex) {
    fontPath_ = path;
    fontFace_ = faceIndex;
    state_ = FontState::Unknown;
    glyphs_.clear();
    layouts_.clear();
}

bool TextRenderer::ensureFont() {
    // Missing sticks just as Ready does, so a failed lookup is logged once, not every frame, until
    // setFontFile() resets it.
    if (state_ != FontState::Unknown) return state_ == FontState::Ready;
    std::string err;
    FontFile file{fontPath_, fontFace_};
    if (file.path.empty()) {
        if (auto found = locateFont(err)) file = *found;
    }
    if (!file.path.empty() && font_.load(file.path, file.faceIndex, err)) {
        state_ = FontState::Ready;
        return true;
    }
    state_ = FontState::Missing;
    if (log_) log_("render: text is not drawn: " + err);
    return false;
}

const TextBlock& TextRenderer::layout(const DrawText& label) {
    const uint64_t key = layoutHash(label);
    auto [first, last] = layouts_.equal_range(key);
    for (auto it = first; it != last; ++it) {
        CachedLayout& c = it->second;
        if (c.fontSize == label.fontSize && c.wrapWidth == label.wrapWidth && c.align == label.align &&
            c.text == label.text) {
            c.used = true;
            return c.block;
        }
    }
    CachedLayout fresh{label.text, label.fontSize, label.wrapWidth, label.align,
                       layoutText(label.text, font_, label.fontSize, label.align, label.wrapWidth)};
    // The reference stays good while other layouts are added, as rehashing does not move elements;
    // erasing ends it.
    return layouts_.emplace(key, std::move(fresh))->second.block;
}

void TextRenderer::draw(const DrawItem& item, const Affine2& toClip, float viewPixelsY, StencilUse stencil,
                        SpriteBatch& batch) {
    if (!item.text || item.text->text.empty() || item.text->fontSize <= 0 || item.color.a <= 0 || !ensureFont()) return;
    const TextBlock& block = layout(*item.text);
    // Clip space is 2 high, so half the view's pixels per clip unit.
    const float fs = item.text->fontSize;
    // With a font size of 0.05, a yScale() of 2 and a view 1080 pixels high: 0.05 * 2 * 1080 * 0.5
    // = 54 pixels.
    const float screenPx = fs * toClip.yScale() * viewPixelsY * 0.5f;
    const int px = GlyphCache::pixelSizeFor(screenPx);
    const Color& c = item.color;
    const uint32_t tint = premultipliedRgba(c.r, c.g, c.b, c.a);

    for (const PlacedGlyph& pg : block.glyphs) {
        const CachedGlyph& cg = glyphs_.get(pg.glyph, px);
        if (!cg.region) continue;
        const float x0 = pg.x + cg.x0 * fs, x1 = pg.x + cg.x1 * fs;
        const float y0 = pg.baseline + cg.y0 * fs, y1 = pg.baseline + cg.y1 * fs;
        const AtlasRegion& uv = cg.region;
        // The glyph's box: its centre, and its half sides through the transform.
        const Vec2 centre = toClip.apply({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f});
        const float hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
        batch.addQuad(uv.texture, stencil, centre.x, centre.y, toClip.a * hw, toClip.b * hw, toClip.c * hh,
                      toClip.d * hh, QuadUv::of(uv.u0, uv.v1, uv.u1, uv.v0), tint);
    }
}

void TextRenderer::endFrame() {
    for (auto it = layouts_.begin(); it != layouts_.end();) {
        if (!it->second.used) {
            it = layouts_.erase(it);
        } else {
            // Cleared for the next frame, in which layout() must set it again for the entry to
            // survive.
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace soothe::render
