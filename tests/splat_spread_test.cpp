// Where the slime's punch marks go: under the finger while there is room,
// else the free spot nearest to it, never outside the slime.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "minigames/SplatSpread.h"

namespace soothe::test {
namespace {

const MarkArea kArea{{0, -1.6f}, {1.2f, 0.65f}};
constexpr float kGap = 0.55f;

float apart(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(SplatSpreadTest, AFreeSpotIsUnderTheFingerAndAnOuterOneIsPulledOntoTheSlime) {
    const struct {
        const char* what;
        Vec2 touch;
        std::vector<Vec2> marks;
        Vec2 expected;
    } cases[] = {
        {"empty slime", {0.3f, -1.4f}, {}, {0.3f, -1.4f}},
        {"a mark far off", {0.3f, -1.4f}, {{-1, -1.8f}}, {0.3f, -1.4f}},
        {"right of the slime", {2.0f, -1.6f}, {}, {1.2f, -1.6f}},
        {"above it", {0, 0.4f}, {}, {0, -0.95f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 at = spreadMark(c.touch, c.marks, kArea, kGap);
        EXPECT_NEAR(at.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-4f);
    }
}

TEST(SplatSpreadTest, TappingOneSpotSpreadsTheMarksOverTheSlime) {
    std::vector<Vec2> marks;
    const Vec2 finger{0.35f, -1.5f};
    for (int i = 0; i < 50; ++i) {
        const Vec2 at = spreadMark(finger, marks, kArea, kGap);
        EXPECT_TRUE(kArea.contains(at)) << "mark " << i;
        marks.push_back(at);
    }
    // While there is room every mark keeps the gap; the first ones stay near the finger.
    for (size_t i = 0; i < 6; ++i)
        for (size_t j = 0; j < i; ++j) EXPECT_GE(apart(marks[i], marks[j]), kGap - 1e-4f) << i << " " << j;
    EXPECT_LE(apart(marks[1], finger), kGap + 1e-4f) << "the nearest free spot";
    // Once covered, no two marks land on one spot.
    for (size_t i = 0; i < marks.size(); ++i)
        for (size_t j = 0; j < i; ++j) EXPECT_GT(apart(marks[i], marks[j]), 0.1f) << i << " " << j;
    // They reach both sides and the top and bottom of the slime.
    float left = 0, right = 0, low = 0, high = -10;
    for (Vec2 m : marks) {
        left = std::min(left, m.x);
        right = std::max(right, m.x);
        low = std::min(low, m.y);
        high = std::max(high, m.y);
    }
    EXPECT_LT(left, -0.8f);
    EXPECT_GT(right, 0.8f);
    EXPECT_LT(low, -2.0f);
    EXPECT_GT(high, -1.2f);
}

}  // namespace
}  // namespace soothe::test
