// The view fills framebuffers of every shape: the 16:9 design area is shown
// whole at the same scale, wider and taller shapes show more around it.

#include <string>

#include "RenderFixture.h"

namespace soothe::test {
namespace {

using Screen = RenderTest;

TEST_F(Screen, DesignAreaFitsWholeAndTheRestShowsMoreWorld) {
    struct Case {
        int w, h;  // all of these show 18 px per world unit
    };
    const Case cases[] = {{320, 180}, {420, 180}, {400, 180}, {320, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        std::string err;
        ASSERT_TRUE(ctx().resize(c.w, c.h, err)) << err;
        // Red everywhere, green at the origin, blue just inside the design
        // area's four corners.
        std::vector<DrawItem> items{quad(testSprite("red"), {0, 0}, {40, 40}),
                                    quad(testSprite("green"), {0, 0}, {2, 2})};
        for (Vec2 corner : {Vec2{-8.4f, 4.5f}, Vec2{8.4f, 4.5f}, Vec2{-8.4f, -4.5f}, Vec2{8.4f, -4.5f}})
            items.push_back(quad(testSprite("white"), corner, {0.4f, 0.4f}, kBlue));
        const Frame f = render(listOf(std::move(items)));
        ASSERT_EQ(f.width, c.w);
        ASSERT_EQ(f.height, c.h);
        // No bars: the world reaches every corner of the framebuffer.
        for (auto [x, y] : {std::pair{1, 1}, {c.w - 2, 1}, {1, c.h - 2}, {c.w - 2, c.h - 2}})
            EXPECT_TRUE(near(f.at(x, y), kRed)) << x << "," << y;
        // The origin stays centred and a 2-unit quad is 36 px across.
        EXPECT_TRUE(near(f.at(c.w / 2, c.h / 2), kGreen));
        EXPECT_TRUE(near(f.at(c.w / 2 + 16, c.h / 2 - 16), kGreen));
        EXPECT_TRUE(near(f.at(c.w / 2 + 20, c.h / 2), kRed));
        EXPECT_TRUE(near(f.at(c.w / 2, c.h / 2 + 20), kRed));
        // The design corners are on screen, where 18 px a unit puts them.
        for (auto [ux, uy] : {std::pair{-8.4f, 4.5f}, {8.4f, 4.5f}, {-8.4f, -4.5f}, {8.4f, -4.5f}}) {
            const int x = int(float(c.w) / 2 + ux * 18), y = int(float(c.h) / 2 - uy * 18);
            EXPECT_TRUE(near(f.at(x, y), kBlue)) << ux << "," << uy;
        }
    }
}

}  // namespace
}  // namespace soothe::test
