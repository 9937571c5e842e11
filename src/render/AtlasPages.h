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

// A picture too big for a page has textures of its own: one while both
// sides fit in a tile, else a grid of tiles. Software GL takes 0.35 ms a
// mebibyte to make a texture, so one tile is made in about a millisecond
// and a half where a whole backdrop took six, and any GPU takes a tile
// whatever its size limit. Each tile's texture holds a texel of its
// neighbours around its own part, so that filtering across a seam reads
// what one texture would.
struct Tile {
    AtlasRegion region;                      // its texture, and the uv of its own part
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;      // its own part, in picture pixels
    int tx0 = 0, ty0 = 0, tx1 = 0, ty1 = 0;  // what its texture holds
};

struct AlonePicture {
    int width = 0, height = 0;
    std::vector<Tile> tiles;  // row by row; empty: too big for the GPU
    size_t made = 0;          // tiles whose textures exist
    bool complete() const { return !tiles.empty() && made == tiles.size(); }
    // The next tile's texture bytes (0: all are made).
    size_t nextBytes() const {
        if (made >= tiles.size()) return 0;
        const Tile& t = tiles[made];
        return size_t(t.tx1 - t.tx0) * size_t(t.ty1 - t.ty0) * 4;
    }
    // The texture that stands for them all (release, recency).
    GLuint key() const { return tiles.empty() ? 0 : tiles.front().region.texture; }
};

class AtlasPages {
public:
    // The largest side of a stand-alone texture.
    static constexpr int kTileSide = 1024;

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
    // The page pixels a picture takes with its padding, and those still
    // free on a kind's pages of a group: where a batch takes more, add()
    // is about to make a page.
    size_t rectArea(int width, int height, bool mipmapped) const;
    // A page's GPU memory, its mipmaps included.
    static size_t pageBytes(int width, int height, bool mipmapped);
    size_t freeArea(bool mipmapped, int group) const;
    // Whether a new mipmapped page clears this level: filtering reads it
    // beside the pictures' own texels.
    bool clearsLevel(int level) const;
    // Whether add() gives a picture this size a texture of its own.
    bool alone(int width, int height) const {
        return width + 2 * padding_ > maxPageSize_ / 2 || height + 2 * padding_ > maxPageSize_ / 2;
    }
    // Textures of their own for a premultiplied `width` x `height` picture
    // that arrives a band at a time: `band(y, rows)` hands over the rows
    // from y on and how many (null: give up; nothing is kept). Not
    // complete() when it failed.
    AlonePicture addAlone(int width, int height, const std::function<const uint8_t*(int y, int& rows)>& band);
    // A stand-alone picture filled over several calls (spread over frames):
    // planned here, its tiles made one a call with makeTile(), then given
    // rows with addRows(). No tiles: an empty picture.
    AlonePicture planAlone(int width, int height) const;
    // Makes the next tile's texture, empty; its bytes (0: all are made).
    size_t makeTile(AlonePicture& picture);
    // Rows y.. of the whole picture (`width` pixels each) go to the made tiles that hold them.
    void addRows(const AlonePicture& picture, int y, int rows, const uint8_t* pixels);
    // A stand-alone picture's textures are deleted; space on a page stays taken until clear().
    void release(const AlonePicture& picture);
    void release(const AtlasRegion& region);
    // Deletes a stand-alone picture's textures (by its key) or a whole sprite
    // page (not one holding glyphs or the white patch), whatever it holds;
    // the bytes, or 0 when kept.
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
        GLuint key;  // the picture's first tile
    };
    Page& newPage(int width, int height, bool mipmapped);
    AtlasRegion upload(Page& page, int x, int y, const Image& image, bool extrude,
                       const std::vector<Image>* levels = nullptr);
    void uploadLevels(const Page& page, int x, int y, const std::vector<Image>& levels);
    void uploadPadding(int x, int y, const Image& image, bool extrude);
    AtlasRegion single(const Image& image);
    GLuint newSingle(int width, int height, const uint8_t* pixels, GLuint key);
    void deleteSingles(GLuint key);

    int maxTextureSize_;
    int maxPageSize_;
    int padding_;
    std::vector<std::unique_ptr<Page>> pages_;
    std::vector<Single> singles_;
    AtlasRegion white_;
    std::vector<uint8_t> scratch_;  // a tile's columns of a band of rows
};

}  // namespace soothe::render
