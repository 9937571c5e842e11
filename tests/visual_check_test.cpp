// Renders the visual check scene offscreen and probes pixels at known places,
// so renderer faults show without comparing whole images.
#include <gmock/gmock.h>

#include <cmath>

#include "render/offscreen/OffscreenContext.h"
#include "support/Fixture.h"

namespace soothe::test {
namespace {

struct Rgb {
    int r, g, b;
};

class VisualCheckTest : public EngineTest {
protected:
    static constexpr int kW = 1280, kH = 720;  // 72 px per world unit
    // One context for the whole run: making one costs about a second on
    // software GL, and tearing GL down early upsets the leak checker's exit.
    static void SetUpTestSuite() {
        static std::unique_ptr<OffscreenContext> shared;
        // Records the attempt rather than its success, so a failed init is not repeated when the
        // suite is set up again, as with repeated runs. ctx then stays null and failure keeps the
        // reason for the skip message.
        static bool tried = false;
        if (!tried) {
            tried = true;
            shared = std::make_unique<OffscreenContext>();
            // Plain EGL: SDL's driver unloads Mesa at exit, which the leak checker reports.
            if (!shared->init(kW, kH, failure, OffscreenBackend::Egl)) shared.reset();
        }
        ctx = shared.get();
    }
    void SetUp() override {
        EngineTest::SetUp();
        if (!ctx) GTEST_SKIP() << "no offscreen GL here: " << failure;
        // Must match the offscreen size, or the 72 pixels per unit used by at() no longer hold.
        engine().input().setScreenSize(kW, kH);
        ASSERT_TRUE(engine().loadSceneNow("VisualCheck"));
        render();
    }
    // Fills rgba, w and h, which at() reads, so it has to succeed before any probe. A failed
    // assertion leaves only this helper, but as SetUp calls it, the test body is then not run.
    void render() {
        engine().buildDrawList(list);
        ASSERT_TRUE(ctx->render(list, rgba, w, h));
    }
    // Pixel at a world point (the camera at the origin, size 5).
    Rgb at(float x, float y) const {
        // World y points up while rows count down, hence the minus. Point (-6, 3) maps to column
        // 640 - 432 = 208 and row 360 - 216 = 144. Nothing checks bounds, so keep probes within
        // about 8.8 units sideways and 4.9 vertically.
        const int px = int(std::lround(kW / 2.0 + x * 72)), py = int(std::lround(kH / 2.0 - y * 72));
        const uint8_t* p = &rgba[(size_t(py) * size_t(w) + size_t(px)) * 4];
        return {p[0], p[1], p[2]};
    }
    static inline OffscreenContext* ctx = nullptr;
    static inline std::string failure;
    DrawList list;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
};

// Allows 12 steps per channel for blending and rounding: a wanted 0x98 (152) accepts 140 to 164.
MATCHER_P(Near, want, "") {
    return std::abs(arg.r - want.r) <= 12 && std::abs(arg.g - want.g) <= 12 && std::abs(arg.b - want.b) <= 12;
}

TEST_F(VisualCheckTest, SpritesTintsAlphaAndOrderLandWhereTheSceneSays) {
    const Rgb bg{0x20, 0x30, 0x40};
    // The half-transparent green is the mean of the background (32, 48, 64) and pure green (0,
    // 255, 0), about (16, 152, 32). The checker has four different colours, so a flip on either
    // axis shows.
    struct Probe {
        const char* what;
        float x, y;
        Rgb want;
    } probes[] = {
        {"background", 0, 0, bg},
        {"red square", -6, 3, {255, 0, 0}},
        {"just outside it", -5.4f, 3, bg},
        {"half-transparent green", -4, 3, {0x10, 0x98, 0x20}},
        {"white tinted blue", -2, 3, {0, 0, 255}},
        {"checker top-left", 0.5f, 3.5f, {255, 0, 0}},
        {"checker top-right", 1.5f, 3.5f, {0, 255, 0}},
        {"checker bottom-left", 0.5f, 2.5f, {0, 0, 255}},
        {"checker bottom-right", 1.5f, 2.5f, {255, 255, 255}},
        {"uncovered part of the lower square", -6.3f, 0.5f, {255, 0, 0}},
        {"overlap shows the higher sorting order", -5.7f, 0.5f, {0, 0, 255}},
    };
    for (auto& p : probes) EXPECT_THAT(at(p.x, p.y), Near(p.want)) << p.what;
}

TEST_F(VisualCheckTest, MaskCutsTheSquareToACircleAndFillsCutImages) {
    EXPECT_THAT(at(5, 3), Near(Rgb{0, 0, 255})) << "inside the mask";
    EXPECT_THAT(at(5.9f, 3.9f), Near(Rgb{0x20, 0x30, 0x40})) << "corner outside the circle";
    EXPECT_THAT(at(-3.2f, 0.5f), Near(Rgb{255, 255, 255})) << "left half of the horizontal fill";
    EXPECT_THAT(at(-0.8f, 0.5f), Near(Rgb{0x20, 0x30, 0x40})) << "right half is cut";
    // This point and the next two lie upper right, upper left and lower left around (3, 0.5); a
    // clockwise quarter from the top fills only the first of them.
    EXPECT_THAT(at(3.5f, 1.0f), Near(Rgb{255, 255, 255})) << "radial quarter from the top, clockwise";
    EXPECT_THAT(at(2.5f, 1.0f), Near(Rgb{0x20, 0x30, 0x40})) << "the other quarters are cut";
    EXPECT_THAT(at(2.5f, 0.0f), Near(Rgb{0x20, 0x30, 0x40}));
}

TEST_F(VisualCheckTest, ChineseAndEnglishTextLeaveInkInTheirBoxes) {
    // Steps one pixel (1/72 unit) at a time and counts pixels within 40 of the colour on each
    // channel. A label box of 4 by 1 units holds about 20,700 pixels, so the 300 asked for below
    // is roughly 1.5%: proof that glyphs were drawn, not that they read correctly.
    auto inkIn = [&](float x0, float x1, float y0, float y1, Rgb colour) {
        int ink = 0;
        for (float x = x0; x < x1; x += 1.0f / 72)
            for (float y = y0; y < y1; y += 1.0f / 72) {
                const Rgb p = at(x, y);
                if (std::abs(p.r - colour.r) < 40 && std::abs(p.g - colour.g) < 40 && std::abs(p.b - colour.b) < 40)
                    ++ink;
            }
        return ink;
    };
    EXPECT_GT(inkIn(-6, -2, -3, -2, {255, 255, 255}), 300) << "Chinese label";
    EXPECT_GT(inkIn(1, 5, -3, -2, {0xFF, 0xD6, 0x0A}), 300) << "English label";
    EXPECT_EQ(inkIn(-1, 0.5f, -3, -2, {255, 255, 255}), 0) << "nothing between them";
}

}  // namespace
}  // namespace soothe::test
