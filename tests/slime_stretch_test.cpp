// Pulling the slime between two hands, in the slime house's stretching scene
// ("GVScene10Stratch"): the slime spans hand to hand whichever hand is pulled.
#include <cmath>
#include <string>

#include "minigames/SlimeStretch.h"
#include "support/ToyTest.h"

namespace soothe::test {
namespace {

// The pulled-out look is 5.4 units long and the hands grip 0.9 inside its ends.
constexpr float kLookLength = 5.4f;
constexpr float kGrip = 0.9f;

class SlimeStretchTest : public ToyTest<SlimeStretch> {
protected:
    SlimeStretchTest() : ToyTest({.scene = "GVScene10Stratch"}) {}
    void setUpToy() override { seconds(1.0f); }  // the hands are in
    float x(const std::string& path) { return node(path)->worldPosition().x; }
    // One finger keeps `still` where it is, another pulls `pulled` by `dx` units.
    void pull(const std::string& still, const std::string& pulled, float dx) {
        gestures().down(screenAt(still), 0);
        const Vec2 from = screenAt(pulled);
        gestures().down(from, 1);
        const Vec2 to = engine().worldToScreen(node(pulled)->worldPosition() + Vec3{dx, 0, 0});
        for (int i = 1; i <= 10; ++i) gestures().move(from + (to - from) * (float(i) / 10), 1);
        frames(2);
    }
    void expectBetweenTheHands() {
        const float left = x("Hands/HandL1");
        const float right = x("Hands/HandR2");
        EXPECT_NEAR(x("MBMix3"), (left + right) / 2, 0.02f) << "hands at " << left << " and " << right;
        EXPECT_NEAR(node("MBMix3")->localScale.x * kLookLength, right - left + kGrip, 0.05f);
    }
};

TEST_F(SlimeStretchTest, TheSlimeSpansTheHandsWhicheverHandIsPulled) {
    struct Case {
        const char* still;
        const char* pulled;
        float dx;
    };
    for (const Case& c : {Case{"Hands/HandL1", "Hands/HandR2", 2.5f}, Case{"Hands/HandR2", "Hands/HandL1", -2.5f}}) {
        SCOPED_TRACE(c.pulled);
        open();
        seconds(1.0f);
        const float stillAt = x(c.still);
        pull(c.still, c.pulled, c.dx);
        EXPECT_NEAR(x(c.still), stillAt, 0.05f) << "the held hand stays";
        EXPECT_GT(std::abs(x(c.pulled)), 3.0f) << "the pulled hand went out";
        expectBetweenTheHands();
        gestures().up(screenAt(c.pulled), 1);
        gestures().up(screenAt(c.still), 0);
        seconds(0.3f);  // the let-go hand slides back in, the slime with it
        expectBetweenTheHands();
    }
}

}  // namespace
}  // namespace soothe::test
