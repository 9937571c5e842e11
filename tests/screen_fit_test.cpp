// Screen shapes: what the camera shows, screen <-> world on every shape, the
// window -> screen mapping, and UI anchors at the safe area's corners.
#include <nlohmann/json.hpp>

#include "core/Camera.h"
#include "core/ScreenFit.h"
#include "core/Tween.h"
#include "core/UIAnchor.h"
#include "support/Fixture.h"

namespace soothe::test {
namespace {

// Pins the geometry between pixels and world units, first on the plain functions and then through
// a running engine. The half extents in the shape table serve both halves: the fitView test
// compares them directly, and fixture tests derive corner and edge positions from them. The
// fixture loads one small scene of anchored nodes; a test then sets a screen size or insets, or
// moves the camera, and runs a frame before it reads positions. The later tests settle what
// decides a coordinate: the anchor, a tween or the scene's own data.
struct Shape {
    const char* name;
    int w, h;
    float halfWidth, halfHeight;  // what a size-5 camera shows
};
// 16:9, phones of 20:9 and 21:9, a 4:3 tablet, a phone held upright.
const Shape kShapes[] = {{"16:9", 1920, 1080, 8.8889f, 5.0f},
                         {"20:9", 2400, 1080, 11.1111f, 5.0f},
                         {"21:9", 2520, 1080, 11.6667f, 5.0f},
                         {"4:3", 1600, 1200, 8.8889f, 6.6667f},
                         {"9:16", 1080, 1920, 8.8889f, 15.8025f}};

// The size is the half height at 16:9, so size 5 gives a half width of 5 * 16 / 9 = 8.8889. A
// wider screen keeps the height and gains width: 5 * 2400 / 1080 = 11.1111. A narrower one keeps
// the width and gains height: 8.8889 * 1200 / 1600 = 6.6667.
TEST(ScreenFit, DesignAreaIsShownWholeOnEveryShape) {
    for (const Shape& s : kShapes) {
        const ViewExtent v = fitView(5, s.w, s.h);
        EXPECT_NEAR(v.halfWidth, s.halfWidth, 1e-3) << s.name;
        EXPECT_NEAR(v.halfHeight, s.halfHeight, 1e-3) << s.name;
        // Neither half extent may drop below the design area's; the 1e-4 absorbs float rounding on
        // the axis that fits exactly.
        EXPECT_GE(v.halfWidth, 5 * kDesignAspect - 1e-4f) << s.name;
        EXPECT_GE(v.halfHeight, 5 - 1e-4f) << s.name;
    }
    // Another size scales the same way; no size and no screen fall back sanely.
    EXPECT_NEAR(fitView(2.5f, 1600, 1200).halfHeight, 3.3333f, 1e-3);
    // Size 0 is expected to show the same height as size 5.
    EXPECT_NEAR(fitView(0, 1920, 1080).halfHeight, 5.0f, 1e-4);
    // Zero pixels give no aspect ratio, as 0 / 0 is not a number, so only finite extents are asked
    // for here, not particular ones.
    const ViewExtent empty = fitView(5, 0, 0);
    EXPECT_TRUE(std::isfinite(empty.halfWidth) && std::isfinite(empty.halfHeight));
}

TEST(ScreenFit, SafeRectTakesInsetsInPixelsAndNeverTurnsInsideOut) {
    const ViewExtent v = fitView(5, 2400, 1080);  // 108 px per unit
    // The insets come in the order left, bottom, right, top. 108 px move the left edge in by 1
    // unit, 54 px the bottom by 0.5 and 216 px the right by 2, while the top stays at 5.
    const ViewRect r = safeRect(v, {108, 54, 216, 0}, 1080);
    EXPECT_NEAR(r.left, -11.1111f + 1, 1e-3);
    EXPECT_NEAR(r.bottom, -5 + 0.5f, 1e-3);
    EXPECT_NEAR(r.right, 11.1111f - 2, 1e-3);
    EXPECT_NEAR(r.top, 5, 1e-3);
    // 5000 px are about 46.3 units, so the left edge would land near 35.2 and the right one near
    // -35.2. Instead of crossing, both must meet at their midpoint, 0.
    const ViewRect none = safeRect(v, {5000, 0, 5000, -20}, 1080);
    EXPECT_FLOAT_EQ(none.left, none.right);
    EXPECT_NEAR(none.left, 0, 1e-3);
    EXPECT_NEAR(none.top, 5, 1e-3) << "negative insets count as none";
}

// Window y runs down and screen y runs up, so a point is scaled by screen / window and then
// flipped. In the 800x600 window (400, 300) scales to (800, 600), and y becomes 1200 - 600 = 600.
TEST(ScreenFit, WindowPointsMapToScreenPixels) {
    struct Case {
        Vec2 window;  // top-left origin
        int windowW, windowH, screenW, screenH;
        Vec2 expected;  // bottom-left origin
    };
    const Case cases[] = {
        {{0, 0}, 1280, 720, 1280, 720, {0, 720}},
        {{1280, 720}, 1280, 720, 1280, 720, {1280, 0}},
        {{400, 300}, 800, 600, 1600, 1200, {800, 600}},  // high-DPI: half the points
        {{10, 20}, 0, 0, 300, 200, {10, 180}},           // no window size yet: points as pixels
    };
    for (const Case& c : cases) {
        const Vec2 p = windowToScreen(c.window, c.windowW, c.windowH, c.screenW, c.screenH);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3) << c.window.x << "," << c.window.y;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3) << c.window.x << "," << c.window.y;
    }
}

// One scale serves both axes, which keeps the framebuffer's shape: the larger of 1920 / fbW and
// 1080 / fbH. For 1600x1200 that is max(1.2, 0.9) = 1.2, giving 1920x1440; for 1200x540 it is
// max(1.6, 2) = 2, giving 2400x1080. An empty framebuffer must come out as a 1x1 one would,
// 1920x1920.
TEST(ScreenFit, ScreenPixelsKeepTheLogicalHeightOrWidthAndTheFramebufferShape) {
    struct Case {
        int fbW, fbH, w, h;
    };
    const Case cases[] = {{1280, 720, 1920, 1080}, {1920, 1080, 1920, 1080}, {2400, 1080, 2400, 1080},
                          {1200, 540, 2400, 1080}, {1600, 1200, 1920, 1440}, {0, 0, 1920, 1920}};
    for (const Case& c : cases) {
        const ScreenSize s = screenPixels(c.fbW, c.fbH, 1920, 1080);
        EXPECT_EQ(s.width, c.w) << c.fbW << "x" << c.fbH;
        EXPECT_EQ(s.height, c.h) << c.fbW << "x" << c.fbH;
    }
}

// The scene's camera names no size, while the tests expect the extents of size 5, so they depend
// on that being the default.
class ScreenShapeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto anchored = [](const char* name, const char* anchor, std::vector<float> offset, const char* axes) {
            // The anchor gives the anchored coordinates; the node's own position only the free one.
            const std::string a = axes;
            // With axes X the node gets y = -2, with Y it gets x = 0.5, and with Both it stays at
            // 0, because a position on an anchored axis makes the load fail. Comparing through a
            // std::string matters: == on two const char* would compare addresses.
            return Json{
                {"name", name},
                {"position", {a == "Y" ? 0.5 : 0, a == "X" ? -2 : 0, 0}},
                {"components", {{{"type", "UIAnchor"}, {"anchor", anchor}, {"offset", Json(offset)}, {"axes", axes}}}}};
        };
        // Shifted is moved and scaled so that its child's local and world coordinates differ.
        // Canvas is given neither, so tests can read its children in local or world terms alike.
        loadScene("s", {{"nodes",
                         {{{"name", "Cam"},
                           {"tag", "MainCamera"},
                           {"position", {0, 0, -10}},
                           {"components", {{{"type", "Camera"}}}}},
                          {{"name", "Canvas"},
                           {"children",
                            {anchored("TL", "TopLeft", {0.5, -0.5}, "Both"), anchored("T", "Top", {0, -1}, "Both"),
                             anchored("BR", "BottomRight", {-1, 1}, "Both"), anchored("C", "Center", {1, 2}, "Both"),
                             anchored("SlideY", "Left", {0.8, 0}, "X"), anchored("SlideX", "Bottom", {0, 0.7}, "Y")}}},
                          {{"name", "Shifted"},
                           {"position", {3, 1, 0}},
                           {"scale", {2, 2, 1}},
                           {"children", {anchored("Child", "TopRight", {-1, -1}, "Both")}}}}}});
    }
    // The frame after the new size gives the anchors a chance to move; positions read without it
    // would belong to the old shape.
    void useScreen(int w, int h) {
        engine().input().setScreenSize(w, h);
        frames(1);
    }
    Vec3 at(const char* path) { return node(path)->worldPosition(); }
};

TEST_F(ScreenShapeTest, CameraConvertsAtTheFittedScaleOnEveryShape) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        useScreen(s.w, s.h);
        // The camera sits at x = y = 0, so the top right pixel corner maps straight to the half
        // extents.
        const Vec3 corner = engine().screenToWorld({float(s.w), float(s.h)});
        EXPECT_NEAR(corner.x, s.halfWidth, 1e-3);
        EXPECT_NEAR(corner.y, s.halfHeight, 1e-3);
        const Vec2 back = engine().worldToScreen({-8.8889f, -5, 0});  // the design area's corner
        // The design corner lies inside the view on the axis that gained room. On 20:9, x is 1200
        // * (1 - 8.8889 / 11.1111) = 240 and y is 0; on 4:3, x is 0 and y is 600 * (1 - 5 /
        // 6.6667) = 150.
        EXPECT_NEAR(back.x, float(s.w) / 2 * (1 - 8.8889f / s.halfWidth), 0.05f);
        EXPECT_NEAR(back.y, float(s.h) / 2 * (1 - 5 / s.halfHeight), 0.05f);
    }
}

TEST_F(ScreenShapeTest, AnchorsFollowCornersEdgesAndCentreOfEveryShape) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        useScreen(s.w, s.h);
        const float hw = s.halfWidth, hh = s.halfHeight;
        // Offsets are added with x to the right and y up, so a left anchor needs a positive x to
        // move inwards and a top anchor a negative y.
        EXPECT_NEAR(at("Canvas/TL").x, -hw + 0.5f, 1e-3);
        EXPECT_NEAR(at("Canvas/TL").y, hh - 0.5f, 1e-3);
        EXPECT_NEAR(at("Canvas/T").x, 0, 1e-3);
        EXPECT_NEAR(at("Canvas/T").y, hh - 1, 1e-3);
        EXPECT_NEAR(at("Canvas/BR").x, hw - 1, 1e-3);
        EXPECT_NEAR(at("Canvas/BR").y, -hh + 1, 1e-3);
        EXPECT_NEAR(at("Canvas/C").x, 1, 1e-3);
        EXPECT_NEAR(at("Canvas/C").y, 2, 1e-3);
        // Under a moved, scaled parent the world position still lands.
        EXPECT_NEAR(at("Shifted/Child").x, hw - 1, 1e-3);
        // On 16:9 the world y is 5 - 1 = 4, which takes a local y of (4 - 1) / 2 = 1.5 under this
        // parent. The offset of -1 counts in world units and is not doubled by the parent's scale.
        EXPECT_NEAR(at("Shifted/Child").y, hh - 1, 1e-3);
        EXPECT_NEAR(at("Shifted/Child").z, 0, 1e-4);
    }
}

TEST_F(ScreenShapeTest, OneAxisAnchorLeavesTheOtherAxisToTweens) {
    useScreen(2520, 1080);
    SceneNode* slideY = node("Canvas/SlideY");
    SceneNode* slideX = node("Canvas/SlideX");
    EXPECT_NEAR(slideY->localPosition.y, -2, 1e-4) << "the scene's Y stays";
    EXPECT_NEAR(slideX->localPosition.x, 0.5f, 1e-4) << "the scene's X stays";
    engine().tweens().moveLocalY(slideY, -2.22f, 1).setEase(Ease::Linear);
    engine().tweens().moveLocalX(slideX, 4, 1).setEase(Ease::Linear);
    // Longer than the 1 s tweens, so the free axes must rest at their end values while the
    // anchored ones still sit at the screen's edge.
    seconds(1.2f);
    EXPECT_NEAR(slideY->localPosition.y, -2.22f, 1e-4);
    EXPECT_NEAR(slideY->localPosition.x, -11.6667f + 0.8f, 1e-3);
    EXPECT_NEAR(slideX->localPosition.x, 4, 1e-4);
    EXPECT_NEAR(slideX->localPosition.y, -5 + 0.7f, 1e-3);
}

TEST_F(ScreenShapeTest, AnchorsKeepInsideTheSafeAreaAndFollowTheCamera) {
    useScreen(2400, 1080);  // 108 px per unit
    // Left 2 units, right 1, top 0.5: the safe area runs from -9.1111 to 10.1111 across and from
    // -5 to 4.5 up, so its centre is (0.5, -0.25).
    engine().input().setSafeInsets({216, 0, 108, 54});
    frames(1);
    EXPECT_NEAR(at("Canvas/TL").x, -11.1111f + 2 + 0.5f, 1e-3);
    EXPECT_NEAR(at("Canvas/TL").y, 5 - 0.5f - 0.5f, 1e-3);
    EXPECT_NEAR(at("Canvas/BR").x, 11.1111f - 1 - 1, 1e-3);
    EXPECT_NEAR(at("Canvas/T").x, (-9.1111f + 10.1111f) / 2, 1e-3) << "centred in the safe area";
    node("Cam")->localPosition = {4, -1, -10};
    frames(1);
    // Camera position, safe area centre and offset add up: 4 + 0.5 + 1 = 5.5 across and -1 - 0.25
    // + 2 = 0.75 up.
    EXPECT_NEAR(at("Canvas/C").x, 4 + 0.5f + 1, 1e-3);
    EXPECT_NEAR(at("Canvas/C").y, -1 + 2 - 0.25f, 1e-3);
}

TEST_F(ScreenShapeTest, AnAnchorLeavesANodeToWhatMovesItsAnchoredAxis) {
    useScreen(1920, 1080);
    SceneNode* tl = node("Canvas/TL");
    SceneNode* slideY = node("Canvas/SlideY");
    // The delay separates two states: until 0.5 s the anchor still holds the node, and from then
    // on the tween has it, ending at 1.5 s.
    engine().tweens().moveLocal(tl, {-2, 1, 0}, 1).setEase(Ease::Linear).setDelay(0.5f);
    engine().tweens().moveLocalX(slideY, 3, 1).setEase(Ease::Linear);
    seconds(0.4f);
    EXPECT_NEAR(at("Canvas/TL").x, -8.8889f + 0.5f, 1e-3) << "held until the tween starts";
    // Brings the total to 1.6 s, past the end of both tweens.
    seconds(1.2f);
    // The tweens' ends stay, also when the screen's shape changes after.
    for (int w : {2520, 1440}) {
        useScreen(w, 1080);
        EXPECT_NEAR(tl->localPosition.x, -2, 1e-4);
        EXPECT_NEAR(tl->localPosition.y, 1, 1e-4);
        EXPECT_NEAR(slideY->localPosition.x, 3, 1e-4);
    }
    // Active again, each is placed at its anchor again.
    for (SceneNode* n : {tl, slideY}) {
        n->setActive(false);
        n->setActive(true);
    }
    // The loop above left the screen at 1440x1080, a 4:3 shape, hence the half height of 6.6667
    // below.
    frames(1);
    EXPECT_NEAR(at("Canvas/TL").x, -8.8889f + 0.5f, 1e-3);
    EXPECT_NEAR(at("Canvas/TL").y, 6.6667f - 0.5f, 1e-3);
    EXPECT_NEAR(at("Canvas/SlideY").x, -8.8889f + 0.8f, 1e-3);
}

// A coordinate of 0 on an anchored axis counts as not given, so Both passes with all zeros. With
// X, y = -7.6 is the free coordinate and passes, while adding x = -6.9 fails.
TEST_F(ScreenShapeTest, APlaceGivenTwiceIsASceneDataError) {
    // The anchor gives the anchored coordinates; the node's position may give only the free one.
    const struct {
        const char* axes;
        std::vector<float> position;
        bool ok;
    } cases[] = {{"Both", {0, 0, 0}, true},  {"Both", {-6.9f, 0, 0}, false},  {"Both", {0, 4, 0}, false},
                 {"X", {0, -7.6f, 0}, true}, {"X", {-6.9f, -7.6f, 0}, false}, {"Y", {2, 0, 0}, true},
                 {"Y", {2, 1, 0}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.axes) + (c.ok ? " ok" : " twice"));
        const Json scene = {{"nodes",
                             {{{"name", "N"},
                               {"position", c.position},
                               {"components", {{{"type", "UIAnchor"}, {"anchor", "Left"}, {"axes", c.axes}}}}}}}};
        engine().resources().addScene("twice", scene);
        EXPECT_EQ(engine().loadSceneNow("twice"), c.ok);
        // The message must appear exactly when the load fails; clearing the log after each case
        // keeps an earlier failure from answering for a later one.
        EXPECT_EQ(log.contains("its UIAnchor places it"), !c.ok);
        log.clear();
    }
}

TEST_F(ScreenShapeTest, BadAnchorNamesAreSceneDataErrors) {
    const Json bad = {{"nodes", {{{"name", "N"}, {"components", {{{"type", "UIAnchor"}, {"anchor", "Corner"}}}}}}}};
    engine().resources().addScene("bad", bad);
    EXPECT_FALSE(engine().loadSceneNow("bad"));
    // The error has to quote the unknown name, so that the faulty entry can be found in the scene
    // data.
    EXPECT_TRUE(log.contains("Corner"));
}

}  // namespace
}  // namespace soothe::test
