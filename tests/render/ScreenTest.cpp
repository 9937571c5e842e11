// Letterboxing of the 16:9 view and the window -> game screen mapping.

#include <string>

#include "RenderFixture.h"
#include "render/Letterbox.h"

namespace soothe::testing {
namespace {

using Screen = RenderTest;

TEST_F(Screen, ViewIsLetterboxedInOtherShapes) {
    struct Case {
        int w, h;
        int viewX, viewY, viewW, viewH;
    };
    const Case cases[] = {{320, 240, 0, 30, 320, 180}, {420, 180, 50, 0, 320, 180}};
    const Color bars{0.5f, 0, 0.5f, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        std::string err;
        ASSERT_TRUE(ctx().resize(c.w, c.h, err)) << err;
        ctx().renderer().setBarColor(bars);
        // A quad far larger than the view must stay inside it.
        const Frame f =
            render(listOf({quad(testSprite("red"), {0, 0}, {40, 40}), quad(testSprite("green"), {0, 0}, {2, 2})}));
        ASSERT_EQ(f.width, c.w);
        const Letterbox& lb = ctx().renderer().letterbox();
        EXPECT_EQ(lb.x, c.viewX);
        EXPECT_EQ(lb.y, c.viewY);
        EXPECT_EQ(lb.width, c.viewW);
        EXPECT_EQ(lb.height, c.viewH);
        // Bars on both sides (top-left origin here), the view between them.
        EXPECT_TRUE(near(f.at(2, 2), bars));
        EXPECT_TRUE(near(f.at(c.w - 3, c.h - 3), bars));
        EXPECT_TRUE(near(f.at(c.viewX + 2, c.h - c.viewY - c.viewH + 2), kRed));
        EXPECT_TRUE(near(f.at(c.w / 2, c.h / 2), kGreen));  // the world origin stays centred
        // A 2-unit quad is a fifth of the view's height.
        EXPECT_TRUE(near(f.at(c.w / 2, c.h / 2 - c.viewH / 10 + 2), kGreen));
        EXPECT_TRUE(near(f.at(c.w / 2, c.h / 2 - c.viewH / 10 - 2), kRed));
    }
}

TEST(Letterbox, MapsWindowPointsToGameScreenPixels) {
    const Letterbox lb = Letterbox::fit(320, 240);  // view 320x180 at y 30..210
    struct Case {
        Vec2 window;  // top-left origin
        int windowW, windowH;
        Vec2 expected;  // game screen pixels, bottom-left origin
    };
    const Case cases[] = {
        {{160, 120}, 320, 240, {960, 540}},  {{0, 210}, 320, 240, {0, 0}},  // bottom-left corner of the view
        {{320, 30}, 320, 240, {1920, 1080}},                                // top-right corner
        {{80, 60}, 160, 120, {960, 540}},                                   // a high-DPI window of half the pixels
        {{160, 10}, 320, 240, {960, 1200}},  // in the top bar: beyond the screen, not clamped
    };
    for (const Case& c : cases) {
        const Vec2 p = lb.windowToScreen(c.window, c.windowW, c.windowH);
        EXPECT_NEAR(p.x, c.expected.x, 0.01f) << c.window.x << "," << c.window.y;
        EXPECT_NEAR(p.y, c.expected.y, 0.01f) << c.window.x << "," << c.window.y;
    }
}

}  // namespace
}  // namespace soothe::testing
