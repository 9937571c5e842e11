// The dessert studio played through its real scene data ("DessertStudio"):
// what a touch in one step does, and what it must not carry into the next.
#include "core/ScrollView.h"
#include "minigames/DessertStudio.h"
#include "minigames/ShelfGive.h"
#include "support/ToyTest.h"

namespace soothe::test {
namespace {

class DessertStudioTest : public ToyTest<DessertStudio> {
protected:
    // A 720p phone held sideways: the size the short flick was reported at.
    DessertStudioTest() : ToyTest({.scene = "DessertStudio", .screenWidth = 1280, .screenHeight = 720}) {}
    void stepTo(int index) {
        while (toy->step < index) toy->NextStep();
        seconds(0.5f);  // the player looks before touching the new step's tools
    }
    SceneNode* shelf() { return node("Stations/DecorateStation/Shelf"); }
    Vec2 entry(int i) { return screenAt("Stations/DecorateStation/Shelf/Row/deco_cherry" + std::to_string(i)); }
    int frostingDabs() { return int(node("CakeStage/Frosting")->childCount()); }

    static constexpr int kPipe = 3, kFrost = 4, kDecorate = 7;
};

TEST_F(DessertStudioTest, AShortFlickOnTheShelfMovesItALittleAndItSpringsBack) {
    stepTo(kDecorate);
    const Vec3 rest = shelf()->localPosition;
    auto* give = shelf()->getComponent<ShelfGive>();
    SceneNode* hint = node("Stations/DecorateStation/Hint");
    struct Case {
        const char* what;
        Vec2 by;  // screen pixels, y up
        int axis;
        float sign;
    };
    // 80 pixels at 720p: under the pull-out's flick, so nothing comes out.
    for (const Case c : {Case{"down", {0, -80}, 1, -1}, Case{"left", {-80, 0}, 0, -1}, Case{"right", {80, 0}, 0, 1}}) {
        SCOPED_TRACE(c.what);
        const Vec2 from = entry(2);
        gestures().down(from);
        for (int i = 1; i <= 4; ++i) gestures().move(from + c.by * (float(i) / 4));
        EXPECT_FALSE(hint->activeSelf()) << "a press on the shelf hides its hint";
        const float moved = (shelf()->localPosition - rest)[c.axis] * c.sign;
        EXPECT_GT(moved, 0.2f) << "the shelf follows the finger";
        EXPECT_LT(moved, give->reach) << "but less and less";
        EXPECT_TRUE(node("Stations/DecorateStation/Shelf")->getComponent<ScrollView>()->enabled()) << "nothing pulled";
        gestures().up();
        seconds(0.6f);
        EXPECT_EQ(shelf()->localPosition, rest) << "sprung back";
        EXPECT_TRUE(hint->activeSelf()) << "the hand shows the pull again";
    }
    EXPECT_EQ(give->missedFlicks(), 3);
    EXPECT_EQ(toy->decorations, 0);

    // Up is away from the cake, and a tap is no flick.
    gestures().down(entry(2));
    gestures().move(entry(2) + Vec2{0, 80});
    EXPECT_EQ(shelf()->localPosition.y, rest.y);
    gestures().up();
    gestures().tap(entry(3));
    seconds(0.6f);
    EXPECT_EQ(give->missedFlicks(), 4);
    EXPECT_EQ(shelf()->localPosition, rest);
}

TEST_F(DessertStudioTest, TheEntryPulledIsTheOnePressedAndTheShelfLetsGoOfIt) {
    stepTo(kDecorate);
    const Vec3 rest = shelf()->localPosition;
    const Vec2 cake = engine().worldToScreen({0, -0.5f, 0});
    for (int i : {2, 3}) {  // the star and the heart, neither tapped first
        SCOPED_TRACE(i);
        gestures().down(entry(i));
        gestures().move(entry(i) + Vec2{0, -60});
        gestures().move(entry(i) + Vec2{0, -160});  // straight down pulls it out
        gestures().move(cake);
        seconds(0.5f);
        EXPECT_EQ(shelf()->localPosition, rest) << "an item out lets the shelf spring back";
        gestures().up();
        seconds(0.5f);
    }
    EXPECT_EQ(toy->decorations, 2);
    EXPECT_NE(engine().find("Decoration12"), nullptr) << "the star";
    EXPECT_NE(engine().find("Decoration13"), nullptr) << "the heart";
    EXPECT_EQ(engine().find("Decoration11"), nullptr) << "not the cherry chosen before";
}

TEST_F(DessertStudioTest, AFingerStillDownFromPipingLaysNoFrostingUntilItLifts) {
    stepTo(kPipe);
    const Vec2 overCream = engine().worldToScreen({-0.3f, 0.6f, 0});
    gestures().down(overCream);
    toy->NextStep();  // the cream is full while the bag is still held
    ASSERT_EQ(toy->step, kFrost);
    frames(20);
    EXPECT_EQ(frostingDabs(), 0) << "no cream over the swirl from the piping finger";
    gestures().up();
    gestures().down(screenAt("Stations/FrostStation/FrostSpots/Spot0"));
    frames(3);
    gestures().up();
    EXPECT_GT(frostingDabs(), 0) << "a new press frosts";
}

}  // namespace
}  // namespace soothe::test
