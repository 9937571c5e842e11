// PNG decoding for the web build: stb_image (the browser build has no zlib
// nor libspng). The page needs no PNG writer.

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WRITE
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "render/Image.h"

namespace soothe::render {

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
    return true;
}

bool loadPicture(const std::string& path, Picture& out, std::string& err) {
    if (!loadPng(path, out.image, err)) return false;
    premultiply(out.image);
    out.sourceWidth = out.image.width;
    out.sourceHeight = out.image.height;
    return true;
}

}  // namespace soothe::render
