// Stencil masks and UI fills.

#include <string>
#include <vector>

#include "RenderFixture.h"

namespace soothe::test {
namespace {

using MaskAndFill = RenderTest;

// The mask is an ordinary circle quad with its kind changed. size is the full width, so size 4
// gives a disc of radius 2.
DrawItem maskAt(Vec2 centre, float size) {
    DrawItem m = quad(testSprite("circle"), centre, {size, size});
    m.kind = DrawKind::Mask;
    return m;
}

// Takes the item by value, so the same quad can be reused with another mode or without a mask.
DrawItem masked(DrawItem item, MaskMode mode) {
    item.mask = mode;
    return item;
}

// The mask comes first in the list because it acts on the items after it. The probe (1.3, 1.3) is
// 1.84 from the centre and so inside the disc; (1.8, 1.8) is 2.55 away, outside the disc but still
// inside the square, which reaches to 2.
TEST_F(MaskAndFill, MaskModesCutASquareByACircle) {
    struct Case {
        MaskMode mode;
        Color centre, corner;
    };
    const Case cases[] = {
        {MaskMode::VisibleInside, kRed, kBackground},
        {MaskMode::VisibleOutside, kBackground, kRed},
        {MaskMode::None, kRed, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mask mode " + std::to_string(int(c.mode)));
        const Frame f = render(listOf({maskAt({0, 0}, 4), masked(quad(testSprite("red"), {0, 0}, {4, 4}), c.mode)}));
        EXPECT_COLOR(f, Vec2(0, 0), c.centre);
        EXPECT_COLOR(f, Vec2(1.3f, 1.3f), c.centre);  // inside the disc (radius 2)
        EXPECT_COLOR(f, Vec2(1.8f, 1.8f), c.corner);  // outside it
        EXPECT_COLOR(f, Vec2(0, 2.5f), kBackground);  // beyond the square
    }
}

TEST_F(MaskAndFill, MaskItselfDrawsNothing) {
    const Frame f = render(listOf({maskAt({0, 0}, 4)}));
    // The centre is where a circle drawn by mistake would be sure to show.
    EXPECT_COLOR(f, Vec2(0, 0), kBackground);
}

TEST_F(MaskAndFill, ConsecutiveMasksUniteAndALaterMaskReplaces) {
    const DrawItem bar = quad(testSprite("red"), {0, 0}, {14, 2});
    // The discs have radius 1 and cover x from -5 to -3 and from 3 to 5, while the bar runs from
    // -7 to 7. The middle lies in neither disc, so it stays empty even though both masks are in
    // force.
    const Frame united = render(listOf({maskAt({-4, 0}, 2), maskAt({4, 0}, 2), masked(bar, MaskMode::VisibleInside)}));
    EXPECT_COLOR(united, Vec2(-4, 0), kRed);
    EXPECT_COLOR(united, Vec2(4, 0), kRed);
    EXPECT_COLOR(united, Vec2(0, 0), kBackground);

    // The same size and place as the red bar and drawn after it, so it would cover the red on the
    // left if the first mask still counted.
    DrawItem lower = masked(quad(testSprite("green"), {0, 0}, {14, 2}), MaskMode::VisibleInside);
    const Frame replaced =
        render(listOf({maskAt({-4, 0}, 2), masked(bar, MaskMode::VisibleInside), maskAt({4, 0}, 2), lower}));
    EXPECT_COLOR(replaced, Vec2(-4, 0), kRed);   // drawn while the first mask stood
    EXPECT_COLOR(replaced, Vec2(4, 0), kGreen);  // the second mask alone
    EXPECT_COLOR(replaced, Vec2(0, 0), kBackground);
}

TEST_F(MaskAndFill, FillsShowTheFilledPartOnly) {
    struct Probe {
        Vec2 at;
        bool shown;
    };
    struct Case {
        const char* name;
        // The amount is the share shown, from 0 to 1. What origin means depends on the method: 0
        // is left and 1 right for horizontal, 0 bottom and 1 top for vertical, and 0 bottom, 1
        // right, 2 top, 3 left for radial.
        FillMethod method;
        float amount;
        int origin;
        bool clockwise;
        std::vector<Probe> probes;  // on a 4x4 quad at the origin
    };
    // Quadrant centres: top-left, top-right, bottom-left, bottom-right.
    const Vec2 tl{-1, 1}, tr{1, 1}, bl{-1, -1}, br{1, -1};
    // The quad spans -2 to 2. Horizontal 0.3 from the left ends at -2 + 0.3 * 4 = -0.8, between
    // the probes at -0.9 and -0.7. A radial quarter from the bottom goes clockwise towards the
    // left and fills the bottom-left quadrant. An eighth is 45 degrees: counter-clockwise from the
    // right it takes in (1.5, 0.5) at about 18 degrees but not (0.5, 1.5) at about 72.
    const Case cases[] = {
        {"horizontal half from the left",
         FillMethod::Horizontal,
         0.5f,
         0,
         true,
         {{tl, true}, {bl, true}, {tr, false}, {br, false}}},
        {"horizontal half from the right",
         FillMethod::Horizontal,
         0.5f,
         1,
         true,
         {{tl, false}, {bl, false}, {tr, true}, {br, true}}},
        {"horizontal 0.3 edge", FillMethod::Horizontal, 0.3f, 0, true, {{{-0.9f, 0}, true}, {{-0.7f, 0}, false}}},
        {"vertical half from the bottom",
         FillMethod::Vertical,
         0.5f,
         0,
         true,
         {{tl, false}, {tr, false}, {bl, true}, {br, true}}},
        {"vertical quarter from the top",
         FillMethod::Vertical,
         0.25f,
         1,
         true,
         {{{0, 1.5f}, true}, {{0, 0.5f}, false}}},
        {"radial quarter from the bottom, clockwise",
         FillMethod::Radial360,
         0.25f,
         0,
         true,
         {{bl, true}, {br, false}, {tl, false}, {tr, false}}},
        {"radial quarter from the bottom, counter-clockwise",
         FillMethod::Radial360,
         0.25f,
         0,
         false,
         {{br, true}, {bl, false}, {tl, false}, {tr, false}}},
        {"radial half from the left, clockwise",
         FillMethod::Radial360,
         0.5f,
         3,
         true,
         {{tl, true}, {tr, true}, {bl, false}, {br, false}}},
        {"radial three quarters from the top, clockwise",
         FillMethod::Radial360,
         0.75f,
         2,
         true,
         {{tr, true}, {br, true}, {bl, true}, {tl, false}}},
        {"radial eighth from the right, counter-clockwise",
         FillMethod::Radial360,
         0.125f,
         1,
         false,
         {{{1.5f, 0.5f}, true}, {{0.5f, 1.5f}, false}, {{1.5f, -0.5f}, false}}},
        {"empty", FillMethod::Radial360, 0, 0, true, {{tl, false}, {br, false}}},
        {"full", FillMethod::Horizontal, 1, 0, true, {{tl, true}, {br, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so no fill setting carries over from the one before.
        DrawItem it = quad(testSprite("red"), {0, 0}, {4, 4});
        it.ui = true;
        it.fill = c.method;
        it.fillAmount = c.amount;
        it.fillOrigin = c.origin;
        it.fillClockwise = c.clockwise;
        const Frame f = render(listOf({it}));
        // Apart from "empty" and "full", each case has probes on both sides of its edge, so
        // drawing everything or nothing would fail.
        for (const Probe& p : c.probes) EXPECT_COLOR(f, p.at, p.shown ? kRed : kBackground);
    }
}

}  // namespace
}  // namespace soothe::test
