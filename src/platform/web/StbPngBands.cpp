// The band reader for the web build: stb_image decodes a file only whole, so
// the picture is decoded on open() and handed out a band at a time from there.
// The page's pictures are palette PNGs at display size: this costs little.

#include <algorithm>

#include "render/Image.h"

namespace soothe::render {

struct PngBands::Impl {
    Image image;
    int row = 0;
};

PngBands::PngBands() : impl_(std::make_unique<Impl>()) {}
PngBands::~PngBands() = default;
PngBands::PngBands(PngBands&&) noexcept = default;
PngBands& PngBands::operator=(PngBands&&) noexcept = default;
int PngBands::width() const { return impl_->image.width; }
int PngBands::height() const { return impl_->image.height; }

bool PngBands::open(const std::string& path, std::string& err) {
    impl_->row = 0;
    if (!loadPng(path, impl_->image, err)) return false;
    premultiply(impl_->image);
    return true;
}

bool PngBands::read(int rows, std::vector<uint8_t>& out, int& got, std::string&) {
    Impl& m = *impl_;
    got = std::clamp(rows, 0, m.image.height - m.row);
    const size_t stride = size_t(m.image.width) * 4;
    const auto from = m.image.rgba.begin() + long(size_t(m.row) * stride);
    out.assign(from, from + long(size_t(got) * stride));
    m.row += got;
    return true;
}

}  // namespace soothe::render
