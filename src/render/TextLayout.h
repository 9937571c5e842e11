#pragma once
// Line breaking and glyph placement for one label, in the label's own space:
// world units, the block centred on the origin vertically. With a wrap width
// the block is that wide and centred on the origin, lines aligned inside it;
// without one the alignment is relative to the origin (Left starts there).
// Lines break at '\n', after spaces, and around CJK characters (not before
// closing punctuation nor after opening punctuation); a word longer than the
// wrap width is broken between its letters.

#include <cstdint>
#include <string>
#include <vector>

#include "core/DrawList.h"

namespace soothe::render {

// Glyph metrics in units of the line height.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual int glyphIndex(uint32_t codepoint) const = 0;
    virtual float advance(int glyph) const = 0;
    virtual float kerning(int left, int right) const = 0;
    virtual float ascent() const = 0;
};

struct PlacedGlyph {
    uint32_t codepoint = 0;
    int glyph = 0;
    int line = 0;
    float x = 0, baseline = 0;  // pen position
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    int lines = 0;
    float width = 0, height = 0;
};

std::vector<uint32_t> decodeUtf8(const std::string& text);
bool isCjk(uint32_t cp);

TextBlock layoutText(const std::string& utf8, const TextMetrics& metrics, float fontSize, TextAlign align,
                     float wrapWidth);

}  // namespace soothe::render
