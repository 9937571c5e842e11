/*
 * Turns the time the net is held into a row of slicing pictures. A colour pick puts the whole
 * jelly on two sprites, NetEnter brings the net, and NetPressDown and NetPressUp switch
 * pressingNet and animate the net. onFrame adds up the pressed time and hands it to showSlicing,
 * until kSliceSeconds is reached and finish sends the net away. The time carries over from press
 * to press, so 3 s and later 5 s finish the jelly.
 */
#include "minigames/ZUPScene4JellyCutting.h"

#include <cmath>

#include "core/Engine.h"
#include "core/GameServices.h"
#include "core/Registry.h"
#include "core/Visual.h"
#include "minigames/ToyHint.h"

namespace soothe {

namespace {
const Color kOpaqueWhite{1, 1, 1, 1};
}  // namespace

const FrameSettings& ZUPScene4JellyCutting::frameSettings() {
    static const FrameSettings settings = [] {
        FrameSettings s;
        s.nextIn = Vec3{-1, 2.5f, 0};
        s.nextOut = Vec3{3, 2.5f, 0};
        s.rewardEndButtonY = -1.0f;
        return s;
    }();
    return settings;
}

void ZUPScene4JellyCutting::describe(Describer<ZUPScene4JellyCutting>& d) {
    d.field("AnimationImage", &ZUPScene4JellyCutting::AnimationImage);
    d.state("time", &ZUPScene4JellyCutting::time);
    describeFrame(d);
    d.state("jellySelectValue", &ZUPScene4JellyCutting::jellySelectValue);
    d.state("pressingNet", &ZUPScene4JellyCutting::pressingNet);
    d.field("mySceneSoundClip", &ZUPScene4JellyCutting::mySceneSoundClip);
    d.action("JellyColorSeletion", &ZUPScene4JellyCutting::JellyColorSeletion);
    d.action("NetEnter", &ZUPScene4JellyCutting::NetEnter);
    d.action("NetPressDown", &ZUPScene4JellyCutting::NetPressDown);
    d.action("NetPressUp", &ZUPScene4JellyCutting::NetPressUp);
}
SOOTHE_REGISTER(ZUPScene4JellyCutting)

const Sprite* ZUPScene4JellyCutting::stageImage(int index) const {
    const ImageSet* set = listEntry(AnimationImage, int64_t(jellySelectValue) - 1, "AnimationImage");
    if (!set) return nullptr;
    const Sprite* const* look = listEntry(set->Images, index, "AnimationImage.Images");
    return look ? *look : nullptr;
}

void ZUPScene4JellyCutting::JellyColorSeletion(int32_t num) {
    jellySelectValue = num;
    SceneNode* jelly = sceneNode("Jelly");
    SceneNode* top = sceneNode("Jellytop");
    if (!jelly || !top) return;
    // Both sprites start with the same picture: showSlicing later fades the first cut in on
    // Jellytop while Jelly still shows the whole one.
    if (const Sprite* whole = stageImage(0)) {
        if (auto* renderer = jelly->getComponent<SpriteRenderer>()) renderer->sprite = whole;
        if (auto* renderer = top->getComponent<SpriteRenderer>()) renderer->sprite = whole;
    }
    jumpVariantIn(jelly, {0, 0, 0});
    moveNextActive(true);
    if (const AudioClip* const* clip = listEntry(mySceneSoundClip, 0, "mySceneSoundClip"))
        services::shell().PlaySfxClip(*clip);
}

void ZUPScene4JellyCutting::NetEnter() {
    moveNextActive(false);
    // The bar goes for good here, its toggle left on the out look.
    showToggleLook(1);
    ActiveBarturnOff();
    if (SceneNode* net = sceneNode("Net")) engine().tweens().moveLocal(net, {0, 0, 0}, 1.0f).setEase(Ease::Linear);
}

void ZUPScene4JellyCutting::NetPressDown() {
    showHint(engine(), "NetHint", false);
    // The shrinking is only for the eye; progress comes from the time added up in onFrame, not
    // from this tween.
    if (SceneNode* net = sceneNode("Net"))
        engine().tweens().scale(net, Vec3{0.9f, 0.9f, 0}, 7.0f).setEase(Ease::Linear);
    pressingNet = true;
}

void ZUPScene4JellyCutting::NetPressUp() {
    // The release of the press that finished the play must not call the leaving net back.
    if (finished_) return;
    SceneNode* net = sceneNode("Net");
    if (!net) return;
    TweenManager& tweens = engine().tweens();
    // The running shrink has to stop before the new tweens start, or it would go on pulling the
    // scale towards 0.9.
    tweens.pauseAll(net);
    tweens.moveLocal(net, {0, 0, 0}, 0.2f).setEase(Ease::Linear);
    tweens.scale(net, Vec3{1, 1, 0}, 0.1f).setEase(Ease::Linear);
    pressingNet = false;
    showHint(engine(), "NetHint", true);
}

void ZUPScene4JellyCutting::onFrame() {
    if (!pressingNet) return;
    time += engine().time().deltaTime;
    const float t = time;
    if (t >= kSliceSeconds) {
        finish();
        return;
    }
    // A whole second is the border between two pictures: it shows neither.
    if (t <= 0 || t == std::floor(t)) return;
    showSlicing(t);
}

void ZUPScene4JellyCutting::showSlicing(float t) {
    SceneNode* top = sceneNode("Jellytop");
    if (!top) return;
    auto* topRenderer = top->getComponent<SpriteRenderer>();
    if (!topRenderer) return;
    // In the first second the alpha equals the time: at 0.4 s the first cut is 40 percent opaque.
    if (t < 1) {
        if (const Sprite* look = stageImage(1)) topRenderer->sprite = look;
        topRenderer->color = {1, 1, 1, t};
        return;
    }
    if (t < 2) {
        topRenderer->color = kOpaqueWhite;
        // From here Jellytop alone shows the jelly; the whole one turns transparent so that it
        // cannot show around the slices.
        if (SceneNode* jelly = sceneNode("Jelly"))
            if (auto* renderer = jelly->getComponent<SpriteRenderer>()) renderer->color = {1, 1, 1, 0};
    }
    // The picture is one more than the full seconds passed: t = 1.5 gives 2 and t = 7.4 gives 8,
    // the last, since onFrame ends the play at 8 s.
    if (const Sprite* look = stageImage(int(std::floor(t)) + 1)) topRenderer->sprite = look;
}

void ZUPScene4JellyCutting::finish() {
    finished_ = true;
    SceneNode* net = sceneNode("Net");
    if (!net) return;
    if (auto* button = componentNamed(*net, "cs2dButton")) button->setEnabled(false);
    TweenManager& tweens = engine().tweens();
    tweens.pauseAll(net);
    tweens.moveLocal(net, {20, 0, 0}, 1.0f).setEase(Ease::Linear);
    // Without this onFrame would run finish again on the next frame and call Blast a second time.
    pressingNet = false;
    Blast();
}

}  // namespace soothe
