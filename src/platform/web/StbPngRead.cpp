// PNG decoding for the web build: stb_image (the browser build has no zlib).
// The shipped pictures are already at display size, so the block averaging
// below is rarely needed; it keeps the desktop decoder's contract.

#include <stb/stb_image.h>

#include <algorithm>

#include "render/Image.h"

namespace soothe::render {
namespace {

constexpr int kMaxReduce = 16;

Image averaged(const Image& src, int reduce) {
    Image out;
    out.width = (src.width + reduce - 1) / reduce;
    out.height = (src.height + reduce - 1) / reduce;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    for (int y = 0; y < out.height; ++y) {
        const int y1 = std::min(src.height, (y + 1) * reduce);
        for (int x = 0; x < out.width; ++x) {
            const int x1 = std::min(src.width, (x + 1) * reduce);
            uint32_t sum[4] = {0, 0, 0, 0};
            uint32_t n = 0;
            for (int sy = y * reduce; sy < y1; ++sy)
                for (int sx = x * reduce; sx < x1; ++sx, ++n)
                    for (int c = 0; c < 4; ++c) sum[c] += src.rgba[(size_t(sy) * size_t(src.width) + size_t(sx)) * 4 + c];
            for (int c = 0; c < 4; ++c)
                out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4 + c] = uint8_t((sum[c] + n / 2) / n);
        }
    }
    return out;
}

}  // namespace

bool loadPng(const std::string& path, Image& out, std::string& err) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        err = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot decode");
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    premultiply(out);
    return true;
}

bool loadPicture(const std::string& path, Picture& out, std::string& err, const ReduceFor& reduceFor) {
    Image full;
    if (!loadPng(path, full, err)) return false;
    out.sourceWidth = full.width;
    out.sourceHeight = full.height;
    out.reduce = reduceFor ? std::clamp(reduceFor(full.width, full.height), 1, kMaxReduce) : 1;
    out.image = out.reduce == 1 ? std::move(full) : averaged(full, out.reduce);
    return true;
}

}  // namespace soothe::render
