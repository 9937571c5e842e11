// The touch components of the dessert studio on small fixture scenes: the
// mixer drag, the topping and drink taps, cream masking, the generated list
// and pulling items out of it, and several fingers at once.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "core/Animator.h"
#include "core/AudioSource.h"
#include "core/Button.h"
#include "core/GameManager.h"
#include "core/Physics.h"
#include "core/ScrollView.h"
#include "core/Visual.h"
#include "shell/SoundManager.h"
#include "support/FixtureScene.h"
#include "touch/EatScript.h"
#include "touch/MixerDrag.h"
#include "touch/NQXXXDrag.h"
#include "touch/NQ_Drag_Item.h"
#include "touch/TouchMasking.h"

namespace soothe::test {
namespace {

// Carries the 3D BoxCollider, unlike the BoxCollider2D in most scenes below. The tag matters to
// the cream tests, where "Mask" marks an area that counts; other callers keep the default.
Json box(const char* name, Json pos, const char* tag = "Untagged") {
    return {{"name", name},
            {"tag", tag},
            {"position", pos},
            {"components", {{{"type", "SpriteRenderer"}, {"sprite", "coin"}}, {{"type", "BoxCollider"}}}}};
}
// No field in the scenes below points at these nodes, so the components find them by name. Names
// such as Click1, Cream and Falling_S have to stay exactly as written.
Json sound(const char* name) { return {{"name", name}, {"components", {{{"type", "AudioSource"}, {"clip", "Pop"}}}}}; }
class TouchTest : public FixtureSceneTest {
protected:
    TouchTest() : FixtureSceneTest("TouchFixture", "YeahKids") {}
    // Hides the base class's open to let one frame pass after the scene is built, so a test's
    // first touch comes after the components have had a frame.
    void open(Json nodes) {
        FixtureSceneTest::open(std::move(nodes));
        frames(1);
    }
    // Counts lines whose whole text is equal, not lines that contain it. That is why "all Done "
    // is looked up with its trailing space.
    int logged(const std::string& line) const {
        int n = 0;
        for (auto& l : log.lines())
            if (l.text == line) ++n;
        return n;
    }
};

// ---------------------------------------------------------------- NQXXXDrag

TEST_F(TouchTest, ThePatternAloneKeepsTheGrabPoint) {
    open(
        {{{"name", "Cookie"},
          {"position", {1, 0}},
          {"components",
           {{{"type", "SpriteRenderer"}, {"sprite", "coin"}}, {{"type", "BoxCollider2D"}}, {{"type", "NQXXXDrag"}}}}}});
    auto* d = node("Cookie")->getComponent<NQXXXDrag>();
    int ups = 0;
    d->ActionUpEvent.addListener([&] { ++ups; });
    // The finger lands 0.2 right of and 0.1 above the cookie's centre at (1, 0). That offset is
    // kept, so with the finger at (-2, 2) the centre must be at (-2.2, 1.9).
    down({1.2f, 0.1f, 0});
    moveTo({-2, 2, 0});
    EXPECT_NEAR(node("Cookie")->worldPosition().x, -2.2f, 1e-3f);
    EXPECT_NEAR(node("Cookie")->worldPosition().y, 1.9f, 1e-3f);
    up();
    EXPECT_EQ(ups, 1);
    EXPECT_TRUE(engine().input().cursorVisible);
}

// ---------------------------------------------------------------- MixerDrag

class MixerTest : public TouchTest {
protected:
    // Entries in extra overwrite the defaults key by key, so a test can switch the call type and
    // keep the rest. The bowl's animator starts at speed 0, so a running clip means that the spoon
    // started it.
    void openMixer(Json extra = Json::object()) {
        Json mixer = {
            {"type", "MixerDrag"},  {"XArea", {-2, 2}},        {"YArea", {-2, 2}},     {"boolName", "Stir"},
            {"anim", "Bowl"},       {"mixerType", "Spoon"},    {"call", "MethodCall"}, {"reciverObject", "Studio"},
            {"MethodName", "Done"}, {"isItemSoundPlay", true}, {"soundClip", "Pop"}};
        for (auto& [k, v] : extra.items()) mixer[k] = v;
        open({{{"name", "Spoon"},
               {"components", {{{"type", "SpriteRenderer"}, {"sprite", "coin"}}, {{"type", "BoxCollider2D"}}, mixer}}},
              {{"name", "Bowl"},
               {"position", {0, 3}},
               {"components", {{{"type", "Animator"}, {"states", {{{"name", "Mix"}, {"length", 2}}}}, {"speed", 0}}}}},
              {{"name", "Studio"}, {"components", {{{"type", "AnimationComplete"}}}}}});
        // These pointers belong to the scene just opened, so they have to be fetched after open
        // and again after another one.
        spoon = node("Spoon")->getComponent<MixerDrag>();
        bowl = node("Bowl")->getComponent<Animator>();
    }
    MixerDrag* spoon = nullptr;
    Animator* bowl = nullptr;
};

TEST_F(MixerTest, HeldAgainstAnEdgeTheAnimationAndDragSoundStopAndResumeInside) {
    openMixer();
    down({0, 0, 0});
    moveTo({1, 0, 0});
    EXPECT_FLOAT_EQ(bowl->speed, 1);
    EXPECT_TRUE(bowl->getBool("Stir"));
    EXPECT_TRUE(services->sfxAudio->isPlaying());
    moveTo({5, 0, 0});  // beyond XArea.y: sits on the edge
    EXPECT_FLOAT_EQ(node("Spoon")->worldPosition().x, 2);
    EXPECT_FLOAT_EQ(bowl->speed, 0);
    EXPECT_FALSE(bowl->getBool("Stir"));
    EXPECT_FALSE(services->sfxAudio->isPlaying());
    // The finger was not lifted in between: coming back inside the area is enough to start the
    // clip and the sound again.
    moveTo({1.5f, 0, 0});
    EXPECT_FLOAT_EQ(bowl->speed, 1);
    EXPECT_TRUE(services->sfxAudio->isPlaying());
    // Let go inside the area, so this stop comes from the release and not from the edge.
    up();
    EXPECT_FLOAT_EQ(bowl->speed, 0);
    EXPECT_FALSE(services->sfxAudio->isPlaying());
    EXPECT_TRUE(engine().input().cursorVisible);
}

TEST_F(MixerTest, FinishesOnceWhenTheClipHasPlayedThrough) {
    // ItemCall replaces the default MethodCall, so finishing brings in the node named by nextItem.
    // The bowl serves as that item, and itemPos.x = 4 is where it has to end up.
    openMixer({{"call", "ItemCall"}, {"nextItem", "Bowl"}, {"itemPos", {4, 1}}, {"isPlay", true}});
    down({0, 0, 0});
    moveTo({0.5f, 0, 0});
    // Just short of the end must not count as finished. The clip is placed by hand because playing
    // up to this point would depend on the length of a frame.
    bowl->setNormalizedTime(0.99f);
    bowl->speed = 0;
    engine().input().pointerMove(engine().worldToScreen({0.4f, 0, 0}));
    engine().step(0);  // the drag samples the state without the clip moving on
    EXPECT_FALSE(spoon->oneTimeonly);
    EXPECT_EQ(logged("all Done "), 0);
    // Exactly 1 is enough to finish; the clip need not run past its end.
    bowl->setNormalizedTime(1);
    engine().input().pointerMove(engine().worldToScreen({0.3f, 0, 0}));
    engine().step(0);
    EXPECT_TRUE(spoon->oneTimeonly);
    EXPECT_FLOAT_EQ(spoon->_animationStateinfo.normalizedTime, 1);
    EXPECT_EQ(services->sfxAudio->clip()->name, "YeahKids");
    // The clip still stands at its end while the drag goes on, so these moves would log a second
    // finish if oneTimeonly did not hold it back.
    moveTo({0.2f, 0, 0});
    moveTo({0.1f, 0, 0});
    EXPECT_EQ(logged("all Done "), 1);
    up();
    // The extra 0.1 s beyond the 2 s lets both moves end before the positions are compared.
    seconds(2.1f);  // the next item slides in after 1 s, over 1 s; the spoon leaves
    EXPECT_NEAR(node("Bowl")->localPosition.x, 4, 1e-3f);
    EXPECT_NEAR(node("Spoon")->localPosition.x, 10, 1e-3f);
}

// ---------------------------------------------------------------- EatScript

class EatTest : public TouchTest {
protected:
    // The template is registered before the scene that refers to it is opened. Its renderer has no
    // sprite, so the sprite found on a placed piece must come from the sprite1 list. The cake's
    // collider is 10 wide and reaches x = 5, so a tap at x = 4 hits it and is turned down by the
    // script's own area.
    void SetUp() override {
        TouchTest::SetUp();
        engine().resources().addTemplate(
            "TestTopping", {{"root", {{"name", "Topping"}, {"components", {{{"type", "SpriteRenderer"}}}}}}});
        open({{{"name", "Cake"},
               {"components",
                {{{"type", "BoxCollider2D"}, {"size", {10, 10}}},
                 {{"type", "EatScript"}, {"sprite1", {"coin", "star"}}, {"topping1", "TestTopping"}}}}},
              {{"name", "ToppingParent"}, {"position", {0, 0.5}}},
              sound("Click1"),
              sound("Click2")});
        eat = node("Cake")->getComponent<EatScript>();
    }
    EatScript* eat = nullptr;
};

TEST_F(EatTest, TapsBeforeAToppingIsChosenPlaceNothingAndTheAreaIsStrict) {
    down({1, 1, 0});
    up();
    EXPECT_EQ(logged("Started Eating"), 1);
    EXPECT_EQ(node("ToppingParent")->childCount(), 0);
    // Unlike after the drags above, the cursor stays hidden here once the finger is lifted.
    EXPECT_FALSE(engine().input().cursorVisible);
    // Toppings are numbered from 1 and stored from 0, so choosing 2 gives topint 1.
    eat->ToppinSelect(2);
    EXPECT_EQ(eat->topint, 1);
    EXPECT_EQ(logged("Started Bool"), 1);
    EXPECT_TRUE(node("Click1")->getComponent<AudioSource>()->isPlaying());
    down({4, 0, 0});  // x = 4 is outside
    up();
    // Still the one from the first tap: a press outside the area is not even logged.
    EXPECT_EQ(logged("Started Eating"), 1);
    EXPECT_EQ(node("ToppingParent")->childCount(), 0);
}

TEST_F(EatTest, AToppingNumberBelowOneIsAnErrorAndChoosesNothing) {
    struct Case {
        int32_t select;
        const char* error;
    };
    // The index in the message is the number less one. For INT32_MIN that is -2147483649, which
    // does not fit in 32 bits, so the subtraction has to be done in a wider type.
    for (const Case& c :
         {Case{0, "sprite1: no entry -1 in a list of 2"}, Case{-7, "sprite1: no entry -8 in a list of 2"},
          Case{INT32_MIN, "sprite1: no entry -2147483649 in a list of 2"}}) {
        SCOPED_TRACE(c.select);
        eat->ToppinSelect(c.select);
        EXPECT_EQ(log.count(c.error), 1);
        EXPECT_EQ(eat->topint, 0);
        EXPECT_FALSE(eat->top1);
        // The tap lies inside the area, where a chosen topping would be placed, so an empty parent
        // shows that the failed choice left nothing selected.
        down({1, -2, 0});
        up();
        EXPECT_EQ(node("ToppingParent")->childCount(), 0);
    }
    EXPECT_EQ(logged("Started Bool"), 0);
}

TEST_F(EatTest, AChosenToppingLandsWhereTheFingerWentDown) {
    eat->ToppinSelect(2);
    down({1, -2, 0});
    up();
    ASSERT_EQ(node("ToppingParent")->childCount(), 1);
    SceneNode* piece = node("ToppingParent")->child(0);
    // Compared in world space because ToppingParent sits at y = 0.5; a piece placed at local y =
    // -2 would show up at -1.5.
    EXPECT_NEAR(piece->worldPosition().x, 1, 1e-3f);
    EXPECT_NEAR(piece->worldPosition().y, -2, 1e-3f);
    EXPECT_EQ(piece->getComponent<SpriteRenderer>()->sprite->name, "star");
    EXPECT_TRUE(node("Click2")->getComponent<AudioSource>()->isPlaying());
    // Gives the piece time to reach its final size. Size and angle are checked as ranges since the
    // test does not fix their exact values, while z must be exactly 0.5.
    seconds(0.3f);
    EXPECT_GE(piece->localScale.x, 0.3f);
    EXPECT_LE(piece->localScale.x, 0.5f);
    EXPECT_FLOAT_EQ(piece->localScale.z, 0.5f);
    EXPECT_GE(piece->localEuler.z, 45);
    EXPECT_LE(piece->localEuler.z, 350);
    EXPECT_EQ(logged("Started Toppings"), 1);
}

TEST_F(TouchTest, TheDrinkSinksWhileHeldAndHoldsWhereItWasLetGo) {
    open(
        {{{"name", "Glass"}, {"components", {{{"type", "BoxCollider2D"}, {"size", {4, 4}}}, {{"type", "EatScript1"}}}}},
         {{"name", "Drinkables"}, {"position", {0, 0.28}}},
         {{"name", "Tail"}, {"rotation", {0, 0, 40}}},
         {{"name", "DrinkSound"}, {"components", {{{"type", "AudioSource"}, {"clip", "Pop"}, {"loop", true}}}}}});
    // The first press lasts one second and leaves the drink partly sunk. The position is read
    // after the release, and a further second without a finger must not change it.
    down({0, 0, 0});
    EXPECT_EQ(logged("Started Eating"), 1);
    EXPECT_TRUE(node("DrinkSound")->getComponent<AudioSource>()->isPlaying());
    seconds(1);
    up();
    EXPECT_EQ(logged("Mouse Up"), 1);
    const float heldAt = node("Drinkables")->worldPosition().y;
    EXPECT_LT(heldAt, 0.28f);
    seconds(1);
    EXPECT_FLOAT_EQ(node("Drinkables")->worldPosition().y, heldAt);
    down({0, 0, 0});
    // A second press goes on from there to the end: 0.28 less 5 units is -4.72. By then the tail,
    // which began at 40 degrees, has turned to 0.
    seconds(5.1f);
    EXPECT_NEAR(node("Drinkables")->worldPosition().y, -4.72f, 1e-3f);
    EXPECT_NEAR(node("Tail")->localEuler.z, 0, 1e-3f);
}

// ---------------------------------------------------------------- TouchMasking

class MaskTest : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        engine().resources().addTemplate(
            "TestCream",
            {{"root", {{"name", "Blob"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", "coin"}}}}}}});
        // The painter is its own message receiver, so RestMask acts on the count the tests read.
        // "Plain" has a collider but not the Mask tag.
        Json nodes = {{{"name", "Painter"},
                       {"components",
                        {{{"type", "TouchMasking"},
                          {"ParentObject", "Painted"},
                          {"reciverObject", "Painter"},
                          {"MethodName", "RestMask"},
                          {"TotalMaskNumber", 3},
                          {"Mask", "TestCream"}}}}},
                      {{"name", "Painted"}},
                      box("Plain", {0, 3})};
        // Puts the five areas at x = -4, -2, 0, 2 and 4 on y = 0. The temporary string behind
        // c_str() lives until the end of the statement, and box has copied the name by then.
        for (int i = 0; i < 5; ++i)
            nodes.push_back(box(("Area" + std::to_string(i)).c_str(), {-4.0 + 2 * i, 0}, "Mask"));
        nodes.push_back(sound("Cream"));
        open(nodes);
        painter = node("Painter")->getComponent<TouchMasking>();
    }
    TouchMasking* painter = nullptr;
};

TEST_F(MaskTest, EachAreaCountsOnceWhileCreamIsLaidWhereverThePointerIsHeld) {
    // Raised well above the areas touched here, so the message that resets maskNum cannot disturb
    // the counts.
    painter->TotalMaskNumber = 10;
    down({-4, 0, 0});
    frames(3);  // held on an area already counted
    up();
    EXPECT_EQ(painter->maskNum, 1);
    // Switching off the area's collider is what keeps it from being counted again while the finger
    // rests on it.
    EXPECT_FALSE(node("Area0")->getComponent<BoxCollider>()->enabled());
    EXPECT_GE(node("Painted")->childCount(), 1);
    EXPECT_TRUE(node("Cream")->getComponent<AudioSource>()->isPlaying());
    // The number of blobs depends on how many frames the finger was held, so the test compares
    // counts before and after instead of expecting a fixed one.
    const int copies = node("Painted")->childCount();
    down({0, 3, 0});  // a collider without the tag: cream, no count
    up();
    EXPECT_EQ(painter->maskNum, 1);
    EXPECT_GT(node("Painted")->childCount(), copies);
    const int before = node("Painted")->childCount();
    down({7, -4, 0});  // over nothing: nothing
    up();
    EXPECT_EQ(node("Painted")->childCount(), before);
}

// The message goes out when the count exceeds TotalMaskNumber, not when it reaches it: 3 is kept,
// and the fourth area triggers the reset.
TEST_F(MaskTest, WithThresholdThreeTheFourthAreaSendsTheMessage) {
    // The message goes to the painter itself and resets its count, so it shows as maskNum 0.
    for (int i = 0; i < 3; ++i) {
        down({-4.0f + 2 * float(i), 0, 0});
        up();
    }
    EXPECT_EQ(painter->maskNum, 3);  // three areas: no message yet
    down({2, 0, 0});                 // the fourth
    up();
    EXPECT_EQ(painter->maskNum, 0);
}

// ---------------------------------------------------------------- scroll list

TEST_F(TouchTest, AGeneratedListNamesEntriesFromTheFirstSpriteAndSendsTheirNumbers) {
    // Entry names join the first sprite's name with a number from 1, so the second entry is
    // "coin2" although it shows "star". Clicking it sends 2, which the receiver stores as 1.
    engine().resources().addTemplate(
        "TestEntry", {{"root", {{"name", "Entry"}, {"components", {{{"type", "UIImage"}}, {{"type", "Button"}}}}}}});
    open({{{"name", "List"},
           {"components",
            {{{"type", "NQXXX_ScrollGenrator"},
              {"ScrollItemPrefab", "TestEntry"},
              {"SetToChild", "List/Content"},
              {"ItemImageList", {"coin", "star", "coin"}},
              {"ScriptObject", "Toppings"},
              {"methodName", "ToppinSelect"},
              {"itemSpacing", {1.5, 0}}}}},
           {"children", {{{"name", "Content"}}}}},
          {{"name", "Toppings"}, {"components", {{{"type", "EatScript"}}}}},
          sound("Click1")});
    SceneNode* content = node("List/Content");
    ASSERT_EQ(content->childCount(), 3);
    auto* eat = node("Toppings")->getComponent<EatScript>();
    for (int i = 0; i < 3; ++i) {
        SceneNode* entry = content->child(i);
        EXPECT_EQ(entry->name, "coin" + std::to_string(i + 1));
        EXPECT_EQ(entry->getComponent<UIImage>()->sprite->name, i == 1 ? "star" : "coin");
        EXPECT_FLOAT_EQ(entry->localPosition.x, 1.5f * float(i));
        entry->getComponent<Button>()->click();
        EXPECT_EQ(eat->topint, i);  // ToppinSelect(i + 1)
    }
}

class PullOutTest : public TouchTest {
protected:
    // The screen size is fixed because the swipe threshold depends on its height. The two
    // templates differ in whether the name begins with a number, which decides if a drop can be
    // recorded.
    void SetUp() override {
        TouchTest::SetUp();
        engine().input().setScreenSize(1080, 1920);
        for (const char* name : {"12Ball", "Ball"})
            engine().resources().addTemplate(std::string("Test") + name,
                                             {{"root",
                                               {{"name", name},
                                                {"tag", "Items"},
                                                {"components", {{{"type", "SpriteRenderer"}, {"sprite", "coin"}}}}}}});
    }
    // Can be called again within a test: it opens a new scene and replaces list, so pointers taken
    // from the previous one must not be used.
    void openList(const char* item) {
        open({{{"name", "Shelf"},
               {"position", {0, 3}},
               {"components",
                {{{"type", "BoxCollider2D"}, {"size", {5, 2}}},
                 {{"type", "ScrollView"}, {"content", "Shelf/Row"}},
                 {{"type", "NQ_Drag_Item"},
                  {"srct", "Shelf"},
                  {"preFabInst", std::string("Test") + item},
                  {"down", true}}}},
               {"children", {{{"name", "Row"}}}}},
              sound("Falling_S")});
        list = node("Shelf")->getComponent<NQ_Drag_Item>();
    }
    // A straight swipe down from the list, `px` screen pixels long.
    void swipeDown(float px) {
        // Screen y grows upward, so swiping down subtracts. The move comes in two halves: of 250
        // pixels the first 125 stay under the threshold and the second passes it. The finger is
        // left down, and the caller has to lift it.
        const Vec2 at = engine().worldToScreen({0, 3, 0});
        gestures().down(at);
        gestures().move({at.x, at.y - px / 2});
        gestures().move({at.x, at.y - px});
    }
    // Looks the item up by name on every call and gives null when it is not there, so it also
    // serves to check that an item is gone.
    SceneNode* pulled() { return engine().find(list->preFabInst.path == "Test12Ball" ? "12Ball" : "Ball"); }
    NQ_Drag_Item* list = nullptr;
};

TEST_F(PullOutTest, AShortSwipeDownPullsNothingALongerOneDoes) {
    openList("12Ball");
    swipeDown(100);  // the threshold is 1920 / 4 / 2 = 240 pixels
    EXPECT_EQ(pulled(), nullptr);
    EXPECT_EQ(logged("down swipe"), 0);
    // Ends the first press, so the 100 pixels already moved do not add to the next swipe.
    up();
    swipeDown(250);
    EXPECT_EQ(logged("down swipe"), 1);
    ASSERT_NE(pulled(), nullptr);
    // The item is larger while held than after a missed drop, where its scale is 0.5.
    EXPECT_FLOAT_EQ(pulled()->localScale.x, 0.6f);
    // Under the finger, and the list holds still while it is dragged.
    const Vec3 finger = engine().screenToWorld(engine().input().mousePosition());
    EXPECT_NEAR(pulled()->worldPosition().x, finger.x, 1e-3f);
    EXPECT_NEAR(pulled()->worldPosition().y, finger.y, 1e-3f);
    EXPECT_FALSE(node("Shelf")->getComponent<ScrollView>()->enabled());
    gestures().move(engine().worldToScreen({0, -4, 0}));  // one item per press
    EXPECT_EQ(logged("down swipe"), 1);
}

TEST_F(PullOutTest, DroppedInItsAreaTheItemRecordsItsNumber) {
    openList("12Ball");
    swipeDown(300);
    // y = -1 lies in the area that takes items; the number recorded comes from the start of the
    // name "12Ball".
    moveTo({0, -1, 0});
    up();
    EXPECT_EQ(GameManager::Instance().Part_Val, 12);
    frames(1);
    EXPECT_EQ(pulled(), nullptr);
    EXPECT_TRUE(node("Shelf")->getComponent<ScrollView>()->enabled());
}

TEST_F(PullOutTest, DroppedOutsideItFallsAndIsGoneAfterOneAndAHalfSeconds) {
    for (const char* item : {"12Ball", "Ball"}) {  // a name without its number cannot be taken
        openList(item);
        swipeDown(300);
        // Two different reasons for failing: "12Ball" is let go at y = 2, outside the area, while
        // "Ball" is let go at y = -1, where "12Ball" would have been taken.
        moveTo({0, item[0] == '1' ? 2.0f : -1.0f, 0});
        up();
        EXPECT_EQ(GameManager::Instance().Part_Val, 0);
        SceneNode* falling = pulled();
        ASSERT_NE(falling, nullptr);
        EXPECT_NE(falling->getComponent<RigidBody>(), nullptr);
        EXPECT_FLOAT_EQ(falling->localScale.x, 0.5f);
        EXPECT_TRUE(node("Falling_S")->getComponent<AudioSource>()->isPlaying());
        // The height is kept as a number and the item looked up again below, because the node is
        // removed once its time is over.
        const float y = falling->worldPosition().y;
        // 1.4 s is just before the limit, and the further 0.15 s makes 1.55 s, just after it.
        seconds(1.4f);
        ASSERT_NE(pulled(), nullptr);
        EXPECT_LT(pulled()->worldPosition().y, y);
        seconds(0.15f);
        EXPECT_EQ(pulled(), nullptr);
    }
}

// ---------------------------------------------------------------- MultiTouch

TEST_F(TouchTest, TwoFingersMoveTwoObjectsInOneFrame) {
    open({{{"name", "HandL"}, {"components", {{{"type", "MultiTouch"}}}}}, box("Left", {-3, 0}), box("Right", {3, 0})});
    Input& in = engine().input();
    in.fingerDown(0, engine().worldToScreen({-3, 0, 0}));
    // Both fingers go down before a frame runs, so one frame has to handle two new touches. The
    // ids 0 and 1 tie each later move to its own touch.
    in.fingerDown(1, engine().worldToScreen({3, 0, 0}));
    frames(1);
    EXPECT_FLOAT_EQ(node("Left")->worldPosition().x, -3);  // began: nothing moves
    in.fingerMove(0, engine().worldToScreen({-2.8f, 0.3f, 0}));
    in.fingerMove(1, engine().worldToScreen({2.8f, -0.3f, 0}));
    frames(1);
    EXPECT_NEAR(node("Left")->worldPosition().x, -2.8f, 1e-3f);
    EXPECT_NEAR(node("Left")->worldPosition().y, 0.3f, 1e-3f);
    EXPECT_NEAR(node("Right")->worldPosition().x, 2.8f, 1e-3f);
    EXPECT_NEAR(node("Right")->worldPosition().y, -0.3f, 1e-3f);
    // The box was created without a z, so this depth comes from the drag and not from the scene.
    EXPECT_FLOAT_EQ(node("Right")->worldPosition().z, 1);  // 11 units in front of the camera
}

}  // namespace
}  // namespace soothe::test
