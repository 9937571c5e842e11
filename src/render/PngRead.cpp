// PNG decoding. The art is 8-bit RGB or RGBA, and full-screen pictures are
// 3840x2160: they are inflated one row at a time and averaged down to the
// size the screen needs on the way, so the full-size picture never sits in
// memory and no second pass over it is made. Other PNG kinds take the general
// decoder and are shrunk the same way afterwards.

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "render/Deflate.h"
#include "render/Image.h"

namespace soothe::render {
namespace {

constexpr int kMaxReduce = 16;  // keeps block sums below 2^25 (see Divider)
constexpr int kMaxSide = 1 << 15;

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

// x / d rounded to nearest as a multiply and shift, exact for x < 2^25 and
// d < 2^20: a division per output channel would cost more than the rest.
class Divider {
public:
    explicit Divider(uint32_t d) : d_(d), m_(((uint64_t(1) << 48) + d - 1) / d) {}
    uint8_t operator()(uint32_t x) const { return uint8_t((uint64_t(x + d_ / 2) * m_) >> 48); }

private:
    uint32_t d_;
    uint64_t m_;
};

// Straight-alpha rows in, premultiplied RGBA out, each output pixel the
// average of a factor x factor block (smaller at the right and bottom edges).
// Without alpha the sums are of the colours themselves.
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
        static_assert(Channels == 3 || Channels == 4);
        alpha_ = alpha_ || Channels == 4;
        if (factor_ == 1) {
            copy<Channels>(row);
            return;
        }
        // Fixed block widths unroll; the art mostly shrinks by 2 or 3.
        switch (factor_) {
            case 2:
                accumulate<Channels, 2>(row);
                break;
            case 3:
                accumulate<Channels, 3>(row);
                break;
            case 4:
                accumulate<Channels, 4>(row);
                break;
            default:
                accumulate<Channels, 0>(row);
                break;
        }
        if (++rowsInBlock_ == factor_) emitBlockRow();
    }

    void finish() {
        if (rowsInBlock_ > 0) emitBlockRow();
    }

private:
    template <int Channels>
    void copy(const uint8_t* row) {
        uint8_t* dst = &out_.rgba[size_t(outRow_++) * size_t(width_) * 4];
        for (int x = 0; x < width_; ++x, row += Channels, dst += 4) {
            const unsigned a = Channels == 4 ? row[3] : 255;
            for (int c = 0; c < 3; ++c) dst[c] = a == 255 ? row[c] : uint8_t((row[c] * a + 127) / 255);
            dst[3] = uint8_t(a);
        }
    }

    // A block's pixels are summed in registers, then added to the row of sums
    // once (bytes may alias the sums, so the compiler would not keep them).
    template <int Channels>
    static void addBlock(uint32_t* s, const uint8_t* p, int count) {
        uint32_t r = 0, g = 0, b = 0, a = 0;
        for (int k = 0; k < count; ++k, p += Channels) {
            if constexpr (Channels == 4) {
                const uint32_t alpha = p[3];
                r += p[0] * alpha;
                g += p[1] * alpha;
                b += p[2] * alpha;
                a += alpha;
            } else {
                r += p[0];
                g += p[1];
                b += p[2];
            }
        }
        s[0] += r;
        s[1] += g;
        s[2] += b;
        s[3] += a;
    }

    template <int Channels, int Fixed>
    void accumulate(const uint8_t* row) {
        const int f = Fixed ? Fixed : factor_;
        const int full = width_ / f;
        uint32_t* s = sums_.data();
        for (int ox = 0; ox < full; ++ox, s += 4, row += f * Channels) addBlock<Channels>(s, row, f);
        if (const int rest = width_ - full * f; rest > 0) addBlock<Channels>(s, row, rest);
    }

    void emitBlockRow() {
        uint8_t* dst = &out_.rgba[size_t(outRow_++) * size_t(out_.width) * 4];
        uint32_t* s = sums_.data();
        const uint32_t full = uint32_t(factor_ * rowsInBlock_);
        // With alpha the colour sums carry its 0..255 scale.
        const uint32_t colourScale = alpha_ ? 255 : 1;
        const Divider byFull(full), byFullColour(full * colourScale);
        for (int ox = 0; ox < out_.width; ++ox, s += 4, dst += 4) {
            const uint32_t n = uint32_t(std::min(factor_, width_ - ox * factor_) * rowsInBlock_);
            if (n == full) {
                for (int c = 0; c < 3; ++c) dst[c] = byFullColour(s[c]);
                dst[3] = alpha_ ? byFull(s[3]) : 255;
            } else {
                const Divider byN(n), byNColour(n * colourScale);
                for (int c = 0; c < 3; ++c) dst[c] = byNColour(s[c]);
                dst[3] = alpha_ ? byN(s[3]) : 255;
            }
            s[0] = s[1] = s[2] = s[3] = 0;
        }
        rowsInBlock_ = 0;
    }

    int width_, factor_;
    Image& out_;
    std::vector<uint32_t> sums_;
    int outRow_ = 0, rowsInBlock_ = 0;
    bool alpha_ = false;
};

// Most rows of the art use the Paeth filter, and each pixel depends on the
// one to its left: its channels are predicted side by side in one small
// vector (the compiler's portable vector types: SSE, NEON or wasm SIMD).
using Lanes = int16_t __attribute__((vector_size(8)));

template <size_t Bpp>
Lanes load(const uint8_t* p) {
    return Lanes{p[0], p[1], p[2], int16_t(Bpp == 4 ? p[3] : 0)};
}

inline Lanes paeth(Lanes raw, Lanes a, Lanes b, Lanes c) {
    // |p - a|, |p - b|, |p - c| for p = a + b - c.
    const Lanes da = b - c, db = a - c, dc = da + db;
    const Lanes pa = (da ^ (da >> 15)) - (da >> 15);
    const Lanes pb = (db ^ (db >> 15)) - (db >> 15);
    const Lanes pc = (dc ^ (dc >> 15)) - (dc >> 15);
    const Lanes pickA = (pa <= pb) & (pa <= pc);
    const Lanes pickB = ~pickA & (pb <= pc);
    return (raw + ((a & pickA) | (b & pickB) | (c & ~(pickA | pickB)))) & 0xFF;
}

template <size_t Bpp>
void store(uint8_t* p, Lanes v) {
    for (size_t k = 0; k < Bpp; ++k) p[k] = uint8_t(v[k]);
}

template <size_t Bpp>
void paethRow(uint8_t* __restrict row, const uint8_t* __restrict prev, size_t n) {
    for (size_t k = 0; k < Bpp; ++k) row[k] = uint8_t(row[k] + prev[k]);  // no left neighbour: up
    Lanes a = load<Bpp>(row), c = load<Bpp>(prev);
    for (size_t i = Bpp; i < n; i += Bpp) {
        const Lanes b = load<Bpp>(prev + i);
        store<Bpp>(row + i, a = paeth(load<Bpp>(row + i), a, b, c));
        c = b;
    }
}

// Two Paeth rows in one pass: each pixel of the lower row needs only the
// pixels above it, so its chain runs beside the upper row's and the CPU
// works on both at once (each chain alone waits on its own latency).
template <size_t Bpp>
void paethRows(uint8_t* __restrict upper, uint8_t* __restrict lower, const uint8_t* __restrict prev, size_t n) {
    for (size_t k = 0; k < Bpp; ++k) {
        upper[k] = uint8_t(upper[k] + prev[k]);
        lower[k] = uint8_t(lower[k] + upper[k]);
    }
    Lanes au = load<Bpp>(upper), cu = load<Bpp>(prev), al = load<Bpp>(lower), cl = au;
    for (size_t i = Bpp; i < n; i += Bpp) {
        const Lanes bu = load<Bpp>(prev + i);
        store<Bpp>(upper + i, au = paeth(load<Bpp>(upper + i), au, bu, cu));
        store<Bpp>(lower + i, al = paeth(load<Bpp>(lower + i), al, au, cl));
        cu = bu;
        cl = au;
    }
}

// Undoes one row's filter in place; `prev` is the row above, already undone (zeros for the first).
template <size_t Bpp>
bool unfilter(uint8_t type, uint8_t* __restrict row, const uint8_t* __restrict prev, size_t n) {
    switch (type) {
        case 0:
            return true;
        case 1:
            for (size_t i = Bpp; i < n; ++i) row[i] = uint8_t(row[i] + row[i - Bpp]);
            return true;
        case 2:
            for (size_t i = 0; i < n; ++i) row[i] = uint8_t(row[i] + prev[i]);
            return true;
        case 3:
            for (size_t i = 0; i < Bpp; ++i) row[i] = uint8_t(row[i] + (prev[i] >> 1));
            for (size_t i = Bpp; i < n; ++i) row[i] = uint8_t(row[i] + ((row[i - Bpp] + prev[i]) >> 1));
            return true;
        case 4:
            paethRow<Bpp>(row, prev, n);
            return true;
        default:
            return false;
    }
}

struct Chunks {
    int width = 0, height = 0, depth = 0, colour = 0, interlace = 0;
    bool transparencyKey = false;                           // tRNS: the general decoder handles it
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
            c.width = int(std::min(be32(body), uint32_t(kMaxSide + 1)));
            c.height = int(std::min(be32(body + 4), uint32_t(kMaxSide + 1)));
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
           c.width <= kMaxSide && c.height <= kMaxSide;
}

// The IDAT stream as rows of a filter byte and the row's bytes.
class InflatedRows {
public:
    InflatedRows(const Chunks& c, size_t rowBytes) : c_(c), rowBytes_(rowBytes) {}
    // Fills `out` with the next row; false once the stream is broken or ends early.
    bool next(uint8_t* out) {
        if (!inflater_.ok()) return false;
        for (size_t filled = 0;;) {
            bool ended = false;
            const long n = inflater_.output(out + filled, rowBytes_ - filled, ended);
            if (n < 0) return false;
            filled += size_t(n);
            if (filled == rowBytes_) return true;
            if (ended || !feed()) return false;  // short of output: the input is used up
        }
    }

private:
    bool feed() {
        if (chunk_ == c_.data.size()) return false;
        inflater_.input(c_.data[chunk_].first, c_.data[chunk_].second);
        ++chunk_;
        return true;
    }

    const Chunks& c_;
    size_t rowBytes_;
    Inflater inflater_;
    size_t chunk_ = 0;
};

template <size_t Bpp>
bool unfilterRows(InflatedRows& rows, int height, size_t stride, Shrinker& shrink) {
    // Buffers of a filter byte and one row: the row above (zeros above the
    // first), a Paeth row held back to pair with the next, and the new one.
    std::vector<uint8_t> above(stride + 1, 0), held(stride + 1), fresh(stride + 1);
    bool holding = false;
    const auto finish = [&](std::vector<uint8_t>& row) {
        shrink.add<int(Bpp)>(row.data() + 1);
        std::swap(above, row);
    };
    for (int y = 0; y < height; ++y) {
        if (!rows.next(fresh.data())) return false;
        const bool last = y + 1 == height;
        if (holding && fresh[0] == 4) {
            paethRows<Bpp>(held.data() + 1, fresh.data() + 1, above.data() + 1, stride);
            finish(held);
            finish(fresh);
            holding = false;
            continue;
        }
        if (holding) {
            paethRow<Bpp>(held.data() + 1, above.data() + 1, stride);
            finish(held);
            holding = false;
        }
        if (fresh[0] == 4 && !last) {
            std::swap(held, fresh);
            holding = true;
        } else {
            if (!unfilter<Bpp>(fresh[0], fresh.data() + 1, above.data() + 1, stride)) return false;
            finish(fresh);
        }
    }
    return true;
}

template <size_t Bpp>
bool inflateRows(const Chunks& c, Shrinker& shrink) {
    const size_t stride = size_t(c.width) * Bpp;
    InflatedRows rows(c, stride + 1);
    return unfilterRows<Bpp>(rows, c.height, stride, shrink);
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
        const bool ok = chunks.colour == 6 ? inflateRows<4>(chunks, shrink) : inflateRows<3>(chunks, shrink);
        if (!ok) return fail("corrupt image data");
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
