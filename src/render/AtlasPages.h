#pragma once
// Large shared textures that sprites and glyphs are packed into, so that a
// scene draws in a handful of calls. Pages are square powers of two with
// mipmaps; a picture too big for a page gets a texture of its own.

#include <memory>
#include <vector>

#include "render/Gl.h"
#include "render/Image.h"

namespace soothe::render {

struct AtlasRegion {
    GLuint texture = 0;                    // 0: not placed
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0: the picture's top row
    explicit operator bool() const { return texture != 0; }
};

class AtlasPages {
   public:
    // `pageSize` is clamped to what the GPU allows; `padding` pixels surround every picture.
    AtlasPages(int pageSize, int padding);
    ~AtlasPages();
    AtlasPages(const AtlasPages&) = delete;
    AtlasPages& operator=(const AtlasPages&) = delete;

    // Places premultiplied pictures; `extrude` repeats the edge pixels into the
    // padding (sprites), otherwise the padding stays transparent (glyphs).
    // Packing several at once fills pages more tightly.
    std::vector<AtlasRegion> add(const std::vector<const Image*>& images, bool extrude);
    AtlasRegion add(const Image& image, bool extrude) { return add({&image}, extrude).front(); }

    // A patch of white for untextured quads.
    const AtlasRegion& white();
    // Rebuilds the mipmaps of pages changed since the last call.
    void finishUploads();
    void clear();

    int pageSize() const { return pageSize_; }
    int pageCount() const { return int(pages_.size()); }
    int textureCount() const { return int(pages_.size() + singles_.size()); }

   private:
    struct Page;
    Page& newPage();
    AtlasRegion upload(Page& page, int x, int y, const Image& image, bool extrude);
    AtlasRegion single(const Image& image);

    int pageSize_;
    int padding_;
    std::vector<std::unique_ptr<Page>> pages_;
    std::vector<GLuint> singles_;
    AtlasRegion white_;
};

}  // namespace soothe::render
