/*
 * Paints small test pictures to PNG files, builds draw lists around them, renders them in one
 * offscreen GL context and reads colours back at world points. The context is made once and reused
 * by each suite built on the fixture; if it can't be made, the tests skip. Sprites are cached by
 * name for the life of the process, so their pointers stay good across tests. A typical test gets
 * a sprite, wraps it in a quad and a list, renders that, then probes the frame.
 */
#include "RenderFixture.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>

#include "render/Image.h"

namespace soothe::test {
namespace {

// A null `ctx` with `tried` set means the one attempt failed, and `error` then holds the text the
// skip message shows.
struct Shared {
    std::unique_ptr<OffscreenContext> ctx;
    std::string error;
    bool tried = false;
};

Shared& shared() {
    static Shared s;
    return s;
}

// The painter is sampled at texel centres: in a picture 64 wide, column 0 gets u = 0.5 / 64.
// Channels must lie in 0..1, since nothing clamps them before the cast to a byte. A failed write
// marks the test as failed but lets it run on.
void writePicture(const std::string& path, int w, int h, const Painter& paint) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color c = paint((float(x) + 0.5f) / float(w), (float(y) + 0.5f) / float(h));
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(std::lround(c.r * 255));
            p[1] = uint8_t(std::lround(c.g * 255));
            p[2] = uint8_t(std::lround(c.b * 255));
            p[3] = uint8_t(std::lround(c.a * 255));
        }
    std::string err;
    if (!writePng(path, rgba, w, h, err)) ADD_FAILURE() << err;
}

const std::map<std::string, Painter>& painters() {
    static const std::map<std::string, Painter> p = {
        {"red", [](float, float) { return kRed; }},
        {"green", [](float, float) { return kGreen; }},
        {"white", [](float, float) { return kWhite; }},
        {"circle",
         [](float u, float v) {
             const float d = std::hypot(u - 0.5f, v - 0.5f);
             return d < 0.5f ? kWhite : Color{0, 0, 0, 0};
         }},
        {"halves", [](float u, float) { return u < 0.5f ? kRed : kGreen; }},
        {"updown", [](float, float v) { return v < 0.5f ? kRed : kGreen; }},
    };
    return p;
}

}  // namespace

Color Frame::at(int x, int y) const {
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::string testDir() {
    // Removed again when the test binary exits.
    struct Dir {
        // The process id keeps test binaries running at the same time out of each other's folder.
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("soothe_render_tests_" + std::to_string(getpid()));
        Dir() { std::filesystem::create_directories(path); }
        ~Dir() {
            std::error_code ec;
            // The error code overload reports failure without throwing, which matters inside a
            // destructor.
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Dir dir;
    return dir.path.string();
}

namespace {

// The name alone is the key: a second call with the same name returns the first sprite and ignores
// the new size and painter. With an empty painter the sprite is still made, but no file is written
// for it.
const Sprite* pictureSprite(const std::string& name, int w, int h, const Painter& paint) {
    static std::map<std::string, std::unique_ptr<Sprite>> sprites;
    auto& s = sprites[name];
    if (!s) {
        s = std::make_unique<Sprite>();
        s->name = name;
        s->file = testDir() + "/" + name + ".png";
        s->widthPx = w;
        s->heightPx = h;
        if (paint) writePicture(s->file, w, h, paint);
    }
    return s.get();
}

}  // namespace

const Sprite* testSprite(const std::string& name) {
    const auto it = painters().find(name);
    return pictureSprite(name, 64, 64, it != painters().end() ? it->second : Painter{});
}

const Sprite* paintedSprite(const std::string& name, int width, int height, const Painter& paint) {
    return pictureSprite(name, width, height, paint);
}

// The multipliers are odd, so colours repeat only after 256 indices. Index 7 gives bytes 3, 185
// and 235: 259, 697 and 491, each modulo 256.
Color solidColor(int index) {
    return {float((index * 37) % 256) / 255.0f, float((index * 91 + 60) % 256) / 255.0f,
            float((index * 53 + 120) % 256) / 255.0f, 1};
}

const Sprite* solidSprite(int index) {
    const Color c = solidColor(index);
    return pictureSprite("solid" + std::to_string(index), 64, 64, [c](float, float) { return c; });
}

DrawItem quad(const Sprite* sprite, Vec2 centre, Vec2 size, Color color) {
    DrawItem it;
    it.sprite = sprite;
    it.transform = Mat4::trs({centre.x, centre.y, 0}, {0, 0, 0}, {size.x, size.y, 1});
    it.color = color;
    return it;
}

DrawItem label(const std::string& text, Vec2 centre, float fontSize, Color color, float wrapWidth) {
    // A deque leaves its elements in place on push_back; a vector could move them and leave
    // earlier items dangling.
    static std::deque<DrawText> texts;  // items point into it: it only grows
    texts.push_back({text, fontSize, TextAlign::Center, wrapWidth});
    DrawItem it;
    it.kind = DrawKind::Text;
    it.text = &texts.back();
    it.transform = Mat4::translate({centre.x, centre.y, 0});
    it.color = color;
    return it;
}

DrawList listOf(std::vector<DrawItem> items) {
    DrawList list;
    list.camera.position = {0, 0, -10};
    list.camera.background = kBackground;
    list.items = std::move(items);
    return list;
}

void RenderTest::SetUpTestSuite() {
    Shared& s = shared();
    if (s.tried) return;
    // Set before the attempt, so a failed init is not repeated for each suite.
    s.tried = true;
    // The SDL path is covered on its own; the shared context must not hold SDL's video.
    s.ctx = std::make_unique<OffscreenContext>();
    if (!s.ctx->init(kWidth, kHeight, s.error, OffscreenBackend::Egl)) s.ctx.reset();
}

void RenderTest::SetUp() {
    // Must come first: `ctx()` dereferences the pointer without a check.
    if (!shared().ctx) GTEST_SKIP() << "no offscreen GL: " << shared().error;
    std::string err;
    // Puts back the size and the log, which an earlier test may have changed on the shared
    // context.
    ASSERT_TRUE(ctx().resize(kWidth, kHeight, err)) << err;
    ctx().renderer().setLog({});
}

OffscreenContext& RenderTest::ctx() { return *shared().ctx; }

Frame RenderTest::render(const DrawList& list) {
    Frame f;
    EXPECT_TRUE(ctx().render(list, f.rgba, f.width, f.height));
    return f;
}

Color RenderTest::probe(const Frame& frame, Vec2 world) {
    // Default camera: 10 units high, centred on the origin, view filling the frame.
    const float unit = float(frame.height) / 10.0f;
    // World y points up and rows count down, hence the minus below. At 320x180 a unit is 18
    // pixels, so world (6, 3) lands on pixel (268, 36).
    const int x = int(std::floor(float(frame.width) * 0.5f + world.x * unit));
    const int y = int(std::floor(float(frame.height) * 0.5f - world.y * unit));
    // Off the frame, or with an empty one, the result is -1 in each channel, which can't match a
    // real colour at the default tolerance.
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return {-1, -1, -1, -1};
    return frame.at(x, y);
}

std::string describe(Color c) {
    std::ostringstream s;
    s << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    return s.str();
}

::testing::AssertionResult near(Color a, Color e, float tol) {
    // Alpha counts too, and a difference of exactly `tol` passes.
    if (std::fabs(a.r - e.r) <= tol && std::fabs(a.g - e.g) <= tol && std::fabs(a.b - e.b) <= tol &&
        std::fabs(a.a - e.a) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour " << describe(a) << ", expected " << describe(e);
}

}  // namespace soothe::test
