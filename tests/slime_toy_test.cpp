// The slime-mixing toy through its real scene data ("ZuplyScreen7"):
// colour, bowl, stirring, the two hands and the punching cycles.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "core/AudioSource.h"
#include "core/Physics.h"
#include "core/Visual.h"
#include "minigames/DragBounds1.h"
#include "minigames/FadeAway.h"
#include "minigames/SlimeNudges.h"
#include "minigames/SlimeSteps.h"
#include "minigames/SlimeStretch.h"
#include "minigames/ToyHint.h"
#include "minigames/TrayHint.h"
#include "minigames/ZUDScreen7.h"
#include "support/ToyTest.h"
#include "touch/Drag.h"
#include "touch/cs2dButton.h"

namespace soothe::test {
namespace {

// Plays the slime-mixing scene from its data through colour, bowl, stirring, stretch, punches,
// burst and Rest, and checks nodes, progress bar, wallet and host reports on the way. readyToStir
// gets to its step through the colour, Next and the bowl, while readyToPunch skips the steps
// between by calling the toy and SlimeSteps directly. Time is simulated, so a wait has to cover a
// tween before its end position is compared. The derived hands fixture puts both hands out at
// fixed places and drags them with fingers whose positions it tracks.
class SlimeToyTest : public ToyTest<ZUDScreen7> {
protected:
    SlimeToyTest() : ToyTest({.scene = "ZuplyScreen7", .items = "Color"}) {}
    // Colour 2 chosen, the bar gone and the targets on: punching as after the stretch.
    void readyToPunch() {
        choose(2);
        seconds(1);
        // This call and StartPunching replace Next, the bowl, the stirring and the stretch. The
        // frame after them lets the targets come on before the first tap.
        toy->ActiveBarturnOff();
        engine().findObjectOfType<SlimeSteps>()->StartPunching();
        frames(1);
    }
    // One finger touches down on a node and lifts the next frame.
    void punch(const std::string& path, int finger = 0) { gestures().tap(screenAt(path), finger); }
    // Goes round the four targets, starting at Box1 on each call: i = 3 hits Box4 and i = 4 hits
    // Box1 again. 50 touches fill the bar and one more breaks the slime, hence the calls with 51.
    void punchBoxes(int n) {
        for (int i = 0; i < n; ++i) punch("Targets/Box" + std::to_string(i % 4 + 1));
    }
    // Colour 2, Next, the bowl tipped and the hand come in: the stirring step.
    void readyToStir() {
        choose(2);
        click("NextActive");
        // Next leaves the bowl's button disabled until nearly 1.5 s later, so the tap waits for
        // its turn.
        seconds(1.5f);
        toy->BowlClick();
        // Covers the piece's fall and the hand's way in; a shorter wait would start stirring with
        // the hand not yet in place.
        seconds(3.6f);
    }
    // Stirring with the hand, `moves` drag frames (0: until it is done).
    void stir(int moves) {
        SceneNode* hand = node("Hand1");
        down(hand->worldPosition());
        // The toy disables the hand's Drag when the stirring is done, which ends the loop. The
        // limit of 600 turns a stirring that never finishes into a failed check instead of a hang.
        // x runs through 0, 0.3 and 0.6, so the finger keeps moving.
        for (int i = 0; (moves == 0 || i < moves) && i < 600 && hand->getComponent<Drag>()->enabled(); ++i)
            moveTo({0.3f * float(i % 3), -3, 0});
        up();
    }
    // Looked up on each call, since opening or loading a scene replaces the object.
    SlimeSteps* steps() { return engine().findObjectOfType<SlimeSteps>(); }
    int children(const std::string& path) { return node(path)->childCount(); }
    float fill() { return node("InnerBar")->getComponent<UIImage>()->fillAmount; }
    bool punchSounding() { return node("SlimePunch")->getComponent<AudioSource>()->isPlaying(); }
};

TEST_F(SlimeToyTest, AColourDropsTheSlimeInAndBringsNext) {
    // Two different bars: barOnOff says that the colour tray is out, Bar is the progress bar.
    EXPECT_TRUE(toy->barOnOff);
    EXPECT_FALSE(toy->Bar->activeSelf()) << "the progress bar waits for the punching";
    choose(4);
    EXPECT_EQ(toy->SlimeSelectValue, 4);
    EXPECT_EQ(sprite("MBMix3"), "slime_big_purple");
    seconds(1.0f);
    expectNear(node("MBMix3")->localPosition, Vec3(0, -1.6f, 0));
    expectNear(node("NextActive")->localPosition, Vec3(1.5f, 2.5f, 0));
    click("NextActive");
    EXPECT_TRUE(toy->isClickSpawn);
    EXPECT_TRUE(toy->Bar->activeSelf());
    EXPECT_FALSE(node("Canvas (1)/PanelBtn")->activeSelf());
    seconds(1.0f);
    // The button leaves sideways, 10 units to the right of the 1.5 where it stood, at the same
    // height.
    expectNear(node("NextActive")->localPosition, Vec3(11.5f, 2.5f, 0));
    EXPECT_FALSE(log.has("Coin2")) << "no wallet subscription";
}

TEST_F(SlimeToyTest, TheBowlTipsOnceAndItsPieceLandsWithTheHandAfter) {
    choose(1);
    click("NextActive");
    auto* bowlButton = node("Bowl")->getComponent<cs2dButton>();
    EXPECT_FALSE(bowlButton->enabled());
    seconds(1.45f);
    EXPECT_TRUE(bowlButton->enabled()) << "the bowl's turn has come with its hint";
    toy->BowlClick();
    EXPECT_FALSE(bowlButton->enabled());
    seconds(1.05f);
    // About a second after the tap the piece has moved from the bowl to Bottom, so its local
    // position below is measured from there.
    SceneNode* piece = node("MBMix2");
    EXPECT_EQ(piece->parent(), node("Bottom"));
    EXPECT_EQ(piece->getComponent<SpriteRenderer>()->sortingOrder, 23);
    // 1.05 + 2.5 = 3.55 s after the tap everything has landed; readyToStir relies on this when it
    // waits 3.6 s.
    seconds(2.5f);
    EXPECT_NEAR(piece->localPosition.y, -1.4f, 1e-4f);
    EXPECT_NEAR(piece->localEuler.z, 0, 1e-3f) << "the piece turns upright again";
    EXPECT_NEAR(piece->localScale.x, 1, 1e-4f);
    expectNear(node("Bowl")->localPosition, Vec3(-12, 2, 0));
    expectNear(node("Hand1")->localPosition, Vec3(0, -2.5f, 0));
    expectNear(node("HandHint")->localPosition, Vec3(-2, -12, 0));
}

TEST_F(SlimeToyTest, FiftySplatsFillTheBarAndTheNextTouchBreaksWithTheReward) {
    readyToPunch();
    punchBoxes(4);
    EXPECT_EQ(toy->containInstance->getComponent<SpriteRenderer>()->sprite->name, "splat_front_blue");
    // 4 + 45 makes 49 splats, the last of them on Box1 again, and the single punch below is the
    // 50th.
    punchBoxes(45);
    EXPECT_EQ(toy->containInstance->getComponent<SpriteRenderer>()->sprite->name, "splat_blue");
    punchBoxes(1);
    EXPECT_EQ(toy->count, 50);
    EXPECT_EQ(children("JelClickSet"), 50);
    // The bar moves to its new value over time, so it is read only after half a second.
    seconds(0.5f);
    EXPECT_FLOAT_EQ(fill(), 1.0f);
    // A full bar does not break the slime by itself: that takes the 51st touch.
    EXPECT_FALSE(log.has("Blast call"));

    punch("Targets/Box2");
    EXPECT_EQ(toy->count, 50) << "the breaking touch leaves no splat";
    EXPECT_FALSE(toy->isClickSpawn);
    EXPECT_EQ(children("JelClickSet"), 0);
    // coins() counts the coin pieces lying in the scene and wallet() the stored balance: five
    // pieces stand for a reward of 100.
    EXPECT_EQ(coins(), 5);
    EXPECT_EQ(children("JelSet"), 5);
    EXPECT_EQ(wallet(), 100);
    EXPECT_TRUE(log.has("获得金币"));
    EXPECT_EQ(log.count("changeState3"), 1);
    EXPECT_TRUE(log.has("Slime 6 :  slime vale 2"));
    EXPECT_FALSE(toy->Bar->activeSelf());
    seconds(1.0f);
    EXPECT_EQ(node("MBMix3")->localScale, Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(node("Back")->localPosition.y, -1);
    EXPECT_FLOAT_EQ(node("Replay")->localPosition.y, -1);
    punch("Targets/Box1");
    EXPECT_EQ(log.count("Blast call"), 1) << "broken: no more punching";
}

TEST_F(SlimeToyTest, ANonBoxColliderPunchesWithoutASplat) {
    readyToPunch();
    punchBoxes(3);
    seconds(0.5f);
    SceneNode* other = engine().createNode("Other");
    other->localPosition = {6, 2, 0};
    // A box collider on a node that is not one of the Targets, placed away from them. The frame
    // below lets it take part in hit tests.
    other->addComponent<BoxCollider>();
    frames(1);
    // A wrong value on purpose: the punch adds no splat but still sets the bar, which must come
    // back to 3 / 50 = 0.06.
    node("InnerBar")->getComponent<UIImage>()->fillAmount = 0.5f;
    // Silenced first, so that a playing sound can come only from the next punch.
    node("SlimePunch")->getComponent<AudioSource>()->stop();
    punch("Other");
    EXPECT_TRUE(punchSounding());
    EXPECT_EQ(toy->count, 3);
    EXPECT_EQ(children("JelClickSet"), 3);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(fill(), 3.0f / 50);
    // Nothing under the finger: no punch at all.
    node("SlimePunch")->getComponent<AudioSource>()->stop();
    // Goes to the input directly, at a point with no collider under it.
    engine().input().fingerDown(0, engine().worldToScreen({7.5f, -4, 0}));
    frames(1);
    EXPECT_FALSE(punchSounding());
}

TEST_F(SlimeToyTest, OnlyTheBeganPhasePunchesAndTwoFingersCountTwice) {
    readyToPunch();
    // A finger that slides onto a box does not punch, nor does one resting on it.
    gestures().down(screen({7.5f, -4, 0}), 0);
    gestures().move(screenAt("Targets/Box1"), 0);
    frames(10);
    EXPECT_EQ(toy->count, 0);
    gestures().up(screenAt("Targets/Box1"), 0);
    EXPECT_EQ(toy->count, 0);
    // Both fingers go down on different boxes, and each touch counts for itself.
    gestures().twoFingers({0, screenAt("Targets/Box1")}, {1, screenAt("Targets/Box3")});
    EXPECT_EQ(toy->count, 2);
    EXPECT_EQ(children("JelClickSet"), 2);
}

TEST_F(SlimeToyTest, RestStartsAnotherCycleAndReportsTheHostOnce) {
    readyToPunch();
    punchBoxes(51);
    seconds(1.0f);
    // The reports add up over two cycles: the first break makes 1, the first Rest 2, the second
    // break 3, and the second Rest adds none.
    const int firstReports = log.count("changeState3");
    ASSERT_EQ(firstReports, 1);
    click("RestBtn");
    EXPECT_TRUE(toy->isClickSpawn);
    EXPECT_EQ(toy->count, 0);
    EXPECT_TRUE(toy->Bar->activeSelf());
    EXPECT_EQ(log.count("changeState3"), 2);
    seconds(0.1f);
    EXPECT_FLOAT_EQ(fill(), 0);
    // 0.55 s after Rest the new slime has grown from the zero scale the break left, while the old
    // blobs have gone.
    seconds(0.45f);
    expectNear(node("MBMix3")->localScale, Vec3(1, 1, 0));
    EXPECT_EQ(children("JelSet"), 0) << "the blobs of the last break have faded away";
    // The end buttons take longer: they are compared about 3.55 s after Rest.
    seconds(3.0f);
    expectNear(node("Home")->localPosition, Vec3(0.5f, 1, 0));
    expectNear(node("Back")->localPosition, Vec3(-2, 1, 0));
    expectNear(node("GlowBtn")->localPosition, Vec3(1.75f, 1, 0));

    // A whole second cycle of 50 splats and the breaking touch; the wallet grows from 100 to 200.
    punchBoxes(51);
    EXPECT_EQ(log.count("Blast call"), 2);
    EXPECT_EQ(wallet(), 200);
    EXPECT_EQ(coins(), 5) << "only this break's coins: the last ones faded at Rest";
    EXPECT_EQ(log.count("changeState3"), 3) << "the second break reports through its reward";
    seconds(3.0f);
    click("RestBtn");
    EXPECT_EQ(log.count("changeState3"), 3) << "Rest reports only the first time";
}

// Back starts at the screen's left edge, where its anchor puts it, and after
// Rest goes beside Home whatever the screen's shape: the anchor lets the
// tween take it.
TEST_F(SlimeToyTest, AfterRestBackStandsBesideHomeOnEveryShape) {
    // 11.1111 is 5 * 2400 / 1080, half the wide screen in world units, and Back stands 1.98889 in
    // from that edge, at about -9.12. For 1920 the same sum gives 8.8889 - 1.98889 = 6.9. The
    // narrow 1440 screen expects the same -6.9 and does not pull Back further in.
    const struct {
        int w, h;
        float leftEdgeX;
    } shapes[] = {{1920, 1080, -6.9f}, {2400, 1080, -11.1111f + 1.98889f}, {1440, 1080, -6.9f}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        // Set before open, so that the scene is laid out for this shape from the start.
        engine().input().setScreenSize(s.w, s.h);
        open();
        EXPECT_NEAR(node("Back")->localPosition.x, s.leftEdgeX, 1e-3f);
        readyToPunch();
        punchBoxes(51);
        seconds(1.0f);
        click("RestBtn");
        seconds(3.6f);
        expectNear(node("Home")->localPosition, Vec3(0.5f, 1, 0));
        expectNear(node("Back")->localPosition, Vec3(-2, 1, 0));
        // Further frames after the tween has ended: an anchor still at work would draw Back to the
        // edge again.
        frames(10);
        expectNear(node("Back")->localPosition, Vec3(-2, 1, 0));
    }
}

TEST_F(SlimeToyTest, TheBurstBringsRestAndThePunchHintLeavesAtTheFirstPunch) {
    readyToPunch();
    EXPECT_TRUE(node("PunchHint")->activeSelf());
    punchBoxes(1);
    EXPECT_FALSE(node("PunchHint")->activeSelf());
    // With the one above these make 51, so the last of them breaks the slime and starts Rest's way
    // in.
    punchBoxes(50);
    seconds(2.6f);
    expectNear(node("RestBtn")->localPosition, Vec3(0, -4, 0));
}

TEST_F(SlimeToyTest, TheBarFillsWhileStirringAndEmptiesForThePunches) {
    readyToStir();
    EXPECT_EQ(steps()->step(), SlimeStep::Stir);
    EXPECT_FLOAT_EQ(fill(), 0) << "nothing stirred yet";
    // Forty moves leave the stirring part done, and the wide limits keep the test from depending
    // on the exact share for each move.
    stir(40);
    const float part = steps()->stirred();
    EXPECT_GT(part, 0.1f);
    EXPECT_LT(part, 0.9f);
    seconds(0.5f);
    EXPECT_NEAR(fill(), part, 0.01f) << "the bar shows how far the stirring has come";
    // Goes on from the part already stirred until the hand's Drag is switched off.
    stir(0);
    EXPECT_FALSE(node("Hand1")->getComponent<Drag>()->enabled()) << "stirred through";
    seconds(0.5f);
    EXPECT_FLOAT_EQ(fill(), 1);
    EXPECT_EQ(steps()->step(), SlimeStep::StirNext);
    // Straight to the punches: they count from empty.
    toy->BarActive();
    steps()->StartPunching();
    // Enough for the full bar to run down to empty, so the five punches after it show 5 / 50 = 0.1
    // and not something added to the stirring.
    seconds(0.35f);
    EXPECT_FLOAT_EQ(fill(), 0);
    punchBoxes(5);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(fill(), 5.0f / 50);
}

// The tile at the bar's end shows what fills the bar, in the chosen colour.
TEST_F(SlimeToyTest, TheBarSaysWhatFillsIt) {
    auto* picture = node("Canvas (1)/ProgressBar/StepBadge/Picture")->getComponent<UIImage>();
    // A disabled picture may still hold a sprite, so the name is reported only while the picture
    // shows.
    auto shown = [&]() -> std::string { return picture->enabled() ? picture->sprite->name : "none"; };
    choose(2);
    click("NextActive");
    frames(1);
    EXPECT_EQ(shown(), "none") << "the bowl's tap has nothing to count";
    seconds(1.5f);
    toy->BowlClick();
    // The badge changes with the step, right after the bowl's tap, although the hand itself needs
    // seconds to come in.
    frames(2);
    EXPECT_EQ(shown(), "hand_stir");
    seconds(3.6f);
    stir(0);
    // Time for NextBtn to arrive after the stirring has ended.
    seconds(2.2f);
    click("NextBtn");
    frames(2);
    EXPECT_EQ(shown(), "slime_stretch_blue");
    // The picture keeps its proportions of 583 to 216, about 2.7 to 1, and is not squeezed into
    // the tile.
    EXPECT_NEAR(picture->size.x / picture->size.y, 583.0f / 216, 0.01f) << "its own shape";
    steps()->StartPunching();
    frames(2);
    EXPECT_EQ(shown(), "splat_front_blue");
}

TEST_F(SlimeToyTest, PunchesOnOneSpotSpreadTheirMarksOverTheSlime) {
    readyToPunch();
    const Vec3 finger = node("Targets/Box4")->worldPosition();
    for (int i = 0; i < 12; ++i) punch("Targets/Box4");
    ASSERT_EQ(children("JelClickSet"), 12);
    std::vector<Vec3> marks;
    for (const auto& m : node("JelClickSet")->children()) marks.push_back(m->worldPosition());
    // The first mark lies right under the finger; the ones that follow on the same spot are moved
    // away from it.
    expectNear(marks[0], finger);
    const Vec3 slime = node("MBMix3")->worldPosition();
    for (size_t i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(i);
        // On the dome's picture (3.6 x 2.6), its lower half widest.
        EXPECT_LT(std::abs(marks[i].x - slime.x), 1.4f);
        EXPECT_LT(std::abs(marks[i].y - slime.y), 0.9f);
        for (size_t j = 0; j < i; ++j) {
            const float apart = std::hypot(marks[i].x - marks[j].x, marks[i].y - marks[j].y);
            // The first five marks must lie more than 0.54 from every earlier one. Later marks
            // have to fit between them, so 0.1 is enough. Twelve marks make 66 pairs, and the
            // wider distance holds for the 10 pairs among the first five.
            EXPECT_GT(apart, i < 5 ? 0.54f : 0.1f) << "from mark " << j;
        }
    }
}

TEST_F(SlimeToyTest, RestFadesTheLastRoundsBlobsAndCoinsAway) {
    readyToPunch();
    punchBoxes(51);
    seconds(3.0f);
    ASSERT_EQ(children("JelSet"), 5);
    ASSERT_EQ(coins(), 5);
    click("RestBtn");
    // Halfway through the fade the pieces must be partly transparent: an alpha near 1 would mean
    // it has not begun, one near 0 that they vanished at once.
    seconds(kFadeAwaySeconds / 2);
    for (const char* set : {"JelSet", "CoinSet"})
        for (const auto& piece : node(set)->children()) {
            const float a = piece->getComponent<SpriteRenderer>()->color.a;
            EXPECT_GT(a, 0.05f) << set << ": a fade, not a pop";
            EXPECT_LT(a, 0.95f) << set;
        }
    seconds(kFadeAwaySeconds / 2 + 0.05f);
    EXPECT_EQ(children("JelSet"), 0) << "no old blob on the new slime";
    EXPECT_EQ(coins(), 0);
    // Punched just after the old pieces have gone, to show that the clearing does not reach into
    // the new round.
    punchBoxes(3);
    EXPECT_EQ(children("JelClickSet"), 3) << "the new round's marks stay";
}

// A touch no control takes nudges what the step in hand wants touched.
TEST_F(SlimeToyTest, AnIgnoredTouchNudgesWhatTheStepWants) {
    // A point where no control takes the touch in any of the steps below.
    const Vec3 empty{-4, 2.5f, 0};
    const struct {
        SlimeStep step;
        bool early;           // the toy's own moment still plays (the hand, Rest not in yet)
        const char* nudged;   // the node that bounces; its Icon for a button
        const char* control;  // a touch on this is taken and nudges nothing; null: none to touch
    } cases[] = {
        {SlimeStep::Choose, false, "Canvas (1)/Bar", "Color1"},
        {SlimeStep::Next, false, "NextActive/Icon", "NextActive"},
        {SlimeStep::Bowl, false, "Bowl", "Bowl"},
        {SlimeStep::Stir, true, "MBMix3", nullptr},
        {SlimeStep::Stir, false, "Hand1", "Hand1"},
        {SlimeStep::StirNext, false, "NextBtn/Icon", "NextBtn"},
        {SlimeStep::Stretch, false, "Hands/HandR2", "Hands/HandL1"},
        {SlimeStep::Punch, false, "MBMix3", "Targets/Box1"},
        {SlimeStep::Burst, true, "JelSet/Blob", nullptr},
        {SlimeStep::Burst, false, "RestBtn/Icon", "Back"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.nudged) + (c.early ? ", early" : ""));
        open();
        seconds(1);  // the colour tray has slid in
        auto* nudges = engine().findObjectOfType<SlimeNudges>();
        // Into the step, the way a player gets there.
        if (c.step >= SlimeStep::Next) choose(2);
        // The comparisons rely on the order of the SlimeStep values: a case plays through every
        // step before its own. Punch, for example, passes all the conditions down to the stretch,
        // but not the one for Burst.
        if (c.step >= SlimeStep::Bowl) click("NextActive");
        if (c.step >= SlimeStep::Stir) {
            seconds(1.5f);
            toy->BowlClick();
            // Only the early Stir case stops after 0.5 s, with the hand still on its way. The
            // early Burst case needs the full 3.6 s here, because it has to stir afterwards.
            seconds(c.early && c.step == SlimeStep::Stir ? 0.5f : 3.6f);
        }
        if (c.step >= SlimeStep::StirNext) {
            stir(0);
            seconds(2.2f);
        }
        if (c.step >= SlimeStep::Stretch) {
            click("NextBtn");
            seconds(1);
        }
        if (c.step >= SlimeStep::Punch) {
            // Both hands pulled right out: the stretch is done.
            node("Hands/HandL1")->setWorldPosition({-5, -1.6f, 0});
            // The hands are placed directly at their outer limits of -5 and 5, and the wait lets
            // the toy notice the finished stretch and move on to the punches.
            node("Hands/HandR2")->setWorldPosition({5, -1.6f, 0});
            seconds(0.7f);
        }
        if (c.step == SlimeStep::Burst) {
            punchBoxes(51);
            // 0.5 s after the break Rest is not in yet and a blob bounces; after 3 s it is the
            // button.
            seconds(c.early ? 0.5f : 3);
        }
        // Stops here if the way in did not reach the step, since the checks below would then be
        // about another step.
        ASSERT_EQ(steps()->step(), c.step);
        // The count is compared with its value before the touch, so nudges made on the way into
        // the step do not matter.
        const int before = nudges->nudges();
        SceneNode* bouncing = node(c.nudged);
        const Vec3 rest = bouncing->localScale;
        tap(empty);
        EXPECT_EQ(nudges->nudges(), before + 1);
        // A quarter of the way through, the node must be at least 2 % larger; a whole
        // kNudgeSeconds later it must have its old size again.
        seconds(kNudgeSeconds / 4);
        EXPECT_GT(bouncing->localScale.x, rest.x * 1.02f) << c.nudged << " bounces";
        seconds(kNudgeSeconds);
        EXPECT_FLOAT_EQ(bouncing->localScale.x, rest.x) << "and is back to its size";
        if (!c.control) continue;
        // The step's own control takes its touch (it may move the toy on);
        // by now the bowl has its turn.
        seconds(1.0f);
        // Checked while the finger is still down, so the answer is about the touch itself and not
        // about what letting go sets off.
        gestures().down(screenAt(c.control));
        EXPECT_EQ(nudges->nudges(), before + 1) << "taken by " << c.control;
        gestures().up();
    }
}

TEST_F(SlimeToyTest, BeforeAColourAnIgnoredTouchSaysToPickOne) {
    auto* hint = node("Canvas (1)/Bar/TrayHint")->getComponent<TrayHint>();
    auto* line = node("Canvas (1)/Bar/TrayHint")->getComponent<Text>();
    EXPECT_FLOAT_EQ(line->color.a, 0);
    tap(Vec3{2, 1, 0});
    EXPECT_EQ(hint->nudges(), 1);
    seconds(0.3f);
    EXPECT_FLOAT_EQ(line->color.a, 1);
    EXPECT_FALSE(line->text.empty());
    // 2.8 s after the touch the line has faded out again on its own.
    seconds(2.5f);
    EXPECT_FLOAT_EQ(line->color.a, 0);
    // Put away with its toggle, the tray comes back for an ignored touch.
    click("Canvas (1)/PanelBtn");
    EXPECT_FALSE(toy->barOnOff);
    seconds(1);
    tap(Vec3{2, 1, 0});
    EXPECT_TRUE(toy->barOnOff);
    // This touch counts as a nudge as well, besides bringing the tray back.
    EXPECT_EQ(hint->nudges(), 2);
    seconds(1);
    choose(3);
    EXPECT_EQ(hint->chosen(), node("Color3")->getComponent<Button>()) << "the chosen colour is marked";
}

// The two hands: DragBounds1 as the scene sets it up (BoundonY, at y -1.6).
class SlimeHandsTest : public SlimeToyTest {
protected:
    void SetUp() override {
        SlimeToyTest::SetUp();
        // The base SetUp has to come first: it opens the scene in which the hands are looked up.
        bounds = node("Hands")->getComponent<DragBounds1>();
        for (const char* h : {"Hands/HandL1", "Hands/HandR2"}) node(h)->setActive(true);
        // Both hands start 1.4 from the centre line at the height the scene holds them to. The
        // tests below count their distances from here, and the frame after it lets the moved hands
        // be hit.
        node("Hands/HandL1")->setWorldPosition({-1.4f, -1.6f, 0});
        node("Hands/HandR2")->setWorldPosition({1.4f, -1.6f, 0});
        frames(1);
    }
    void grab(int finger, const char* hand) {
        // The finger's path starts at the hand's centre; a slide without a grab would start from
        // wherever that finger was last.
        fingerAt_[finger] = node(hand)->worldPosition();
        gestures().down(screenAt(hand), finger);
    }
    // The finger moves to `to` in steps of at most 0.3, as a real drag does.
    void slide(int finger, Vec3 to) {
        Vec3 from = fingerAt_[finger];
        // The longer axis decides the number of steps: from -1.4 to -4 is 2.6, and 2.6 / 0.3
        // rounds up to 9 steps of about 0.29. The minimum of 1 still sends a move when the finger
        // is already there, and avoids a division by zero.
        const int steps =
            std::max(1, int(std::ceil(std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / 0.3f)));
        for (int i = 1; i <= steps; ++i) {
            const float t = float(i) / float(steps);
            jump(finger, from + (to - from) * t);
        }
    }
    // A single move of any length. Tests use it where the finger must leave the hand, or must
    // cross a limit in one go.
    void jump(int finger, Vec3 to) {
        fingerAt_[finger] = to;
        gestures().move(screen(to), finger);
    }
    Vec3 where(const char* hand) { return node(hand)->worldPosition(); }
    DragBounds1* bounds = nullptr;
    // Indexed by finger number, so only fingers 0 and 1 can be used.
    Vec3 fingerAt_[2];
};

TEST_F(SlimeHandsTest, EachHandStaysOnItsSide) {
    grab(0, "Hands/HandL1");
    slide(0, {-4, -1.6f, 0});
    EXPECT_NEAR(where("Hands/HandL1").x, -4, 1e-4f);
    // Past the limit on x and 0.3 too high on y: x stops at -5, and y stays at the locked -1.6.
    slide(0, {-5.6f, -1.3f, 0});
    EXPECT_NEAR(where("Hands/HandL1").x, -5, 1e-4f) << "no further out than -5";
    EXPECT_NEAR(where("Hands/HandL1").y, -1.6f, 1e-4f) << "held at its height";
    // Brought close in small steps first, so that the finger is still on the hand when the jump
    // carries it to the centre.
    slide(0, {-0.6f, -1.6f, 0});
    jump(0, {0, -1.6f, 0});
    EXPECT_NEAR(where("Hands/HandL1").x, -0.4f, 1e-4f) << "stops at the centre line";
    EXPECT_FALSE(log.has("I dont move"));
    // The stop and the push back come on separate moves: the first leaves the hand at -0.4 without
    // a log line, the second puts it at -0.4 - 0.05 = -0.45 and logs.
    jump(0, {-0.2f, -1.6f, 0});
    EXPECT_NEAR(where("Hands/HandL1").x, -0.45f, 1e-4f) << "put 0.05 out on the next move";
    EXPECT_TRUE(log.has("I dont move"));
    slide(0, {-2, -1.6f, 0});
    EXPECT_NEAR(where("Hands/HandL1").x, -2, 1e-4f) << "and can be pulled again";
    // The right hand likewise, with a second finger.
    grab(1, "Hands/HandR2");
    // The mirror image on the right: stopped at 0.4, then put out to 0.45.
    slide(1, {0.6f, -1.6f, 0});
    jump(1, {0.1f, -1.6f, 0});
    EXPECT_NEAR(where("Hands/HandR2").x, 0.4f, 1e-4f);
    jump(1, {0.3f, -1.6f, 0});
    EXPECT_NEAR(where("Hands/HandR2").x, 0.45f, 1e-4f);
    EXPECT_TRUE(log.has("i dont move in right"));
    EXPECT_NEAR(where("Hands/HandL1").x, -2, 1e-4f) << "the resting finger keeps the left hand";
}

// The bar follows the hand pulled least: the stretch needs both out.
TEST_F(SlimeHandsTest, TheStretchFillsTheBarByItsLeastPulledHand) {
    choose(1);
    toy->ActiveBarturnOff();  // as Next leaves it: a grip on a hand also counts as a touch on the toy
    auto* stretch = engine().findObjectOfType<SlimeStretch>();
    steps()->StartStretch();
    stretch->Begin();
    seconds(1);
    EXPECT_FLOAT_EQ(fill(), 0);
    grab(0, "Hands/HandL1");
    // The left hand is 2 units out, but the right one still stands at 1.4 with no pull at all, so
    // the bar stays empty.
    slide(0, {-3.4f, -1.6f, 0});
    seconds(0.5f);
    EXPECT_FLOAT_EQ(fill(), 0) << "one hand out is not a stretch yet";
    grab(1, "Hands/HandR2");
    slide(1, {2.4f, -1.6f, 0});
    seconds(0.5f);
    // The right hand is 1 unit out, from 1.4 to 2.4, and shows half a bar although the left hand
    // is at -3.4: the smaller pull counts.
    EXPECT_NEAR(fill(), 0.5f, 0.02f);
    slide(1, {3.6f, -1.6f, 0});
    // The right hand is already at 3.6, so it is this last slide that completes the stretch.
    slide(0, {-3.6f, -1.6f, 0});
    EXPECT_FALSE(stretch->stretching()) << "stretched";
    EXPECT_EQ(steps()->step(), SlimeStep::Punch);
    seconds(0.35f);
    EXPECT_FLOAT_EQ(fill(), 0) << "emptied for the punches";
}

TEST_F(SlimeHandsTest, TheHandsStayPutWithoutABound) {
    // With the bound at zero, none of the four settings of the two flags may let a hand move.
    bounds->BoundOn = {0, 0, 0};
    for (bool x : {false, true})
        for (bool y : {false, true}) {
            bounds->BoundonX = x;
            bounds->BoundonY = y;
            grab(0, "Hands/HandL1");
            slide(0, {-3, -1, 0});
            // Lifted in every round, so that the next grab is a new touch and not a second one by
            // a finger already down.
            engine().input().fingerUp(0, engine().worldToScreen({-3, -1, 0}));
            frames(1);
            EXPECT_NEAR(where("Hands/HandL1").x, -1.4f, 1e-4f) << x << y;
            EXPECT_NEAR(where("Hands/HandL1").y, -1.6f, 1e-4f) << x << y;
        }
}

TEST_F(SlimeHandsTest, LockedToAnXAHandFollowsUpOnlyWhileBelowZero) {
    bounds->BoundonX = true;
    bounds->BoundonY = false;
    // With BoundonX the hand keeps the bound's x of -1.4, and only its height follows the finger.
    bounds->BoundOn = {-1.4f, -1.6f, 0};
    grab(0, "Hands/HandL1");
    slide(0, {-1.2f, -0.2f, 0});
    EXPECT_NEAR(where("Hands/HandL1").x, -1.4f, 1e-4f);
    EXPECT_NEAR(where("Hands/HandL1").y, -0.2f, 1e-4f);
    EXPECT_TRUE(log.has("move"));
    // What counts is where the hand is before the move: at -0.2 it still follows up to 0.3, but
    // from 0.3 it ignores the move to 0.6.
    jump(0, {-1.4f, 0.3f, 0});
    EXPECT_NEAR(where("Hands/HandL1").y, 0.3f, 1e-4f);
    jump(0, {-1.4f, 0.6f, 0});
    EXPECT_NEAR(where("Hands/HandL1").y, 0.3f, 1e-4f) << "at 0 or above it no longer moves";
}

TEST_F(SlimeHandsTest, AFingerThatSlidesOffTheHandLetsItGo) {
    grab(0, "Hands/HandL1");
    jump(0, {-3, 2.5f, 0});  // off the hand's collider
    EXPECT_NEAR(where("Hands/HandL1").x, -1.4f, 1e-4f);
    // The path runs between x -3 and -4, well to the left of the hand at -1.4, so it never passes
    // over the hand and cannot take hold of it again.
    slide(0, {-4, -1.6f, 0});  // the hand is not under the finger here either
    EXPECT_NEAR(where("Hands/HandL1").x, -1.4f, 1e-4f);
}

TEST_F(SlimeHandsTest, LayersHideAndShowTogether) {
    bounds->NotVisibleLayer();
    EXPECT_FALSE(renderer("MBMix1")->enabled());
    EXPECT_FALSE(renderer("MBMix3")->enabled());
    bounds->VisibleLayer();
    EXPECT_TRUE(renderer("MBMix1")->enabled());
    EXPECT_TRUE(renderer("MBMix3")->enabled());
}

// The stirring hand's finish calls BarActive in "SlimScene4" instead of the next button.
TEST_F(SlimeToyTest, StirringInSlimScene4StartsThePunching) {
    // The same scene data under another name, so a difference in behaviour comes from the name
    // alone.
    std::ifstream in(std::string(SOOTHE_TEST_DIR) + "/../data/scenes/ZuplyScreen7.json");
    loadScene("SlimScene4", Json::parse(in));
    frames(1);
    // The fixture's pointer still refers to the controller of the scene it opened first, so it has
    // to be looked up again.
    toy = engine().findObjectOfType<ZUDScreen7>();
    choose(3);
    seconds(1.0f);
    SceneNode* hand = node("Hand1");
    // Puts the hand straight at its stirring place and so skips Next and the bowl.
    hand->localPosition = {0, -2.5f, 0};
    // Started by the test, so that there is a sound for BarActive to stop.
    node("SlimeMixing")->getComponent<AudioSource>()->play();
    frames(1);
    down(hand->worldPosition());
    for (int i = 0; i < 300 && hand->getComponent<Drag>()->enabled(); ++i) moveTo({0.3f * float(i % 3), -3, 0});
    EXPECT_FALSE(hand->getComponent<Drag>()->enabled());
    // Set without any tap on a next button: finishing the stirring was enough.
    EXPECT_TRUE(toy->isClickSpawn);
    EXPECT_TRUE(toy->Bar->activeSelf());
    frames(1);
    EXPECT_FALSE(node("SlimeMixing")->getComponent<AudioSource>()->isPlaying()) << "BarActive stops the mixing";
    // Long enough for NextBtn to have left its waiting place at -8 if this scene had called for
    // it.
    seconds(2.1f);
    EXPECT_FLOAT_EQ(node("NextBtn")->localPosition.y, -8) << "the next button stays away";
    expectNear(hand->localPosition, Vec3(0, -14, 0));
}

// There the stirring leads straight to the punches: the full bar gives way to their count.
TEST_F(SlimeToyTest, InSlimScene4TheBarGoesFromTheStirringToThePunches) {
    std::ifstream in(std::string(SOOTHE_TEST_DIR) + "/../data/scenes/ZuplyScreen7.json");
    loadScene("SlimScene4", Json::parse(in));
    frames(1);
    toy = engine().findObjectOfType<ZUDScreen7>();
    seconds(1);
    // Unlike the test before, this one takes the whole way through Next and the bowl.
    readyToStir();
    stir(0);
    seconds(0.5f);
    // Punches already count here while the bar still shows the finished stirring; it changes with
    // the first punch.
    EXPECT_TRUE(toy->isClickSpawn);
    EXPECT_FLOAT_EQ(fill(), 1) << "stirred";
    // This scene leaves switching its targets on to its own data.
    engine().find("Targets/Box1", true)->setActive(true);
    frames(1);
    punch("Targets/Box1");
    seconds(0.5f);
    // One punch of fifty gives 0.02, so the count starts from nothing and not from the full bar.
    EXPECT_NEAR(fill(), 1.0f / 50, 1e-5f);
}

}  // namespace
}  // namespace soothe::test
