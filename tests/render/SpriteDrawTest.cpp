// Sprites: placement, colour, order, flips, camera, batching, pictures
// shown smaller than their files, big pictures on their own textures, and
// the art tier for tall screens.

#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "render/Affine2.h"
#include "render/AtlasPages.h"
#include "render/SpriteBatch.h"

namespace soothe::test {
namespace {

using SpriteDraw = RenderTest;

// The tint's bytes, worked out four channels at once, are the ones channel by channel.
TEST(TintBytes, VectorAndScalarAgreeOverEveryChannelValue) {
    const float values[] = {-2.0f, -0.0f, 0.0f, 0.001f, 0.002f, 0.25f, 0.5f, 0.5f / 255, 0.7f, 1.0f, 1.5f, 1e9f};
    for (float r : values)
        for (float g : {0.0f, 0.3f, 1.2f})
            for (float a : values) {
                ASSERT_EQ(render::premultipliedRgba(r, g, 1 - r, a), render::premultipliedRgbaScalar(r, g, 1 - r, a))
                    << r << " " << g << " " << a;
            }
    for (int i = 0; i <= 1000; ++i) {
        const float t = float(i) / 1000.0f;
        ASSERT_EQ(render::premultipliedRgba(t, 1 - t, t * t, 1 - t * t),
                  render::premultipliedRgbaScalar(t, 1 - t, t * t, 1 - t * t))
            << t;
    }
}

// A run of one sprite works out its corners four lanes at a time; they must
// be the bits of the product and sums taken one corner at a time, or frames
// would differ by a pixel edge wherever the fast path is taken.
TEST(QuadLanes, CornersAndCullingMatchOneCornerAtATime) {
    const Affine2 views[] = {
        {1, 0, 0, 1, 0, 0},
        render::cameraView(CameraView{{0.3f, -1.7f, -10}, 0, 5.4f}, 16.0f / 9, true),
        render::cameraView(CameraView{{12, 3, -10}, 33.3f, 2.5f}, 20.0f / 9, true),
    };
    const Affine2 transforms[] = {
        Mat4::trs({0, 0, 0}, {0, 0, 0}, {1, 1, 1}),
        Mat4::trs({-4.1f, 2.7f, 0}, {0, 0, 17.5f}, {0.3f, 0.7f, 1}),
        Mat4::trs({8.9f, -4.9f, 0}, {0, 0, -123}, {-2.2f, 0.1f, 1}),
        Mat4::trs({1e-3f, 30, 0}, {0, 0, 271}, {5, 5, 1}),
        Mat4::trs({-9.5f, 0, 0}, {0, 0, 45}, {1, -1, 1}),
    };
    const render::QuadUv uv = render::QuadUv::of(0.1f, 0.9f, 0.6f, 0.2f);
    const uint32_t rgba = render::packRgba(10, 20, 30, 40);
    const auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
    for (const Affine2& view : views)
        for (const Affine2& t : transforms) {
            const Affine2 m = view * t;
            render::Lanes abcd, centre;
            render::ViewLanes(view).apply(t, abcd, centre);
            const float want[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
            const float got[6] = {abcd[0], abcd[1], abcd[2], abcd[3], centre[0], centre[1]};
            for (int k = 0; k < 6; ++k) ASSERT_EQ(bits(got[k]), bits(want[k])) << "term " << k;
            ASSERT_EQ(bits(centre[2]), bits(m.e));
            ASSERT_EQ(bits(centre[3]), bits(m.f));

            const float cx = m.e, cy = m.f, qx = 0.5f * m.a, qy = 0.5f * m.b, rx = 0.5f * m.c, ry = 0.5f * m.d;
            const render::Lanes axes = abcd * 0.5f;
            render::Vertex out[4];
            render::putQuad(out, centre, axes, render::QuadLook(uv, rgba));
            const render::Vertex expected[4] = {{cx - qx - rx, cy - qy - ry, uv.corner[0], rgba},
                                                {cx + qx - rx, cy + qy - ry, uv.corner[1], rgba},
                                                {cx + qx + rx, cy + qy + ry, uv.corner[2], rgba},
                                                {cx - qx + rx, cy - qy + ry, uv.corner[3], rgba}};
            for (int k = 0; k < 4; ++k) {
                SCOPED_TRACE("corner " + std::to_string(k));
                EXPECT_EQ(bits(out[k].x), bits(expected[k].x));
                EXPECT_EQ(bits(out[k].y), bits(expected[k].y));
                EXPECT_EQ(out[k].uv, expected[k].uv);
                EXPECT_EQ(out[k].rgba, expected[k].rgba);
            }
            const bool outside = std::fabs(cx) - (std::fabs(qx) + std::fabs(rx)) > 1 ||
                                 std::fabs(cy) - (std::fabs(qy) + std::fabs(ry)) > 1;
            EXPECT_EQ(render::outsideView(centre, axes), outside);
        }
}

// Items of one sprite in a row take the fast path; with an item of another
// sprite (off the view) between each, every one goes the whole way. Both
// must give the same frame, whatever each item's tint, turn, flip or place.
// Pictures here are drawn at over half their size, so none is loaded again
// with mipmaps and the atlas stays as the other tests leave it.
TEST_F(SpriteDraw, ARunOfOneSpriteDrawsAsEachItemAloneWould) {
    std::vector<DrawItem> run, apart;
    for (int i = 0; i < 60; ++i) {
        DrawItem it = quad(testSprite("halves"), {0, 0}, {1, 1});
        it.transform =
            Mat4::trs({float(i % 12) * 1.4f - 8, float(i / 12) * 1.9f - 4, 0}, {0, 0, float(i * 37)}, {2, 1.85f, 1});
        it.color = {float(i % 5) / 4, float(i % 7) / 6, 1 - float(i % 3) / 2,
                    i % 9 == 4 ? 0.0f : 0.5f + float(i % 4) / 6};
        it.flipX = i >= 30 && i < 40;
        if (i % 11 == 10) it.transform.e += 30;  // off the view
        run.push_back(it);
        apart.push_back(it);
        apart.push_back(quad(testSprite("green"), {-40, 0}, {2, 2}));
    }
    const Frame fast = render(listOf(run));
    const int fastCalls = ctx().renderer().drawCalls();
    const Frame whole = render(listOf(apart));
    EXPECT_EQ(fastCalls, 1);
    EXPECT_EQ(ctx().renderer().drawCalls(), 1);
    ASSERT_EQ(fast.rgba.size(), whole.rgba.size());
    EXPECT_TRUE(fast.rgba == whole.rgba);
}

// 16-bit indices reach 16384 quads: a longer run, and one that begins below
// that and goes past it, are drawn a part at a time, every quad in place
// (the picture at over half its width, as above).
TEST_F(SpriteDraw, RunsPastWhatIndicesReachDrawEveryQuad) {
    constexpr int kReach = 16384;
    struct Case {
        const char* name;
        int before;  // quads under a mask that starts the run that goes past
        int calls;
    };
    const Case cases[] = {{"one run", 0, 2}, {"after a mask", kReach - 100, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DrawItem> items;
        for (int i = 0; i < c.before; ++i) items.push_back(quad(testSprite("white"), {-8, -4}, {1.85f, 0.3f}, kBlue));
        if (c.before) {
            DrawItem mask = quad(testSprite("white"), {0, 0}, {20, 20});
            mask.kind = DrawKind::Mask;
            items.push_back(mask);
        }
        const int first = int(items.size());
        for (int i = 0; i < kReach + 50; ++i) {
            DrawItem it = quad(testSprite("white"), {-3, 0}, {1.85f, 0.3f}, kRed);
            it.mask = c.before ? MaskMode::VisibleInside : MaskMode::None;
            items.push_back(it);
        }
        // The run's last quad and the first one past what the indices reach.
        items.back().transform = Mat4::trs({3, 2, 0}, {0, 0, 0}, {1.85f, 0.3f, 1});
        items.back().color = kGreen;
        const size_t past = size_t(kReach - (c.before ? c.before + 1 : 0));
        ASSERT_LT(size_t(first) + past, items.size() - 1);
        items[size_t(first) + past].transform = Mat4::trs({3, -2, 0}, {0, 0, 0}, {1.85f, 0.3f, 1});
        const Frame f = render(listOf(items));
        EXPECT_EQ(ctx().renderer().drawCalls(), c.calls);
        EXPECT_COLOR(f, Vec2(-3, 0), kRed);
        EXPECT_COLOR(f, Vec2(3, 2), kGreen);
        EXPECT_COLOR(f, Vec2(3, -2), kRed);
        EXPECT_COLOR(f, Vec2(0, 0), kBackground);
    }
}

TEST_F(SpriteDraw, TransformPlacesSizesAndTurnsTheQuad) {
    DrawItem turned = quad(testSprite("green"), {-4, 0}, {4, 0.5f});
    turned.transform = Mat4::trs({-4, 0, 0}, {0, 0, 90}, {4, 0.5f, 1});
    const Frame f = render(listOf({quad(testSprite("red"), {3, 1}, {2, 2}), turned}));

    EXPECT_COLOR(f, Vec2(3, 1), kRed);
    EXPECT_COLOR(f, Vec2(3.9f, 1.9f), kRed);
    EXPECT_COLOR(f, Vec2(2.1f, 0.1f), kRed);
    EXPECT_COLOR(f, Vec2(4.2f, 1), kBackground);
    EXPECT_COLOR(f, Vec2(3, -0.2f), kBackground);
    EXPECT_COLOR(f, Vec2(0, 0), kBackground);
    // Turned a quarter: now tall and thin.
    EXPECT_COLOR(f, Vec2(-4, 1.8f), kGreen);
    EXPECT_COLOR(f, Vec2(-5.5f, 0), kBackground);
}

TEST_F(SpriteDraw, TintAndAlphaBlendOverWhatIsBehind) {
    struct Case {
        const char* sprite;
        Color tint;
        Color expected;
    };
    const Case cases[] = {
        {"white", {1, 0.5f, 0, 1}, {1, 0.5f, 0, 1}},
        {"white", {0, 0, 1, 0.5f}, {0.1f, 0.1f, 0.6f, 1}},
        {"red", {1, 1, 1, 0.25f}, {0.4f, 0.15f, 0.15f, 1}},
        {"red", {1, 1, 1, 0}, kBackground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sprite) + " tinted " + describe(c.tint));
        const Frame f = render(listOf({quad(testSprite(c.sprite), {0, 0}, {3, 3}, c.tint)}));
        EXPECT_COLOR(f, Vec2(0, 0), c.expected);
    }
    // The transparent corners of a picture leave the background alone.
    const Frame f = render(listOf({quad(testSprite("circle"), {0, 0}, {4, 4}, kRed)}));
    EXPECT_COLOR(f, Vec2(0, 0), kRed);
    EXPECT_COLOR(f, Vec2(1.85f, 1.85f), kBackground);
}

TEST_F(SpriteDraw, LaterItemsDrawOnTop) {
    const DrawItem red = quad(testSprite("red"), {-0.5f, 0}, {2, 2});
    const DrawItem green = quad(testSprite("green"), {0.5f, 0}, {2, 2});
    const Frame greenLast = render(listOf({red, green}));
    EXPECT_COLOR(greenLast, Vec2(0, 0), kGreen);
    EXPECT_COLOR(greenLast, Vec2(-1.2f, 0), kRed);
    const Frame redLast = render(listOf({green, red}));
    EXPECT_COLOR(redLast, Vec2(0, 0), kRed);
    EXPECT_COLOR(redLast, Vec2(1.2f, 0), kGreen);
}

TEST_F(SpriteDraw, UiItemsDrawAfterTheWorldAndIgnoreCameraTurn) {
    DrawItem ui = quad(testSprite("red"), {3, 0}, {2, 2});
    ui.ui = true;
    // The camera turned left, so the world turns right: (3, 0) shows at (0, -3)
    // and (0, 3) shows at (3, 0), under the ui quad.
    DrawList list = listOf({ui, quad(testSprite("green"), {3, 0}, {2, 2}), quad(testSprite("green"), {0, 3}, {2, 2})});
    list.camera.rotationZ = 90;
    const Frame f = render(list);
    EXPECT_COLOR(f, Vec2(0, -3), kGreen);
    // Listed first but drawn over the world, and not turned.
    EXPECT_COLOR(f, Vec2(3, 0), kRed);
    EXPECT_COLOR(f, Vec2(3, 1.5f), kBackground);
}

TEST_F(SpriteDraw, CameraPositionMovesTheView) {
    DrawList list = listOf({quad(testSprite("red"), {12, -3}, {2, 2})});
    list.camera.position = {12, -3, -10};
    list.camera.orthographicSize = 2.5f;  // zoomed in twice: the 2-unit quad spans 4 default units
    const Frame f = render(list);
    EXPECT_COLOR(f, Vec2(0, 0), kRed);
    EXPECT_COLOR(f, Vec2(1.8f, 1.8f), kRed);
    EXPECT_COLOR(f, Vec2(2.3f, 0), kBackground);
}

TEST_F(SpriteDraw, FlipsMirrorThePicture) {
    struct Case {
        const char* sprite;
        bool flipX, flipY;
        Vec2 probe;
        Color expected;
    };
    const Case cases[] = {
        {"halves", false, false, {-1, 0}, kRed},  {"halves", false, false, {1, 0}, kGreen},
        {"halves", true, false, {-1, 0}, kGreen}, {"halves", true, false, {1, 0}, kRed},
        {"halves", false, true, {-1, 0}, kRed},   {"updown", false, false, {0, 1}, kRed},
        {"updown", false, true, {0, 1}, kGreen},  {"updown", true, true, {0, -1}, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sprite) + (c.flipX ? " flipX" : "") + (c.flipY ? " flipY" : ""));
        DrawItem it = quad(testSprite(c.sprite), {0, 0}, {4, 4});
        it.flipX = c.flipX;
        it.flipY = c.flipY;
        const Frame f = render(listOf({it}));
        EXPECT_COLOR(f, c.probe, c.expected);
    }
}

TEST_F(SpriteDraw, ItemWithoutSpriteIsASolidQuad) {
    const Frame f = render(listOf({quad(nullptr, {0, 0}, {2, 2}, kBlue)}));
    EXPECT_COLOR(f, Vec2(0, 0), kBlue);
    EXPECT_COLOR(f, Vec2(0.9f, -0.9f), kBlue);
    EXPECT_COLOR(f, Vec2(1.2f, 0), kBackground);
}

TEST_F(SpriteDraw, ManyPicturesShareOneDrawCallUntilAMaskIntervenes) {
    std::vector<DrawItem> items;
    for (int i = 0; i < 200; ++i)
        items.push_back(quad(solidSprite(i % 20), {float(i % 16) - 7.5f, float(i / 16) * 0.7f - 4.5f}, {0.6f, 0.6f}));
    const Frame f = render(listOf(items));
    EXPECT_EQ(ctx().renderer().drawCalls(), 1);
    // Each picture still shows its own colour.
    EXPECT_COLOR(f, Vec2(-7.5f, -4.5f), solidColor(0));
    EXPECT_COLOR(f, Vec2(-5.5f, -4.5f), solidColor(2));

    DrawItem mask = quad(testSprite("circle"), {0, 0}, {6, 6});
    mask.kind = DrawKind::Mask;
    items.insert(items.begin() + 100, mask);
    for (size_t i = 101; i < items.size(); ++i) items[i].mask = MaskMode::VisibleInside;
    render(listOf(items));
    EXPECT_EQ(ctx().renderer().drawCalls(), 3);  // before the mask, the mask, inside it
}

TEST_F(SpriteDraw, UnreadablePictureIsReportedOnceAndSkipped) {
    std::vector<std::string> lines;
    ctx().renderer().setLog([&](const std::string& line) { lines.push_back(line); });
    Sprite missing{"ghost", testDir() + "/no-such-file.png", 64, 64};
    const DrawList list = listOf({quad(&missing, {0, 0}, {4, 4}), quad(testSprite("red"), {3, 3}, {1, 1})});
    render(list);
    const Frame f = render(list);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no-such-file.png"), std::string::npos) << lines[0];
    EXPECT_COLOR(f, Vec2(0, 0), kBackground);
    EXPECT_COLOR(f, Vec2(3, 3), kRed);
}

// A picture file that is a pipe, a device or a folder is refused on the open
// file (a pipe would stall the frame): reported once and skipped, small
// pictures and big ones (read a band at a time) alike.
TEST_F(SpriteDraw, PictureThatIsNoRegularFileIsReportedAndSkipped) {
    struct Case {
        const char* what;
        int side;  // 1200: a texture of its own
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"pipe", 64, [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"big pipe", 1200, [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"device", 64, [](const std::string& f) { std::filesystem::create_symlink("/dev/zero", f); }},
        {"folder", 1200, [](const std::string& f) { std::filesystem::create_directory(f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = testDir() + "/odd-" + std::to_string(&c - cases) + ".png";
        c.make(file);
        std::vector<std::string> lines;
        ctx().renderer().setLog([&](const std::string& line) { lines.push_back(line); });
        Sprite odd{"odd", file, c.side, c.side};
        const DrawList list = listOf({quad(&odd, {0, 0}, {4, 4}), quad(testSprite("red"), {3, 3}, {1, 1})});
        render(list);
        const Frame f = render(list);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("not a regular file"), std::string::npos) << lines[0];
        EXPECT_COLOR(f, Vec2(0, 0), kBackground);
        EXPECT_COLOR(f, Vec2(3, 3), kRed);
        std::filesystem::remove(file);
    }
}

// The art has 108 px per unit and the test view 18: the picture is shown six
// times smaller (mipmapped: the coarse levels blur the red-green seam and the
// outermost pixel by a pixel or two), and must still fill exactly its quad,
// its colours in place.
TEST_F(SpriteDraw, PictureShownSmallerThanItsFileLandsInPlace) {
    const Sprite* art =
        paintedSprite("art_3x1", 324, 108, [](float u, float) { return u < 1.0f / 3.0f ? kRed : kGreen; });
    const Frame f = render(listOf({quad(art, {1, -1}, art->sizeUnits())}));  // x -0.5..2.5, y -1.5..-0.5
    struct Probe {
        Vec2 at;
        Color expected;
    };
    const Probe probes[] = {
        {{-0.4f, -1}, kRed},         {{0.3f, -1}, kRed},         {{0.7f, -1}, kGreen}, {{2.4f, -1}, kGreen},
        {{-0.55f, -1}, kBackground}, {{2.55f, -1}, kBackground}, {{1, -0.6f}, kGreen}, {{1, -0.45f}, kBackground},
        {{1, -1.4f}, kGreen},        {{1, -1.55f}, kBackground},
    };
    for (const Probe& p : probes) EXPECT_COLOR(f, p.at, p.expected);
}

TEST_F(SpriteDraw, TallScreensTakeTheSharperTierWhereItExists) {
    // The 2x file of a sprite sits in 2x/ beside it; the sprite keeps its 1x size.
    const Sprite* art = paintedSprite("art_tier", 108, 108, [](float, float) { return kRed; });
    std::filesystem::create_directories(testDir() + "/2x");
    std::vector<uint8_t> green(size_t(216) * 216 * 4);
    for (size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
    std::string err;
    ASSERT_TRUE(writePng(testDir() + "/2x/art_tier.png", green, 216, 216, err)) << err;
    ASSERT_EQ(art->file, testDir() + "/art_tier.png");
    const Sprite* plain = paintedSprite("art_plain", 108, 108, [](float, float) { return kBlue; });
    struct Case {
        int width, height;
        Color art;
    };
    // 1350 rows is a quarter over 1080: still the 1x art.
    const Case cases[] = {{kWidth, kHeight, kRed}, {2400, 1350, kRed}, {2432, 1368, kGreen}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        OffscreenContext own;
        ASSERT_TRUE(own.init(c.width, c.height, err)) << err;
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(own.render(listOf({quad(art, {-2, 0}, {2, 2}), quad(plain, {2, 0}, {2, 2})}), rgba, w, h));
        const Frame f{rgba, w, h};
        EXPECT_TRUE(near(f.at(w / 2 - w / 9, h / 2), c.art));
        EXPECT_TRUE(near(f.at(w / 2 + w / 9, h / 2), kBlue));  // no 2x file: the 1x one
    }
}

TEST_F(SpriteDraw, PictureDrawnBiggerLaterIsLoadedSharper) {
    const Sprite* art = paintedSprite("art_halves", 432, 432, [](float u, float) { return u < 0.5f ? kRed : kGreen; });
    render(listOf({quad(art, {0, 0}, {0.5f, 0.5f})}));  // 9 px: a 36-texel copy is plenty
    const Frame f = render(listOf({quad(art, {0, 0}, {8, 8})}));
    // Two pixels either side of the middle: a copy blown up four times would blend them.
    const float px = 1.0f / 18.0f;
    EXPECT_COLOR(f, Vec2(-2.5f * px, 0), kRed);
    EXPECT_COLOR(f, Vec2(1.5f * px, 0), kGreen);
}

TEST_F(SpriteDraw, PictureAlsoDrawnBelowHalfSizeIsMipmapped) {
    // One-pixel stripes: drawn at a third of their size, linear filtering
    // alone would pick single stripes; mipmaps average them to grey.
    const Sprite* art = paintedSprite("art_stripes", 216, 216, [](float u, float) {
        return int(u * 216) % 2 ? kWhite : Color{0, 0, 0, 1};
    });
    const Frame f = render(listOf({quad(art, {0, -4}, {12, 1}), quad(art, {0, 1.5f}, {4, 4})}));
    for (float x = -1.5f; x < 1.5f; x += 0.13f) EXPECT_COLOR(f, Vec2(x, 1.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(SpriteDraw, PagesAreSizedToWhatTheyHoldAndBigPicturesStandAlone) {
    render::AtlasPages atlas(2048, 2);
    const auto solid = [](int w, int h) {
        render::Image im;
        im.width = w;
        im.height = h;
        im.rgba.assign(size_t(w) * size_t(h) * 4, 255);
        return im;
    };
    // 30 pictures of 104x104 padded: more than 512x512 holds, less than 1024x512.
    const std::vector<render::AtlasRegion> regions = atlas.add(std::vector<render::Image>(30, solid(100, 100)), true);
    for (const render::AtlasRegion& r : regions) EXPECT_EQ(r.texture, regions[0].texture);
    EXPECT_EQ(atlas.textureBytes(), size_t(1024 * 512 * 4));
    // Wider than half the largest page: a texture of its own, not a larger page.
    const render::AtlasRegion wide = atlas.add(solid(1500, 20), true);
    EXPECT_NE(wide.texture, regions[0].texture);
    EXPECT_EQ(atlas.pageCount(), 1);
    EXPECT_EQ(atlas.textureBytes(), size_t(1024 * 512 * 4 + 1500 * 20 * 4));
}

// Wider than half a 2048 page and five bands of rows high: the picture
// streams into a texture of its own, its rows in order and premultiplied.
TEST_F(SpriteDraw, BigPictureGoesIntoItsOwnTextureBandByBand) {
    const Color halfGreen{0, 1, 0, 0.5f};
    const Sprite* big = paintedSprite("big_stripes", 1100, 300, [&](float, float v) {
        return v < 1.0f / 3 ? kRed : v < 2.0f / 3 ? halfGreen : kWhite;
    });
    const Frame f = render(listOf({quad(big, {0, 0}, {8, 3})}));
    EXPECT_COLOR(f, Vec2(0, 1), kRed);
    EXPECT_COLOR(f, Vec2(0, 0), (Color{0.1f, 0.6f, 0.1f, 1}));
    EXPECT_COLOR(f, Vec2(0, -1), kWhite);
}

// Cut short inside its rows, a big picture fails part way through: it is
// reported once with its file, nothing of it is kept, the rest still draws.
TEST_F(SpriteDraw, BigPictureCutShortIsReportedOnceAndSkipped) {
    const Sprite* whole = paintedSprite("big_cut", 1100, 300, [](float, float) { return kGreen; });
    ASSERT_EQ(truncate(whole->file.c_str(), 200), 0);
    std::vector<std::string> lines;
    ctx().renderer().setLog([&](const std::string& line) { lines.push_back(line); });
    const DrawList list = listOf({quad(whole, {0, 0}, {8, 3}), quad(testSprite("red"), {6, 3}, {1, 1})});
    render(list);
    const Frame f = render(list);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("big_cut.png"), std::string::npos) << lines[0];
    EXPECT_COLOR(f, Vec2(0, 0), kBackground);
    EXPECT_COLOR(f, Vec2(6, 3), kRed);
}

}  // namespace
}  // namespace soothe::test
