// Headless context creation on each path (also begun early), PNG shots,
// reading and repacking, and failing cleanly without GL.

#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "render/Image.h"

namespace soothe::test {
namespace {

using Offscreen = RenderTest;

// Makes further contexts while the fixture's shared one exists. The last render goes through the
// shared one again, which works only if it is made current again after the others.
TEST_F(Offscreen, EveryBackendDrawsAFrame) {
    struct Case {
        OffscreenBackend backend;
        const char* name;
    };
    const Case cases[] = {{OffscreenBackend::Sdl, "SDL"}, {OffscreenBackend::Egl, "EGL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
#if !SOOTHE_TEST_OFFSCREEN_SDL
        if (c.backend == OffscreenBackend::Sdl) continue;  // built without SDL
#endif
        // Made inside the loop, so each context is torn down before the next backend starts.
        OffscreenContext own;
        std::string err;
        ASSERT_TRUE(own.init(64, 36, err, c.backend)) << err;
        EXPECT_NE(own.backendName().find(c.name), std::string::npos) << own.backendName();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(own.render(listOf({quad(testSprite("red"), {0, 0}, {4, 4})}), rgba, w, h));
        ASSERT_EQ(w, 64);
        ASSERT_EQ(h, 36);
        const Frame f{rgba, w, h};
        // (32, 18) is the middle of the 64x36 frame, where the red quad lies, and (1, 1) is in the
        // corner outside it.
        EXPECT_TRUE(near(f.at(32, 18), kRed));
        EXPECT_TRUE(near(f.at(1, 1), kBackground));
    }
    // The shared context still works after the others came and went.
    const Frame f = render(listOf({quad(testSprite("green"), {0, 0}, {4, 4})}));
    EXPECT_COLOR(f, Vec2(0, 0), kGreen);
}

TEST_F(Offscreen, BegunEarlyTheContextIsReadyAtInit) {
    OffscreenContext own;
    own.beginInit(OffscreenBackend::Egl);
    std::string err;
    // init is given no backend here; it takes up the one begun above, which the name check below
    // confirms.
    ASSERT_TRUE(own.init(64, 36, err)) << err;
    EXPECT_NE(own.backendName().find("EGL"), std::string::npos) << own.backendName();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(own.render(listOf({quad(testSprite("red"), {0, 0}, {4, 4})}), rgba, w, h));
    EXPECT_TRUE(near(Frame{rgba, w, h}.at(32, 18), kRed));
}

// The start-up's path: the helper compiles while this thread puts the
// frame's pictures on the GPU through a second context.
TEST_F(Offscreen, PicturesPreloadedBesideTheHelperDrawAsLoadedInTheFrame) {
    Sprite missing{"ghost", testDir() + "/no-such-file.png", 64, 64};
    // One in tiles of its own, one on a page, one shown small enough for mipmaps, one unreadable.
    const Sprite* big = paintedSprite("preload_big", 1500, 600, [](float u, float v) { return Color{u, v, 0.5f, 1}; });
    const DrawList list = listOf({quad(big, {0, 0}, {16, 6.4f}), quad(testSprite("halves"), {-4, 2}, {3, 3}),
                                  quad(testSprite("circle"), {4, -2}, {0.4f, 0.4f}), quad(&missing, {0, 3}, {2, 2})});
    auto frameOf = [&list](bool preloaded, std::vector<std::string>& lines) {
        OffscreenContext own;
        own.beginInit(OffscreenBackend::Egl, kWidth, kHeight);
        const RenderLog log = [&lines](const std::string& line) { lines.push_back(line); };
        if (preloaded) own.preload(list, log);
        std::string err;
        EXPECT_TRUE(own.init(kWidth, kHeight, err)) << err;
        own.renderer().setLog(log);
        Frame f;
        EXPECT_TRUE(own.render(list, f.rgba, f.width, f.height));
        EXPECT_EQ(own.renderer().stats().loadSeconds > 0, !preloaded) << "pictures loaded in the frame";
        return f;
    };
    std::vector<std::string> preloadLines, frameLines;
    const Frame preloaded = frameOf(true, preloadLines);
    const Frame inFrame = frameOf(false, frameLines);
    EXPECT_EQ(preloaded.rgba, inFrame.rgba);
    EXPECT_COLOR(preloaded, Vec2(-4.5f, 2), kRed);
    EXPECT_EQ(preloadLines, frameLines);  // the unreadable one, once
    ASSERT_EQ(preloadLines.size(), 1u);
    EXPECT_NE(preloadLines[0].find("no-such-file.png"), std::string::npos) << preloadLines[0];
}

TEST_F(Offscreen, ShotWritesTheFrameAsPng) {
    const std::string file = testDir() + "/shot.png";
    std::string err;
    // The bottom rows come in the last, shorter band read back.
    ASSERT_TRUE(
        ctx().shot(listOf({quad(testSprite("red"), {-3, 2}, {2, 2}), quad(testSprite("green"), {0, -4.9f}, {2, 0.2f})}),
                   file, err))
        << err;
    // Read back from disk, so the check covers the file as written and not just the pixels in
    // memory.
    render::Image image;
    ASSERT_TRUE(render::loadPng(file, image, err)) << err;
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    const Frame f{image.rgba, image.width, image.height};
    EXPECT_COLOR(f, Vec2(-3, 2), kRed);  // top-left quarter: rows run top to bottom
    // The red quad's mirror point through the centre, which would be red if the picture were
    // stored turned by 180 degrees.
    EXPECT_COLOR(f, Vec2(3, -2), kBackground);
    // The green strip spans y from -5.0 to -4.8, at the very bottom of the picture, so a last band
    // that was lost or misplaced would show here.
    EXPECT_COLOR(f, Vec2(0, -4.95f), kGreen);
}

// PNG files as the art pipeline writes them (8-bit RGB or RGBA), with the
// given filter on each row, and grey ones.
class PngFile {
public:
    // The same seed gives the same pixels on every platform, as the standard fixes the sequence of
    // mt19937. Random bytes make neighbours differ widely, so a wrong predictor cannot go
    // unnoticed.
    PngFile(int w, int h, int channels, unsigned seed) : w_(w), h_(h), channels_(channels) {
        std::mt19937 rng(seed);
        pixels_.resize(size_t(w) * size_t(h) * size_t(channels));
        for (uint8_t& b : pixels_) b = uint8_t(rng() & 0xFF);
    }

    // Straight RGBA of pixel (x, y).
    Color at(int x, int y) const {
        const uint8_t* p = &pixels_[(size_t(y) * size_t(w_) + size_t(x)) * size_t(channels_)];
        // Grey is repeated in all three colours with full alpha, which is how the reader should
        // hand it out. RGB gets full alpha as well.
        if (channels_ == 1) return {p[0] / 255.0f, p[0] / 255.0f, p[0] / 255.0f, 1};
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, channels_ == 4 ? p[3] / 255.0f : 1.0f};
    }

    // The filters are used in turn and start over when the rows outnumber them: with {0, 1, 4},
    // row 3 uses 0 again. The list must not be empty and its values must be 0 to 4, since they
    // index the predictions below.
    std::string write(const std::string& name, const std::vector<uint8_t>& filters) const {
        const size_t stride = size_t(w_) * size_t(channels_), bpp = size_t(channels_);
        std::vector<uint8_t> raw;
        for (int y = 0; y < h_; ++y) {
            const uint8_t f = filters[size_t(y) % filters.size()];
            // PNG puts the filter's number in front of each row, so a row takes stride + 1 bytes.
            raw.push_back(f);
            const uint8_t* row = &pixels_[size_t(y) * stride];
            const uint8_t* up = y > 0 ? row - stride : nullptr;
            for (size_t i = 0; i < stride; ++i) {
                // The byte to the left, the one above and the one above left. Left means a whole
                // pixel back, hence bpp. Neighbours outside the picture count as 0, and all three
                // come from the unfiltered pixels, as the format requires.
                const int a = i >= bpp ? row[i - bpp] : 0, b = up ? up[i] : 0, c = up && i >= bpp ? up[i - bpp] : 0;
                // The distances of the Paeth estimate a + b - c from a, b and c, with the common
                // terms cancelled. For a = 10, b = 20, c = 15 they are 5, 5 and 0, so c is chosen.
                // On a tie a goes before b, and b before c.
                const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                const int predicted[5] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : pb <= pc ? b : c};
                // Wraps modulo 256, which the reader undoes by adding: 5 with a prediction of 250
                // is stored as 11, and 250 + 11 wraps back to 5.
                raw.push_back(uint8_t(row[i] - predicted[f]));
            }
        }
        // compressBound gives the worst case for the buffer. compress then sets packed to the
        // length really used, and the buffer is cut to that.
        uLongf packed = compressBound(uLong(raw.size()));
        std::vector<uint8_t> idat(packed);
        EXPECT_EQ(compress(idat.data(), &packed, raw.data(), uLong(raw.size())), Z_OK);
        idat.resize(packed);
        // PNG's colour types: 6 is RGBA, 2 is RGB and 0 is grey.
        const uint8_t colour = channels_ == 4 ? 6 : channels_ == 3 ? 2 : 0;
        std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        // Width and height are four bytes each, the highest first. The upper two are fixed at 0,
        // so a side can be at most 65535. The 8 is the bit depth, and the last three zeros mean
        // deflate, the standard filters and no interlacing.
        chunk(png, "IHDR",
              {0, 0, uint8_t(w_ >> 8), uint8_t(w_), 0, 0, uint8_t(h_ >> 8), uint8_t(h_), 8, colour, 0, 0, 0});
        chunk(png, "IDAT", idat);
        chunk(png, "IEND", {});
        const std::string path = testDir() + "/" + name + ".png";
        FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_TRUE(f && std::fwrite(png.data(), 1, png.size(), f) == png.size());
        if (f) std::fclose(f);
        return path;
    }

private:
    // Appends length, type, data and checksum. The length counts the data alone, while the
    // checksum covers type and data, so start is taken after the length has been written.
    static void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
        const size_t n = data.size();
        for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(n >> s));
        const size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        uint32_t crc = 0xFFFFFFFFu;
        for (size_t i = start; i < out.size(); ++i) {
            crc ^= out[i];
            // One bit of CRC-32 at a time. 0 - (crc & 1) is all ones when the lowest bit is set
            // and 0 otherwise, so the polynomial is applied only in the first case.
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        crc ^= 0xFFFFFFFFu;
        for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(crc >> s));
    }

    int w_, h_, channels_;
    // Unfiltered bytes, row by row from the top with no padding, channels_ bytes to a pixel.
    std::vector<uint8_t> pixels_;
};

TEST(PngRead, DecodesEveryFilterIntoPremultipliedRgba) {
    struct Case {
        const char* what;
        int channels;
        std::vector<uint8_t> filters;
    };
    // Paeth rows come in pairs and alone.
    const Case cases[] = {
        {"rgba, every filter", 4, {0, 1, 2, 3, 4, 4, 4, 2, 4}},
        {"rgb, every filter", 3, {4, 1, 4, 4, 0, 3, 2}},
        {"rgb, Paeth only", 3, {4}},
        {"grey", 1, {0, 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PngFile png(13, 11, c.channels, 7);
        const std::string path = png.write("decode", c.filters);
        render::Picture pic;
        std::string err;
        ASSERT_TRUE(render::loadPicture(path, pic, err)) << err;
        EXPECT_EQ(pic.sourceWidth, 13);
        EXPECT_EQ(pic.sourceHeight, 11);
        ASSERT_EQ(pic.image.width, 13);
        ASSERT_EQ(pic.image.height, 11);
        int worst = 0;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 13; ++x) {
                const Color p = png.at(x, y);
                // The reader multiplies colour by alpha: a red of 200 with alpha 128 should come
                // out as 200 * 128 / 255, about 100. Without an alpha channel the values stay as
                // they are.
                const float want[4] = {p.r * p.a, p.g * p.a, p.b * p.a, p.a};
                for (int k = 0; k < 4; ++k) {
                    const int got = pic.image.rgba[(size_t(y) * 13 + size_t(x)) * 4 + size_t(k)];
                    worst = std::max(worst, std::abs(int(std::lround(want[k] * 255.0f)) - got));
                }
            }
        // One step of difference is allowed for rounding in the multiplication. A filter undone
        // wrongly would be off by far more on random pixels.
        EXPECT_LE(worst, 1);
    }
}

TEST(PngRead, BrokenDataIsReportedWithTheFile) {
    const std::string path = PngFile(8, 8, 4, 3).write("broken", {4});
    // Cut the file short inside the image data.
    FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_TRUE(f);
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    // The last 40 bytes are the 12 of IEND, the 4 of the IDAT checksum and 24 of the compressed
    // data, so the stream itself ends too early.
    ASSERT_EQ(truncate(path.c_str(), size - 40), 0);
    render::Picture pic;
    std::string err;
    EXPECT_FALSE(render::loadPicture(path, pic, err));
    // The message has to name the file, so that a bad picture among many can be found.
    EXPECT_NE(err.find("broken.png"), std::string::npos) << err;
}

// All of a picture through the band reader, `rows` at a time.
std::vector<uint8_t> readInBands(const std::string& path, int rows) {
    render::PngBands bands;
    std::string err;
    EXPECT_TRUE(bands.open(path, err)) << err;
    std::vector<uint8_t> all, band;
    for (int got = 1, y = 0; got > 0 && y < bands.height(); y += got) {
        EXPECT_TRUE(bands.read(rows, band, got, err)) << err;
        EXPECT_EQ(band.size(), size_t(got) * size_t(bands.width()) * 4);
        all.insert(all.end(), band.begin(), band.end());
    }
    return all;
}

// A picture decoded ahead comes out of the band reader as the file does, in
// bands of any height (the store keeps 64 rows a band), and only once: the
// next reader reads the file.
TEST(PngRead, APictureDecodedAheadReadsAsTheFileDoes) {
    const PngFile png(23, 150, 4, 5);
    const std::string path = png.write("ahead", {4, 1, 2});
    const std::vector<uint8_t> fromFile = readInBands(path, 64);
    ASSERT_EQ(fromFile.size(), size_t(23) * 150 * 4);
    for (const int rows : {64, 10, 100, 200}) {
        SCOPED_TRACE(rows);
        render::decodeAhead({{path}});
        std::remove(path.c_str());  // what is read now can only come from memory
        EXPECT_EQ(readInBands(path, rows), fromFile);
        png.write("ahead", {4, 1, 2});
    }
    render::decodeAhead({{path}, {testDir() + "/no-such-picture.png"}});
    render::dropDecodedAhead();
    std::remove(path.c_str());
    render::PngBands bands;
    std::string err;
    EXPECT_FALSE(bands.open(path, err));  // dropped: nothing left to hand out
}

// Shown well below its size, a picture decoded ahead comes out of the band
// reader as the file's rows shrunk to that size; near its size, as the file.
TEST(PngRead, APictureDecodedAheadSmallerReadsAsTheFileShrunk) {
    constexpr int kW = 1280, kH = 840;  // a screen's size: smaller pictures decode whole
    const PngFile png(kW, kH, 4, 9);
    const std::string path = png.write("ahead_small", {4, 1});
    const std::vector<uint8_t> fromFile = readInBands(path, 64);
    struct Case {
        float shownW, shownH;
        int w, h;
    } cases[] = {{960, 630, 960, 630}, {640, 420, 640, 420}, {1200, 800, kW, kH}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        render::decodeAhead({{path, c.shownW, c.shownH}});
        render::PngBands bands;
        std::string err;
        ASSERT_TRUE(bands.open(path, err)) << err;
        EXPECT_EQ(bands.width(), c.w);
        EXPECT_EQ(bands.height(), c.h);
        std::vector<uint8_t> want;
        render::Shrinker(kW, kH, c.w, c.h).add(fromFile.data(), kH, want);
        std::vector<uint8_t> got, band;
        for (int n = 1, y = 0; n > 0 && y < bands.height(); y += n) {
            ASSERT_TRUE(bands.read(7, band, n, err)) << err;
            got.insert(got.end(), band.begin(), band.end());
        }
        EXPECT_EQ(got, want);
    }
}

// Each pixel of a shrunk picture is the average of the area it covers.
TEST(Shrink, EachPixelIsTheAverageOfTheAreaItCovers) {
    auto grey = [](std::vector<int> levels) {
        std::vector<uint8_t> rgba;
        for (int v : levels) rgba.insert(rgba.end(), {uint8_t(v), uint8_t(v), uint8_t(v), 255});
        return rgba;
    };
    struct Case {
        const char* what;
        int fromW, fromH, toW, toH;
        std::vector<uint8_t> from, to;
    } cases[] = {
        {"three across to two", 3, 1, 2, 1, grey({0, 90, 180}), grey({30, 150})},
        {"three down to two", 1, 3, 1, 2, grey({0, 90, 180}), grey({30, 150})},
        {"two by two to one", 2, 2, 1, 1, grey({10, 20, 30, 41}), grey({25})},
        {"the same size", 2, 1, 2, 1, grey({7, 200}), grey({7, 200})},
        {"five across to two", 5, 1, 2, 1, grey({0, 50, 100, 150, 200}), grey({40, 160})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> out;
        render::Shrinker(c.fromW, c.fromH, c.toW, c.toH).add(c.from.data(), c.fromH, out);
        EXPECT_EQ(out, c.to);
    }
}

// Any ratio, rows in bands of any height: every row of the smaller picture
// comes out once, a flat colour stays that colour to the last row and
// column, and halving gives the mipmap level.
TEST(Shrink, RowsInAnyBandsGiveTheWholeSmallerPicture) {
    struct Size {
        int fromW, fromH, toW, toH;
    } sizes[] = {{2520, 12, 1680, 8}, {37, 23, 11, 7}, {64, 48, 32, 24}, {50, 97, 49, 3}, {9, 9, 1, 1}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(std::to_string(s.fromW) + "x" + std::to_string(s.fromH));
        std::mt19937 rng{unsigned(s.fromW * 131 + s.fromH)};
        render::Image image{s.fromW, s.fromH, std::vector<uint8_t>(size_t(s.fromW) * size_t(s.fromH) * 4)};
        for (uint8_t& b : image.rgba) b = uint8_t(rng() & 0xFF);
        std::vector<uint8_t> whole;
        render::Shrinker(s.fromW, s.fromH, s.toW, s.toH).add(image.rgba.data(), s.fromH, whole);
        ASSERT_EQ(whole.size(), size_t(s.toW) * size_t(s.toH) * 4);
        for (const int rows : {1, 5}) {
            render::Shrinker banded(s.fromW, s.fromH, s.toW, s.toH);
            std::vector<uint8_t> out;
            for (int y = 0; y < s.fromH; y += rows)
                banded.add(&image.rgba[size_t(y) * size_t(s.fromW) * 4], std::min(rows, s.fromH - y), out);
            EXPECT_EQ(out, whole) << rows << " rows a band";
        }
        if (s.toW * 2 == s.fromW && s.toH * 2 == s.fromH) {
            EXPECT_EQ(whole, render::halved(image).rgba);
        }
        const std::vector<uint8_t> flat = {12, 130, 250, 255};
        std::vector<uint8_t> from, out;
        for (int i = 0; i < s.fromW * s.fromH; ++i) from.insert(from.end(), flat.begin(), flat.end());
        render::Shrinker(s.fromW, s.fromH, s.toW, s.toH).add(from.data(), s.fromH, out);
        for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], flat[i % 4]) << "byte " << i;
    }
}

TEST(Shrink, APictureShownWellBelowItsSizeDecodesAtTheSizeShown) {
    struct Case {
        float shownW, shownH;
        int w, h;
    } cases[] = {
        {1680, 960, 1680, 960},            // a 720p frame
        {1679.998f, 959.999f, 1680, 960},  // a hair under rounds to it
        {1680.4f, 960.3f, 1681, 961},      // over it, a pixel more
        {2400, 1371, 2520, 1440},          // 95 %: its own size
        {0, 0, 2520, 1440},                // not shown: its own size
        {5040, 2880, 2520, 1440},          // larger: never more than the file
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        render::aheadSize(2520, 1440, c.shownW, c.shownH, w, h);
        EXPECT_EQ(w, c.w) << c.shownW;
        EXPECT_EQ(h, c.h) << c.shownW;
    }
    // A 2x backdrop (a 1440p screen's) decodes whole: shrinking it would take longer than the upload it saves;
    // and so does a picture well below a screen's size, where shrinking saves next to nothing.
    struct Whole {
        int w, h;
        float shownW, shownH;
    } wholes[] = {{5040, 2880, 3360, 1920}, {486, 778, 381, 610}};
    for (const Whole& c : wholes) {
        int w = 0, h = 0;
        render::aheadSize(c.w, c.h, c.shownW, c.shownH, w, h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}

// The row filter bytes of a PNG with one IDAT stream, after inflating it.
std::vector<uint8_t> rowFilters(const std::string& path, size_t stride, int rows) {
    FILE* f = std::fopen(path.c_str(), "rb");
    std::vector<uint8_t> file;
    for (int c; f && (c = std::fgetc(f)) != EOF;) file.push_back(uint8_t(c));
    if (f) std::fclose(f);
    std::vector<uint8_t> idat;
    // Starts after the 8-byte signature. A chunk has 12 bytes around its data: 4 of length, 4 of
    // type and 4 of checksum. The condition keeps the length and type reads within the file.
    for (size_t at = 8; at + 12 <= file.size();) {
        const size_t n = size_t(file[at]) << 24 | size_t(file[at + 1]) << 16 | size_t(file[at + 2]) << 8 | file[at + 3];
        // Data from several IDAT chunks is joined before inflating, because PNG treats them as one
        // stream.
        if (std::string(file.begin() + long(at) + 4, file.begin() + long(at) + 8) == "IDAT")
            idat.insert(idat.end(), file.begin() + long(at) + 8, file.begin() + long(at + 8 + n));
        at += 12 + n;
    }
    std::vector<uint8_t> raw(size_t(rows) * (stride + 1));
    uLongf size = uLongf(raw.size());
    // The buffer holds exactly the expected rows, so a file with wider rows or more channels than
    // the caller says fails here.
    EXPECT_EQ(uncompress(raw.data(), &size, idat.data(), uLong(idat.size())), Z_OK);
    std::vector<uint8_t> filters;
    for (int y = 0; y < rows; ++y) filters.push_back(raw[size_t(y) * (stride + 1)]);
    return filters;
}

TEST(PngPack, RewritesWithoutRowFiltersAndKeepsEveryPixel) {
    for (const int channels : {4, 3}) {
        SCOPED_TRACE(channels);
        const PngFile png(29, 17, channels, 11);
        const std::string path = png.write("pack", {4, 1, 2, 3, 4});
        render::Picture before, after;
        std::string err;
        // Loaded before the tool runs, because the tool rewrites the file in place.
        ASSERT_TRUE(render::loadPicture(path, before, err)) << err;
        // The path is quoted for the shell, so spaces in the test directory do no harm.
        ASSERT_EQ(std::system((std::string(SOOTHE_PNGPACK) + " '" + path + "'").c_str()), 0);
        ASSERT_TRUE(render::loadPicture(path, after, err)) << err;
        EXPECT_EQ(after.image.width, 29);
        EXPECT_EQ(after.image.height, 17);
        // Compared exactly, without the tolerance of the decoding test: both pictures come from
        // the same reader, so equal pixels must give equal bytes.
        EXPECT_EQ(after.image.rgba, before.image.rgba);
        // The stride also pins the channel count. RGB needs 17 * (29 * 3 + 1) = 1496 bytes, and a
        // file turned into RGBA would not fit in that.
        EXPECT_EQ(rowFilters(path, size_t(29 * channels), 17), std::vector<uint8_t>(17, 0));
    }
}

// Shots are deflated in strips of rows on several threads: heights around a
// strip's 48 rows must still make one stream whose checksum holds.
TEST(PngWrite, StripsOfRowsMakeOneStreamWithItsChecksum) {
    for (const int rows : {1, 47, 48, 49, 97, 200}) {
        SCOPED_TRACE(rows);
        std::mt19937 rng{unsigned(rows)};
        std::vector<uint8_t> rgba(size_t(37) * size_t(rows) * 4);
        for (uint8_t& b : rgba) b = uint8_t(rng() & 0xFF);
        const std::string path = testDir() + "/strips.png";
        std::string err;
        ASSERT_TRUE(writePng(path, rgba, 37, rows, err)) << err;
        render::Image image;
        ASSERT_TRUE(render::loadPng(path, image, err)) << err;  // chunk checksums are checked here
        EXPECT_EQ(image.width, 37);
        EXPECT_EQ(image.height, rows);
        EXPECT_EQ(image.rgba, rgba);
        EXPECT_EQ(rowFilters(path, 37 * 4, rows), std::vector<uint8_t>(size_t(rows), 0));  // and the stream's here
    }
}

TEST(PngPack, LeavesAFileItCannotReadAsItWas) {
    const std::string path = testDir() + "/not_a_picture.png";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("plain text", f);
    std::fclose(f);
    // Reading fails, so the tool must exit with something other than 0. Its message is sent away
    // to keep the test's output clear.
    EXPECT_NE(std::system((std::string(SOOTHE_PNGPACK) + " '" + path + "' 2>/dev/null").c_str()), 0);
    f = std::fopen(path.c_str(), "rb");
    char text[32] = {};
    ASSERT_TRUE(f && std::fgets(text, sizeof text, f));
    std::fclose(f);
    EXPECT_STREQ(text, "plain text");
}

TEST(OffscreenWithoutGl, FailsWithAClearError) {
    // No GL vendor at all: the child must report and exit, not crash.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* old = std::getenv("__EGL_VENDOR_LIBRARY_FILENAMES");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    // Set before the child starts, so that the child finds no driver.
    setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/none.json", 1);
    // The threadsafe style starts the test program anew for the child, so it does not inherit a GL
    // driver already loaded here. The exit code is turned round: 0 means that init failed as
    // expected, and the message on stderr must match too.
    EXPECT_EXIT(
        {
            OffscreenContext c;
            c.beginInit();  // an early start reports the same way
            std::string err;
            const bool ok = c.init(64, 36, err);
            std::fprintf(stderr, "%s\n", err.c_str());
            std::exit(ok ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "no offscreen GL context");
    // Puts the environment back for later tests. A variable that was not set is removed and not
    // set to an empty string, since the two are different to a reader of the environment.
    if (old)
        setenv("__EGL_VENDOR_LIBRARY_FILENAMES", saved.c_str(), 1);
    else
        unsetenv("__EGL_VENDOR_LIBRARY_FILENAMES");
}

}  // namespace
}  // namespace soothe::test
