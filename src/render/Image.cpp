/*
 * Prepares RGBA pixels for drawing: multiplies colour by alpha, repeats edges outwards, and makes
 * smaller versions by averaging. Averaging treats the four channels alike, which is right only for
 * premultiplied colour, so premultiplying has to come first. The streaming shrinker works out its
 * column weights once, then shrinks each incoming row across and spreads it down over the output
 * rows it overlaps. Its position and partial sums last between calls, so rows must arrive top to
 * bottom and one instance serves one picture.
 */
#include "render/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace soothe::render {

bool loadPicture(const std::string& path, Picture& out, std::string& err) {
    if (!loadPng(path, out.image, err)) return false;
    premultiply(out.image);
    out.sourceWidth = out.image.width;
    out.sourceHeight = out.image.height;
    return true;
}

std::string pngReadError(const std::string& path, const std::string& why) {
    return "cannot read '" + path + "': " + why;
}

// Works in place and keeps no mark of having run, so a second call would darken translucent pixels
// again. Adding 127 before dividing rounds to nearest: 200 at alpha 128 becomes 25727 / 255 = 100.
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
    // An empty picture has no edge pixel to repeat, so its padding is left fully transparent.
    if (image.width == 0 || image.height == 0) {
        std::fill(out.rgba.begin(), out.rgba.end(), 0);
        return out;
    }
    for (int y = 0; y < out.height; ++y) {
        // Rows in the padding clamp to the nearest real row: with a pad of 2, output rows 0 and 1
        // repeat source row 0, as row 2 does.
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

Image halved(const Image& image) {
    Image out;
    out.width = (image.width + 1) / 2;
    out.height = (image.height + 1) / 2;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    for (int y = 0; y < out.height; ++y) {
        const int y0 = 2 * y, y1 = std::min(2 * y + 1, image.height - 1);
        for (int x = 0; x < out.width; ++x) {
            // With an odd side the last block has only one column, which then counts twice: a
            // width of 5 gives 3, and column 2 reads source column 4 for both. Rows do the same.
            const int x0 = 2 * x, x1 = std::min(2 * x + 1, image.width - 1);
            const uint8_t* p[4] = {&image.rgba[(size_t(y0) * size_t(image.width) + size_t(x0)) * 4],
                                   &image.rgba[(size_t(y0) * size_t(image.width) + size_t(x1)) * 4],
                                   &image.rgba[(size_t(y1) * size_t(image.width) + size_t(x0)) * 4],
                                   &image.rgba[(size_t(y1) * size_t(image.width) + size_t(x1)) * 4]};
            uint8_t* dst = &out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4];
            for (int c = 0; c < 4; ++c) dst[c] = uint8_t((p[0][c] + p[1][c] + p[2][c] + p[3][c] + 2) / 4);
        }
    }
    return out;
}

Shrinker::Shrinker(int fromWidth, int fromHeight, int toWidth, int toHeight)
    : fromWidth_(fromWidth),
      fromHeight_(fromHeight),
      toWidth_(std::clamp(toWidth, 1, std::max(fromWidth, 1))),
      toHeight_(std::clamp(toHeight, 1, std::max(fromHeight, 1))),
      rowsPerRow_(double(fromHeight) / double(toHeight_)) {
    // Column x of the smaller picture covers [x * step, (x + 1) * step) of
    // the larger one; each column there weighs what of it lies inside.
    const double step = double(fromWidth) / double(toWidth_);
    // Each column gets the same number of taps, that of the widest span, so the weights sit in one
    // flat table. Going from 5 columns to 2 the step is 2.5 and both spans touch 3 columns, with
    // weights 0.4, 0.4, 0.2 and 0.2, 0.4, 0.4.
    for (int x = 0; x < toWidth_; ++x) {
        const int first = int(std::floor(x * step));
        const int end = std::min(int(std::ceil((x + 1) * step)), fromWidth);
        taps_ = std::max(taps_, end - first);
    }
    firstColumn_.resize(size_t(toWidth_));
    columnWeights_.assign(size_t(toWidth_) * size_t(taps_), 0.0f);
    for (int x = 0; x < toWidth_; ++x) {
        const double left = x * step, right = (x + 1) * step;
        // Clamped so that every tap reads inside the row; what lies outside weighs nothing.
        const int first = std::min(int(std::floor(left)), fromWidth - taps_);
        firstColumn_[size_t(x)] = first;
        for (int t = 0; t < taps_; ++t) {
            const double inside = std::min(right, double(first + t + 1)) - std::max(left, double(first + t));
            columnWeights_[size_t(x) * size_t(taps_) + size_t(t)] = float(std::max(inside, 0.0) / step);
        }
    }
    line_.resize(size_t(fromWidth) * 4);
    across_.resize(size_t(toWidth_) * 4);
    sum_.assign(size_t(toWidth_) * 4, 0.0f);
}

namespace {

// A pixel's four channels in one register where the CPU has vectors.
using Pixel = float __attribute__((vector_size(16)));

// A row shrunk across, `Taps` columns of the larger picture to one of the
// smaller (a constant for the common ratios: the compiler unrolls them).
template <int Taps>
void shrinkRow(const float* src, const int* first, const float* weights, int taps, int width, float* out) {
    // Zero as the template argument means the count is known only at run time.
    const int n = Taps > 0 ? Taps : taps;
    for (int x = 0; x < width; ++x) {
        const float* px = src + size_t(first[x]) * 4;
        const float* w = weights + size_t(x) * size_t(n);
        Pixel acc = {0, 0, 0, 0};
        for (int t = 0; t < n; ++t) {
            Pixel p;
            // Copied rather than cast, because the float array need not have the alignment a
            // vector load expects.
            std::memcpy(&p, px + t * 4, sizeof p);
            acc += w[t] * p;
        }
        std::memcpy(out + size_t(x) * 4, &acc, sizeof acc);
    }
}

}  // namespace

void Shrinker::emit(std::vector<uint8_t>& out) {
    const size_t at = out.size(), n = sum_.size();
    out.resize(at + n);
    uint8_t* to = &out[at];
    float* sum = sum_.data();
    for (size_t i = 0; i < n; ++i) {
        // Adding a half rounds to nearest, and the cap keeps float error in the weights from
        // pushing a full 255 out of a byte's range.
        to[i] = uint8_t(std::min(sum[i] + 0.5f, 255.0f));
        // Cleared at once, since the next output row may start within the same input row.
        sum[i] = 0;
    }
    ++rowOut_;
}

void Shrinker::add(const uint8_t* rgba, int rows, std::vector<uint8_t>& out) {
    float* line = line_.data();
    float* across = across_.data();
    float* sum = sum_.data();
    const size_t wide = size_t(fromWidth_) * 4, narrow = size_t(toWidth_) * 4;
    // Rows past the declared height are ignored.
    for (int r = 0; r < rows && rowIn_ < fromHeight_; ++r, ++rowIn_) {
        const uint8_t* src = rgba + size_t(r) * wide;
        for (size_t i = 0; i < wide; ++i) line[i] = float(src[i]);  // all at once: the compiler does it in vectors
        const int* first = firstColumn_.data();
        const float* w = columnWeights_.data();
        switch (taps_) {
            case 1:
                shrinkRow<1>(line, first, w, taps_, toWidth_, across);
                break;
            case 2:
                shrinkRow<2>(line, first, w, taps_, toWidth_, across);
                break;
            case 3:
                shrinkRow<3>(line, first, w, taps_, toWidth_, across);
                break;
            default:
                shrinkRow<0>(line, first, w, taps_, toWidth_, across);
        }
        // This row covers [rowIn_, rowIn_ + 1): the end of the row being
        // gathered and, past it, the start of the next.
        double from = rowIn_;
        const double to = rowIn_ + 1.0;
        // One input row may feed two output rows. Shrinking 5 rows to 2, row 2 reaches across the
        // boundary at 2.5: half of it completes output row 0 with weight 0.2, and the other half
        // starts output row 1 with the same weight.
        while (rowOut_ < toHeight_) {
            const double bottom = (rowOut_ + 1) * rowsPerRow_;
            // The final input row closes the final output row whatever the rounding of its bottom
            // edge; otherwise that row could stay in the sums and never be appended.
            const bool last = rowIn_ + 1 == fromHeight_ && rowOut_ + 1 == toHeight_;
            const double until = last ? to : std::min(to, bottom);
            const float weight = float((until - from) / rowsPerRow_);
            if (weight > 0)
                for (size_t i = 0; i < narrow; ++i) sum[i] += weight * across[i];
            if (until < bottom - 1e-9 && !last) break;  // the row being gathered goes on below
            emit(out);
            from = until;
            if (from >= to - 1e-9) break;
        }
    }
}

}  // namespace soothe::render
