// Every touch answers: each button of every scene in the build and of every
// template plays a sound and moves when pressed. New scenes are covered by
// being listed in data/build.json or under data/templates.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Button.h"
#include "core/ParticleSystem.h"
#include "core/Resources.h"
#include "core/Visual.h"
#include "flow/CarouselPager.h"
#include "flow/ZUPScene2.h"
#include "minigames/PressImpact.h"
#include "minigames/TrayHint.h"
#include "minigames/ZUPScene5Press.h"
#include "shell/LocalizationManager.h"
#include "standins/HostOverlays.h"
#include "support/Fixture.h"
#include "support/Probe.h"
#include "support/RunServices.h"
#include "touch/PressButton.h"
#include "touch/cs2dButton.h"

namespace soothe::test {
namespace {

// Checks that buttons answer a touch, first by walking whole scenes and templates, then by playing
// single interactions frame by frame. silentOrStill() collects descriptions instead of asserting,
// so a test compares the result with an empty list and a failure prints every offending path at
// once. The interaction tests load a scene, let it run, send pointer input or click a button
// directly, and step frames before they read scales, colours and counters. Tests on the game's own
// scenes call addRunServices() before the load.
class FeelTest : public EngineTest {
protected:
    // Every button that would give no sound or no motion.
    std::vector<std::string> silentOrStill() {
        std::vector<std::string> bad;
        eachNode([&](const SceneNode* n) {
            if (auto* b = n->getComponent<Button>()) {
                // A button with feedback off is excused from sound and motion, but only while it
                // does nothing: with a click binding it counts as a real button and is reported.
                if (!b->feedback) {
                    if (!b->onClick.empty()) bad.push_back(n->path() + ": a touch blocker with bindings");
                } else {
                    // pressClip() falls back to the default click, so null here means that not
                    // even the default was found.
                    if (!b->pressClip()) bad.push_back(n->path() + ": no click sound");
                    // A scale of 1 shows no change, and one of 0 or less would make the picture
                    // vanish or flip; 0.85 passes.
                    if (b->pressedScale == 1 || b->pressedScale <= 0) bad.push_back(n->path() + ": no press motion");
                }
            }
            if (auto* p = n->getComponent<PressButton>()) {
                // One sound out of the three is enough.
                if (!p->buttonDownSound && !p->buttonUpSound && !p->buttonPressedSound)
                    bad.push_back(n->path() + ": press button without a sound");
                // A scale of 1 is accepted only where motionByReceiver is set.
                if (p->targetScale == 1 && !p->motionByReceiver)
                    bad.push_back(n->path() + ": press button without motion");
            }
        });
        return bad;
    }
    int countButtons() {
        int count = 0;
        // The || turns the two pointers into 0 or 1, so a node with both kinds of button counts
        // once.
        eachNode([&](const SceneNode* n) { count += n->getComponent<Button>() || n->getComponent<PressButton>(); });
        return count;
    }
};

TEST_F(FeelTest, EveryButtonOfEveryBuiltSceneAnswersWithSoundAndMotion) {
    addRunServices(engine());
    const auto scenes = engine().resources().buildOrder();
    // With an empty list the loop below would check nothing and the test would still pass.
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
        // The file name without ".json" is the template's name. Nothing removes the instances
        // between rounds, so each walk also meets the earlier ones, and a bad button is reported
        // again under the templates that follow it.
        ASSERT_NE(engine().instantiate(name), nullptr) << name;
        EXPECT_EQ(silentOrStill(), std::vector<std::string>{}) << "template " << name;
        ++templates;
    }
    // Guards against a wrong or empty folder, where the loop would have nothing to check.
    EXPECT_GT(templates, 5);
}

TEST_F(FeelTest, ThePressSoundIsTheButtonsOwnOrTheDefaultClickAndAShadeStaysQuiet) {
    loadScene(
        "s", {{"nodes",
               {cameraNode(),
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
    // With feedback off there is no clip at all, not even the default one.
    EXPECT_EQ(node("Shade")->getComponent<Button>()->pressClip(), nullptr);
}

TEST_F(FeelTest, APressSquashesDeepAndTheReleaseSpringsPastRestAndSettlesAndACancelledPressDoesNotClick) {
    loadScene("s",
              {{"nodes",
                {cameraNode(),
                 {{"name", "Target"}, {"components", {{{"type", "Probe"}}}}},
                 {{"name", "Play"},
                  {"components",
                   {{{"type", "UIImage"}, {"sprite", "btn_pill_green"}},
                    {{"type", "Button"}, {"onClick", {{{"target", "Target"}, {"action", "Set"}, {"arg", 3}}}}}}}}}}});
    SceneNode* play = node("Play");
    auto* button = play->getComponent<Button>();
    auto* probe = node("Target")->getComponent<Probe>();
    EXPECT_LE(button->pressedScale, 0.85f) << "deep enough to read on a phone";

    // The quickest tap (one frame) still shows the whole squash before the spring.
    for (const int heldFrames : {1, 30}) {
        SCOPED_TRACE(heldFrames);
        // Reset to a value the button does not send (its arg is 3), so each round proves a click
        // of its own.
        probe->lastArg = -1;
        pointerDown({0, 0, 0});
        frames(1);
        EXPECT_LT(play->localScale.x, 1.0f) << "answers in the frame of the touch";
        // For a tap of one frame this runs no further frame, and the pointer goes up while the
        // squash may still be under way.
        frames(heldFrames - 1);
        if (heldFrames > 10) {
            EXPECT_FLOAT_EQ(play->localScale.x, button->pressedScale) << "held: stays squashed";
        }
        // least starts from the scale at release, in case that is already the lowest. dipAfterPeak
        // starts at 2, above the scales expected here, so the first sample replaces it.
        float least = play->localScale.x, most = 0, dipAfterPeak = 2;
        pointerUp({0, 0, 0});
        for (int i = 0; i < 40; ++i) {
            frames(1);
            const float s = play->localScale.x;
            least = std::min(least, s);
            // A new peak restarts the dip, so only what follows the highest point counts. For the
            // scales 0.8, 1.06, 0.98, 1 the peak is 1.06 and the dip 0.98; without the restart the
            // dip would stay at 0.8, from the squash itself, and prove no swing back.
            if (s > most) {
                most = s;
                dipAfterPeak = 2;
            }
            dipAfterPeak = std::min(dipAfterPeak, s);
        }
        EXPECT_NEAR(least, button->pressedScale, 0.01f) << "the full squash shows";
        EXPECT_GT(most, 1.04f) << "springs visibly past rest";
        EXPECT_LT(dipAfterPeak, 1.0f) << "and swings back under it";
        EXPECT_FLOAT_EQ(play->localScale.x, 1.0f) << "settled within the release time";
        EXPECT_EQ(probe->lastArg, 3);
    }

    probe->lastArg = -1;
    pointerDown({0, 0, 0});
    frames(1);
    // The press is called off while the pointer is still down, so the release that follows has no
    // press to complete: no click, and the scale returns to rest.
    button->cancelPress();
    pointerUp({0, 0, 0});
    seconds(0.3f);
    EXPECT_EQ(probe->lastArg, -1);
    EXPECT_FLOAT_EQ(play->localScale.x, 1.0f);
}

TEST_F(FeelTest, ASwipeOverTheCarouselPagesItAndTheDotsAndArrowsFollow) {
    addRunServices(engine());
    ASSERT_TRUE(engine().loadSceneNow("ZUPScene2"));
    frames(2);
    auto* menu = node("Menu")->getComponent<ZUPScene2>();
    auto* dot1 = node("Pager/Dots/Dot1")->getComponent<UIImage>();
    auto* dot2 = node("Pager/Dots/Dot2")->getComponent<UIImage>();
    auto* back = node("Canvas/Backward")->getComponent<UIImage>();
    auto* fwd = node("Canvas/Forward")->getComponent<UIImage>();
    EXPECT_LT(back->color.a, 1.0f) << "no page before the first";
    EXPECT_FLOAT_EQ(fwd->color.a, 1.0f);
    auto* pager = node("Pager")->getComponent<CarouselPager>();
    EXPECT_EQ(dot1->color.g, pager->dotOn.g) << "the first dot is lit";
    EXPECT_EQ(dot2->color.g, pager->dotOff.g);
    // A copy, since dot1 itself changes colour when the page turns and the lit look is still
    // needed for dot2.
    const Color firstDot = dot1->color;

    // Drag from the middle card to the left: the next page, and no level opens.
    const Vec3 card = node("Canvas/Scroll/Card2")->worldPosition();
    // Moves out in six equal steps, for -3 by 0.5 each, and then returns to the start. Press and
    // release fall on the same point, so a swipe can be told from a tap only by the way travelled
    // in between.
    auto drag = [&](float dx) {
        down(card);
        for (int i = 1; i <= 6; ++i) moveTo(card + Vec3{dx * float(i) / 6, 0, 0});
        moveTo(card);
        up(card);  // back over the card it started on
    };
    drag(-3);
    // The log names the page that was left, while currentPage() already gives the new one.
    EXPECT_TRUE(log.has("Forward0"));
    EXPECT_EQ(menu->currentPage(), 1);
    seconds(1.2f);
    EXPECT_FLOAT_EQ(node("Canvas/Scroll")->localPosition.x, -18.0f);
    EXPECT_FALSE(log.has("magic")) << "the drag did not select the card";
    // Choosing a card would have brought up this canvas for the fade.
    EXPECT_EQ(engine().find("LoadingCanvas"), nullptr);
    EXPECT_FLOAT_EQ(back->color.a, 1.0f);
    EXPECT_LT(fwd->color.a, 1.0f) << "the last page dims Forward";
    EXPECT_EQ(dot2->color.r, firstDot.r);
    EXPECT_EQ(dot2->color.a, firstDot.a) << "the second dot is now the lit one";

    // A short drag is a tap, not a swipe; the other way pages back.
    drag(-0.5f);
    EXPECT_EQ(menu->currentPage(), 1);
    drag(3);
    EXPECT_TRUE(log.has("Backward1"));
    EXPECT_EQ(menu->currentPage(), 0);
    // The drags of -3 and 3 count and the one of -0.5 does not. The page index alone could not
    // show this, since page 1 is the last and a swipe to the left would have stayed there anyway.
    EXPECT_EQ(node("Pager")->getComponent<CarouselPager>()->swipes(), 2);
}

TEST_F(FeelTest, ThePowerButtonBeforeAChoiceNudgesTheTrayAndAChoiceLightsItsSlot) {
    addRunServices(engine());
    ASSERT_TRUE(engine().loadSceneNow("ZUPScene5"));
    frames(1);
    seconds(1.0f);
    auto* hint = node("TrayHint")->getComponent<TrayHint>();
    auto* line = node("TrayHint")->getComponent<Text>();
    EXPECT_FLOAT_EQ(line->color.a, 0);
    // The engine's input takes screen points, unlike the fixture's own pointerDown(), which takes
    // world positions.
    const Vec2 power = engine().worldToScreen(node("PowerBtn")->worldPosition());
    engine().input().pointerDown(power);
    frames(1);
    engine().input().pointerUp(power);
    // Stops at the first nudge or after 30 frames, half a second, so a press that never completes
    // fails the check below instead of hanging the test.
    for (int i = 0; i < 30 && hint->nudges() == 0; ++i) frames(1);  // the press completes after its grow-back
    EXPECT_EQ(hint->nudges(), 1);
    seconds(0.3f);
    EXPECT_FLOAT_EQ(line->color.a, 1) << "the line shows";
    EXPECT_GT(node("Canvas/Bar")->localScale.x, 1.0f) << "the tray bounces";
    seconds(2.5f);
    EXPECT_FLOAT_EQ(line->color.a, 0) << "and goes again";
    // The bounce has to give back the exact scale and leave the bar's position alone.
    EXPECT_FLOAT_EQ(node("Canvas/Bar")->localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(node("Canvas/Bar")->localPosition.y, -3.95f) << "the slide is the frame's";

    node("Canvas/Bar/Item3")->getComponent<Button>()->click();
    EXPECT_EQ(hint->chosen(), node("Canvas/Bar/Item3")->getComponent<Button>());
    // The lit slot is told by its blue channel, which falls below 1 and must be back at exactly 1
    // once another slot is chosen.
    EXPECT_LT(node("Canvas/Bar/Item3")->getComponent<UIImage>()->color.b, 1.0f) << "lit";
    node("Canvas/Bar/Item1")->getComponent<Button>()->click();
    EXPECT_FLOAT_EQ(node("Canvas/Bar/Item3")->getComponent<UIImage>()->color.b, 1.0f) << "only the last choice is lit";
    seconds(3.1f);
    engine().input().pointerDown(power);
    frames(1);
    engine().input().pointerUp(power);
    auto* button = node("PowerBtn")->getComponent<cs2dButton>();
    for (int i = 0; i < 30 && button->enabled(); ++i) frames(1);
    EXPECT_FALSE(button->enabled()) << "the press runs";
    // Still the one nudge from the first press; the counter is not reset in between.
    EXPECT_EQ(hint->nudges(), 1) << "after a choice, no nudge";
}

TEST_F(FeelTest, TheImpactComesWhenTheObjectGivesWayOncePerPlay) {
    addRunServices(engine());
    for (int item : {2, 5}) {
        SCOPED_TRACE(item);
        // Loading again for each item gives a fresh PressImpact that has neither started nor hit.
        // The pointers below must be looked up after the load, since the former scene's nodes are
        // gone.
        ASSERT_TRUE(engine().loadSceneNow("ZUPScene5"));
        frames(1);
        auto* impact = node("Impact")->getComponent<PressImpact>();
        auto* crumbs = node("Crumbs")->getComponent<ParticleSystem>();
        node("Canvas/Bar/Item" + std::to_string(item))->getComponent<Button>()->click();
        seconds(3.1f);
        EXPECT_FALSE(impact->hasStarted());
        const Vec2 power = engine().worldToScreen(node("PowerBtn")->worldPosition());
        engine().input().pointerDown(power);
        frames(1);
        engine().input().pointerUp(power);
        auto* button = node("PowerBtn")->getComponent<cs2dButton>();
        for (int i = 0; i < 30 && button->enabled(); ++i) frames(1);
        // One more frame after the button goes disabled, before the impact is expected to have
        // started.
        frames(1);
        EXPECT_TRUE(impact->hasStarted()) << "the whoosh as the head sets off";
        EXPECT_FALSE(impact->hasHit());
        // An object starts to flatten under the head at 3 s; glass shatters at 4 s.
        int frame = 0;
        // The limit of 600 frames is 10 s. An impact that never comes ends the loop there and
        // fails the time check.
        while (!impact->hasHit() && frame < 600) {
            EXPECT_FALSE(crumbs->isPlaying());
            frames(1);
            ++frame;
        }
        const float at = float(frame) / 60;
        // 180 frames make 3 s. The tolerance of 0.05 s is three frames, which leaves room for the
        // frame run before the count began.
        EXPECT_NEAR(at, item == ZUPScene5Press::kGlassItem ? 4.0f : 3.0f, 0.05f);
        EXPECT_TRUE(crumbs->isPlaying());
        // The height of the contact surface: the head's position less its distance down to the
        // face that touches the object.
        const float face = node("Hydrolic")->worldPosition().y - impact->contactBelowHead;
        EXPECT_NEAR(node("Crumbs")->worldPosition().y, face, 0.25f) << "they burst where head and object meet";
        // Items are numbered from 1 and the colours from 0, so item 2 takes colour 1.
        const Color want = impact->crumbColours[size_t(item - 1)];
        EXPECT_FLOAT_EQ(crumbs->startColor.r, want.r) << "crumbs in the object's colour";
        EXPECT_FLOAT_EQ(crumbs->startColor.b, want.b);
    }
}

TEST_F(FeelTest, ThePurchaseOverlayNamesTheProductAndItsPrice) {
    loadScene("Empty", {{"nodes", Json::array()}});
    SceneNode* pay = engine().instantiate("HostPay");
    ASSERT_NE(pay, nullptr);
    auto* dialog = pay->getComponent<HostPayDialog>();
    dialog->setProduct(0);
    EXPECT_EQ(dialog->product->text, "金币礼包 · 1000 金币");
    EXPECT_EQ(dialog->price->text, "¥6.00");
    dialog->setProduct(7);  // a product the table does not know
    EXPECT_EQ(dialog->product->text, "商品编号 7");
    // The price must be emptied, or the last product's ¥6.00 would stand beside an unknown one.
    EXPECT_EQ(dialog->price->text, "");
}

// The stand-in host's screens speak the game's language, switched or not.
TEST_F(FeelTest, TheHostsVideoAndPurchaseScreensFollowTheGamesLanguage) {
    struct Case {
        const char* lang;
        const char* title;
        const char* left;
        const char* product;
        const char* unknown;
    };
    for (const Case& c :
         {Case{"zh", "确认购买", "5 秒后获得奖励", "金币礼包 · 1000 金币", "商品编号 3"},
          Case{"en", "Confirm purchase", "5 s to your reward", "Coin pack · 1000 coins", "Product 3"}}) {
        SCOPED_TRACE(c.lang);
        engine().prefs().setString("lang", c.lang);
        // The stored setting and the running manager are both switched before the two screens are
        // created, so their first texts are already in this language.
        LocalizationManager::GetInstance()->setLang(c.lang);
        loadScene("Empty", {{"nodes", Json::array()}});
        SceneNode* pay = engine().instantiate("HostPay");
        SceneNode* video = engine().instantiate("HostVideo");
        ASSERT_TRUE(pay && video);
        frames(1);
        auto* dialog = pay->getComponent<HostPayDialog>();
        dialog->setProduct(0);
        EXPECT_EQ(dialog->product->text, c.product);
        dialog->setProduct(3);
        EXPECT_EQ(dialog->product->text, c.unknown);
        EXPECT_EQ(node("HostPay/Panel/Title")->getComponent<Text>()->text, c.title);
        // One frame has passed since the screen was created, and the countdown must still show the
        // full 5 seconds.
        EXPECT_EQ(video->getComponent<HostVideoAd>()->countdown->text, c.left);
        video->getComponent<HostVideoAd>()->Skip();
        dialog->Cancel();
        frames(1);
    }
}

}  // namespace
}  // namespace soothe::test
