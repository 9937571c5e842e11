#pragma once
// CPU-side pictures: PNG decoding into premultiplied RGBA (shrunk while
// decoding when the screen needs fewer pixels), PNG writing, and edge
// extrusion so atlas neighbours never bleed into a sprite's border.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace soothe::render {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom
};

// A decoded file: `image` holds the file's pixels averaged in `reduce` x
// `reduce` blocks, so it is the source size divided by `reduce`, rounded up
// (the last column and row average what is left).
struct Picture {
    Image image;
    int sourceWidth = 0, sourceHeight = 0;
    int reduce = 1;
};

// Picks the block size from the file's size in pixels, once the header is read.
using ReduceFor = std::function<int(int width, int height)>;

// Loads a PNG with its colour premultiplied by alpha; without `reduceFor` at full size.
bool loadPicture(const std::string& path, Picture& out, std::string& err, const ReduceFor& reduceFor = {});
bool loadPng(const std::string& path, Image& out, std::string& err);
void premultiply(Image& image);
// A copy with `pad` pixels added on every side, filled by repeating the edge
// pixels (so linear filtering at the border samples the sprite itself).
Image extruded(const Image& image, int pad);
// Half the size (rounded up), each pixel the average of the 2x2 block it
// covers: one mipmap level from the one above.
Image halved(const Image& image);
// Writes a `w` x `h` RGBA PNG whose rows `row(y)` hands over top to bottom
// (each valid until the next call; null to give up).
bool writePngRows(const std::string& path, int w, int h, const std::function<const uint8_t*(int y)>& row,
                  std::string& err);

}  // namespace soothe::render

namespace soothe {
// Writes top-to-bottom RGBA rows as a PNG file.
bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h, std::string& err);
}  // namespace soothe
