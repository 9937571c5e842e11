// PNG writing for screenshots and test pictures. Shots are for people and
// tests to look at, not to ship: zlib's fastest level with no row filters
// writes a 1280x720 frame several times faster than a size-tuned encoder,
// at about the same file size, and streams it through a small buffer.

#include <zlib.h>

#include <cstdio>
#include <memory>

#include "render/Image.h"

namespace soothe {
namespace {

class ChunkWriter {
   public:
    explicit ChunkWriter(FILE* f) : f_(f) {}
    void chunk(const char* type, const uint8_t* data, size_t len) {
        uint8_t head[8] = {uint8_t(len >> 24), uint8_t(len >> 16), uint8_t(len >> 8), uint8_t(len),
                           uint8_t(type[0]), uint8_t(type[1]), uint8_t(type[2]), uint8_t(type[3])};
        uLong crc = crc32(crc32(0, nullptr, 0), head + 4, 4);
        if (len) crc = crc32(crc, data, uInt(len));
        const uint8_t tail[4] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)};
        ok_ = ok_ && std::fwrite(head, 1, 8, f_) == 8 && (!len || std::fwrite(data, 1, len, f_) == len) &&
              std::fwrite(tail, 1, 4, f_) == 4;
    }
    bool ok() const { return ok_; }

   private:
    FILE* f_;
    bool ok_ = true;
};

}  // namespace

bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h, std::string& err) {
    if (w <= 0 || h <= 0 || rgba.size() < size_t(w) * size_t(h) * 4) {
        err = "writePng: no pixels to write";
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    z_stream zs{};
    if (!f || deflateInit(&zs, 1) != Z_OK) {
        err = "cannot write '" + path + "'";
        return false;
    }
    std::unique_ptr<z_stream, int (*)(z_stream*)> end(&zs, &deflateEnd);
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    bool ok = std::fwrite(kSignature, 1, 8, f.get()) == 8;
    ChunkWriter out(f.get());
    const uint8_t header[13] = {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w),
                                uint8_t(h >> 24), uint8_t(h >> 16), uint8_t(h >> 8), uint8_t(h),
                                8, 6, 0, 0, 0};  // 8-bit RGBA, not interlaced
    out.chunk("IHDR", header, sizeof header);

    const size_t stride = size_t(w) * 4;
    std::vector<uint8_t> row(stride + 1, 0);  // filter byte 0: the row as it is
    std::vector<uint8_t> buf(1 << 16);
    for (int y = 0; y < h && ok; ++y) {
        std::copy_n(&rgba[size_t(y) * stride], stride, row.begin() + 1);
        zs.next_in = row.data();
        zs.avail_in = uInt(row.size());
        const int flush = y + 1 == h ? Z_FINISH : Z_NO_FLUSH;
        int r = Z_OK;
        do {
            zs.next_out = buf.data();
            zs.avail_out = uInt(buf.size());
            r = deflate(&zs, flush);
            if (const size_t n = buf.size() - zs.avail_out; n > 0) out.chunk("IDAT", buf.data(), n);
        } while (r == Z_OK && (zs.avail_out == 0 || (flush == Z_FINISH && r != Z_STREAM_END)));
        ok = r == Z_OK || r == Z_STREAM_END || r == Z_BUF_ERROR;
    }
    out.chunk("IEND", nullptr, 0);
    if (!ok || !out.ok() || std::fflush(f.get()) != 0) {
        err = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace soothe
