// PNG decoding for the web build: stb_image (the browser build has no zlib
// nor libspng), compiled in render/StbImpl.cpp. The page needs no PNG writer.

#include <stb/stb_image.h>

#include "render/Image.h"

namespace soothe::render {

bool loadPng(const std::string& path, Image& out, std::string& err) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        err = pngReadError(path, stbi_failure_reason() ? stbi_failure_reason() : "cannot decode");
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace soothe::render
