#include "render/TmpTrace.h"
#include "render/AtlasPages.h"

#include <stb/stb_rect_pack.h>

#include <algorithm>

namespace soothe::render {

struct AtlasPages::Page {
    GLuint texture = 0;
    stbrp_context packer{};
    std::vector<stbrp_node> nodes;
    bool dirty = false;
};

namespace {

int floorPowerOfTwo(int v) {
    int p = 1;
    while (p * 2 <= v) p *= 2;
    return p;
}

void setFiltering(bool mipmaps) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

AtlasPages::AtlasPages(int pageSize, int padding) : padding_(std::max(padding, 0)) {
    GLint maxSize = 2048;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    pageSize_ = floorPowerOfTwo(std::clamp(pageSize, 64, std::max(int(maxSize), 64)));
}

AtlasPages::~AtlasPages() { clear(); }

void AtlasPages::clear() {
    for (auto& page : pages_) glDeleteTextures(1, &page->texture);
    pages_.clear();
    if (!singles_.empty()) glDeleteTextures(GLsizei(singles_.size()), singles_.data());
    singles_.clear();
    white_ = {};
}

AtlasPages::Page& AtlasPages::newPage() {
soothe_tmp::Scope _s("newPage");
    auto page = std::make_unique<Page>();
    page->nodes.resize(size_t(pageSize_));
    stbrp_init_target(&page->packer, pageSize_, pageSize_, page->nodes.data(), int(page->nodes.size()));
    glGenTextures(1, &page->texture);
    glBindTexture(GL_TEXTURE_2D, page->texture);
    setFiltering(true);
    // Cleared, so that mip levels never average in undefined memory.
    const std::vector<uint8_t> zeros(size_t(pageSize_) * size_t(pageSize_) * 4, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pageSize_, pageSize_, 0, GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
    page->dirty = true;
    pages_.push_back(std::move(page));
    return *pages_.back();
}

AtlasRegion AtlasPages::upload(Page& page, int x, int y, const Image& image, bool extrude) {
soothe_tmp::Scope _s("upload");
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
    const float s = 1.0f / float(pageSize_);
    return {page.texture, float(x + padding_) * s, float(y + padding_) * s,
            float(x + padding_ + image.width) * s, float(y + padding_ + image.height) * s};
}

AtlasRegion AtlasPages::single(const Image& image) {
soothe_tmp::Scope _s("single");
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (image.width > maxSize || image.height > maxSize) return {};
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    setFiltering(false);  // may not be a power of two
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    singles_.push_back(tex);
    return {tex, 0, 0, 1, 1};
}

std::vector<AtlasRegion> AtlasPages::add(const std::vector<const Image*>& images, bool extrude) {
    std::vector<AtlasRegion> regions(images.size());
    std::vector<stbrp_rect> pending;
    for (size_t i = 0; i < images.size(); ++i) {
        const Image& im = *images[i];
        if (im.width <= 0 || im.height <= 0) continue;
        const int w = im.width + 2 * padding_, h = im.height + 2 * padding_;
        if (w > pageSize_ || h > pageSize_) {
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
        const bool fresh = p >= pages_.size();
        Page& page = fresh ? newPage() : *pages_[p];
        stbrp_pack_rects(&page.packer, pending.data(), int(pending.size()));
        std::vector<stbrp_rect> rest;
        for (const stbrp_rect& r : pending) {
            if (r.was_packed)
                regions[size_t(r.id)] = upload(page, r.x, r.y, *images[size_t(r.id)], extrude);
            else
                rest.push_back(r);
        }
        // A fresh page takes any single picture that fits a page, so this ends.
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

void AtlasPages::finishUploads() {
    for (auto& page : pages_) {
        if (!page->dirty) continue;
        glBindTexture(GL_TEXTURE_2D, page->texture);
        glGenerateMipmap(GL_TEXTURE_2D);
        page->dirty = false;
    }
}

}  // namespace soothe::render
