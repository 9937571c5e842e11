#pragma once
// One TrueType face (a TTF file or a face of a TTC collection). Metrics are in
// units of the line height: ascent - descent == 1.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/TextLayout.h"

namespace soothe::render {

class MappedFile;

struct GlyphBitmap {
    int x0 = 0, y0 = 0;  // offset of the top-left pixel from the pen, y down
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;
};

class Font : public TextMetrics {
public:
    Font();
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool load(const std::string& path, int faceIndex, std::string& err);
    bool loaded() const { return loaded_; }

    int glyphIndex(uint32_t codepoint) const override;
    float ascent() const override { return ascent_; }
    float advance(int glyph) const override;
    float kerning(int left, int right) const override;
    // Coverage bitmap for a line height of `pixelHeight` pixels.
    GlyphBitmap render(int glyph, int pixelHeight) const;

private:
    struct Face;
    std::unique_ptr<MappedFile> file_;  // the face reads its tables straight from it
    std::unique_ptr<Face> face_;
    float unitScale_ = 0;  // font units -> line heights
    float ascent_ = 0;
    bool loaded_ = false;
};

}  // namespace soothe::render
