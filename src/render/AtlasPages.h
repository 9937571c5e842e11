#pragma once
// Shared textures that sprites and glyphs are packed into, so that a scene
// draws in a handful of calls. A page is sized to what the first batch packed
// into it needs (a power of two, at most the largest page size), so a scene
// with little art takes little memory; a picture wider or taller than half
// the largest page gets a texture of its own instead of forcing a huge page.
// Pictures drawn below half size go to pages with mipmaps, built on the CPU
// for each picture as it is placed (a GPU mipmap pass over a whole page is
// a slow, uncached shader compile on software GL); other pages have none.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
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
    // Extruded `mipmapped` pictures land on pages with mipmaps (stand-alone
    // textures never have them: they need not be powers of two). Packing several at
    // once fills pages more tightly.
    // Each picture's pixels are let go as soon as it is on the GPU.
    // `comingToo`: sizes of pictures that will follow soon (a scene going up
    // a few a frame); a new page is made big enough for them as well.
    // Pictures go only to pages of their `group` (one scene's pictures kept
    // apart from another's, so a scene's pages go with it).
    // `levels[i]`, where given, are mipLevels() of picture i made ahead: the
    // picture then needs only its size (its pixels are level 0's middle).
    std::vector<AtlasRegion> add(std::vector<Image> images, bool extrude, bool mipmapped = false,
                                 const std::vector<std::pair<int, int>>& comingToo = {}, int group = 0,
                                 std::vector<std::vector<Image>> levels = {});
    AtlasRegion add(Image image, bool extrude);
    // What a mipmapped page takes for a picture: level 0 is the picture with
    // `padding` pixels of its edges around it, on a canvas of whole 4-pixel
    // blocks; each next level halves the one above, down to 1x1. No GL: any
    // thread may make them.
    static std::vector<Image> mipLevels(const Image& image, int padding);
    // Bytes of all the levels, what placing them sends.
    static size_t levelBytes(const std::vector<Image>& levels);
    int padding() const { return padding_; }
    // Whether a new mipmapped page clears this level: filtering reads it
    // beside the pictures' own texels.
    bool clearsLevel(int level) const;
    // Whether add() gives a picture this size a texture of its own.
    bool alone(int width, int height) const {
        return width + 2 * padding_ > maxPageSize_ / 2 || height + 2 * padding_ > maxPageSize_ / 2;
    }
    // A texture of its own for a premultiplied `width` x `height` picture
    // that arrives a band at a time: `band(y, rows)` hands over the rows
    // from y on and how many (null: give up; nothing is kept).
    AtlasRegion addAlone(int width, int height, const std::function<const uint8_t*(int y, int& rows)>& band);
    // A stand-alone texture filled over several calls (a big picture spread
    // over frames): made empty here, then given rows with addRows().
    AtlasRegion beginAlone(int width, int height);
    void addRows(const AtlasRegion& region, int width, int y, int rows, const uint8_t* pixels);
    // A stand-alone texture is deleted; space on a page stays taken until clear().
    void release(const AtlasRegion& region);
    // Deletes a stand-alone texture or a whole sprite page (not one holding
    // glyphs or the white patch), whatever it holds; its bytes, or 0 when kept.
    size_t releaseTexture(GLuint texture);

    // A patch of white for untextured quads.
    const AtlasRegion& white();
    void clear();

    int maxPageSize() const { return maxPageSize_; }
    int maxTextureSize() const { return maxTextureSize_; }  // the GPU's limit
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
    Page& newPage(int width, int height, bool mipmapped);
    AtlasRegion upload(Page& page, int x, int y, const Image& image, bool extrude,
                       const std::vector<Image>* levels = nullptr);
    void uploadLevels(const Page& page, int x, int y, const std::vector<Image>& levels);
    void uploadPadding(int x, int y, const Image& image, bool extrude);
    AtlasRegion single(const Image& image);

    int maxTextureSize_;
    int maxPageSize_;
    int padding_;
    std::vector<std::unique_ptr<Page>> pages_;
    std::vector<Single> singles_;
    AtlasRegion white_;
};

}  // namespace soothe::render
