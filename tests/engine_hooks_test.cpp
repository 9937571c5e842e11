// The engine drives component kinds through the hooks each kind registers
// itself; these kinds live only in this file. Also scene teardown.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/CallbackList.h"
#include "core/DrawList.h"
#include "support/Fixture.h"

namespace soothe::test {
namespace {

// Records what the engine calls on two component kinds in one global trace and compares it with
// the expected order. Dial supplies its behaviour as lambdas in describe(), Tracer as virtual
// overrides, so a trace shows how both routes interleave. A test loads a scene, queues pointer
// input, runs frames and then empties the trace with take(); lines not taken would run into the
// next comparison. The teardown tests watch scene loads through the trace and the counters in
// Tally, and the last test drives a CallbackList with no engine at all.
std::vector<std::string> gTrace;

// A kind the engine has never heard of: a round dial that draws a label,
// takes presses and can be picked by the pointer.
class Dial : public Component {
public:
    int32_t order = 3;
    float radius = 0.5f;
    static void describe(Describer<Dial>& d) {
        d.field("order", &Dial::order);
        d.activatedHook([](Dial&) { gTrace.push_back("dial activated"); });
        // A step with no positive dt leaves a different line, so the exact trace comparisons fail
        // if physics runs without time.
        d.physicsHook([](Dial&, float dt) { gTrace.push_back(dt > 0 ? "dial physics" : "dial physics without time"); });
        d.frameHook([](Dial&, Engine&) { gTrace.push_back("dial frame"); });
        d.drawHook([](const Dial& k, const Mat4& world, DrawList& out) {
            // The text doubles as the marker by which dialItem() finds this item among all that
            // the engine draws.
            DrawItem& item = out.addText("dial", 0.5f, TextAlign::Center, 0);
            item.transform = world;
            item.sortingOrder = k.order;
        });
        d.pointHitHook([](const Dial& k, Vec2 p) { return k.over({p.x, p.y, 0}); });
        d.pressHooks(
            [](const Dial& k, Vec3 p, int32_t& order) {
                // The order is handed back through the reference and is written before the hit
                // test, so it is filled in on a miss as well.
                order = k.order;
                return k.over(p);
            },
            [](Dial&) { gTrace.push_back("dial press"); },
            [](Dial& k, Vec3 p) { gTrace.push_back(k.over(p) ? "dial release over" : "dial release off"); });
    }
    // Compares squared distances in x and y, so z and the node's scale play no part and a point
    // exactly on the rim is outside. For the dial at (1, 1) a press at (1.2, 0.9) gives 0.04 +
    // 0.01 = 0.05, below 0.25, and hits.
    bool over(Vec3 p) const {
        const Vec3 c = node()->worldPosition();
        return (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) < radius * radius;
    }
};
SOOTHE_REGISTER(Dial)

class Tracer : public Behaviour {
public:
    void onPhysicsStep() override { gTrace.push_back("behaviour physics"); }
    void onFrame() override { gTrace.push_back("behaviour frame"); }
    void onPointerDown() override { gTrace.push_back("behaviour pointer down"); }
    void onPointerUp() override { gTrace.push_back("behaviour pointer up"); }
    void onDestroy() override { gTrace.push_back("behaviour destroy"); }
    static void describe(Describer<Tracer>&) {}
};
SOOTHE_REGISTER(Tracer)

using Trace = std::vector<std::string>;

class KindHooksTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Cleared after the base set-up, since the trace is global and outlives each test.
        gTrace.clear();
    }
    Trace take() { return std::exchange(gTrace, {}); }
    // The result points into list.items, so it holds only until the list is built again or goes
    // away. Null means that no dial was drawn.
    const DrawItem* dialItem(DrawList& list) {
        engine().buildDrawList(list);
        auto it = std::find_if(list.items.begin(), list.items.end(),
                               [](const DrawItem& i) { return i.text && i.text->text == "dial"; });
        return it == list.items.end() ? nullptr : &*it;
    }
};

TEST_F(KindHooksTest, ANewKindGetsItsHooksInTheirPlaceOfTheFrame) {
    loadScene("dial", Json::parse(R"({"nodes": [
        {"name": "Dial", "position": [1, 1, 0], "components": [{"type": "Tracer"}, {"type": "Dial", "order": 4}]}]})"));
    EXPECT_EQ(take(), Trace{"dial activated"});
    frames(1);  // 1/60 s: no physics step yet
    EXPECT_EQ(take(), (Trace{"behaviour frame", "dial frame"}));
    frames(1);
    // The second frame brings the first physics step, ahead of both frame calls. Within each phase
    // the behaviour comes before the dial.
    EXPECT_EQ(take(), (Trace{"behaviour physics", "dial physics", "behaviour frame", "dial frame"}));
    pointerDown({1.2f, 0.9f, 0});
    frames(1);
    // Input is handled between physics and frame. Here the dial's hook runs before the behaviour's
    // callback, the reverse of the other phases, although Tracer is the node's first component.
    EXPECT_EQ(take(), (Trace{"behaviour physics", "dial physics", "dial press", "behaviour pointer down",
                             "behaviour frame", "dial frame"}));
    pointerUp({1.2f, 0.9f, 0});
    frames(1);
    EXPECT_EQ(take(), (Trace{"behaviour physics", "dial physics", "dial release over", "behaviour pointer up",
                             "behaviour frame", "dial frame"}));

    DrawList list;
    const DrawItem* item = dialItem(list);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->sortingOrder, 4);
    EXPECT_EQ(item->transform.apply({0, 0}).x, 1);

    // A disabled one is neither drawn, nor stepped, nor pressed.
    node("Dial")->getComponent<Dial>()->setEnabled(false);
    EXPECT_EQ(dialItem(list), nullptr);
    pointerDown({1, 1, 0});
    frames(1);
    pointerUp({1, 1, 0});
    frames(1);
    const Trace t = take();
    EXPECT_EQ(std::count(t.begin(), t.end(), "dial frame"), 0);
    EXPECT_EQ(std::count(t.begin(), t.end(), "dial press"), 0);
    // The Tracer itself is still enabled; with the dial off, nothing on the node takes the press,
    // so its pointer callback stays silent too.
    EXPECT_EQ(std::count(t.begin(), t.end(), "behaviour pointer down"), 0);
}

TEST_F(KindHooksTest, TheHighestPressableTakesThePressAndMissesAreIgnored) {
    loadScene("dials", Json::parse(R"({"nodes": [
        {"name": "Low", "position": [0, 0, 0], "components": [{"type": "Dial", "order": 1}]},
        {"name": "High", "position": [0.2, 0, 0], "components": [{"type": "Dial", "order": 9}]}]})"));
    take();
    // The point is 0.1 from both centres, inside both radii of 0.5, so both dials are hit and yet
    // a single press may be traced.
    pointerDown({0.1f, 0, 0});
    frames(1);
    pointerUp({3, 3, 0});  // lifted away from it
    frames(1);
    Trace t = take();
    // The lines that come with every frame or step are stripped, so the comparison does not depend
    // on how many of them ran.
    t.erase(std::remove(t.begin(), t.end(), "dial frame"), t.end());
    t.erase(std::remove(t.begin(), t.end(), "dial physics"), t.end());
    EXPECT_EQ(t, (Trace{"dial press", "dial release off"}));
    pointerDown({3, 3, 0});
    frames(1);
    t = take();
    EXPECT_EQ(std::count(t.begin(), t.end(), "dial press"), 0);
}

// ---------------------------------------------------------------- teardown

struct Tally {
    static inline int disables = 0, destroys = 0, frames = 0;
};
class Counted : public Behaviour {
public:
    void onFrame() override { ++Tally::frames; }
    void onDisable() override { ++Tally::disables; }
    void onDestroy() override { ++Tally::destroys; }
    static void describe(Describer<Counted>&) {}
};
SOOTHE_REGISTER(Counted)

TEST_F(KindHooksTest, ALoadDropsADestroyAskedForEarlierInTheFrame) {
    loadScene("a", Json::parse(R"({"nodes": [{"name": "Doomed", "components": [{"type": "Tracer"}]}]})"));
    engine().destroy(node("Doomed"));
    loadScene("b", Json::parse(R"({"nodes": [{"name": "Other"}]})"));
    frames(1);  // the end of the frame must not touch the freed node again
    const Trace t = take();
    // The one call comes from the load's own teardown; a request still pending at the frame's end
    // would make it two.
    EXPECT_EQ(std::count(t.begin(), t.end(), "behaviour destroy"), 1);
    EXPECT_NE(engine().find("Other"), nullptr);
}

TEST_F(KindHooksTest, LeavingAWideSceneRunsEveryHookOnceAndKeepsPersistentNodes) {
    // The counters are static and would otherwise carry over from an earlier run of the test.
    Tally::disables = Tally::destroys = Tally::frames = 0;
    constexpr int kCount = 3000;
    std::vector<SceneNode*> nodes;
    for (int i = 0; i < kCount; ++i) {
        std::string name = "N";
        name += std::to_string(i);
        nodes.push_back(engine().createNode(name));
        nodes.back()->addComponent<Counted>();
    }
    // A child too, and a destroy of a node and its child pending at the load.
    engine().createNode("Child", nodes[1])->addComponent<Counted>();
    // The child is now due for destruction twice over, by its own request and through its parent,
    // and must still be counted once.
    engine().destroy(nodes[1]->children()[0].get());
    engine().destroy(nodes[1]);
    int kept = 0;
    // Keeps N0, N100 and so on to N2900, which makes 30. N1, whose destroy is pending, is not
    // among them.
    for (int i = 0; i < kCount; i += 100, ++kept) engine().dontDestroyOnLoad(nodes[size_t(i)]);
    loadScene("empty", Json{{"nodes", Json::array()}});
    // 3000 - 30 nodes go, plus the one child: 2971.
    EXPECT_EQ(Tally::destroys, kCount - kept + 1);
    EXPECT_EQ(Tally::disables, kCount - kept + 1);
    ASSERT_EQ(engine().roots().size(), size_t(kept));
    EXPECT_EQ(engine().roots()[1]->name, "N100");  // in their old order
    frames(1);
    // No frame ran before this one, so the count is one for each kept node.
    EXPECT_EQ(Tally::frames, kept);
    EXPECT_EQ(Tally::destroys, kCount - kept + 1);
}

// ---------------------------------------------------------------- callback lists

TEST(CallbackListTest, ARaiseCallsThosePresentAtItsStartAndKeysRemoveOnlyTheirOwn) {
    CallbackList<void(int), int> list;
    std::vector<std::string> heard;
    list.add(1, [&](int v) {
        heard.push_back("one " + std::to_string(v));
        list.removeIf([](int k) { return k == 2; });          // removed meanwhile: still called this time
        list.add(3, [&](int) { heard.push_back("three"); });  // added meanwhile: from the next raise
    });
    list.add(2, [&](int v) { heard.push_back("two " + std::to_string(v)); });
    list.add(1, [&](int) { heard.push_back("one again"); });
    // Afterwards the list holds both callbacks of key 1 and one of key 3.
    list.invoke(5);
    EXPECT_EQ(heard, (std::vector<std::string>{"one 5", "two 5", "one again"}));
    heard.clear();
    EXPECT_TRUE(list.removeLast(1));  // the later of the two under key 1
    EXPECT_FALSE(list.removeLast(2));
    list.invoke(6);
    // This "three" was added during the first raise. The one that "one" adds during this raise is
    // not heard yet.
    EXPECT_EQ(heard, (std::vector<std::string>{"one 6", "three"}));
}

}  // namespace
}  // namespace soothe::test
