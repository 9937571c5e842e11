// Template includes with overrides: the toy frame as a toy scene uses it,
// and the errors a scene author gets for an override that misses.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Button.h"
#include "core/PreparedTween.h"
#include "core/Visual.h"
#include "support/Fixture.h"
#include "support/Probe.h"

namespace soothe::test {
namespace {

// Returns a list even for a single binding, and writes the arg key just when a number is passed.
// binding("Bump") therefore carries no argument, while binding("Set", 7) carries the 7 that the
// click on Item7 must deliver.
Json binding(const std::string& action, std::optional<int> arg = std::nullopt) {
    Json b = {{"target", "Toy"}, {"action", action}};
    if (arg) b["arg"] = *arg;
    // Json::array makes the list explicit. A braced Json around one value can be read as a copy of
    // that value, depending on the compiler.
    return Json::array({b});
}

// In the overrides "." addresses the slot's own root node and "Icon" a child below it. The x
// position steps by 2: slot 1 sits at -6 + 2 = -4 and slot 8 at -6 + 16 = 10.
Json slot(int n, const std::string& icon) {
    return {{"template", "BarSlot"},
            {"name", "Item" + std::to_string(n)},
            {"position", {-6 + 2 * n, 0.05, 0}},
            {"overrides",
             {{".", {{"Button", {{"onClick", binding("Set", n)}}}}}, {"Icon", {{"UIImage", {{"sprite", icon}}}}}}}};
}

// A toy scene the way the slime toy writes it: renamed root, eight slots,
// its own end-button start, a hidden counter and its own bar height.
Json toyScene(Json frameOverrides) {
    // The name given here replaces the one on the template's root, so paths in the tests and in
    // error messages start with "Canvas (1)".
    Json frame = {{"template", "ToyFrame"}, {"name", "Canvas (1)"}, {"overrides", std::move(frameOverrides)}};
    // The Toy node stands after the frame whose buttons target it by name, so a binding has to
    // reach a node listed later in the scene.
    return {{"nodes", {cameraNode(), frame, {{"name", "Toy"}, {"components", {{{"type", "Probe"}}}}}}}};
}

// Keys are node paths relative to the frame's root, and "Back/Icon" reaches into a template nested
// in the frame. The number after # counts from zero, so PreparedTween#1 is the second tween of
// Bar. The "children" list adds nodes rather than changing existing ones.
Json slimeOverrides() {
    Json slots = Json::array();
    const std::vector<std::string> icons = {"item_donut", "item_can",   "item_duck", "item_cake",
                                            "item_glass", "item_donut", "item_can",  "item_duck"};
    // Counting starts at 1 to match the names Item1 to Item8, while the icon list starts at 0:
    // Item8 takes icons[7], "item_duck".
    for (int i = 1; i <= 8; ++i) slots.push_back(slot(i, icons[size_t(i - 1)]));
    return {{"PanelBtn", {{"Button", {{"onClick", binding("Bump")}}}}},
            {"Back", {{"position", {0, -7.5, 0}}, {"Button", {{"onClick", binding("Bump")}}}}},
            {"Back/Icon", {{"UIImage", {{"sprite", "icon_home"}}}}},
            {"CoinCounter", {{"active", false}}},
            {"Bar", {{"PreparedTween#1", {{"from", {-3.5, 0}}}}, {"children", slots}}}};
}

class TemplateTest : public EngineTest {};

TEST_F(TemplateTest, OverridesReachNodesBelowTheRootAndSlotsAreAddedByTheScene) {
    loadScene("Toy", toyScene(slimeOverrides()));
    EXPECT_EQ(engine().find("Canvas"), nullptr) << "the root took the scene's name";
    SceneNode* bar = node("Canvas (1)/Bar");
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->childCount(), 8);
    EXPECT_EQ(node("Canvas (1)/Bar/Item8/Icon")->getComponent<UIImage>()->sprite->name, "item_duck");
    EXPECT_EQ(node("Canvas (1)/Bar/Item1/Icon")->getComponent<UIImage>()->sprite->name, "item_donut");
    EXPECT_FLOAT_EQ(node("Canvas (1)/Back")->localPosition.y, -7.5f);
    EXPECT_FLOAT_EQ(node("Canvas (1)/Replay")->localPosition.y, -7.6f) << "untouched nodes keep the template's values";
    EXPECT_EQ(node("Canvas (1)/Back/Icon")->getComponent<UIImage>()->sprite->name, "icon_home");
    EXPECT_EQ(node("Canvas (1)/Replay/Icon")->getComponent<UIImage>()->sprite->name, "icon_replay");
    EXPECT_FALSE(node("Canvas (1)/CoinCounter")->activeSelf());
    // The second tween of the bar changed, the first kept the template's values.
    auto tweens = bar->getComponents<PreparedTween>();
    // Must stop the test on failure, because both entries are indexed next.
    ASSERT_EQ(tweens.size(), 2u);
    EXPECT_FLOAT_EQ(tweens[1]->from.x, -3.5f);
    EXPECT_FLOAT_EQ(tweens[0]->to.x, -3.95f);
    // Bindings written in the scene reach the scene's own controller.
    auto* toy = node("Toy")->getComponent<Probe>();
    node("Canvas (1)/Bar/Item7")->getComponent<Button>()->click();
    EXPECT_EQ(toy->lastArg, 7);
    node("Canvas (1)/PanelBtn")->getComponent<Button>()->click();
    node("Canvas (1)/Back")->getComponent<Button>()->click();
    // PanelBtn and Back are both bound to Bump, one click each. The click on Item7 went to Set and
    // must not add to this count.
    EXPECT_EQ(toy->count, 2);
}

TEST_F(TemplateTest, AnOverrideThatMissesIsALoadErrorNamingFileAndPath) {
    struct Case {
        const char* what;
        Json overrides;
        std::string error;
    };
    // Prefix of errors found while applying the frame's own overrides. Two cases do without it: a
    // miss inside the nested template names RoundButton and just the rest of the path, and a bad
    // value is reported at the node and field where it ends up.
    const std::string at = "template \"ToyFrame\" at \"Canvas (1)\": ";
    const std::vector<Case> cases = {
        {"no such node",
         {{"Bar/Itme1", {{"active", false}}}},
         at + "override \"Bar/Itme1\": no node \"Itme1\" below \"Canvas (1)/Bar\""},
        {"a field the component lacks",
         {{"PanelBtn", {{"UIImage", {{"sprit", "icon_home"}}}}}},
         at + "override of \"Canvas (1)/PanelBtn\": component UIImage has no field \"sprit\""},
        {"a component the node lacks",
         {{"CoinSet", {{"UIImage", {{"sprite", "icon_home"}}}}}},
         at + "override of \"Canvas (1)/CoinSet\": the node has no component UIImage"},
        {"a third tween of two",
         {{"Bar", {{"PreparedTween#2", {{"duration", 1}}}}}},
         at + "override of \"Canvas (1)/Bar\": the node has no component PreparedTween#2 (it has 2 of that type)"},
        {"a node inside a nested template",
         {{"Back/Iconn", {{"active", false}}}},
         "template \"RoundButton\" at \"Canvas (1)/Back\": override \"Iconn\": no node \"Iconn\" below \"Back\""},
        {"an empty path segment", {{"Bar//Item", {{"active", false}}}}, at + "override \"Bar//Item\": empty node name"},
        {"a bad value, named where it lands",
         {{"Back/Icon", {{"UIImage", {{"sprite", "no_such_sprite"}}}}}},
         "node \"Canvas (1)/Back/Icon\", component UIImage, field \"sprite\": no sprite named \"no_such_sprite\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a line logged by an earlier case could satisfy the check of a later one.
        log.clear();
        engine().resources().addScene("Bad", toyScene(c.overrides));
        EXPECT_FALSE(engine().loadSceneNow("Bad"));
        // The whole line must match the scene's path, a colon and the expected text. On failure
        // the last logged line is printed, with a guard because back() on an empty list is
        // undefined.
        EXPECT_TRUE(log.contains(engine().resources().scenePath("Bad") + ": " + c.error))
            << (log.lines().empty() ? std::string() : log.lines().back().text);
    }
}

TEST_F(TemplateTest, ThePressSceneTakesItsWholeFrameFromTheTemplate) {
    const Json& doc = engine().resources().sceneFile("ZUPScene5");
    // Looks at the raw document before loading: a node without a name counts as "". The loaded
    // scene must still have a Canvas, which then comes from the template's root.
    for (auto& n : doc["nodes"])
        EXPECT_NE(n.value("name", ""), "Canvas") << "the frame's UI belongs in ToyFrame, not in the toy scene";
    ASSERT_TRUE(engine().loadSceneNow("ZUPScene5"));
    for (const char* path : {"Canvas/Bar/Item5/Icon", "Canvas/PanelBtn", "Canvas/Back/Icon", "Canvas/Replay",
                             "Canvas/CoinSet", "Canvas/CoinCounter/CoinText"})
        EXPECT_NE(engine().find(path, true), nullptr) << path;
}

}  // namespace
}  // namespace soothe::test
