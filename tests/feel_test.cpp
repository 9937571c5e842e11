// Every touch answers: each button of every scene in the build and of every
// template plays a sound and moves when pressed. New scenes are covered by
// being listed in data/build.json or under data/templates.
#include <filesystem>
#include <string>
#include <vector>

#include "core/Button.h"
#include "core/Resources.h"
#include "support/Fixture.h"
#include "support/Probe.h"
#include "support/RunServices.h"
#include "touch/PressButton.h"

namespace soothe::test {
namespace {

std::string pathOf(const SceneNode* n) {
    std::string p = n->name;
    for (const SceneNode* u = n->parent(); u; u = u->parent()) p = u->name + "/" + p;
    return p;
}

class FeelTest : public EngineTest {
protected:
    // Every button below the loaded roots, inactive ones included.
    std::vector<std::string> silentOrStill() {
        std::vector<std::string> bad;
        std::vector<const SceneNode*> todo;
        for (auto& r : engine().roots()) todo.push_back(r.get());
        while (!todo.empty()) {
            const SceneNode* n = todo.back();
            todo.pop_back();
            for (auto& c : n->children()) todo.push_back(c.get());
            if (auto* b = n->getComponent<Button>()) {
                if (!b->feedback) {
                    if (!b->onClick.empty()) bad.push_back(pathOf(n) + ": a touch blocker with bindings");
                } else {
                    if (!b->pressClip()) bad.push_back(pathOf(n) + ": no click sound");
                    if (b->pressedScale == 1 || b->pressedScale <= 0) bad.push_back(pathOf(n) + ": no press motion");
                }
            }
            if (auto* p = n->getComponent<PressButton>()) {
                if (!p->buttonDownSound && !p->buttonUpSound && !p->buttonPressedSound)
                    bad.push_back(pathOf(n) + ": press button without a sound");
                if (p->targetScale == 1 && !p->motionByReceiver) bad.push_back(pathOf(n) + ": press button without motion");
            }
        }
        return bad;
    }
    int countButtons() {
        int count = 0;
        std::vector<const SceneNode*> todo;
        for (auto& r : engine().roots()) todo.push_back(r.get());
        while (!todo.empty()) {
            const SceneNode* n = todo.back();
            todo.pop_back();
            for (auto& c : n->children()) todo.push_back(c.get());
            if (n->getComponent<Button>() || n->getComponent<PressButton>()) ++count;
        }
        return count;
    }
};

TEST_F(FeelTest, EveryButtonOfEveryBuiltSceneAnswersWithSoundAndMotion) {
    addRunServices(engine());
    const auto scenes = engine().resources().buildOrder();
    ASSERT_FALSE(scenes.empty());
    int total = 0;
    for (const std::string& name : scenes) {
        ASSERT_TRUE(engine().loadSceneNow(name)) << name;
        total += countButtons();
        EXPECT_EQ(silentOrStill(), std::vector<std::string>{}) << "scene " << name;
    }
    EXPECT_GT(total, 10) << "the walk found the menu, carousel and toy buttons";
}

TEST_F(FeelTest, EveryButtonOfEveryTemplateAnswersWithSoundAndMotion) {
    addRunServices(engine());
    loadScene("Empty", {{"nodes", Json::array()}});
    const auto dir = engine().resources().dataDir() / "templates";
    int templates = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().extension() != ".json") continue;
        const std::string name = e.path().stem().string();
        ASSERT_NE(engine().instantiate(name), nullptr) << name;
        EXPECT_EQ(silentOrStill(), std::vector<std::string>{}) << "template " << name;
        ++templates;
    }
    EXPECT_GT(templates, 5);
}

TEST_F(FeelTest, ThePressSoundIsTheButtonsOwnOrTheDefaultClickAndAShadeStaysQuiet) {
    loadScene(
        "s",
        {{"nodes",
          {{{"name", "Cam"}, {"tag", "MainCamera"}, {"position", {0, 0, -10}}, {"components", {{{"type", "Camera"}}}}},
           {{"name", "Plain"},
            {"components", {{{"type", "UIImage"}, {"sprite", "btn_pill_green"}}, {{"type", "Button"}}}}},
           {{"name", "Own"},
            {"components",
             {{{"type", "UIImage"}, {"sprite", "btn_pill_green"}}, {{"type", "Button"}, {"clickSound", "Pop"}}}}},
           {{"name", "Shade"},
            {"components",
             {{{"type", "UIImage"}, {"sprite", "overlay_shade"}}, {{"type", "Button"}, {"feedback", false}}}}}}}});
    const AudioClip* plain = node("Plain")->getComponent<Button>()->pressClip();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->name, Button::kDefaultClickSound);
    ASSERT_NE(node("Own")->getComponent<Button>()->pressClip(), nullptr);
    EXPECT_EQ(node("Own")->getComponent<Button>()->pressClip()->name, "Pop");
    EXPECT_EQ(node("Shade")->getComponent<Button>()->pressClip(), nullptr);
}

TEST_F(FeelTest, ReleaseSpringsPastRestAndSettlesAndACancelledPressDoesNotClick) {
    loadScene(
        "s",
        {{"nodes",
          {{{"name", "Cam"}, {"tag", "MainCamera"}, {"position", {0, 0, -10}}, {"components", {{{"type", "Camera"}}}}},
           {{"name", "Target"}, {"components", {{{"type", "Probe"}}}}},
           {{"name", "Play"},
            {"components",
             {{{"type", "UIImage"}, {"sprite", "btn_pill_green"}},
              {{"type", "Button"}, {"onClick", {{{"target", "Target"}, {"action", "Set"}, {"arg", 3}}}}}}}}}}});
    SceneNode* play = node("Play");
    auto* probe = node("Target")->getComponent<Probe>();
    pointerDown({0, 0, 0});
    frames(1);
    EXPECT_FLOAT_EQ(play->localScale.x, 0.9f);
    pointerUp({0, 0, 0});
    float most = 0;
    for (int i = 0; i < 20; ++i) {
        frames(1);
        most = std::max(most, play->localScale.x);
    }
    EXPECT_GT(most, 1.0f) << "overshoots: a bounce, not a snap";
    EXPECT_FLOAT_EQ(play->localScale.x, 1.0f);
    EXPECT_EQ(probe->lastArg, 3);

    probe->lastArg = -1;
    pointerDown({0, 0, 0});
    frames(1);
    play->getComponent<Button>()->cancelPress();
    pointerUp({0, 0, 0});
    seconds(0.3f);
    EXPECT_EQ(probe->lastArg, -1);
    EXPECT_FLOAT_EQ(play->localScale.x, 1.0f);
}

}  // namespace
}  // namespace soothe::test
