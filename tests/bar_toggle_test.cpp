// The choice bar's toggle sits at the bar's right end on every screen shape,
// not at the screen's edge (far from the bar on a wide phone).
#include <cmath>
#include <string>

#include "core/Camera.h"
#include "core/Visual.h"
#include "support/Fixture.h"
#include "support/RunServices.h"

namespace soothe::test {
namespace {

struct ToggleShape {
    const char* name;
    int w, h;
};
constexpr ToggleShape kToggleShapes[] = {
    {"16:9", 1920, 1080}, {"20:9", 2400, 1080}, {"21:9", 2520, 1080}, {"4:3", 1600, 1200}};
constexpr const char* kToggleToys[] = {"ZUPScene3", "ZUPScene4", "ZUPScene5", "ZUPScene6", "ZuplyScreen7"};
constexpr float kMostToggleGap = 0.5f;  // world units between the bar's end and the toggle

struct BarSpan {
    float x0, x1, y0, y1;
};
BarSpan barSpanOf(const SceneNode& n) {
    const Vec2 size = n.getComponent<UIImage>()->drawSize();
    const Vec3 p = n.worldPosition();
    const Vec3 s = n.lossyScale();
    return {p.x - size.x * s.x / 2, p.x + size.x * s.x / 2, p.y - size.y * s.y / 2, p.y + size.y * s.y / 2};
}

class BarToggleTest : public EngineTest {};

TEST_F(BarToggleTest, TheToggleSitsAtTheBarsRightEndOnEveryShape) {
    for (const ToggleShape& shape : kToggleShapes) {
        for (const char* toy : kToggleToys) {
            SCOPED_TRACE(std::string(toy) + " at " + shape.name);
            engine().input().setScreenSize(shape.w, shape.h);
            addRunServices(engine());
            ASSERT_TRUE(engine().loadSceneNow(toy));
            seconds(1.5f);
            // Some toys bring the bar later (the crayons after the burner): as it shows.
            SceneNode* toggle = engine().find("PanelBtn", true);
            ASSERT_NE(toggle, nullptr);
            SceneNode* barNode = toggle->parent()->findInTree("Bar");
            ASSERT_NE(barNode, nullptr);
            toggle->setActive(true);
            barNode->localPosition.y = -3.95f;
            frames(1);
            const BarSpan bar = barSpanOf(*barNode);
            const BarSpan t = barSpanOf(*toggle);
            EXPECT_GE(t.x0, bar.x1 - 0.05f) << "clear of the bar";
            EXPECT_LE(t.x0 - bar.x1, kMostToggleGap) << "and right beside it";
            const float mid = (t.y0 + t.y1) / 2;
            EXPECT_TRUE(mid > bar.y0 && mid < bar.y1) << "level with the bar";
            const float halfWidth = engine().mainCamera()->view(shape.w, shape.h).halfWidth;
            const float camX = engine().mainCamera()->node()->worldPosition().x;
            EXPECT_LE(t.x1, camX + halfWidth) << "on screen";
        }
    }
}

}  // namespace
}  // namespace soothe::test
