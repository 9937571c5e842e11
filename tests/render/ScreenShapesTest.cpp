// The menu, the level selection and the press rendered at 16:9, 20:9, 4:3 and
// 21:9 and probed by pixel: the corner controls are drawn inside the screen
// near their corners, the extra bands show real background, and what waits
// off-stage stays out of sight.
#include <cmath>
#include <string>
#include <vector>

#include "core/Camera.h"
#include "core/SceneNode.h"
#include "core/Visual.h"
#include "render/offscreen/OffscreenContext.h"
#include "support/Fixture.h"

namespace soothe::test {
namespace {

struct Shape {
    const char* name;
    int w, h;
};
const Shape kShapes[] = {{"16:9", 1920, 1080}, {"20:9", 2400, 1080}, {"4:3", 1600, 1200}, {"21:9", 2520, 1080}};

// A control and the corner or edge it belongs to: -1 left/bottom, +1
// right/top, 0 not checked along that axis; its picture starts within
// `reach` world units of that edge.
struct Control {
    const char* path;
    int sx, sy;
    float reach = 2.6f;
};

struct SceneCase {
    const char* scene;
    std::vector<Control> controls;
    std::vector<const char*> hidden;  // nodes off-stage when the scene starts
    std::vector<const char*> quiet;   // nodes switched off before probing (panels over the controls)
};

const SceneCase kScenes[] = {
    {"ZUPScene1",
     {{"Canvas/Exit", -1, 1},
      {"Canvas/Music", 1, 1},
      {"Canvas/Privacy", 1, -1},
      {"Canvas/More", 1, -1},
      {"Canvas/Service", 1, -1, 5.6f},
      {"Canvas/Reward", -1, -1},
      {"Canvas/Order", -1, -1, 3.6f},
      {"Canvas/Lang", 1, 1, 3.6f},
      {"Canvas/Age", -1, 1, 3.6f}},
     {},
     {"Canvas/GDPRPanel"}},
    {"ZUPScene2",
     {{"CoinCounter", 1, 1}, {"Canvas/Backward", -1, 0}, {"Canvas/Forward", 1, 0}, {"Canvas/ToMenu", -1, 1}},
     {"Canvas/Scroll/Card4"},  // the next page
     {}},
    {"ZUPScene5",
     {{"Canvas/CoinCounter", -1, 1},
      {"PowerBtn", 1, 0},
      {"Canvas/PanelBtn", 0, 0},  // beside the bar, not at the edge (tests/bar_toggle_test.cpp)
      {"Canvas/PauseControls/Pause", 1, 1},
      {"Canvas/Back", -1, 0},
      {"Canvas/Replay", -1, 0, 3.6f}},  // beside Back
     {"PressItem", "Canvas/Back", "Canvas/Replay"},
     {}},
};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.scene; }

struct Box {
    float x0, y0, x1, y1;  // frame pixels, top-left origin
};

class ScreenShapesTest : public EngineTest, public ::testing::WithParamInterface<SceneCase> {
protected:
    static void SetUpTestSuite() {
        static bool tried = false;
        if (tried) return;
        tried = true;
        shared() = std::make_unique<OffscreenContext>();
        if (!shared()->init(320, 180, failure(), OffscreenBackend::Egl)) shared().reset();
    }
    static std::unique_ptr<OffscreenContext>& shared() {
        static std::unique_ptr<OffscreenContext> ctx;
        return ctx;
    }
    static std::string& failure() {
        static std::string text;
        return text;
    }
    void SetUp() override {
        EngineTest::SetUp();
        if (!shared()) GTEST_SKIP() << "no offscreen GL here: " << failure();
    }

    struct Shot {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
    };
    Shot render() {
        Shot s;
        DrawList list;
        engine().buildDrawList(list);
        EXPECT_TRUE(shared()->render(list, s.rgba, s.w, s.h));
        return s;
    }

    // Where a node's picture lands on the frame.
    Box boxOf(SceneNode* n, int h) {
        Vec2 size{1, 1};
        if (auto* ui = n->getComponent<UIImage>())
            size = ui->drawSize();
        else if (auto* sr = n->getComponent<SpriteRenderer>())
            size = sr->size.x > 0 ? sr->size : (sr->sprite ? sr->sprite->sizeUnits() : size);
        else if (SceneNode* child = n->childCount() ? n->child(0) : nullptr)
            return boxOf(child, h);  // a group: its first child's picture
        const Vec3 c = n->worldPosition();
        const Vec3 s = n->worldMatrix().vector({1, 1, 0});
        const Vec2 a =
            engine().worldToScreen({c.x - size.x * std::fabs(s.x) / 2, c.y - size.y * std::fabs(s.y) / 2, 0});
        const Vec2 b =
            engine().worldToScreen({c.x + size.x * std::fabs(s.x) / 2, c.y + size.y * std::fabs(s.y) / 2, 0});
        return {a.x, float(h) - b.y, b.x, float(h) - a.y};
    }

    // Standard deviation of the luminance over a pixel rectangle.
    static double spread(const Shot& s, int x0, int y0, int x1, int y1) {
        double sum = 0, sq = 0;
        long n = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) {
                const uint8_t* p = s.at(x, y);
                const double l = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
                sum += l;
                sq += l * l;
                ++n;
            }
        if (n == 0) return 0;
        const double mean = sum / double(n);
        return std::sqrt(std::max(0.0, sq / double(n) - mean * mean));
    }
};

TEST_P(ScreenShapesTest, CornerControlsBandsAndOffStageOnEveryShape) {
    const SceneCase& sc = GetParam();
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(std::string(sc.scene) + " at " + shape.name);
        std::string err;
        ASSERT_TRUE(shared()->resize(shape.w, shape.h, err)) << err;
        engine().input().setScreenSize(shape.w, shape.h);
        ASSERT_TRUE(engine().loadSceneNow(sc.scene));
        frames(1);
        const float pxPerUnit = float(shape.h) / (2 * engine().mainCamera()->view(shape.w, shape.h).halfHeight);

        // Waiting off-stage: wholly outside the frame.
        for (const char* path : sc.hidden) {
            const Box b = boxOf(node(path), shape.h);
            EXPECT_TRUE(b.x1 <= 0 || b.x0 >= float(shape.w) || b.y1 <= 0 || b.y0 >= float(shape.h))
                << path << " shows at " << b.x0 << ".." << b.x1 << " x " << b.y0 << ".." << b.y1;
        }

        frames(90);  // the bar and the buttons settle
        // The channel's optional buttons hide themselves without a host; probe them all.
        for (const Control& c : sc.controls) node(c.path)->setActive(true);
        for (const char* path : sc.quiet) node(path)->setActive(false);
        // The end buttons where they slide to on completion.
        for (const Control& c : sc.controls)
            if (std::string(c.path).find("Back") != std::string::npos ||
                std::string(c.path).find("Replay") != std::string::npos)
                node(c.path)->localPosition.y = -2.22f;
        frames(1);
        const Shot with = render();

        std::vector<Box> boxes;
        for (const Control& c : sc.controls) boxes.push_back(boxOf(node(c.path), shape.h));
        for (const Control& c : sc.controls) node(c.path)->setActive(false);
        const Shot without = render();

        for (size_t i = 0; i < boxes.size(); ++i) {
            const Control& c = sc.controls[i];
            const Box& b = boxes[i];
            SCOPED_TRACE(c.path);
            ASSERT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= float(shape.w) && b.y1 <= float(shape.h))
                << "outside the screen: " << b.x0 << ".." << b.x1 << " x " << b.y0 << ".." << b.y1;
            const float nearLimit = c.reach * pxPerUnit;
            if (c.sx < 0) {
                EXPECT_LT(b.x0, nearLimit);
            }
            if (c.sx > 0) {
                EXPECT_GT(b.x1, float(shape.w) - nearLimit);
            }
            if (c.sy > 0) {
                EXPECT_LT(b.y0, nearLimit);
            }
            if (c.sy < 0) {
                EXPECT_GT(b.y1, float(shape.h) - nearLimit);
            }
            // Its pixels: drawn there, over most of its box.
            long changed = 0, all = 0;
            for (int y = int(b.y0) + 1; y < int(b.y1) - 1; y += 2)
                for (int x = int(b.x0) + 1; x < int(b.x1) - 1; x += 2) {
                    const uint8_t *p = with.at(x, y), *q = without.at(x, y);
                    changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24;
                    ++all;
                }
            EXPECT_GT(changed, all * 3 / 10) << changed << " of " << all << " probed pixels show the control";
        }

        // The bands around the design area, the background alone.
        for (const auto& root : engine().roots())
            if (root->name != "Background" && !root->getComponent<Camera>()) root->setActive(false);
        const Shot bg = render();
        const int designW = int(std::lround(shape.h * (16.0 / 9.0)));
        const int designH = int(std::lround(shape.w * (9.0 / 16.0)));
        if (designW + 8 < shape.w) {
            const int band = (shape.w - designW) / 2;
            EXPECT_GT(spread(bg, 0, 0, band, shape.h), 2.0) << "left band is flat";
            EXPECT_GT(spread(bg, shape.w - band, 0, shape.w, shape.h), 2.0) << "right band is flat";
        }
        if (designH + 8 < shape.h) {
            const int band = (shape.h - designH) / 2;
            EXPECT_GT(spread(bg, 0, 0, shape.w, band), 2.0) << "top band is flat";
            EXPECT_GT(spread(bg, 0, shape.h - band, shape.w, shape.h), 2.0) << "bottom band is flat";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, ScreenShapesTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<SceneCase>& i) { return std::string(i.param.scene); });

}  // namespace
}  // namespace soothe::test
