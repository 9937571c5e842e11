// PNG writing for screenshots and test pictures: rows are stored unfiltered
// and deflated at the fastest level a buffer at a time, several times faster
// than a size-tuned encoder at about the same file size, and a shot can be
// streamed from the framebuffer without a copy of the whole frame.

#include <zlib.h>

#include <cstdio>
#include <memory>

#include "render/Deflate.h"
#include "render/Image.h"

namespace soothe::render {
namespace {

class ChunkWriter {
public:
    explicit ChunkWriter(FILE* f) : f_(f) {}
    bool chunk(const char* type, const uint8_t* data, size_t len) {
        const uint8_t head[8] = {uint8_t(len >> 24), uint8_t(len >> 16), uint8_t(len >> 8), uint8_t(len),
                                 uint8_t(type[0]),   uint8_t(type[1]),   uint8_t(type[2]),  uint8_t(type[3])};
        uLong crc = crc32(crc32(0, nullptr, 0), head + 4, 4);
        if (len) crc = crc32(crc, data, uInt(len));
        const uint8_t tail[4] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)};
        ok_ = ok_ && std::fwrite(head, 1, 8, f_) == 8 && (!len || std::fwrite(data, 1, len, f_) == len) &&
              std::fwrite(tail, 1, 4, f_) == 4;
        return ok_;
    }

private:
    FILE* f_;
    bool ok_ = true;
};

}  // namespace

bool writePngRows(const std::string& path, int w, int h, const std::function<const uint8_t*(int y)>& row,
                  std::string& err) {
    if (w <= 0 || h <= 0) {
        err = "writePng: no pixels to write";
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) {
        err = "cannot write '" + path + "'";
        return false;
    }
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    bool ok = std::fwrite(kSignature, 1, 8, f.get()) == 8;
    ChunkWriter out(f.get());
    const uint8_t header[13] = {uint8_t(w >> 24),
                                uint8_t(w >> 16),
                                uint8_t(w >> 8),
                                uint8_t(w),
                                uint8_t(h >> 24),
                                uint8_t(h >> 16),
                                uint8_t(h >> 8),
                                uint8_t(h),
                                8,
                                6,
                                0,
                                0,
                                0};  // 8-bit RGBA, not interlaced
    ok = ok && out.chunk("IHDR", header, sizeof header);
    Deflater deflater([&out](const uint8_t* data, size_t size) { return out.chunk("IDAT", data, size); });
    const size_t stride = size_t(w) * 4;
    std::vector<uint8_t> line(stride + 1, 0);  // filter byte 0: the row as it is
    for (int y = 0; y < h && ok; ++y) {
        const uint8_t* src = row(y);
        ok = src != nullptr;
        if (!ok) break;
        std::copy_n(src, stride, line.begin() + 1);
        ok = deflater.write(line.data(), line.size(), y + 1 == h);
    }
    ok = ok && out.chunk("IEND", nullptr, 0) && std::fflush(f.get()) == 0;
    if (!ok) err = "cannot write '" + path + "'";
    return ok;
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
