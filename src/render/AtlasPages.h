#pragma once
// Shared textures that sprites and glyphs are packed into, so that a scene
// draws in a handful of calls. A page is sized to what the first batch packed
// into it needs (a power of two, at most the largest page size), so a scene
// with little art takes little memory; a picture wider or taller than half
// the largest page gets a texture of its own instead of forcing a huge page.
// Pages have mipmaps only once something on them is drawn below half size.

#include <cstddef>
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
    // `maxPageSize` is clamped to what the GPU allows; `padding` pixels surround every picture.
    AtlasPages(int maxPageSize, int padding);
    ~AtlasPages();
    AtlasPages(const AtlasPages&) = delete;
    AtlasPages& operator=(const AtlasPages&) = delete;

    // Places premultiplied pictures; `extrude` repeats the edge pixels into the
    // padding (sprites), otherwise the padding stays transparent (glyphs).
    // Packing several at once fills pages more tightly.
    std::vector<AtlasRegion> add(const std::vector<const Image*>& images, bool extrude);
    AtlasRegion add(const Image& image, bool extrude) { return add({&image}, extrude).front(); }
    // A stand-alone texture is deleted; space on a page stays taken until clear().
    void release(const AtlasRegion& region);

    // A patch of white for untextured quads.
    const AtlasRegion& white();
    // The page holding `texture` gets mipmaps from the next finishUploads()
    // on; stand-alone textures never do (they need not be powers of two).
    void useMipmaps(GLuint texture);
    // Rebuilds the mipmaps of pages that have them and changed since the last call.
    void finishUploads();
    void clear();

    int maxPageSize() const { return maxPageSize_; }
    int pageCount() const { return int(pages_.size()); }
    int textureCount() const { return int(pages_.size() + singles_.size()); }
    // GPU memory of all pages and stand-alone textures, mipmaps included.
    size_t textureBytes() const;

   private:
    struct Page;
    struct Single {
        GLuint texture;
        size_t bytes;
    };
    Page& newPage(int width, int height);
    AtlasRegion upload(Page& page, int x, int y, const Image& image, bool extrude);
    AtlasRegion single(const Image& image);

    int maxPageSize_;
    int padding_;
    std::vector<std::unique_ptr<Page>> pages_;
    std::vector<Single> singles_;
    AtlasRegion white_;
};

}  // namespace soothe::render
