// The drag pattern and the name rules of Drag, rule by rule, on small
// fixture scenes: one draggable object and the nodes its rule names.
#include "touch/Drag.h"

#include <nlohmann/json.hpp>
#include <string>

#include "core/Animator.h"
#include "core/AudioSource.h"
#include "core/ParticleSystem.h"
#include "core/Visual.h"
#include "shell/SoundManager.h"
#include "support/FixtureScene.h"

namespace soothe::test {
namespace {

// Scale and alpha are parameters because the stirring rules keep their progress in them: a test
// picks how far along the slime starts.
Json sprite(const char* name, Json pos, Json scale = {1, 1, 1}, float alpha = 1) {
    return {{"name", name},
            {"position", pos},
            {"scale", scale},
            {"components", {{{"type", "SpriteRenderer"}, {"sprite", "coin"}, {"color", {1, 1, 1, alpha}}}}}};
}
// The clip loops, so it does not run out during a test, and a source found silent after playing
// was stopped by a rule.
Json sound(const char* name) {
    return {{"name", name}, {"components", {{{"type", "AudioSource"}, {"clip", "SlimePunch"}, {"loop", true}}}}};
}

class DragTest : public FixtureSceneTest {
protected:
    DragTest() : FixtureSceneTest("DragFixture", "Click1") {}
    // A scene with the draggable object `name` at `at` and the extra nodes.
    void open(const std::string& name, Vec3 at, Json extra = Json::array(), const std::string& scene = "DragFixture") {
        // The component gets no settings, only its type: the object's name is what picks the rule
        // under test. The collider is one unit wide and high, so presses up to half a unit from
        // the centre still grab.
        Json nodes = Json::array();
        nodes.push_back({{"name", name},
                         {"position", {at.x, at.y, 0}},
                         {"components",
                          {{{"type", "SpriteRenderer"}, {"sprite", "coin"}},
                           {{"type", "BoxCollider2D"}, {"size", {1, 1}}},
                           {{"type", "Drag"}}}}});
        for (auto& n : extra) nodes.push_back(n);
        FixtureSceneTest::open(std::move(nodes), scene);
        // One frame runs before the lookups, so the scene has started by the time a test presses.
        // Each call sets `object` and `drag` anew, which lets a test open several scenes in turn.
        frames(1);
        object = node(name);
        drag = object->getComponent<Drag>();
    }
    // Grabs the object at its centre and drags it to `w`.
    void dragTo(Vec3 w) {
        // Pressing at the centre makes the grab offset zero, so the object lands on `w` itself
        // unless its rule clamps or refuses the move. The move counts as one frame of dragging,
        // and the step sizes below rely on that.
        down(object->worldPosition());
        moveTo(w);
    }
    SpriteRenderer* look(const char* name) { return node(name)->getComponent<SpriteRenderer>(); }
    AudioSource* source(const char* name) { return node(name)->getComponent<AudioSource>(); }
    // Leaves z out of the comparison; the tests care only about the place in the plane.
    static void near(Vec3 a, Vec3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
    }

    SceneNode* object = nullptr;
    Drag* drag = nullptr;
};

TEST_F(DragTest, TheGrabPointStaysUnderThePointerAndTheThreeCallbacksReport) {
    open("Toy", {1, 1, 0});
    int downs = 0, moves = 0, ups = 0;
    drag->ActionDownEvent.addListener([&] { ++downs; });
    drag->ActionMoveEvent.addListener([&] { ++moves; });
    drag->ActionUpEvent.addListener([&] { ++ups; });
    down({1.3f, 0.8f, 0});
    // The offset is object minus pointer: 1 - 1.3 = -0.3 and 1 - 0.8 = 0.2. Added to the pointer
    // at (-2, -1), it gives the (-2.3, -0.8) expected after the move.
    near(drag->offset, {-0.3f, 0.2f, 0});
    EXPECT_FALSE(engine().input().cursorVisible);
    EXPECT_EQ(services->sfxAudio->clip()->name, "Click1");
    moveTo({-2, -1, 0});
    near(object->worldPosition(), {-2.3f, -0.8f, 0});
    frames(2);  // held still: a move every frame
    // One move comes from moveTo and two from the frames held still; the press itself raises none.
    EXPECT_EQ(moves, 3);
    up();
    EXPECT_TRUE(engine().input().cursorVisible);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    moveTo({4, 4, 0});  // let go: no more moves
    near(object->worldPosition(), {-2.3f, -0.8f, 0});
}

TEST_F(DragTest, StirringHandsAreHeldInsideTheirBox) {
    open("Hand1", {0, -3, 0},
         {sprite("MBMix3", {0, 0}, {0.2, 0.2, 1}, 0), sprite("MBMix2", {0, 0}), sound("SlimeMixing")});
    // The box runs from -2 to 2 in x and from -4 to -2 in y. The three targets check the right and
    // top sides, the top alone with x left free, and then the left and bottom sides.
    dragTo({5, 0, 0});
    near(object->worldPosition(), {2, -2, 0});
    moveTo({0, 0, 0});
    near(object->worldPosition(), {0, -2, 0});
    moveTo({-9, -9, 0});
    near(object->worldPosition(), {-2, -4, 0});
}

TEST_F(DragTest, AStirringHandOnTheEdgeOfItsAreaDoesNotStir) {
    open("Hand1", {0, -3, 0},
         {sprite("MBMix3", {0, 0}, {0.3, 0.3, 1}, 0.5f), sprite("MBMix2", {0, 0}), sound("SlimeMixing")});
    // The clamp includes x = 2 but the stirring area does not, so a hand pushed against the side
    // rests where nothing stirs. At 1.9 the same hand stirs again.
    dragTo({5, -3, 0});  // held at x 2, where the open area ends
    EXPECT_FLOAT_EQ(node("MBMix3")->localScale.x, 0.3f);
    EXPECT_FALSE(source("SlimeMixing")->isPlaying());
    moveTo({1.9f, -3, 0});
    EXPECT_GT(node("MBMix3")->localScale.x, 0.3f);
}

TEST_F(DragTest, StirringBGrowsTheSlimeAndFinishesWhenItIsOpaque) {
    open("Hand1", {0, -3, 0},
         {sprite("MBMix3", {0, 0}, {0.3, 0.3, 1}, 0.5f), sprite("MBMix2", {0, 0}, {1, 1, 1}), sound("SlimeMixing"),
          sprite("NextBtn", {2.19, -8})});
    // A single stirring frame: MBMix3 grows by 0.004 and gains 0.005 alpha, while MBMix2 loses
    // 0.001 in width and gains 0.001 in height.
    dragTo({0.5f, -3, 0});
    EXPECT_NEAR(node("MBMix3")->localScale.x, 0.304f, 1e-5f);
    EXPECT_NEAR(node("MBMix2")->localScale.x, 0.999f, 1e-5f);
    EXPECT_NEAR(node("MBMix2")->localScale.y, 1.001f, 1e-5f);
    EXPECT_NEAR(look("MBMix3")->color.a, 0.505f, 1e-5f);
    EXPECT_TRUE(source("SlimeMixing")->isPlaying());
    up();
    EXPECT_FALSE(source("SlimeMixing")->isPlaying()) << "letting go of Hand1 stops the mixing";
    down(object->worldPosition());
    // Alpha stands at 0.505 and gains 0.005 a frame, so about 99 more moves make it opaque. The
    // cap of 120 leaves room for rounding and still ends the loop if the drag never does.
    for (int i = 0; i < 120 && drag->enabled(); ++i) moveTo({0.5f, -3, 0});
    EXPECT_FALSE(drag->enabled()) << "the drag ends itself when the slime is opaque";
    EXPECT_EQ(node("MBMix2")->localScale, Vec3(0, 0, 0));
    // A hundred steps of 0.004 bring the scale from 0.3 only to about 0.7, which shows that
    // opacity, not size, ends the stirring.
    EXPECT_LT(node("MBMix3")->localScale.x, 1.0f);
    // The hand has left for y -14 by this point; the button gets another second to arrive.
    seconds(1.05f);
    near(object->localPosition, {0, -14, 0});
    seconds(1.0f);
    near(node("NextBtn")->localPosition, {2.19f, -2.13f, 0});
}

TEST_F(DragTest, StirringCAlsoFadesThePieceAndFinishesWithStars) {
    // The particles do not start with the scene, so emission at the end of the test comes from the
    // finishing rule.
    Json stars = {{"name", "StarParicle"},
                  {"components", {{{"type", "ParticleSystem"}, {"sprite", "star"}, {"playOnAwake", false}}}}};
    open("Hand121", {0, -3, 0},
         {sprite("MBMix3", {0, 0}, {0.3, 0.3, 1}, 0.99f), sprite("MBMix2", {0, 0}, {1, 1, 1}, 1), sound("SlimeMixing"),
          sprite("NextBtn", {2.19, -8}), stars});
    // Unlike Hand1, this hand widens MBMix2 by 0.002, flattens it by 0.004 and takes 0.001 from
    // its alpha each frame. MBMix3 starts at 0.99, so a few moves are enough to finish.
    dragTo({0, -3, 0});
    EXPECT_NEAR(node("MBMix2")->localScale.x, 1.002f, 1e-5f);
    EXPECT_NEAR(node("MBMix2")->localScale.y, 0.996f, 1e-5f);
    EXPECT_NEAR(look("MBMix2")->color.a, 0.999f, 1e-5f);
    for (int i = 0; i < 5 && drag->enabled(); ++i) moveTo({0, -3, 0});
    EXPECT_FALSE(drag->enabled());
    EXPECT_TRUE(node("StarParicle")->getComponent<ParticleSystem>()->isEmitting());
}

TEST_F(DragTest, StirringAFillsTheBarAfterSixHundredChangingFrames) {
    Json bar = {{"name", "InnerBar"}, {"components", {{{"type", "UIImage"}, {"sprite", "coin"}, {"fillAmount", 0}}}}};
    open("MHand1", {0, -3, 0},
         {sprite("MBMix1", {0, 0}, {0, 0, 1}, 0), sprite("MBMix2", {0, -1}, {1, 1, 1}, 0), sound("SlimeMixing"), bar,
          sprite("NextBtn", {2.19, -8})});
    // The Animator joins after the scene's first frame, so the rule has to find it at the press or
    // later, not at the start.
    object->addComponent<Animator>();
    down(object->worldPosition());
    EXPECT_TRUE(object->getComponent<Animator>()->getBool("Mix"));
    // The hand swings between two sides because only a changed position stirs. Each changing frame
    // adds 0.1 to the bar's count: 600 of them make 60, at which the image is full.
    for (int i = 0; i < 600; ++i) moveTo({(i % 2) ? 0.5f : -0.5f, -3, 0});
    EXPECT_NEAR(drag->f_barFilling, 60, 0.05f);
    frames(40);  // held still: the bowl does not change, nothing stirs
    EXPECT_NEAR(drag->f_barFilling, 60, 0.05f);
    EXPECT_NEAR(node("InnerBar")->getComponent<UIImage>()->fillAmount, 1, 1e-3f);
    EXPECT_GE(node("MBMix1")->localScale.x, 1 - 1e-4f);
    EXPECT_GT(look("MBMix1")->color.a, 1 - 1e-3f);
    // The swing goes on at 0.4, so the first position differs from the last one at 0.5 and every
    // frame here counts as a change.
    for (int i = 0; i < 40 && drag->enabled(); ++i) moveTo({(i % 2) ? 0.4f : -0.4f, -3, 0});
    EXPECT_FALSE(drag->enabled()) << "both layers complete";
    EXPECT_FALSE(object->getComponent<Animator>()->getBool("Mix"));
    up();  // the drag is gone: no up rule runs
    seconds(2.1f);
    near(object->localPosition, {0, -14, 0});
    near(node("NextBtn")->localPosition, {2.19f, -2.13f, 0});
}

TEST_F(DragTest, LettingGoOfTheMixingHandStopsItsAnimationAndSound) {
    open("MHand1", {0, -3, 0},
         {sprite("MBMix1", {0, 0}, {0, 0, 1}, 0), sprite("MBMix2", {0, -1}), sound("SlimeMixing")});
    object->addComponent<Animator>();
    // The hand never moves in this test, so the sound is started by hand; otherwise its silence at
    // the end would prove nothing.
    node("SlimeMixing")->getComponent<AudioSource>()->play();
    down(object->worldPosition());
    up();
    EXPECT_FALSE(object->getComponent<Animator>()->getBool("Mix"));
    EXPECT_FALSE(source("SlimeMixing")->isPlaying());
}

TEST_F(DragTest, TheRollerRollsTheDoughOnlyInsideItsAreaAndFromIdle) {
    Json dough = {
        {"name", "Dough"},
        {"components",
         {{{"type", "Animator"}, {"states", {{{"name", "Idle"}}, {{"name", "Roll"}}}}, {"defaultState", "Idle"}}}}};
    open("Roller", {0, -1, 0}, {dough});
    auto* anim = node("Dough")->getComponent<Animator>();
    dragTo({1.9f, 0.4f, 0});
    EXPECT_TRUE(anim->getBool("Dough"));
    moveTo({2, 0, 0});  // on the edge: outside
    EXPECT_FALSE(anim->getBool("Dough"));
    // The pointer comes back inside the area, so the state is the one thing left that can keep the
    // flag false.
    anim->play("Roll");
    moveTo({0, -1, 0});
    EXPECT_FALSE(anim->getBool("Dough")) << "only from Idle";
}

TEST_F(DragTest, TheBottleStaysOnceItReachesTheTray) {
    open("BotleColor", {5, 0, 0});
    // Arriving disables the drag while the pointer is still down. The second grab, after a
    // release, checks that the bottle cannot be picked up again.
    dragTo({2.9f, 1.9f, 0});
    EXPECT_FALSE(drag->enabled());
    up();
    dragTo({-4, 0, 0});
    near(object->worldPosition(), {2.9f, 1.9f, 0});
}

TEST_F(DragTest, ThePipingBagGrowsTheCreamUntilItIsFull) {
    // The width is two steps of 0.003 short of full: 0.994, 0.997, 1.0. The third move inside adds
    // nothing more.
    open("PipingBag", {3, 0, 0}, {sprite("TrayCream", {0, -3}, {0.994f, 0.5f, 1})});
    dragTo({1.5f, 0, 0});  // outside
    EXPECT_FLOAT_EQ(node("TrayCream")->localScale.x, 0.994f);
    moveTo({0, 0, 0});
    EXPECT_NEAR(node("TrayCream")->localScale.x, 0.997f, 1e-5f);
    EXPECT_NEAR(node("TrayCream")->localScale.y, 0.503f, 1e-5f);
    // The fixture starts z at 1, but growing the cream writes 0 there.
    EXPECT_FLOAT_EQ(node("TrayCream")->localScale.z, 0);
    moveTo({0.1f, 0, 0});
    moveTo({0.2f, 0, 0});  // the cream is full: the bag is done
    EXPECT_FALSE(drag->enabled());
    EXPECT_NEAR(node("TrayCream")->localScale.x, 1.0f, 1e-5f);
}

TEST_F(DragTest, ThePipingBagHeldStillOverTheCakeKeepsGrowingTheCream) {
    open("PipingBag", {3, 0, 0}, {sprite("TrayCream", {0, -3}, {0.1f, 0.1f, 1})});
    dragTo({0, 0, 0});
    // Measured after the first move, so that only the 30 held frames count: 30 * 0.003 = 0.09.
    // Starting at 0.1 keeps the cream far from full, where growth would end.
    const float moved = node("TrayCream")->localScale.x;
    frames(30);  // the pointer held, not moved
    EXPECT_NEAR(node("TrayCream")->localScale.x, moved + 30 * 0.003f, 1e-4f);
    EXPECT_NEAR(object->worldPosition().x, 0, 1e-4f) << "the bag stays under the pointer";
}

TEST_F(DragTest, TheStudiosCreamGrowsInFrontOfTheBagThatCoversIt) {
    // The bag is held over the cream's spot: behind the bag, its growth would not show.
    ASSERT_TRUE(engine().loadSceneNow("DessertStudio"));
    const auto order = [&](const char* path) { return node(path)->getComponent<SpriteRenderer>()->sortingOrder; };
    EXPECT_GT(order("CakeStage/TrayCream"), order("Stations/PipeStation/PipingBag"));
}

TEST_F(DragTest, AMouldDroppedOnTheTrayStaysAndElsewhereFliesBack) {
    struct Case {
        Vec3 release;
        Vec3 after;
        bool shadow;
    };
    // The mould starts at its home place, so the second case, let go at (0, 0), must return to
    // (-1.75, 0.07). Its shadow hides at the press and comes back only with that return.
    for (const Case& c : {Case{{0, -2, 0}, {0, -2, 0}, false}, Case{{0, 0, 0}, {-1.75f, 0.07f, 0}, true}}) {
        open("Mold", {-1.75f, 0.07f, 0}, {sprite("MShadow", {-1.75, 0})});
        down(object->worldPosition());
        EXPECT_FALSE(look("MShadow")->enabled());
        EXPECT_FLOAT_EQ(object->localEuler.z, 45);
        moveTo(c.release);
        up();
        seconds(0.3f);
        near(object->localPosition, c.after);
        EXPECT_EQ(look("MShadow")->enabled(), c.shadow);
    }
}

TEST_F(DragTest, TheSprayTurnsBackAndGoesHomeOnRelease) {
    Json particles = {{"name", "SprayParticle"}, {"components", {{{"type", "ParticleSystem"}, {"sprite", "star"}}}}};
    open("Spray", {0, 0, 0}, {particles, sound("SprayMusic")});
    // Particles and music are started here so that the release has something to stop.
    node("SprayParticle")->getComponent<ParticleSystem>()->play();
    source("SprayMusic")->play();
    dragTo({-1, -1, 0});
    up();
    EXPECT_FLOAT_EQ(object->localEuler.z, -45);
    EXPECT_FALSE(node("SprayParticle")->getComponent<ParticleSystem>()->isEmitting());
    EXPECT_FALSE(source("SprayMusic")->isPlaying());
    seconds(0.3f);
    // Home is a fixed place of the rule, not where the drag began: this spray started at (0, 0).
    near(object->localPosition, {1.75f, 1, 0});
}

}  // namespace
}  // namespace soothe::test
