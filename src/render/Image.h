#pragma once
// CPU-side pictures: PNG decoding into premultiplied RGBA, PNG writing, and
// edge extrusion so atlas neighbours never bleed into a sprite's border.

#include <cstdint>
#include <string>
#include <vector>

namespace soothe::render {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom
};

// Loads a PNG and premultiplies its colour by alpha.
bool loadPng(const std::string& path, Image& out, std::string& err);
void premultiply(Image& image);
// A copy with `pad` pixels added on every side, filled by repeating the edge
// pixels (so linear filtering at the border samples the sprite itself).
Image extruded(const Image& image, int pad);

}  // namespace soothe::render

namespace soothe {
// Writes top-to-bottom RGBA rows as a PNG file.
bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h, std::string& err);
}  // namespace soothe
