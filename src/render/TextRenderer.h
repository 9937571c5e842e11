#pragma once
// Text items: finds and loads the font on first use, lays labels out (cached
// while they stay on screen) and emits one quad per glyph into the batch.

#include <string>
#include <unordered_map>

#include "render/Affine2.h"
#include "render/Font.h"
#include "render/GlyphCache.h"
#include "render/RenderLog.h"
#include "render/SpriteBatch.h"
#include "render/TextLayout.h"

namespace soothe::render {

class TextRenderer {
public:
    TextRenderer(AtlasPages& atlas, const RenderLog& log) : glyphs_(font_, atlas), log_(log) {}

    // Overrides the SOOTHE_FONT / system lookup; an empty path restores it.
    void setFontFile(const std::string& path, int faceIndex);
    // `toClip` maps the label's space to clip space; `viewPixelsY` is the view height in pixels.
    void draw(const DrawItem& item, const Affine2& toClip, float viewPixelsY, StencilUse stencil, SpriteBatch& batch);
    // Forgets layouts of labels not drawn since the last call.
    void endFrame();
    void releaseGlyphs() { glyphs_.clear(); }
    double takeGlyphSeconds() { return glyphs_.takeMakingSeconds(); }

private:
    bool ensureFont();
    const TextBlock& layout(const DrawText& label);

    Font font_;
    GlyphCache glyphs_;
    const RenderLog& log_;
    std::string fontPath_;
    int fontFace_ = 0;
    enum class FontState { Unknown, Ready, Missing } state_ = FontState::Unknown;

    struct CachedLayout {
        std::string text;
        float fontSize, wrapWidth;
        TextAlign align;
        TextBlock block;
        bool used = true;
    };
    // By a hash of text and settings; a hit is confirmed against the stored
    // copy, so an unchanged label costs no allocation per frame.
    std::unordered_multimap<uint64_t, CachedLayout> layouts_;
};

}  // namespace soothe::render
