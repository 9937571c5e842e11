// Scene tree, lifecycle and frame order, messages, scene loading.
#include <nlohmann/json.hpp>

#include "core/Camera.h"
#include "core/PreparedTween.h"
#include "core/Visual.h"
#include "support/Fixture.h"
#include "support/Probe.h"

namespace soothe::test {
namespace {

// Builds the scene data of a node that carries one Probe. The entries of extra are copied over the
// component last, so an entry with the key "label" would replace the one given here. Json::array
// spells out that the components are a list even though there is just one, where bare braces could
// be read another way.
Json probeNode(const std::string& name, const std::string& label, Json extra = Json::object()) {
    Json comp = {{"type", "Probe"}, {"label", label}};
    for (auto& [k, v] : extra.items()) comp[k] = v;
    return {{"name", name}, {"components", Json::array({comp})}};
}

// Base of the tests below. They observe the engine through Probe, whose call list is static and so
// outlives a test: it has to be emptied before each test, or the calls of the last one would be
// counted in the next.
class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Emptied after the base set-up, so that whatever that may have recorded is dropped too.
        Probe::calls().clear();
    }
    // Picks one probe's calls out of the shared list, in the order they were made. Entries read
    // "label:call", so for the label "p" the entry "p:create" gives "create". The colon is part of
    // the match, which keeps a label such as "p2" from being taken for "p".
    std::vector<std::string> callsOf(const std::string& label) {
        std::vector<std::string> out;
        for (auto& c : Probe::calls())
            if (c.rfind(label + ":", 0) == 0) out.push_back(c.substr(label.size() + 1));
        return out;
    }
};

// Worked by hand: the child's (1, 0) is doubled to (2, 0), turned by 90 degrees to (0, 2), then
// moved by (1, 2) to (1, 4). Any other order of scale, rotation and translation gives a different
// point.
TEST_F(SceneTest, WorldTransformsComposeParentTranslationRotationAndScale) {
    SceneNode* parent = engine().createNode("Parent");
    parent->localPosition = {1, 2, 0};
    parent->localEuler = {0, 0, 90};
    parent->localScale = {2, 2, 1};
    SceneNode* child = engine().createNode("Child", parent);
    child->localPosition = {1, 0, 0};
    const Vec3 w = child->worldPosition();
    EXPECT_NEAR(w.x, 1, 1e-5);
    EXPECT_NEAR(w.y, 4, 1e-5);
    // Setting a world position has to undo the parent's transform: the origin is (-1, -2) from the
    // parent, (-2, 1) once turned back, and (-1, 0.5) once halved.
    child->setWorldPosition({0, 0, 0});
    EXPECT_NEAR(child->worldPosition().x, 0, 1e-5);
    EXPECT_NEAR(child->worldPosition().y, 0, 1e-5);
    EXPECT_EQ(child->path(), "Parent/Child");
    // A node's own lookup takes a path relative to that node, while the engine's takes a full path
    // or, as the last check shows, the bare name of a nested node.
    EXPECT_EQ(parent->find("Child"), child);
    EXPECT_EQ(engine().find("Parent/Child"), child);
    EXPECT_EQ(engine().find("Child"), child);
}

// B is switched off itself while its parent stays on. The second argument of find asks for
// inactive nodes as well; without it the result is null, just as for a path that does not exist.
TEST_F(SceneTest, GlobalLookupSkipsInactiveNodesUnlessAsked) {
    loadScene("s", {{"nodes", {{{"name", "A"}, {"children", {{{"name", "B"}, {"active", false}}}}}}}});
    EXPECT_EQ(engine().find("A/B"), nullptr);
    ASSERT_NE(engine().find("A/B", true), nullptr);
    EXPECT_FALSE(engine().find("A/B", true)->activeInHierarchy());
}

// Loading runs create and enable at once, but start waits for the first frame. Two frames then
// give one start and two frame calls, so start is not repeated.
TEST_F(SceneTest, LifecycleRunsCreateEnableThenStartBeforeFirstFrame) {
    loadScene("s", {{"nodes", {probeNode("P", "p")}}});
    EXPECT_EQ(callsOf("p"), (std::vector<std::string>{"create", "enable"}));
    frames(2);
    EXPECT_EQ(callsOf("p"), (std::vector<std::string>{"create", "enable", "start", "frame", "frame"}));
}

TEST_F(SceneTest, BehaviourCreatedDuringAFrameStartsBeforeItsFirstFrameHook) {
    loadScene("s", {{"nodes", {probeNode("P", "p")}}});
    auto* p = node("P")->getComponent<Probe>();
    p->onFrameFn = [this](Probe& self) {
        // The counter lets the hook make a node on its first run only; otherwise each of the three
        // frames would add another "late" probe and mix its calls into the list.
        if (self.count++ == 0) {
            auto* made = engine().createNode("Late")->addComponent<Probe>();
            made->label = "late";
        }
    };
    frames(3);
    // Its create/enable ran under the default label, before it was renamed.
    auto late = callsOf("late");
    // Asserted, not just expected, because the next two lines index into the list.
    ASSERT_GE(late.size(), 2u);
    EXPECT_EQ(late[0], "start");
    EXPECT_EQ(late[1], "frame");
}

// Being created happens once: coming back after the parent was off gives a second enable but no
// second create. All four calls are made without a frame being run.
TEST_F(SceneTest, DeactivatingAParentDisablesChildrenAndReactivatingEnablesThem) {
    loadScene("s", {{"nodes", {{{"name", "Root"}, {"children", {probeNode("P", "p")}}}}}});
    node("Root")->setActive(false);
    node("Root")->setActive(true);
    EXPECT_EQ(callsOf("p"), (std::vector<std::string>{"create", "enable", "disable", "enable"}));
}

// An inactive node has its data loaded but none of its hooks run, not even create. Both create and
// enable then happen inside setActive, before any frame.
TEST_F(SceneTest, InactiveNodeIsCreatedOnlyWhenFirstActivated) {
    Json n = probeNode("P", "p");
    n["active"] = false;
    loadScene("s", {{"nodes", {n}}});
    EXPECT_TRUE(callsOf("p").empty());
    node("P")->setActive(true);
    EXPECT_EQ(callsOf("p"), (std::vector<std::string>{"create", "enable"}));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrame) {
    loadScene("s", {{"nodes", {probeNode("P", "p")}}});
    SceneNode* p = node("P");
    // The raw pointer dangles once the node is gone, so the weak handle is what tells whether it
    // is still there.
    WeakNode weak(p);
    engine().destroy(p);
    // Still alive after the request: code running later in the same frame can go on using the
    // node.
    EXPECT_TRUE(weak);
    frames(1);
    EXPECT_FALSE(weak);
    auto calls = callsOf("p");
    EXPECT_EQ(calls.back(), "destroy");
    // Disable comes before destroy, so a behaviour gets its usual switch-off call before it goes.
    EXPECT_EQ(calls[calls.size() - 2], "disable");
}

TEST_F(SceneTest, MessagesReachEveryBehaviourWithTheActionAndMissingReceiverLogsError) {
    Json n = probeNode("P", "a");
    // A second Probe on the same node, to show that a message does not stop at the first behaviour
    // that has the action.
    n["components"].push_back({{"type", "Probe"}, {"label", "b"}});
    loadScene("s", {{"nodes", {n}}});
    SceneNode* p = node("P");
    EXPECT_TRUE(p->sendMessage("Bump"));
    EXPECT_TRUE(p->sendMessage("Set", 7));
    for (auto* probe : p->getComponents<Probe>()) {
        // Exactly one on both probes: each got "Bump" once, and "Set" changed only the argument.
        EXPECT_EQ(probe->count, 1);
        EXPECT_EQ(probe->lastArg, 7);
    }
    EXPECT_FALSE(p->sendMessage("Nope"));
    EXPECT_TRUE(log.has(LogLevel::Error, "Message \"Nope\" has no receiver on node \"P\""));
}

// How one game folder reaches a kind of another without its header.
TEST_F(SceneTest, AKindIsFoundByItsRegisteredNameAndItsFieldsWrittenOnlyWithTheirOwnType) {
    // Node Q has no components, so it stands for the case where the node exists but the kind is
    // not on it.
    loadScene("s", {{"nodes", {probeNode("P", "a"), {{"name", "Q"}}}}});
    Component* probe = componentNamed(*node("P"), "Probe");
    ASSERT_EQ(probe, node("P")->getComponent<Probe>());
    // The name must be the component's own registered type; the name of a more general kind does
    // not match.
    EXPECT_EQ(componentNamed(*node("P"), "Behaviour"), nullptr);
    EXPECT_EQ(componentNamed(*node("Q"), "Probe"), nullptr);

    // The value is passed as int32_t on purpose: the field is written only when the type given is
    // exactly its own, with no conversion.
    EXPECT_TRUE(setField(*probe, "count", int32_t(5)));
    EXPECT_TRUE(setField(*probe, "prefab", TemplateRef{"Coin"}));
    EXPECT_FALSE(setField(*probe, "count", 6.0f));      // a float is not the field's int
    EXPECT_FALSE(setField(*probe, "cnt", int32_t(7)));  // no such field
    // The cast relies on the check above that this component is the node's Probe. The count is
    // still 5, so the refused writes left the field alone.
    auto* p = static_cast<Probe*>(probe);
    EXPECT_EQ(p->count, 5);
    EXPECT_EQ(p->prefab.path, "Coin");
}

// The delay counts scaled time: 0.9 s pass, the 2 s at time scale 0 add nothing, and 0.2 s more
// make 1.1 s, past the 1 s asked for. The call must neither fire during the stop nor be lost by
// it.
TEST_F(SceneTest, DelayedInvokeRunsInScaledTime) {
    loadScene("s", {{"nodes", {probeNode("P", "p")}}});
    auto* p = node("P")->getComponent<Probe>();
    p->invoke("Bump", 1.0f);
    seconds(0.9f);
    EXPECT_EQ(p->count, 0);
    engine().time().timeScale = 0;
    seconds(2);
    EXPECT_EQ(p->count, 0);
    engine().time().timeScale = 1;
    seconds(0.2f);
    EXPECT_EQ(p->count, 1);
}

// The two ways to load differ: loadSceneNow switches before it returns, while loadScene only notes
// the request for the coming frame. Of two requests in one frame the later one counts, so "three"
// is never loaded and never reported.
TEST_F(SceneTest, SceneLoadReplacesSceneKeepsPersistentNodesAndLastRequestWins) {
    engine().resources().addScene("one", {{"nodes", {probeNode("Keep", "keep"), probeNode("Gone", "gone")}}});
    engine().resources().addScene("two", {{"nodes", {probeNode("Two", "two")}}});
    engine().resources().addScene("three", {{"nodes", {probeNode("Three", "three")}}});
    std::vector<std::string> loaded;
    // Set before the first load, so that "one" is reported as well.
    engine().onSceneLoaded = [&](const std::string& n) { loaded.push_back(n); };
    ASSERT_TRUE(engine().loadSceneNow("one"));
    // Marked while "one" is still the active scene; without this, Keep would go with it as Gone
    // does.
    engine().dontDestroyOnLoad(node("Keep"));
    engine().loadScene("three");
    engine().loadScene("two");
    EXPECT_EQ(engine().activeSceneName(), "one");
    frames(1);
    EXPECT_EQ(engine().activeSceneName(), "two");
    EXPECT_EQ(loaded, (std::vector<std::string>{"one", "two"}));
    EXPECT_NE(engine().find("Keep"), nullptr);
    EXPECT_EQ(engine().find("Gone"), nullptr);
    EXPECT_NE(engine().find("Two"), nullptr);
    EXPECT_EQ(callsOf("gone").back(), "destroy");
}

// The gate is asked once a frame while a scene waits, and a false answer puts the switch off to
// the next frame. Three closed frames ask for "two" three times; the request for "three" then
// takes its place, and the open gate lets it in on the first asking.
TEST_F(SceneTest, AGateHoldsARequestedSceneWhileTheCurrentOnePlaysAndALaterRequestReplacesIt) {
    engine().resources().addScene("one", {{"nodes", {probeNode("One", "one")}}});
    engine().resources().addScene("two", {{"nodes", {probeNode("Two", "two")}}});
    engine().resources().addScene("three", {{"nodes", {probeNode("Three", "three")}}});
    ASSERT_TRUE(engine().loadSceneNow("one"));
    std::vector<std::string> asked;
    bool open = false;
    engine().sceneGate = [&](const std::string& n) {
        asked.push_back(n);
        return open;
    };
    engine().loadScene("two");
    frames(2);
    EXPECT_EQ(engine().activeSceneName(), "one");
    const size_t oneFrames = callsOf("one").size();
    frames(1);
    EXPECT_GT(callsOf("one").size(), oneFrames);  // the current scene still plays
    engine().loadScene("three");
    open = true;
    frames(1);
    EXPECT_EQ(engine().activeSceneName(), "three");
    EXPECT_EQ(asked, (std::vector<std::string>{"two", "two", "two", "three"}));
    frames(1);
    // The count stays at four after one more frame, since nothing waits any longer.
    EXPECT_EQ(asked.size(), 4u);  // asked only while a scene waits
    EXPECT_EQ(engine().find("Two"), nullptr);
}

// There are three ways to a picture: a component's own sprite, a template a node is built from,
// and a text field that happens to hold a template's name, as the Probe label "Puff" does. Text
// that names no template, like "not a thing", adds nothing.
TEST_F(SceneTest, AScenesPicturesAreTheSpritesItsDataAndItsTemplatesName) {
    Resources& res = engine().resources();
    const Sprite* sky = res.addSprite({.name = "sky", .file = "sky.png", .widthPx = 8, .heightPx = 8});
    const Sprite* coin = res.addSprite({.name = "coin", .file = "coin.png", .widthPx = 8, .heightPx = 8});
    const Sprite* puff = res.addSprite({.name = "puff", .file = "puff.png", .widthPx = 8, .heightPx = 8});
    const Sprite* panel = res.addSprite({.name = "panel", .file = "panel.png", .widthPx = 8, .heightPx = 8});
    res.addTemplate("Coin",
                    {{"root", {{"name", "Coin"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", "coin"}}}}}}});
    res.addTemplate("Puff",
                    {{"root", {{"name", "Puff"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", "puff"}}}}}}});
    res.addTemplate(
        "Panel", {{"root", {{"name", "Panel"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", "panel"}}}}}}});
    res.addScene("s", {{"nodes",
                        {{{"name", "Sky"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", "sky"}}}}},
                         {{"name", "Set"}, {"template", "Coin"}},
                         {{"name", "Spawner"}, {"components", {{{"type", "Probe"}, {"label", "Puff"}}}}},
                         {{"name", "Again"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", "sky"}}}}},
                         {{"name", "Words"}, {"components", {{{"type", "Probe"}, {"label", "not a thing"}}}}}}}});
    // A behaviour that makes a template by name brings that template's pictures too.
    const std::multimap<std::string, std::string> made = {{"Probe", "Panel"}};
    // Sky is used by two nodes but listed once. The comparison is of whole lists, so the order is
    // checked too: sky, coin and puff come as the nodes reach them.
    EXPECT_EQ(res.scenePictures("s", made), (std::vector<const Sprite*>{sky, coin, puff, panel}));
    // Without the table of made templates nothing in the data leads to "Panel", so its picture is
    // left out.
    EXPECT_EQ(res.scenePictures("s"), (std::vector<const Sprite*>{sky, coin, puff}));
    EXPECT_TRUE(res.scenePictures("no such scene").empty());
}

// Indexes start at 0, so 1 is "b". An index beyond the two scenes is reported by the call itself,
// before any frame runs.
TEST_F(SceneTest, LoadByBuildIndexUsesBuildOrder) {
    engine().resources().addScene("a", {{"nodes", Json::array()}});
    engine().resources().addScene("b", {{"nodes", Json::array()}});
    engine().resources().setBuildOrder({"a", "b"});
    engine().loadScene(1);
    frames(1);
    EXPECT_EQ(engine().activeSceneName(), "b");
    engine().loadScene(5);
    EXPECT_TRUE(log.contains("build index 5 cannot be loaded"));
}

TEST_F(SceneTest, TemplatesInstantiateWithOrWithoutParent) {
    engine().resources().addTemplate(
        "Coin",
        {{"root",
          {{"name", "Coin"}, {"position", {1, 1, 0}}, {"components", {{{"type", "Probe"}, {"label", "coin"}}}}}}});
    loadScene("s", {{"nodes", {{{"name", "Set"}, {"position", {5, 0, 0}}}}}});
    SceneNode* free = engine().instantiate("Coin");
    EXPECT_EQ(free->worldPosition(), Vec3(1, 1, 0));
    // The position given is in world space and replaces the template's own (1, 1, 0). With the
    // parent at x = 5, the world origin becomes a local x of -5.
    SceneNode* child = engine().instantiate("Coin", {0, 0, 0}, node("Set"));
    EXPECT_EQ(child->parent(), node("Set"));
    EXPECT_EQ(child->localPosition, Vec3(-5, 0, 0));
    // Each copy is created and enabled inside instantiate; no frame has run, so neither has
    // started.
    EXPECT_EQ(callsOf("coin"), (std::vector<std::string>{"create", "enable", "create", "enable"}));
    EXPECT_EQ(engine().instantiate("Missing"), nullptr);
    EXPECT_TRUE(log.contains("Template \"Missing\" cannot be created"));
}

// Node A refers to "B/C", which comes later in the data, so references can be resolved only once
// the whole tree is built. The field "other" takes the node at the path, while "voice" takes the
// AudioSource found on it.
TEST_F(SceneTest, SceneDataSetsFieldsAndResolvesReferences) {
    loadScene("s", {{"nodes",
                     {{{"name", "A"},
                       {"components",
                        {{{"type", "Probe"},
                          {"count", 3},
                          {"speed", 2.5},
                          {"flag", true},
                          {"other", "B/C"},
                          {"look", "coin"},
                          {"points", {{1, 2}, {3, 4, 5}}},
                          {"voice", "B/C"},
                          {"loop", "Yoyo"}}}}},
                      {{"name", "B"}, {"children", {{{"name", "C"}, {"components", {{{"type", "AudioSource"}}}}}}}}}}});
    auto* p = node("A")->getComponent<Probe>();
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->other, node("B/C"));
    ASSERT_NE(p->look, nullptr);
    EXPECT_EQ(p->look->name, "coin");
    // A point given as two numbers gets a z of 0.
    EXPECT_EQ(p->points, (std::vector<Vec3>{{1, 2, 0}, {3, 4, 5}}));
    // Printing turns a reference back into its path and an enum into its name; a list of points
    // comes out as one flat row of numbers.
    EXPECT_EQ(p->type()->field("other")->print(p), "B/C");
    EXPECT_EQ(p->type()->field("points")->print(p), "[1,2,0,3,4,5]");
    EXPECT_EQ(p->voice, node("B/C")->getComponent<AudioSource>());
    EXPECT_EQ(p->type()->field("voice")->print(p), "B/C");
    EXPECT_EQ(p->loop, LoopType::Yoyo);
    EXPECT_EQ(p->type()->field("loop")->print(p), "Yoyo");
}

// One kind of broken scene: what names it when a check fails, doc is the scene data, and message
// is the part of the logged line that must point to the problem.
struct BadScene {
    const char* what;
    Json doc;
    const char* message;
};

TEST_F(SceneTest, BadSceneDataIsRefusedWithFileElementAndProblemAndTheOldSceneStays) {
    // Each case has a single mistake, so the logged line can only be about that one.
    const BadScene cases[] = {
        {"unknown type",
         {{"nodes", {{{"name", "A"}, {"components", {{{"type", "Nope"}}}}}}}},
         "node \"A\": unknown component type \"Nope\""},
        {"unknown field",
         {{"nodes", {{{"name", "A"}, {"components", {{{"type", "Probe"}, {"cnt", 1}}}}}}}},
         "node \"A\", component Probe: unknown field \"cnt\""},
        {"wrong type",
         {{"nodes", {{{"name", "A"}, {"components", {{{"type", "Probe"}, {"count", "x"}}}}}}}},
         "component Probe, field \"count\": expected an integer"},
        {"dangling reference",
         {{"nodes", {{{"name", "A"}, {"components", {{{"type", "Probe"}, {"other", "Z/Y"}}}}}}}},
         "field \"other\": no node at \"Z/Y\""},
        {"missing sprite",
         {{"nodes", {{{"name", "A"}, {"components", {{{"type", "Probe"}, {"look", "nosuch"}}}}}}}},
         "no sprite named \"nosuch\""},
        {"missing template",
         {{"nodes", {{{"name", "A"}, {"components", {{{"type", "Probe"}, {"prefab", "Nope"}}}}}}}},
         "no template \"Nope\""},
        {"bad action",
         {{"nodes",
           {{{"name", "A"},
             {"components", {{{"type", "Button"}, {"onClick", {{{"target", "A"}, {"action", "Bump"}}}}}}}}}}},
         "has no behaviour with the action \"Bump\""},
        {"nameless node", {{"nodes", {{{"components", Json::array()}}}}}, "a node needs a \"name\""},
        {"bad key", {{"nodes", {{{"name", "A"}, {"positon", {1, 2}}}}}}, "node \"A\": unknown key \"positon\""},
        {"bad enum",
         {{"nodes", {{{"name", "A"}, {"components", {{{"type", "PreparedTween"}, {"ease", "Wobbly"}}}}}}}},
         "unknown value \"Wobbly\""},
        {"enum names listed",
         {{"nodes", {{{"name", "A"}, {"components", {{{"type", "Probe"}, {"loop", "Bounce"}}}}}}}},
         "field \"loop\": unknown value \"Bounce\" (one of: Restart, Yoyo)"},
        {"not a list",
         {{"nodes", {{{"name", "A"}, {"components", {{{"type", "Probe"}, {"points", 3}}}}}}}},
         "field \"points\": expected a list, got 3"},
        {"bad list entry",
         {{"nodes", {{{"name", "A"}, {"components", {{{"type", "Probe"}, {"points", {{1, 2}, "x"}}}}}}}}},
         "field \"points\": expected [x], [x, y] or [x, y, z], got \"x\""},
        {"component reference to a node without it",
         {{"nodes", {{{"name", "A"}, {"components", {{{"type", "Probe"}, {"voice", "A"}}}}}}}},
         "node \"A\" has no component of the field's type"},
        {"component reference not a path",
         {{"nodes", {{{"name", "A"}, {"components", {{{"type", "Probe"}, {"voice", 4}}}}}}}},
         "field \"voice\": expected a node path, got 4"},
    };
    // A working scene comes first, so that each refusal can be seen to leave it in place.
    loadScene("good", {{"nodes", {probeNode("Good", "good")}}});
    for (auto& c : cases) {
        // Emptied for each case, because exactly one line is expected: a bad scene is reported
        // once, not once for every step that fails after it.
        log.clear();
        // All cases use the same scene name, so each one replaces the data of the one before.
        engine().resources().addScene("bad", c.doc);
        EXPECT_FALSE(engine().loadSceneNow("bad")) << c.what;
        ASSERT_EQ(log.lines().size(), 1u) << c.what;
        const std::string& line = log.lines()[0].text;
        EXPECT_NE(line.find("Scene \"bad\" cannot be loaded"), std::string::npos) << line;
        EXPECT_NE(line.find("scenes/bad.json"), std::string::npos) << line;
        EXPECT_NE(line.find(c.message), std::string::npos) << c.what << ": " << line;
        // The old scene is still active and its node still there, so the data must be checked
        // before anything of the current scene is torn down.
        EXPECT_EQ(engine().activeSceneName(), "good");
        EXPECT_NE(engine().find("Good"), nullptr);
    }
    EXPECT_FALSE(engine().loadSceneNow("no_such_scene"));
    EXPECT_TRUE(log.contains("file not found"));
    EXPECT_FALSE(engine().loadSceneNow("../escape"));
}

TEST_F(SceneTest, TemplateNodesIncludeTemplatesWithOverridesAndRefuseCycles) {
    engine().resources().addTemplate("Badge", {{"root", {{"name", "Badge"}, {"children", {{{"name", "Icon"}}}}}}});
    // The node's own name and position win over those of the template's root, while the children
    // come along unchanged: hence "Mine/Icon" and not "Badge/Icon".
    loadScene("s", {{"nodes", {{{"template", "Badge"}, {"name", "Mine"}, {"position", {2, 3}}}}}});
    ASSERT_NE(engine().find("Mine/Icon"), nullptr);
    EXPECT_EQ(node("Mine")->localPosition, Vec3(2, 3, 0));
    // The template contains itself. Adding it is accepted; the endless nesting is stopped only
    // when a scene is built from it, by a limit on depth that refuses the load instead of
    // recursing forever.
    engine().resources().addTemplate("Loop", {{"root", {{"name", "L"}, {"children", {{{"template", "Loop"}}}}}}});
    engine().resources().addScene("loop", {{"nodes", {{{"template", "Loop"}}}}});
    EXPECT_FALSE(engine().loadSceneNow("loop"));
    EXPECT_TRUE(log.contains("nest too deep"));
}

// Two tweens on one node move it up from -7 to -3.8 ("Bar2") and back down ("Bar1"). Each lasts
// 0.5 s, so the waits of 0.6 s leave room for it to finish.
TEST_F(SceneTest, PreparedTweensPlayAndRewindById) {
    loadScene(
        "s",
        {{"nodes",
          {{{"name", "Bar"},
            {"position", {0, -7}},
            {"components",
             {{{"type", "PreparedTween"}, {"id", "Bar2"}, {"kind", "MoveLocalY"}, {"to", {-3.8}}, {"duration", 0.5}},
              {{"type", "PreparedTween"},
               {"id", "Bar1"},
               {"kind", "MoveLocalY"},
               {"useFrom", true},
               {"from", {-3.8}},
               {"to", {-7}},
               {"duration", 0.5}}}}}}}});
    SceneNode* bar = node("Bar");
    // The result is the number of tweens started. It is 1 although the node has two, since only
    // those with the given id play.
    EXPECT_EQ(PreparedTween::playById(bar, "Bar2"), 1);
    seconds(0.6f);
    EXPECT_FLOAT_EQ(bar->localPosition.y, -3.8f);
    PreparedTween::playById(bar, "Bar1");
    seconds(0.6f);
    EXPECT_FLOAT_EQ(bar->localPosition.y, -7.0f);
    // A finished tween plays again only after a rewind.
    PreparedTween::playById(bar, "Bar2");
    seconds(0.6f);
    // Still at the lower end: the call had no effect on the finished tween.
    EXPECT_FLOAT_EQ(bar->localPosition.y, -7.0f);
    PreparedTween::rewindAll(bar);
    PreparedTween::playById(bar, "Bar2");
    seconds(0.6f);
    EXPECT_FLOAT_EQ(bar->localPosition.y, -3.8f);
}

// The data lists the nodes in a different order from the one they are drawn in. The UI image comes
// first but is drawn last, over the world, and the star at order -5 goes before the coin at 5.
TEST_F(SceneTest, DrawListOrdersWorldBeforeUiBySortingOrder) {
    loadScene(
        "s",
        {{"nodes",
          {cameraNode(),
           {{"name", "Ui"}, {"components", {{{"type", "UIImage"}, {"sprite", "coin"}, {"fillAmount", 0.5}}}}},
           {{"name", "Front"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", "coin"}, {"sortingOrder", 5}}}}},
           {{"name", "Back"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", "star"}, {"sortingOrder", -5}}}}},
           {{"name", "Hidden"},
            {"active", false},
            {"components", {{{"type", "SpriteRenderer"}, {"sprite", "coin"}}}}}}}});
    DrawList dl;
    engine().buildDrawList(dl);
    // Three items from four pictures: the inactive node is left out. Asserted because the lines
    // below index into the list.
    ASSERT_EQ(dl.items.size(), 3u);
    EXPECT_EQ(dl.items[0].sprite->name, "star");
    EXPECT_EQ(dl.items[1].sortingOrder, 5);
    EXPECT_TRUE(dl.items[2].ui);
    EXPECT_FLOAT_EQ(dl.items[2].fillAmount, 0.5f);
    EXPECT_EQ(dl.camera.position, Vec3(0, 0, -10));
}

}  // namespace
}  // namespace soothe::test
