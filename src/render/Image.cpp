/*
 * Works on whole RGBA pictures in memory. loadPicture() decodes a file and premultiplies it;
 * extruded() and halved() make padded and shrunken copies and leave their source alone. Averaging
 * pixels needs premultiplied colour, or hidden colour in transparent pixels would leak into the
 * edges. premultiply() must run just once per picture, as a second pass would darken it again.
 */
#include "render/Image.h"

#include <algorithm>
#include <cstring>

namespace soothe::render {

bool loadPicture(const std::string& path, Picture& out, std::string& err) {
    if (!loadPng(path, out.image, err)) return false;
    premultiply(out.image);
    out.sourceWidth = out.image.width;
    out.sourceHeight = out.image.height;
    return true;
}

std::string pngReadError(const std::string& path, const std::string& why) {
    return "cannot read '" + path + "': " + why;
}

void premultiply(Image& image) {
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        const unsigned a = image.rgba[i + 3];
        if (a == 255) continue;
        // Adding 127 rounds to the nearest value: 200 at alpha 128 becomes 25,727 / 255, which is
        // 100.
        for (int c = 0; c < 3; ++c) image.rgba[i + c] = uint8_t((image.rgba[i + c] * a + 127) / 255);
    }
}

Image extruded(const Image& image, int pad) {
    Image out;
    out.width = image.width + 2 * pad;
    out.height = image.height + 2 * pad;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    // An empty picture has no edge to repeat, and the clamp below would get an upper bound of -1.
    if (image.width == 0 || image.height == 0) {
        std::fill(out.rgba.begin(), out.rgba.end(), 0);
        return out;
    }
    for (int y = 0; y < out.height; ++y) {
        // With a pad of 2 and 10 source rows, output rows 0 and 1 repeat row 0, and rows 12 and 13
        // repeat row 9.
        const int sy = std::clamp(y - pad, 0, image.height - 1);
        const uint8_t* src = &image.rgba[size_t(sy) * size_t(image.width) * 4];
        uint8_t* dst = &out.rgba[size_t(y) * size_t(out.width) * 4];
        for (int x = 0; x < pad; ++x) std::memcpy(dst + x * 4, src, 4);
        std::memcpy(dst + pad * 4, src, size_t(image.width) * 4);
        for (int x = pad + image.width; x < out.width; ++x)
            std::memcpy(dst + x * 4, src + size_t(image.width - 1) * 4, 4);
    }
    return out;
}

Image halved(const Image& image) {
    Image out;
    out.width = (image.width + 1) / 2;
    out.height = (image.height + 1) / 2;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    for (int y = 0; y < out.height; ++y) {
        const int y0 = 2 * y, y1 = std::min(2 * y + 1, image.height - 1);
        for (int x = 0; x < out.width; ++x) {
            // At an odd width the last column pairs with itself: 5 pixels become 3, and the third
            // reads column 4 twice.
            const int x0 = 2 * x, x1 = std::min(2 * x + 1, image.width - 1);
            const uint8_t* p[4] = {&image.rgba[(size_t(y0) * size_t(image.width) + size_t(x0)) * 4],
                                   &image.rgba[(size_t(y0) * size_t(image.width) + size_t(x1)) * 4],
                                   &image.rgba[(size_t(y1) * size_t(image.width) + size_t(x0)) * 4],
                                   &image.rgba[(size_t(y1) * size_t(image.width) + size_t(x1)) * 4]};
            uint8_t* dst = &out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4];
            for (int c = 0; c < 4; ++c) dst[c] = uint8_t((p[0][c] + p[1][c] + p[2][c] + p[3][c] + 2) / 4);
        }
    }
    return out;
}

}  // namespace soothe::render
