// Pictures bigger than a tile go to the GPU as a grid of textures; drawn,
// they must look as one texture would: no seam, flips and fills whole.

#include "RenderFixture.h"
#include "render/AtlasPages.h"

namespace soothe::test {
namespace {

class BigPicture : public RenderTest {};

constexpr Color kPurple{0.5f, 0, 0.5f, 1};

// Quarters of four colours: across two tiles each way when big.
Color quarters(float u, float v) {
    if (v < 0.5f) return u < 0.5f ? kRed : kGreen;
    return u < 0.5f ? kBlue : kWhite;
}

TEST_F(BigPicture, ATileSeamFiltersAsOneTextureWould) {
    // Red up to the first seam, blue after it; drawn eight screen pixels to a
    // picture pixel with the seam in the middle of the frame. Filtering mixes
    // the two there as it would in one texture; a tile that stopped at its
    // own part would show a hard edge.
    constexpr int kW = 1030, kSeam = render::AtlasPages::kTileSide - 2;
    const Sprite* big = paintedSprite(
        "big_seam", kW, 64, [](float u, float) -> Color { return u * float(kW) < float(kSeam) ? kRed : kBlue; });
    const float width = float(kW) * 8 / 18;  // 18 screen pixels a world unit
    const float centre = -(float(kSeam) / float(kW) - 0.5f) * width;
    const Frame f = render(listOf({quad(big, {centre, 0}, {width, 64.0f * 8 / 18})}));
    EXPECT_TRUE(near(probe(f, {0, 0}), kPurple, 0.2f)) << describe(probe(f, {0, 0}));
    EXPECT_COLOR(f, Vec2(-1, 0), kRed);
    EXPECT_COLOR(f, Vec2(1, 0), kBlue);
}

TEST_F(BigPicture, FlipsAndFillsDrawAsOneTextureWould) {
    // The same painting over four tiles and in one texture, drawn alike and probed on a grid.
    const Sprite* tiled = paintedSprite("big_quarters", 1500, 1100, quarters);
    const Sprite* one = paintedSprite("one_quarters", 375, 275, quarters);
    struct Case {
        const char* name;
        bool flipX, flipY;
        FillMethod fill;
        float amount;
        int origin;
    };
    const Case cases[] = {
        {"whole", false, false, FillMethod::None, 1, 0},
        {"flipped across", true, false, FillMethod::None, 1, 0},
        {"flipped up", false, true, FillMethod::None, 1, 0},
        {"horizontal 0.3", false, false, FillMethod::Horizontal, 0.3f, 0},
        {"vertical 0.6, flipped", true, false, FillMethod::Vertical, 0.6f, 1},
        {"radial 0.7", false, false, FillMethod::Radial360, 0.7f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame frames[2];
        for (int i = 0; i < 2; ++i) {
            DrawItem it = quad(i == 0 ? tiled : one, {0, 0}, {15, 9});
            it.flipX = c.flipX;
            it.flipY = c.flipY;
            it.fill = c.fill;
            it.fillAmount = c.amount;
            it.fillOrigin = c.origin;
            frames[i] = render(listOf({it}));
        }
        int shown = 0;
        for (float x = -7.25f; x < 7.5f; x += 1.0f)
            for (float y = -4.25f; y < 4.5f; y += 1.0f) {
                const Color want = probe(frames[1], {x, y});
                EXPECT_TRUE(near(probe(frames[0], {x, y}), want)) << "at (" << x << ", " << y << ")";
                shown += near(want, kBackground) ? 0 : 1;
            }
        EXPECT_GT(shown, 10);
    }
}

TEST_F(BigPicture, ItsTilesAllGoWhenItIsLetGo) {
    Renderer& r = ctx().renderer();
    const Sprite* big = paintedSprite("big_memory", 2100, 1300, quarters);
    render(listOf({}));
    r.releaseUnused();
    render(listOf({}));  // the figures are a frame's
    const size_t before = r.stats().textureBytes;
    const Frame f = render(listOf({quad(big, {0, 0}, {15, 9})}));
    EXPECT_COLOR(f, Vec2(-4, 2), kRed);
    EXPECT_COLOR(f, Vec2(4, -2), kWhite);
    // Three by two tiles, each with a texel of its neighbours.
    EXPECT_EQ(r.stats().textureBytes - before, size_t(2100 + 4) * (1300 + 2) * 4);
    render(listOf({}));
    EXPECT_GE(r.releaseUnused(), size_t(2100 + 4) * (1300 + 2) * 4);
    render(listOf({}));
    EXPECT_EQ(r.stats().textureBytes, before);
}

}  // namespace
}  // namespace soothe::test
