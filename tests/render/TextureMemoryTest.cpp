// Sprite textures are let go when their pictures are no longer drawn, over
// the budget, and when memory is short; what is drawn again comes back.

#include <algorithm>

#include "RenderFixture.h"
#include "render/SpriteCache.h"

namespace soothe::test {
namespace {

class TextureMemory : public RenderTest {
protected:
    void TearDown() override { ctx().renderer().setTextureBudget(RenderOptions::kPhoneTextureBudget); }
    size_t bytes() { return ctx().renderer().stats().textureBytes; }
    // Big enough for a texture of its own (over half an atlas page).
    const Sprite* big(const std::string& name, Color c) {
        return paintedSprite(name, 1100, 1100, [c](float, float) { return c; });
    }
    static constexpr size_t kBigBytes = size_t(1100) * 1100 * 4;
};

TEST_F(TextureMemory, PicturesNotDrawnForAWhileAreLetGoAndComeBackWhenDrawn) {
    const Sprite* a = big("idle_big", kBlue);
    const DrawList withA = listOf({quad(a, {0, 0}, {4, 4}), label("Hi", {3, 3}, 0.5f)});
    const DrawList without = listOf({quad(testSprite("red"), {3, -3}, {1, 1}), label("Hi", {3, 3}, 0.5f)});
    render(without);
    render(withA);
    render(without);
    const size_t loaded = bytes();  // the frame's figure: before it lets anything go
    for (uint64_t i = 0; i <= render::SpriteCache::kIdleFrames + 30; ++i) render(without);
    EXPECT_LE(bytes() + kBigBytes, loaded);
    EXPECT_COLOR(render(without), Vec2(3, -3), kRed);
    EXPECT_COLOR(render(withA), Vec2(0, 0), kBlue);
}

TEST_F(TextureMemory, OverTheBudgetOrWhenMemoryIsShortTheLeastRecentlyDrawnGo) {
    const Sprite* a = big("budget_a", kBlue);
    const Sprite* b = big("budget_b", kGreen);
    render(listOf({quad(a, {0, 0}, {4, 4})}));
    const size_t withA = bytes();
    // A budget that holds one big picture: drawing the other lets the first go.
    ctx().renderer().setTextureBudget(withA + kBigBytes / 2);
    const Frame onlyB = render(listOf({quad(b, {0, 0}, {4, 4})}));
    EXPECT_COLOR(onlyB, Vec2(0, 0), kGreen);
    render(listOf({quad(b, {0, 0}, {4, 4})}));
    EXPECT_LE(bytes(), withA + kBigBytes / 2);
    ctx().renderer().setTextureBudget(0);
    EXPECT_COLOR(render(listOf({quad(a, {0, 0}, {4, 4}), quad(b, {3, 3}, {1, 1})})), Vec2(0, 0), kBlue);
    // Short of memory: what the last frame did not draw goes, the rest stays.
    render(listOf({quad(b, {0, 0}, {4, 4})}));
    EXPECT_GE(ctx().renderer().releaseUnused(), kBigBytes);
    EXPECT_COLOR(render(listOf({quad(b, {0, 0}, {4, 4})})), Vec2(0, 0), kGreen);
    EXPECT_COLOR(render(listOf({quad(a, {0, 0}, {4, 4})})), Vec2(0, 0), kBlue);
}

}  // namespace
}  // namespace soothe::test
