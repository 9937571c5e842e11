/*
 * Reads one face with stb_truetype and turns its font units into line heights through a single
 * factor, unitScale_. load() has to succeed first; until then glyph queries answer 0 and render()
 * gives an empty bitmap. glyphIndex() supplies the glyph numbers that the other queries take.
 */
#include "render/Font.h"

#include <stb/stb_truetype.h>

#include "render/MappedFile.h"

namespace soothe::render {

struct Font::Face {
    stbtt_fontinfo info{};
};

Font::Font() : file_(std::make_unique<MappedFile>()), face_(std::make_unique<Face>()) {}
Font::~Font() = default;

bool Font::load(const std::string& path, int faceIndex, std::string& err) {
    loaded_ = false;
    if (!file_->open(path)) {
        err = "cannot open font '" + path + "'";
        return false;
    }
    const unsigned char* data = file_->data();
    // stb_truetype gets no file size, so a file too short for its header is turned away before it
    // is read.
    const int offset = file_->size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(data, faceIndex);
    if (offset < 0 || !stbtt_InitFont(&face_->info, data, offset)) {
        err = "'" + path + "' is not a TrueType font (face " + std::to_string(faceIndex) + ")";
        file_->close();
        return false;
    }
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&face_->info, &asc, &desc, &gap);
    // Descent is normally negative, so the difference is the line height. An ascent of 1900 and a
    // descent of -500 give a scale of 1/2400 and ascent_ of about 0.79; zero or less could not be
    // divided by.
    if (asc - desc <= 0) {
        err = "font '" + path + "' has no vertical metrics";
        return false;
    }
    unitScale_ = 1.0f / float(asc - desc);
    ascent_ = float(asc) * unitScale_;
    loaded_ = true;
    return true;
}

int Font::glyphIndex(uint32_t codepoint) const {
    return loaded_ ? stbtt_FindGlyphIndex(&face_->info, int(codepoint)) : 0;
}

float Font::advance(int glyph) const {
    if (!loaded_) return 0;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&face_->info, glyph, &adv, &lsb);
    return float(adv) * unitScale_;
}

float Font::kerning(int left, int right) const {
    return loaded_ ? float(stbtt_GetGlyphKernAdvance(&face_->info, left, right)) * unitScale_ : 0.0f;
}

GlyphBitmap Font::render(int glyph, int pixelHeight) const {
    GlyphBitmap bm;
    if (!loaded_) return bm;
    const float scale = unitScale_ * float(pixelHeight);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    bm.x0 = x0;
    bm.y0 = y0;
    bm.width = x1 - x0;
    bm.height = y1 - y0;
    // A space has an empty box. Both sizes become 0 together, so callers need test only one.
    if (bm.width <= 0 || bm.height <= 0) {
        bm.width = bm.height = 0;
        return bm;
    }
    bm.coverage.assign(size_t(bm.width) * size_t(bm.height), 0);
    stbtt_MakeGlyphBitmap(&face_->info, bm.coverage.data(), bm.width, bm.height, bm.width, scale, scale, glyph);
    return bm;
}

}  // namespace soothe::render
