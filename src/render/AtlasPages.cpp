#include "render/AtlasPages.h"

#include <stb/stb_rect_pack.h>

#include <algorithm>

namespace soothe::render {

struct AtlasPages::Page {
    GLuint texture = 0;
    int width = 0, height = 0;
    stbrp_context packer{};
    std::vector<stbrp_node> nodes;
    bool mipmaps = false;
    bool dirty = false;  // uploads since the mipmaps were last built
};

namespace {

// Small enough that a scene with a few icons and some text takes one megabyte.
constexpr int kMinPageSize = 512;

int floorPowerOfTwo(int v) {
    int p = 1;
    while (p * 2 <= v) p *= 2;
    return p;
}

int maxTextureSize() {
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

}  // namespace

AtlasPages::AtlasPages(int maxPageSize, int padding)
    : maxPageSize_(floorPowerOfTwo(std::clamp(maxPageSize, kMinPageSize, maxTextureSize()))),
      padding_(std::max(padding, 0)) {}

AtlasPages::~AtlasPages() { clear(); }

void AtlasPages::clear() {
    for (auto& page : pages_) glDeleteTextures(1, &page->texture);
    pages_.clear();
    for (const Single& s : singles_) glDeleteTextures(1, &s.texture);
    singles_.clear();
    white_ = {};
}

size_t AtlasPages::textureBytes() const {
    size_t bytes = 0;
    for (const auto& page : pages_) {
        const size_t base = size_t(page->width) * size_t(page->height) * 4;
        bytes += page->mipmaps ? base + base / 3 : base;
    }
    for (const Single& s : singles_) bytes += s.bytes;
    return bytes;
}

AtlasPages::Page& AtlasPages::newPage(int width, int height) {
    auto page = std::make_unique<Page>();
    page->width = width;
    page->height = height;
    page->nodes.resize(size_t(width));
    stbrp_init_target(&page->packer, width, height, page->nodes.data(), int(page->nodes.size()));
    glGenTextures(1, &page->texture);
    glBindTexture(GL_TEXTURE_2D, page->texture);
    setFiltering(false);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Cleared, so that mipmaps, if the page gets them, never average in
    // undefined memory; a strip at a time rather than a page-sized buffer.
    const int rows = std::min(height, 64);
    const std::vector<uint8_t> zeros(size_t(width) * size_t(rows) * 4, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int y = 0; y < height; y += rows)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, std::min(rows, height - y), GL_RGBA, GL_UNSIGNED_BYTE,
                        zeros.data());
    pages_.push_back(std::move(page));
    return *pages_.back();
}

AtlasRegion AtlasPages::upload(Page& page, int x, int y, const Image& image, bool extrude) {
    glBindTexture(GL_TEXTURE_2D, page.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (extrude) {
        const Image padded = extruded(image, padding_);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, padded.width, padded.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        padded.rgba.data());
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, x + padding_, y + padding_, image.width, image.height, GL_RGBA,
                        GL_UNSIGNED_BYTE, image.rgba.data());
    }
    page.dirty = true;
    const float su = 1.0f / float(page.width), sv = 1.0f / float(page.height);
    return {page.texture, float(x + padding_) * su, float(y + padding_) * sv,
            float(x + padding_ + image.width) * su, float(y + padding_ + image.height) * sv};
}

AtlasRegion AtlasPages::single(const Image& image) {
    if (image.width > maxTextureSize() || image.height > maxTextureSize()) return {};
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    setFiltering(false);  // may not be a power of two
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    singles_.push_back({tex, image.rgba.size()});
    return {tex, 0, 0, 1, 1};
}

void AtlasPages::release(const AtlasRegion& region) {
    const auto it = std::find_if(singles_.begin(), singles_.end(),
                                 [&](const Single& s) { return s.texture == region.texture; });
    if (it == singles_.end()) return;
    glDeleteTextures(1, &it->texture);
    singles_.erase(it);
}

std::vector<AtlasRegion> AtlasPages::add(const std::vector<const Image*>& images, bool extrude) {
    std::vector<AtlasRegion> regions(images.size());
    std::vector<stbrp_rect> pending;
    for (size_t i = 0; i < images.size(); ++i) {
        const Image& im = *images[i];
        if (im.width <= 0 || im.height <= 0) continue;
        const int w = im.width + 2 * padding_, h = im.height + 2 * padding_;
        if (w > maxPageSize_ / 2 || h > maxPageSize_ / 2) {
            regions[i] = single(im);
            continue;
        }
        stbrp_rect r{};
        r.id = int(i);
        r.w = w;
        r.h = h;
        pending.push_back(r);
    }
    // Existing pages first, then fresh ones until everything fits.
    for (size_t p = 0; !pending.empty(); ++p) {
        Page* page = p < pages_.size() ? pages_[p].get() : nullptr;
        if (!page) {
            const auto [w, h] = pageSizeFor(pending, maxPageSize_);
            page = &newPage(w, h);
        }
        stbrp_pack_rects(&page->packer, pending.data(), int(pending.size()));
        std::vector<stbrp_rect> rest;
        for (const stbrp_rect& r : pending) {
            if (r.was_packed)
                regions[size_t(r.id)] = upload(*page, r.x, r.y, *images[size_t(r.id)], extrude);
            else
                rest.push_back(r);
        }
        // A fresh largest page takes any single picture up to half its side, so this ends.
        pending = std::move(rest);
    }
    return regions;
}

const AtlasRegion& AtlasPages::white() {
    if (!white_) {
        Image im;
        im.width = im.height = 4;
        im.rgba.assign(4 * 4 * 4, 255);
        const AtlasRegion r = add(im, true);
        // Sample the middle only: every vertex reads the same opaque texel.
        const float cu = (r.u0 + r.u1) * 0.5f, cv = (r.v0 + r.v1) * 0.5f;
        white_ = {r.texture, cu, cv, cu, cv};
    }
    return white_;
}

void AtlasPages::useMipmaps(GLuint texture) {
    for (auto& page : pages_) {
        if (page->texture != texture || page->mipmaps) continue;
        glBindTexture(GL_TEXTURE_2D, page->texture);
        setFiltering(true);
        page->mipmaps = page->dirty = true;
    }
}

void AtlasPages::finishUploads() {
    for (auto& page : pages_) {
        if (!page->mipmaps || !page->dirty) continue;
        glBindTexture(GL_TEXTURE_2D, page->texture);
        glGenerateMipmap(GL_TEXTURE_2D);
        page->dirty = false;
    }
}

}  // namespace soothe::render
