#include "render/TmpTrace.h"
#include "render/Image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>

namespace soothe::render {

bool loadPng(const std::string& path, Image& out, std::string& err) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        err = "cannot load image '" + path + "': " + (stbi_failure_reason() ? stbi_failure_reason() : "?");
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    premultiply(out);
    return true;
}

void premultiply(Image& image) {
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        const unsigned a = image.rgba[i + 3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) image.rgba[i + c] = uint8_t((image.rgba[i + c] * a + 127) / 255);
    }
}

Image extruded(const Image& image, int pad) {
    Image out;
    out.width = image.width + 2 * pad;
    out.height = image.height + 2 * pad;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    if (image.width == 0 || image.height == 0) {
        std::fill(out.rgba.begin(), out.rgba.end(), 0);
        return out;
    }
    for (int y = 0; y < out.height; ++y) {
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

}  // namespace soothe::render

namespace soothe {

bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h, std::string& err) {
soothe_tmp::Scope _s("writePng");
    if (w <= 0 || h <= 0 || rgba.size() < size_t(w) * size_t(h) * 4) {
        err = "writePng: no pixels to write";
        return false;
    }
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        err = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace soothe
