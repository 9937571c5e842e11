/*
 * Drives the pressing screen through named nodes, tweens and their completion callbacks. Pressing
 * starts the needle's turn, and only its completion calls ChangeImage, which counts the stage in
 * numPress and picks the next look; PressingUp pauses that turn and sends everything back. From
 * the second stage on, ChangeImage also calls BtnCall, the end step that ShowSplash reaches by its
 * own timed route. showAds is shared by both routes, so the host is told once.
 */
#include "minigames/Screen7.h"

#include "core/Engine.h"
#include "core/GameManager.h"
#include "core/GameServices.h"
#include "core/Log.h"
#include "core/SceneNames.h"
#include "core/Visual.h"
#include "minigames/MiniGameFrame.h"
#include "minigames/SlimeLinks.h"

namespace soothe {

namespace {
constexpr int32_t kStateCompleted = 3;
constexpr float kPressSeconds = 3;
}  // namespace

void Screen7::describe(Describer<Screen7>& d) {
    d.field("Frist", &Screen7::Frist);
    d.field("Second", &Screen7::Second);
    d.field("Third", &Screen7::Third);
    d.state("numPress", &Screen7::numPress);
    d.state("showAds", &Screen7::showAds);
    d.field("storeHost", &Screen7::storeHost);
    d.action("Pressing", &Screen7::Pressing);
    d.action("PressingUp", &Screen7::PressingUp);
    d.action("ChangeImage", &Screen7::ChangeImage);
    d.action("ResetItems", &Screen7::ResetItems);
    d.action("Home", &Screen7::Home);
    d.action("Back", &Screen7::Back);
    d.action("NextActivity", &Screen7::NextActivity);
    d.action("Rate", &Screen7::Rate);
    d.action("ChangeLayer", &Screen7::ChangeLayer);
    d.action("BtnCall", &Screen7::BtnCall);
    // The action starts the sequence through a void wrapper, since ShowSplash itself returns a
    // Sequence that the engine has to run.
    d.action("ShowSplash", &Screen7::startShowSplash);
}
SOOTHE_REGISTER(Screen7)

SceneNode* Screen7::named(const char* name) const {
    SceneNode* n = engine().find(name);
    if (!n)
        Log::error(std::string("Scene node \"") + name + "\" is missing from scene \"" + engine().activeSceneName() +
                   "\"");
    return n;
}

void Screen7::showLook(const char* nodeName, const std::vector<const Sprite*>& looks, const char* listName) {
    SceneNode* n = named(nodeName);
    if (!n) return;
    // Colours count from 1 and lists from 0, so colour 1 shows entry 0. A null result leaves the
    // sprite as it was.
    if (const Sprite* const* look = listEntry(looks, int64_t(GameManager::Instance().ItemColorSelect) - 1, listName))
        if (auto* r = n->getComponent<SpriteRenderer>()) r->sprite = *look;
}

void Screen7::handTo(float x, float y, float duration) {
    // Every arrival of the hand ends in ChangeLayer, which raises "MBMix2" to order 22. The link
    // ties the tween to this node, because its callback uses this object.
    if (SceneNode* hand = named("Hand"))
        engine().tweens().moveLocal(hand, {x, y, 0}, duration).setLink(node()).onComplete([this] { ChangeLayer(); });
}

void Screen7::onStart() {
    handTo(1.5f, 3, 1.0f);
    showLook("MBMix1", Frist, "Frist");
}

void Screen7::Pressing() {
    TweenManager& tweens = engine().tweens();
    for (const char* name : {"Hand1", "Hand2"})
        if (SceneNode* hand = named(name)) tweens.scale(hand, 0.9f, 1.0f).setEase(Ease::Linear);
    if (SceneNode* slime = named("MBMix1")) {
        // Over a full press the slime flattens to 0.4 on axis 1 and widens from its resting 0.4 to
        // 0.7 on axis 0, in step with the needle.
        tweens.scaleAxis(slime, 1, 0.4f, kPressSeconds).setEase(Ease::Linear);
        tweens.scaleAxis(slime, 0, 0.7f, kPressSeconds).setEase(Ease::Linear);
    }
    // The needle always takes the full 3 s from the press, wherever it starts.
    if (SceneNode* needle = named("Needle"))
        tweens.rotate(needle, {0, 0, -180}, kPressSeconds).setEase(Ease::Linear).setLink(node()).onComplete([this] {
            // A release before the 3 s are up pauses this tween in PressingUp, so its completion
            // doesn't come and the stage isn't counted.
            ChangeImage();
        });
    if (SceneNode* hand = named("Hand")) tweens.moveLocal(hand, {1.5f, 1.75f, 0}, 2.0f);
}

void Screen7::PressingUp() {
    TweenManager& tweens = engine().tweens();
    if (SceneNode* hand = named("Hand")) {
        // The running move is paused before the new one starts; otherwise both would drive the
        // hand's position at once. The slime and needle below follow the same order.
        tweens.pauseAll(hand);
        tweens.moveLocal(hand, {1.5f, 3, 0}, 0.8f);
    }
    for (const char* name : {"Hand1", "Hand2"})
        if (SceneNode* h = named(name)) tweens.scale(h, 1.0f, 0.5f).setEase(Ease::Linear);
    if (SceneNode* slime = named("MBMix1")) {
        tweens.pauseAll(slime);
        tweens.scaleAxis(slime, 1, 1.0f, 0.5f).setEase(Ease::Linear);
        tweens.scaleAxis(slime, 0, 0.4f, 0.5f).setEase(Ease::Linear);
    }
    if (SceneNode* needle = named("Needle")) {
        tweens.pauseAll(needle);
        tweens.rotate(needle, {0, 0, 0}, 1.0f).setEase(Ease::Linear);
    }
}

void Screen7::ChangeImage() {
    // The count from before this press picks the look: 0 shows Second and makes numPress 1, while
    // 1 or more shows Third and runs the end step.
    const int32_t n = numPress;
    numPress = n + 1;
    if (n == 0) {
        showLook("MBMix1", Second, "Second");
        showLook("MBMix2", Second, "Second");
        return;
    }
    showLook("MBMix1", Third, "Third");
    showLook("MBMix2", Third, "Third");
    handTo(11.5f, 3, 1.0f);
    if (SceneNode* piece = named("MBMix2"))
        if (auto* r = piece->getComponent<SpriteRenderer>()) {
            r->sortingOrder = 20;
            r->setEnabled(false);
        }
    BtnCall();
    if (SceneNode* needle = named("Needle")) engine().tweens().rotate(needle, {0, 0, 0}, 1.0f).setEase(Ease::Linear);
}

void Screen7::BtnCall() {
    TweenManager& tweens = engine().tweens();
    if (SceneNode* slime = named("MBMix1")) {
        // Pausing also stops the flattening on axis 1, and only axis 0 gets a new tween, so the
        // slime keeps its pressed height while its width returns to 0.4.
        tweens.pauseAll(slime);
        tweens.scaleAxis(slime, 0, 0.4f, 0.5f).setEase(Ease::Linear);
    }
    // The delays bring the buttons in one after another, at 1.5, 2.5 and 3.5 s after this call.
    if (SceneNode* rest = named("RestBtn")) tweens.moveLocal(rest, {-3, -4, 0}, 0.1f).setDelay(1.5f);
    if (SceneNode* home = named("Home")) tweens.moveLocal(home, {-1.5f, 1, 0}, 1.0f).setDelay(2.5f);
    if (SceneNode* back = named("Back")) tweens.moveLocal(back, {1.5f, 1, 0}, 1.0f).setDelay(3.5f);
    // The buttons move on every call, but the report below goes out once: ResetItems clears
    // numPress and leaves showAds set, so replaying on this screen doesn't report again.
    if (showAds) return;
    showAds = true;
    if (services::Bridge* bridge = services::host().bridge()) bridge->changeState(kStateCompleted);
}

void Screen7::ResetItems() {
    TweenManager& tweens = engine().tweens();
    if (SceneNode* slime = named("MBMix1")) {
        tweens.scaleAxis(slime, 1, 1.0f, 0.5f).setEase(Ease::Linear);
        tweens.scaleAxis(slime, 0, 0.4f, 0.5f).setEase(Ease::Linear);
    }
    if (SceneNode* rest = named("RestBtn")) tweens.moveLocal(rest, {0, -13, 0}, 0.1f);
    showLook("MBMix1", Frist, "Frist");
    handTo(1.5f, 3, 1.0f);
    if (SceneNode* piece = named("MBMix2"))
        if (auto* r = piece->getComponent<SpriteRenderer>()) r->sortingOrder = 19;
    // Back to 0, so the next completed press shows Second again.
    numPress = 0;
}

void Screen7::ChangeLayer() {
    if (SceneNode* piece = named("MBMix2"))
        if (auto* r = piece->getComponent<SpriteRenderer>()) r->sortingOrder = 22;
}

void Screen7::startShowSplash() { engine().startSequence(this, ShowSplash()); }

Sequence Screen7::ShowSplash() {
    co_await wait(1.0f);
    if (SceneNode* splashes = named("MBMix5"))
        for (const auto& child : splashes->children())
            if (auto* r = child->getComponent<SpriteRenderer>()) r->setEnabled(true);
    co_await wait(0.5f);
    co_await wait(0.3f);
    // The end step comes 1.8 s after the start, 0.8 s after the splashes appear.
    BtnCall();
}

void Screen7::Home() { openSlimeScene(engine(), scenes::kSlimeHub); }
void Screen7::Back() { openSlimeScene(engine(), scenes::kSlimeSelection); }
void Screen7::NextActivity() { openSlimeScene(engine(), scenes::kSlimeStretch); }
void Screen7::Rate() { openStorePage(engine(), storeHost); }

}  // namespace soothe
