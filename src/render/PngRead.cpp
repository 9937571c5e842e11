// PNG decoding. The art is 8-bit RGB or RGBA, and full-screen pictures are
// 3840x2160: they are inflated one row at a time and averaged down to the
// size the screen needs on the way, so the full-size picture never sits in
// memory and no second pass over it is made. Other PNG kinds take the general
// decoder and are shrunk the same way afterwards.

#include <stb/stb_image.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "render/Image.h"

namespace soothe::render {
namespace {

constexpr int kMaxReduce = 64;      // keeps the block sums inside 32 bits
constexpr int kMaxRowsSide = 1 << 15;

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

bool readFile(const std::string& path, std::vector<uint8_t>& out) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f || std::fseek(f.get(), 0, SEEK_END) != 0) return false;
    const long n = std::ftell(f.get());
    if (n < 0) return false;
    std::rewind(f.get());
    out.resize(size_t(n));
    return std::fread(out.data(), 1, out.size(), f.get()) == out.size();
}

// Straight-alpha rows in, premultiplied RGBA out, each output pixel the
// average of a factor x factor block (smaller at the right and bottom edges).
class Shrinker {
   public:
    Shrinker(int width, int height, int factor, Image& out) : width_(width), factor_(factor), out_(out) {
        out.width = (width + factor - 1) / factor;
        out.height = (height + factor - 1) / factor;
        out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
        if (factor > 1) sums_.assign(size_t(out.width) * 4, 0);
    }

    template <int Channels>
    void add(const uint8_t* row) {
        if (factor_ == 1) {
            uint8_t* dst = &out_.rgba[size_t(outRow_++) * size_t(width_) * 4];
            for (int x = 0; x < width_; ++x, row += Channels, dst += 4) {
                const unsigned a = Channels == 4 ? row[3] : 255;
                for (int c = 0; c < 3; ++c) dst[c] = a == 255 ? row[c] : uint8_t((row[c] * a + 127) / 255);
                dst[3] = uint8_t(a);
            }
            return;
        }
        uint32_t* s = sums_.data();
        for (int x = 0; x < width_; s += 4) {
            for (const int end = std::min(x + factor_, width_); x < end; ++x, row += Channels) {
                const uint32_t a = Channels == 4 ? row[3] : 255;
                s[0] += row[0] * a;
                s[1] += row[1] * a;
                s[2] += row[2] * a;
                s[3] += a;
            }
        }
        if (++rowsInBlock_ == factor_) emitBlockRow();
    }

    void finish() {
        if (rowsInBlock_ > 0) emitBlockRow();
    }

   private:
    void emitBlockRow() {
        uint8_t* dst = &out_.rgba[size_t(outRow_++) * size_t(out_.width) * 4];
        uint32_t* s = sums_.data();
        for (int ox = 0; ox < out_.width; ++ox, s += 4, dst += 4) {
            const uint32_t n = uint32_t(std::min(factor_, width_ - ox * factor_) * rowsInBlock_);
            const uint32_t n255 = n * 255;  // colour sums carry alpha's 0..255 scale
            for (int c = 0; c < 3; ++c) dst[c] = uint8_t((s[c] + n255 / 2) / n255);
            dst[3] = uint8_t((s[3] + n / 2) / n);
            s[0] = s[1] = s[2] = s[3] = 0;
        }
        rowsInBlock_ = 0;
    }

    int width_, factor_;
    Image& out_;
    std::vector<uint32_t> sums_;
    int outRow_ = 0, rowsInBlock_ = 0;
};

uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes one row's filter in place; `prev` is the row above, already undone (zeros for the first).
bool unfilter(uint8_t type, uint8_t* row, const uint8_t* prev, size_t n, size_t bpp) {
    switch (type) {
        case 0:
            return true;
        case 1:
            for (size_t i = bpp; i < n; ++i) row[i] = uint8_t(row[i] + row[i - bpp]);
            return true;
        case 2:
            for (size_t i = 0; i < n; ++i) row[i] = uint8_t(row[i] + prev[i]);
            return true;
        case 3:
            for (size_t i = 0; i < bpp; ++i) row[i] = uint8_t(row[i] + (prev[i] >> 1));
            for (size_t i = bpp; i < n; ++i) row[i] = uint8_t(row[i] + ((row[i - bpp] + prev[i]) >> 1));
            return true;
        case 4:
            for (size_t i = 0; i < bpp; ++i) row[i] = uint8_t(row[i] + prev[i]);
            for (size_t i = bpp; i < n; ++i) row[i] = uint8_t(row[i] + paeth(row[i - bpp], prev[i], prev[i - bpp]));
            return true;
        default:
            return false;
    }
}

struct Chunks {
    int width = 0, height = 0, depth = 0, colour = 0, interlace = 0;
    bool transparencyKey = false;  // tRNS: the general decoder handles it
    std::vector<std::pair<const uint8_t*, uint32_t>> data;  // the IDAT chunks in order
};

bool readChunks(const std::vector<uint8_t>& file, Chunks& c) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 33 || !std::equal(kSignature, kSignature + 8, file.begin())) return false;
    for (size_t at = 8; at + 12 <= file.size();) {
        const uint32_t len = be32(&file[at]);
        if (len > file.size() - at - 12) return false;
        const uint8_t* type = &file[at + 4];
        const uint8_t* body = type + 4;
        const auto is = [type](const char* name) { return std::equal(type, type + 4, name); };
        if (is("IHDR") && len >= 13) {
            c.width = int(std::min(be32(body), uint32_t(kMaxRowsSide + 1)));
            c.height = int(std::min(be32(body + 4), uint32_t(kMaxRowsSide + 1)));
            c.depth = body[8];
            c.colour = body[9];
            c.interlace = body[12];
        } else if (is("tRNS")) {
            c.transparencyKey = true;
        } else if (is("IDAT")) {
            c.data.emplace_back(body, len);
        } else if (is("IEND")) {
            break;
        }
        at += 12 + size_t(len);
    }
    return c.width > 0 && c.height > 0 && !c.data.empty();
}

bool rowByRow(const Chunks& c) {
    return c.depth == 8 && c.interlace == 0 && (c.colour == 2 || c.colour == 6) && !c.transparencyKey &&
           c.width <= kMaxRowsSide && c.height <= kMaxRowsSide;
}

bool inflateRows(const Chunks& c, Shrinker& shrink) {
    const size_t bpp = c.colour == 6 ? 4 : 3;
    const size_t stride = size_t(c.width) * bpp;
    // Each buffer is a filter byte and one row; `prev` starts as the zero row above the picture.
    std::vector<uint8_t> cur(stride + 1), prev(stride + 1, 0);
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return false;
    std::unique_ptr<z_stream, int (*)(z_stream*)> end(&zs, &inflateEnd);
    size_t filled = 0;
    int y = 0;
    for (const auto& [bytes, len] : c.data) {
        zs.next_in = const_cast<Bytef*>(bytes);
        zs.avail_in = len;
        while (zs.avail_in > 0) {
            zs.next_out = cur.data() + filled;
            zs.avail_out = uInt(stride + 1 - filled);
            const int r = inflate(&zs, Z_NO_FLUSH);
            if (r != Z_OK && r != Z_STREAM_END) return false;
            filled = stride + 1 - zs.avail_out;
            if (filled == stride + 1) {
                if (!unfilter(cur[0], cur.data() + 1, prev.data() + 1, stride, bpp)) return false;
                if (bpp == 4)
                    shrink.add<4>(cur.data() + 1);
                else
                    shrink.add<3>(cur.data() + 1);
                std::swap(cur, prev);
                filled = 0;
                if (++y == c.height) return true;
            }
            if (r == Z_STREAM_END) return false;  // ended before the last row
        }
    }
    return false;
}

int pick(const ReduceFor& reduceFor, int w, int h) {
    return reduceFor ? std::clamp(reduceFor(w, h), 1, kMaxReduce) : 1;
}

}  // namespace

bool loadPicture(const std::string& path, Picture& out, std::string& err, const ReduceFor& reduceFor) {
    const auto fail = [&](const char* why) {
        err = "cannot load image '" + path + "': " + why;
        return false;
    };
    std::vector<uint8_t> file;
    if (!readFile(path, file)) return fail("cannot read the file");
    Chunks chunks;
    if (readChunks(file, chunks) && rowByRow(chunks)) {
        out.sourceWidth = chunks.width;
        out.sourceHeight = chunks.height;
        out.reduce = pick(reduceFor, chunks.width, chunks.height);
        Shrinker shrink(chunks.width, chunks.height, out.reduce, out.image);
        if (!inflateRows(chunks, shrink)) return fail("corrupt image data");
        shrink.finish();
        return true;
    }
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(file.data(), int(file.size()), &w, &h, &channels, 4), &stbi_image_free);
    if (!pixels) return fail(stbi_failure_reason() ? stbi_failure_reason() : "unknown format");
    out.sourceWidth = w;
    out.sourceHeight = h;
    out.reduce = pick(reduceFor, w, h);
    Shrinker shrink(w, h, out.reduce, out.image);
    for (int y = 0; y < h; ++y) shrink.add<4>(pixels.get() + size_t(y) * size_t(w) * 4);
    shrink.finish();
    return true;
}

bool loadPng(const std::string& path, Image& out, std::string& err) {
    Picture p;
    if (!loadPicture(path, p, err)) return false;
    out = std::move(p.image);
    return true;
}

}  // namespace soothe::render
