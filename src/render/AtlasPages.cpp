#include "render/AtlasPages.h"

#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <utility>

namespace soothe::render {

struct AtlasPages::Page {
    GLuint texture = 0;
    int width = 0, height = 0;
    int levels = 1;
    bool glyphs = false;  // glyph pages and sprite pages are kept apart
    bool pinned = false;  // holds glyphs or the white patch: never released alone
    int group = 0;
    size_t used = 0;  // pixels of the rects packed on it
    stbrp_context packer{};
    std::vector<stbrp_node> nodes;
};

namespace {

// Small enough that a scene with a few icons and some text takes one megabyte.
constexpr int kMinPageSize = 512;
// On mipmapped pages pictures start on multiples of this, so that the first
// levels below split no texel between two pictures.
constexpr int kMipAlign = 4;

int floorPowerOfTwo(int v) {
    int p = 1;
    while (p * 2 <= v) p *= 2;
    return p;
}

int levelCount(int width, int height) {
    int levels = 1;
    for (int side = std::max(width, height); side > 1; side /= 2) ++levels;
    return levels;
}

int queryMaxTextureSize() {
    GLint maxSize = 2048;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    return std::max(int(maxSize), 64);
}

void setFiltering(bool mipmaps) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

bool packsAll(std::vector<stbrp_rect> rects, int width, int height) {
    std::vector<stbrp_node> nodes(static_cast<size_t>(width));
    stbrp_context ctx{};
    stbrp_init_target(&ctx, width, height, nodes.data(), int(nodes.size()));
    return stbrp_pack_rects(&ctx, rects.data(), int(rects.size())) == 1;
}

// The smallest page that takes every pending picture (512x512, 1024x512,
// 1024x1024, ...), else the largest. Sides stay powers of two so that
// mipmaps work on every GL ES 2 GPU.
std::pair<int, int> pageSizeFor(const std::vector<stbrp_rect>& pending, int maxSide) {
    for (int side = kMinPageSize; side <= maxSide; side *= 2) {
        if (side > kMinPageSize && packsAll(pending, side, side / 2)) return {side, side / 2};
        if (side < maxSide && packsAll(pending, side, side)) return {side, side};
    }
    return {maxSide, maxSide};
}

void uploadRect(int level, int x, int y, const Image& image) {
    glTexSubImage2D(GL_TEXTURE_2D, level, x, y, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    image.rgba.data());
}

// The picture on a transparent canvas of whole alignment blocks, or cut to `width` x `height`.
Image onCanvas(const Image& image, int align, int width = 0, int height = 0) {
    Image canvas;
    canvas.width = width > 0 ? width : (image.width + align - 1) / align * align;
    canvas.height = height > 0 ? height : (image.height + align - 1) / align * align;
    canvas.rgba.assign(size_t(canvas.width) * size_t(canvas.height) * 4, 0);
    const int w = std::min(image.width, canvas.width);
    for (int y = 0; y < std::min(image.height, canvas.height); ++y)
        std::copy_n(&image.rgba[size_t(y) * size_t(image.width) * 4], size_t(w) * 4,
                    &canvas.rgba[size_t(y) * size_t(canvas.width) * 4]);
    return canvas;
}

// The picture back out of its level 0 (placed after all where levels are not wanted).
Image middleOf(const Image& level0, int width, int height, int padding) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        std::copy_n(&level0.rgba[(size_t(y + padding) * size_t(level0.width) + size_t(padding)) * 4], size_t(width) * 4,
                    &image.rgba[size_t(y) * size_t(width) * 4]);
    return image;
}

}  // namespace

AtlasPages::AtlasPages(int maxPageSize, int padding)
    : maxTextureSize_(queryMaxTextureSize()),
      maxPageSize_(floorPowerOfTwo(std::clamp(maxPageSize, kMinPageSize, maxTextureSize_))),
      padding_(std::max(padding, 0)) {}

AtlasPages::~AtlasPages() { clear(); }

void AtlasPages::clear() {
    for (auto& page : pages_) glDeleteTextures(1, &page->texture);
    pages_.clear();
    for (const Single& s : singles_) glDeleteTextures(1, &s.texture);
    singles_.clear();
    white_ = {};
}

size_t AtlasPages::pageBytes(int width, int height, bool mipmapped) {
    const size_t base = size_t(width) * size_t(height) * 4;
    return mipmapped ? base + base / 3 : base;
}

size_t AtlasPages::textureBytes() const {
    size_t bytes = 0;
    for (const auto& page : pages_) bytes += pageBytes(page->width, page->height, page->levels > 1);
    for (const Single& s : singles_) bytes += s.bytes;
    return bytes;
}

// A level whose texels the pictures' whole blocks cover, and whose filtering
// reaches no further than their padding, is read only where they wrote it.
// Deeper levels place pictures at rounded-down positions and average across
// neighbours.
bool AtlasPages::clearsLevel(int level) const { return (1 << level) > kMipAlign || (1 << level) > 2 * padding_; }

AtlasPages::Page& AtlasPages::newPage(int width, int height, bool mipmapped) {
    auto page = std::make_unique<Page>();
    page->width = width;
    page->height = height;
    page->levels = mipmapped ? levelCount(width, height) : 1;
    page->nodes.resize(size_t(width));
    stbrp_init_target(&page->packer, width, height, page->nodes.data(), int(page->nodes.size()));
    glGenTextures(1, &page->texture);
    glBindTexture(GL_TEXTURE_2D, page->texture);
    setFiltering(mipmapped);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Every picture comes with its padding, so filtering never reads past
    // what was uploaded; on mipmapped pages only the deep levels need
    // clearing (a GPU may hand out any bytes), a strip at a time, not from a
    // page-sized buffer.
    std::vector<uint8_t> zeros;
    for (int level = 0; level < page->levels; ++level) {
        const int w = std::max(width >> level, 1), h = std::max(height >> level, 1), rows = std::min(h, 64);
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        if (!mipmapped || !clearsLevel(level)) continue;
        zeros.resize(size_t(w) * size_t(rows) * 4, 0);
        for (int y = 0; y < h; y += rows)
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, y, w, std::min(rows, h - y), GL_RGBA, GL_UNSIGNED_BYTE,
                            zeros.data());
    }
    pages_.push_back(std::move(page));
    return *pages_.back();
}

// The border around a picture placed at (x, y) + padding: its edge pixels
// repeated outwards (or transparent), a strip at a time so that the picture
// is never copied whole.
void AtlasPages::uploadPadding(int x, int y, const Image& image, bool extrude) {
    const int p = padding_, w = image.width, h = image.height;
    if (p == 0) return;
    const auto pixel = [&](int px, int py) -> const uint8_t* {
        static constexpr uint8_t kClear[4] = {0, 0, 0, 0};
        if (!extrude) return kClear;
        const size_t cx = size_t(std::clamp(px, 0, w - 1)), cy = size_t(std::clamp(py, 0, h - 1));
        return &image.rgba[(cy * size_t(w) + cx) * 4];
    };
    std::vector<uint8_t> strip;
    const auto send = [&](int sx, int sy, int sw, int sh, int fromX, int fromY) {
        strip.resize(size_t(sw) * size_t(sh) * 4);
        for (int j = 0; j < sh; ++j)
            for (int i = 0; i < sw; ++i)
                std::copy_n(pixel(fromX + i, fromY + j), 4, &strip[(size_t(j) * size_t(sw) + size_t(i)) * 4]);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x + sx, y + sy, sw, sh, GL_RGBA, GL_UNSIGNED_BYTE, strip.data());
    };
    send(0, 0, w + 2 * p, p, -p, -p);     // top, corners included
    send(0, p + h, w + 2 * p, p, -p, h);  // bottom
    send(0, p, p, h, -p, 0);              // left
    send(p + w, p, p, h, w, 0);           // right
}

std::vector<Image> AtlasPages::mipLevels(const Image& image, int padding) {
    std::vector<Image> levels;
    levels.push_back(onCanvas(extruded(image, padding), kMipAlign));
    while (levels.back().width > 1 || levels.back().height > 1) levels.push_back(halved(levels.back()));
    return levels;
}

size_t AtlasPages::levelBytes(const std::vector<Image>& levels) {
    size_t bytes = 0;
    for (const Image& level : levels) bytes += level.rgba.size();
    return bytes;
}

void AtlasPages::uploadLevels(const Page& page, int x, int y, const std::vector<Image>& levels) {
    for (int l = 0; l < page.levels && l < int(levels.size()); ++l) {
        const Image& level = levels[size_t(l)];
        // Deep levels round positions down: keep the picture inside the level.
        const int lx = x >> l, ly = y >> l;
        const int w = std::min(level.width, std::max(page.width >> l, 1) - lx);
        const int h = std::min(level.height, std::max(page.height >> l, 1) - ly);
        if (w == level.width && h == level.height)
            uploadRect(l, lx, ly, level);
        else if (w > 0 && h > 0)
            uploadRect(l, lx, ly, onCanvas(level, 1, w, h));
    }
}

AtlasRegion AtlasPages::upload(Page& page, int x, int y, const Image& image, bool extrude,
                               const std::vector<Image>* levels) {
    glBindTexture(GL_TEXTURE_2D, page.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (page.levels > 1) {
        uploadLevels(page, x, y, levels ? *levels : mipLevels(image, padding_));
    } else {
        uploadRect(0, x + padding_, y + padding_, image);
        uploadPadding(x, y, image, extrude);
    }
    const float su = 1.0f / float(page.width), sv = 1.0f / float(page.height);
    const int px = x + padding_, py = y + padding_;
    return {page.texture, float(px) * su, float(py) * sv, float(px + image.width) * su, float(py + image.height) * sv};
}

// One texture for a picture add() was given (glyphs and the white patch
// never come near this size): sprites of this size go through addAlone().
// A stand-alone texture of `pixels` (null: empty), kept under `key` (0: its own name).
GLuint AtlasPages::newSingle(int width, int height, const uint8_t* pixels, GLuint key) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    setFiltering(false);  // may not be a power of two
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    singles_.push_back({tex, size_t(width) * size_t(height) * 4, key ? key : tex});
    return tex;
}

AtlasRegion AtlasPages::single(const Image& image) {
    if (image.width > maxTextureSize_ || image.height > maxTextureSize_) return {};
    return {newSingle(image.width, image.height, image.rgba.data(), 0), 0, 0, 1, 1};
}

AlonePicture AtlasPages::planAlone(int width, int height) const {
    AlonePicture picture;
    picture.width = width;
    picture.height = height;
    if (width <= 0 || height <= 0) return picture;
    const int side = std::min(kTileSide, maxTextureSize_);
    // A picture that fits takes one texture and needs no border.
    const bool one = width <= side && height <= side;
    const int step = one ? std::max(width, height) : side - 2;
    for (int y0 = 0; y0 < height; y0 += step)
        for (int x0 = 0; x0 < width; x0 += step) {
            Tile t;
            t.x0 = x0;
            t.y0 = y0;
            t.x1 = std::min(x0 + step, width);
            t.y1 = std::min(y0 + step, height);
            t.tx0 = std::max(t.x0 - 1, 0);
            t.ty0 = std::max(t.y0 - 1, 0);
            t.tx1 = std::min(t.x1 + 1, width);
            t.ty1 = std::min(t.y1 + 1, height);
            const float tw = float(t.tx1 - t.tx0), th = float(t.ty1 - t.ty0);
            t.region = {0, float(t.x0 - t.tx0) / tw, float(t.y0 - t.ty0) / th, float(t.x1 - t.tx0) / tw,
                        float(t.y1 - t.ty0) / th};
            picture.tiles.push_back(t);
        }
    return picture;
}

size_t AtlasPages::makeTile(AlonePicture& picture) {
    if (picture.made >= picture.tiles.size()) return 0;
    const size_t bytes = picture.nextBytes();
    Tile& t = picture.tiles[picture.made];
    t.region.texture = newSingle(t.tx1 - t.tx0, t.ty1 - t.ty0, nullptr, picture.key());
    ++picture.made;
    return bytes;
}

void AtlasPages::addRows(const AlonePicture& picture, int y, int rows, const uint8_t* pixels) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const size_t stride = size_t(picture.width) * 4;
    for (size_t i = 0; i < picture.made; ++i) {
        const Tile& t = picture.tiles[i];
        const int from = std::max(y, t.ty0), to = std::min(y + rows, t.ty1);
        if (from >= to) continue;
        glBindTexture(GL_TEXTURE_2D, t.region.texture);
        const int w = t.tx1 - t.tx0;
        const uint8_t* src = pixels + size_t(from - y) * stride;
        if (w == picture.width) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, from - t.ty0, w, to - from, GL_RGBA, GL_UNSIGNED_BYTE, src);
            continue;
        }
        // GL ES 2 has no row length for uploads: the tile's columns are copied out.
        const size_t part = size_t(w) * 4;
        scratch_.resize(part * size_t(to - from));
        for (int r = 0; r < to - from; ++r)
            std::copy_n(src + size_t(r) * stride + size_t(t.tx0) * 4, part, &scratch_[size_t(r) * part]);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, from - t.ty0, w, to - from, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
    }
}

AlonePicture AtlasPages::addAlone(int width, int height, const std::function<const uint8_t*(int y, int& rows)>& band) {
    AlonePicture picture = planAlone(width, height);
    if (picture.tiles.empty()) return picture;
    int y = 0, rows = 0;
    const uint8_t* pixels = band(0, rows);
    if (pixels && rows >= height && picture.tiles.size() == 1) {  // the whole picture at once, in one texture
        picture.tiles.front().region.texture = newSingle(width, height, pixels, 0);
        picture.made = 1;
        return picture;
    }
    while (makeTile(picture) > 0) {
    }
    while (pixels && rows > 0) {
        rows = std::min(rows, height - y);
        addRows(picture, y, rows, pixels);
        y += rows;
        if (y >= height) break;
        pixels = band(y, rows);
    }
    if (y < height) {
        release(picture);
        picture.made = 0;
    }
    return picture;
}

void AtlasPages::deleteSingles(GLuint key) {
    if (key == 0) return;
    std::erase_if(singles_, [key](const Single& s) {
        if (s.key != key) return false;
        glDeleteTextures(1, &s.texture);
        return true;
    });
}

void AtlasPages::release(const AlonePicture& picture) { deleteSingles(picture.key()); }

size_t AtlasPages::releaseTexture(GLuint texture) {
    for (size_t i = 0; i < pages_.size(); ++i) {
        const Page& page = *pages_[i];
        if (page.texture != texture) continue;
        if (page.pinned) return 0;
        const size_t bytes = pageBytes(page.width, page.height, page.levels > 1);
        glDeleteTextures(1, &page.texture);
        pages_.erase(pages_.begin() + std::ptrdiff_t(i));
        return bytes;
    }
    size_t bytes = 0;
    for (const Single& s : singles_)
        if (s.key == texture) bytes += s.bytes;
    deleteSingles(texture);
    return bytes;
}

void AtlasPages::release(const AtlasRegion& region) { deleteSingles(region.texture); }

size_t AtlasPages::rectArea(int width, int height, bool mipmapped) const {
    const int align = mipmapped ? kMipAlign : 1;
    const auto side = [&](int v) { return size_t((v + 2 * padding_ + align - 1) / align * align); };
    return side(width) * side(height);
}

size_t AtlasPages::freeArea(bool mipmapped, int group) const {
    size_t free = 0;
    for (const auto& page : pages_)
        if ((page->levels > 1) == mipmapped && !page->glyphs && page->group == group)
            free += size_t(page->width) * size_t(page->height) - page->used;
    return free;
}

std::vector<AtlasRegion> AtlasPages::add(std::vector<Image> images, bool extrude, bool mipmapped,
                                         const std::vector<std::pair<int, int>>& comingToo, int group,
                                         std::vector<std::vector<Image>> levels) {
    std::vector<AtlasRegion> regions(images.size());
    std::vector<stbrp_rect> pending;
    mipmapped = mipmapped && extrude;  // glyphs are rasterised at about the size they show
    const int align = mipmapped ? kMipAlign : 1;
    levels.resize(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        Image& im = images[i];
        if (im.width <= 0 || im.height <= 0) continue;
        const int w = im.width + 2 * padding_, h = im.height + 2 * padding_;
        const bool isAlone = w > maxPageSize_ / 2 || h > maxPageSize_ / 2;
        if (!levels[i].empty() && (isAlone || !mipmapped)) {  // made for a page it does not go to
            im = middleOf(levels[i].front(), im.width, im.height, padding_);
            levels[i] = {};
        }
        if (isAlone) {
            regions[i] = single(im);
            im = {};
            continue;
        }
        stbrp_rect r{};
        r.id = int(i);
        r.w = (w + align - 1) / align * align;
        r.h = (h + align - 1) / align * align;
        pending.push_back(r);
    }
    // Existing pages of the same kind first, then fresh ones until everything fits.
    for (size_t p = 0; !pending.empty(); ++p) {
        Page* page = p < pages_.size() ? pages_[p].get() : nullptr;
        if (page && ((page->levels > 1) != mipmapped || page->glyphs == extrude || page->group != group)) continue;
        if (!page) {
            std::vector<stbrp_rect> sizing = pending;
            for (const auto& [cw, ch] : comingToo) {
                stbrp_rect r{};
                r.w = (cw + 2 * padding_ + align - 1) / align * align;
                r.h = (ch + 2 * padding_ + align - 1) / align * align;
                if (r.w <= maxPageSize_ / 2 && r.h <= maxPageSize_ / 2) sizing.push_back(r);
            }
            const auto [w, h] = pageSizeFor(sizing, maxPageSize_);
            page = &newPage(w, h, mipmapped);
            page->glyphs = page->pinned = !extrude;
            page->group = group;
        }
        stbrp_pack_rects(&page->packer, pending.data(), int(pending.size()));
        std::vector<stbrp_rect> rest;
        for (const stbrp_rect& r : pending) {
            if (!r.was_packed) {
                rest.push_back(r);
                continue;
            }
            page->used += size_t(r.w) * size_t(r.h);
            Image& im = images[size_t(r.id)];
            std::vector<Image>& made = levels[size_t(r.id)];
            regions[size_t(r.id)] = upload(*page, r.x, r.y, im, extrude, made.empty() ? nullptr : &made);
            im = {};
            made = {};
        }
        // A fresh largest page takes any single picture up to half its side, so this ends.
        pending = std::move(rest);
    }
    return regions;
}

AtlasRegion AtlasPages::add(Image image, bool extrude) {
    std::vector<Image> one;
    one.push_back(std::move(image));
    return add(std::move(one), extrude).front();
}

const AtlasRegion& AtlasPages::white() {
    if (!white_) {
        Image im;
        im.width = im.height = 4;
        im.rgba.assign(4 * 4 * 4, 255);
        const AtlasRegion r = add(std::move(im), true);
        for (auto& page : pages_)
            if (page->texture == r.texture) page->pinned = true;
        // Sample the middle only: every vertex reads the same opaque texel.
        const float cu = (r.u0 + r.u1) * 0.5f, cv = (r.v0 + r.v1) * 0.5f;
        white_ = {r.texture, cu, cv, cu, cv};
    }
    return white_;
}

}  // namespace soothe::render
