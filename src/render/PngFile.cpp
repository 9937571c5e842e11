// PNG reading and writing through libspng. Screenshots are written at the
// fastest deflate level without row filters: they are read by tests and
// people, and the write is part of a scripted start-up.

#include <fcntl.h>
#include <spng.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/AssetFile.h"
#include "render/Image.h"

namespace soothe::render {
namespace {

using Context = std::unique_ptr<spng_ctx, void (*)(spng_ctx*)>;
using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// The largest picture the game takes: twice a 4K screen on each side.
constexpr uint32_t kMaxSide = 8192;

// Opened without blocking and checked on the open file: a pipe in place of
// a picture would stall the frame, a device or a huge file fill memory.
FILE* openPicture(const std::string& path, std::string& err) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        err = "cannot open '" + path + "'";
        return nullptr;
    }
    struct stat st {};
    const char* why = nullptr;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        why = "not a regular file";
    else if (uintmax_t(st.st_size) > maxAssetBytes(AssetKind::Picture))
        why = "larger than the largest picture";
    FILE* f = why ? nullptr : fdopen(fd, "rb");
    if (!f) {
        ::close(fd);
        err = pngReadError(path, why ? why : "cannot open");
    }
    return f;
}

}  // namespace

bool loadPng(const std::string& path, Image& image, std::string& err) {
    File f(openPicture(path, err), &std::fclose);
    if (!f) return false;
    // The stream's own checksum is skipped (a tenth of the decode); chunk
    // checksums and a short stream still fail the read.
    Context ctx(spng_ctx_new(SPNG_CTX_IGNORE_ADLER32), &spng_ctx_free);
    spng_ihdr ihdr{};
    size_t size = 0;
    int rc = ctx ? spng_set_png_file(ctx.get(), f.get()) : SPNG_EMEM;
    if (!rc) rc = spng_set_image_limits(ctx.get(), kMaxSide, kMaxSide);
    if (!rc) rc = spng_get_ihdr(ctx.get(), &ihdr);
    if (!rc) rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size);
    if (!rc) {
        image.width = int(ihdr.width);
        image.height = int(ihdr.height);
        image.rgba.resize(size);
        rc = spng_decode_image(ctx.get(), image.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    }
    if (rc) {
        err = pngReadError(path, spng_strerror(rc));
        image = {};
        return false;
    }
    return true;
}

struct PngBands::Impl {
    File file{nullptr, &std::fclose};
    Context ctx{nullptr, &spng_ctx_free};
    std::string path;
    int width = 0, height = 0, row = 0;
    bool opaque = false;  // no alpha channel and no transparent colour: nothing to premultiply
};

PngBands::PngBands() : impl_(std::make_unique<Impl>()) {}
PngBands::~PngBands() = default;
PngBands::PngBands(PngBands&&) noexcept = default;
PngBands& PngBands::operator=(PngBands&&) noexcept = default;
int PngBands::width() const { return impl_->width; }
int PngBands::height() const { return impl_->height; }

bool PngBands::open(const std::string& path, std::string& err) {
    Impl& m = *impl_;
    m.path = path;
    m.file.reset(openPicture(path, err));
    if (!m.file) return false;
    m.ctx.reset(spng_ctx_new(SPNG_CTX_IGNORE_ADLER32));
    spng_ihdr ihdr{};
    spng_trns trns{};
    int rc = m.ctx ? spng_set_png_file(m.ctx.get(), m.file.get()) : SPNG_EMEM;
    if (!rc) rc = spng_set_image_limits(m.ctx.get(), kMaxSide, kMaxSide);
    if (!rc) rc = spng_get_ihdr(m.ctx.get(), &ihdr);
    if (!rc && ihdr.interlace_method != SPNG_INTERLACE_NONE) {
        err = pngReadError(path, "interlaced, which is not read a band at a time");
        return false;
    }
    if (!rc) {
        const bool alpha =
            ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA || ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
            ihdr.color_type == SPNG_COLOR_TYPE_INDEXED || spng_get_trns(m.ctx.get(), &trns) != SPNG_ECHUNKAVAIL;
        m.opaque = !alpha;
        rc = spng_decode_image(m.ctx.get(), nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
    }
    if (rc) {
        err = pngReadError(path, spng_strerror(rc));
        return false;
    }
    m.width = int(ihdr.width);
    m.height = int(ihdr.height);
    m.row = 0;
    return true;
}

bool PngBands::read(int rows, std::vector<uint8_t>& out, int& got, std::string& err) {
    Impl& m = *impl_;
    got = std::clamp(rows, 0, m.height - m.row);
    const size_t stride = size_t(m.width) * 4;
    out.resize(size_t(got) * stride);
    for (int y = 0; y < got; ++y) {
        const int rc = spng_decode_row(m.ctx.get(), &out[size_t(y) * stride], stride);
        if (rc != 0 && !(rc == SPNG_EOI && m.row + y + 1 == m.height)) {
            err = pngReadError(m.path, spng_strerror(rc));
            return false;
        }
    }
    m.row += got;
    if (!m.opaque) {
        Image band{m.width, got, std::move(out)};
        premultiply(band);
        out = std::move(band.rgba);
    }
    return true;
}

bool writePngRows(const std::string& path, int w, int h, const std::function<const uint8_t*(int y)>& row,
                  std::string& err) {
    if (w <= 0 || h <= 0) {
        err = "writePng: no pixels to write";
        return false;
    }
    File f(std::fopen(path.c_str(), "wb"), &std::fclose);
    Context ctx(spng_ctx_new(SPNG_CTX_ENCODER), &spng_ctx_free);
    if (!f || !ctx) {
        err = "cannot write '" + path + "'";
        return false;
    }
    spng_ihdr ihdr{};
    ihdr.width = uint32_t(w);
    ihdr.height = uint32_t(h);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    int rc = spng_set_png_file(ctx.get(), f.get());
    if (!rc) rc = spng_set_ihdr(ctx.get(), &ihdr);
    if (!rc) rc = spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);
    if (!rc) rc = spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 1);
    if (!rc)
        rc = spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
    const size_t stride = size_t(w) * 4;
    for (int y = 0; y < h && !rc; ++y) {
        const uint8_t* src = row(y);
        if (!src) {
            rc = SPNG_EINTERNAL;
            break;
        }
        rc = spng_encode_row(ctx.get(), src, stride);
        if (rc == SPNG_EOI && y + 1 == h) rc = 0;  // the last row ends the image
    }
    ctx.reset();
    const bool flushed = std::fflush(f.get()) == 0;
    if (rc || !flushed) {
        err = "cannot write '" + path + "'" + (rc ? std::string(": ") + spng_strerror(rc) : std::string());
        return false;
    }
    return true;
}

}  // namespace soothe::render

namespace soothe {

bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h, std::string& err) {
    if (w > 0 && h > 0 && rgba.size() < size_t(w) * size_t(h) * 4) {
        err = "writePng: no pixels to write";
        return false;
    }
    return render::writePngRows(
        path, w, h, [&](int y) { return &rgba[size_t(y) * size_t(w) * 4]; }, err);
}

}  // namespace soothe
