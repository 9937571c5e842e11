/*
 * Lets one finger squeeze a ball while another drags scissors onto it, then plays the cut.
 * isSquish is the lock: onStart sets it, ScissorCalling opens it and the cut sets it again, and
 * while it is true SquishBallDown, SquishBallUp and onFrame return at once. onFrame passes the
 * touches to scissorTouch, which moves the scissors and, when they reach the cutting area, starts
 * ScissorAnimation; that sequence finishes with the end buttons and Blast.
 */
#include "minigames/ZUPScene6Squish.h"

#include "core/Engine.h"
#include "core/GameServices.h"
#include "core/Log.h"
#include "core/ParticleSystem.h"
#include "core/Visual.h"

namespace soothe {

namespace {
constexpr float kEndButtonsY = -2.0f;
constexpr float kPosDepth = -2.0f;
const Vec3 kScissorsIn{0, 3.7f, 0};
const Vec3 kScissorsRest{-1, 3, -2};
const Vec3 kScissorsCutting{-2.5f, -0.3f, 0};
const Vec3 kScissorsGone{-10, 0, 0};
const char* const kScissorName = "Scissor";

// The cutting area in the scissors' local position; all bounds are open.
bool inCuttingArea(Vec3 local) { return local.x > -4 && local.x < 0 && local.y > -2 && local.y < 0; }
}  // namespace

const FrameSettings& ZUPScene6Squish::frameSettings() {
    static const FrameSettings settings = [] {
        FrameSettings s;
        s.nextIn = Vec3{-1.5f, 2.5f, 0};
        s.nextOut = Vec3{11, 2.5f, 0};
        return s;
    }();
    return settings;
}

void ZUPScene6Squish::describe(Describer<ZUPScene6Squish>& d) {
    d.field("ballsImage", &ZUPScene6Squish::ballsImage);
    d.field("ballSquishImage", &ZUPScene6Squish::ballSquishImage);
    d.field("ballCutSquishImage", &ZUPScene6Squish::ballCutSquishImage);
    d.state("Pos", &ZUPScene6Squish::Pos);
    d.state("isSquish", &ZUPScene6Squish::isSquish);
    d.field("ScissorImages", &ZUPScene6Squish::ScissorImages);
    d.field("CuttingText", &ZUPScene6Squish::CuttingText);
    describeFrame(d);
    d.field("mySceneSoundClip", &ZUPScene6Squish::mySceneSoundClip);
    d.action("SquishBallSelection", &ZUPScene6Squish::SquishBallSelection);
    d.action("ScissorCalling", &ZUPScene6Squish::ScissorCalling);
    d.action("SquishBallDown", &ZUPScene6Squish::SquishBallDown);
    d.action("SquishBallUp", &ZUPScene6Squish::SquishBallUp);
    d.action("CompleteBall", &ZUPScene6Squish::CompleteBall);
}
SOOTHE_REGISTER(ZUPScene6Squish)

void ZUPScene6Squish::playSceneClip(int index) {
    if (const AudioClip* const* clip = listEntry(mySceneSoundClip, index, "mySceneSoundClip"))
        services::shell().PlaySfxClip(*clip);
}

SpriteRenderer* ZUPScene6Squish::renderer(const char* name) {
    SceneNode* n = sceneNode(name);
    return n ? n->getComponent<SpriteRenderer>() : nullptr;
}

void ZUPScene6Squish::showScissorLook(int index) {
    if (const Sprite* const* look = listEntry(ScissorImages, index, "ScissorImages"))
        if (SpriteRenderer* r = renderer(kScissorName)) r->sprite = *look;
}

void ZUPScene6Squish::onStart() {
    // MiniGameFrame::onStart is not called from here; the bar and the wallet are handled by direct
    // calls instead.
    PanelBarInOut();
    isSquish = true;
    Log::info(std::string("isSquish ") + boolText(isSquish));
    if (CuttingText) CuttingText->setActive(false);
    listenToWallet();
}

void ZUPScene6Squish::SquishBallSelection(int32_t num) {
    const int64_t index = int64_t(num) - 1;
    const ImageSet* sets[] = {&ballsImage, &ballSquishImage, &ballCutSquishImage};
    const char* names[] = {"Ball1", "Ball2", "Spot"};
    const char* lists[] = {"ballsImage", "ballSquishImage", "ballCutSquishImage"};
    // The three lists share one index per ball. A missing entry ends the pick at once: sprites set
    // earlier in the loop stay, and neither the ball nor the next button comes in.
    for (int i = 0; i < 3; ++i) {
        const Sprite* const* look = listEntry(sets[i]->Images, index, lists[i]);
        if (!look) return;
        if (SpriteRenderer* r = renderer(names[i])) r->sprite = *look;
    }
    jumpVariantIn(sceneNode("Ball1"), {0, 0, 0});
    moveNextActive(true);
    playSceneClip(1);
}

void ZUPScene6Squish::ScissorCalling() {
    moveNextActive(false);
    isSquish = false;
    ActiveBarturnOff();
    if (SceneNode* hint = sceneNode("Hint")) engine().tweens().moveLocal(hint, {0, 0, 0}, 1.0f).setEase(Ease::Linear);
}

void ZUPScene6Squish::SquishBallDown() {
    if (isSquish) return;
    TweenManager& tweens = engine().tweens();
    // Ball2 carries the squeezed look; once it has faded in fully, after 1 s, CompleteBall shows
    // the cutting text.
    if (SpriteRenderer* squeezed = renderer("Ball2"))
        tweens.fade(squeezed->node(), squeezed->color, 1, 1.0f)
            .setEase(Ease::Linear)
            .setLink(node())
            .onComplete([this] { CompleteBall(); });
    playSceneClip(0);
    if (SceneNode* scissors = sceneNode(kScissorName)) {
        // Eight half-pulses of 0.2 s last 1.6 s after the 1 s delay; the even count brings the
        // scissors back to their own scale.
        tweens.scale(scissors, 0.8f, 0.2f).setLoops(8, LoopType::Yoyo).setDelay(1.0f);
        tweens.moveLocal(scissors, kScissorsIn, 0.5f).setEase(Ease::Linear);
    }
    if (SceneNode* hint = sceneNode("Hint")) tweens.moveLocalX(hint, 12, 1.0f).setEase(Ease::Linear);
}

void ZUPScene6Squish::CompleteBall() {
    if (CuttingText) CuttingText->setActive(true);
}

void ZUPScene6Squish::SquishBallUp() {
    if (isSquish) return;
    if (SpriteRenderer* squeezed = renderer("Ball2")) {
        TweenManager& tweens = engine().tweens();
        // Stops the fade-in before it ends, so letting go within the first second keeps
        // CompleteBall from showing the text.
        tweens.pauseAll(squeezed->node());
        tweens.fade(squeezed->node(), squeezed->color, 0, 0.5f).setEase(Ease::Linear);
    }
    if (CuttingText) CuttingText->setActive(false);
}

void ZUPScene6Squish::onFrame() {
    if (isSquish) return;
    Log::info(std::string("isSquish ") + boolText(isSquish));
    // A copy: the cut may start while the list is read.
    const std::vector<Touch> touches = engine().input().touches();
    // scissorTouch reads touches[1], so fewer than two touches must not get past here.
    if (touches.size() < 2) return;
    for (const Touch& touch : touches)
        if (scissorTouch(touch, touches)) return;
}

bool ZUPScene6Squish::scissorTouch(const Touch& touch, const std::vector<Touch>& touches) {
    // The scissors follow the second finger, whichever touch holds them.
    const Vec3 second = engine().screenToWorld(touches[1].position);
    Pos = {second.x, second.y, kPosDepth};
    const std::optional<RaycastHit> hit = engine().hitUnder(touch.position);
    if (!hit) return false;
    SceneNode* hitNode = hit->component->node();
    if (hitNode->name != kScissorName) return false;
    switch (touch.phase) {
        case TouchPhase::Began:
            Log::info("Here is the name " + hitNode->name);
            // Touching the scissors stops their slide-in and pulse, which would otherwise pull
            // against the finger.
            if (SceneNode* scissors = sceneNode(kScissorName)) engine().tweens().pauseAll(scissors);
            return false;
        case TouchPhase::Moved:
            hitNode->setWorldPosition(Pos);
            // Tested after the move, since the local position follows from the world position just
            // set. With open bounds (-2.5, -0.3) is inside and (-4, -1) is not.
            if (!inCuttingArea(hitNode->localPosition)) return false;
            Log::info("In Area");
            // This is a world position, as in the drag, whereas kScissorsIn and kScissorsGone are
            // targets of local tweens.
            hitNode->setWorldPosition(kScissorsCutting);
            // Locks onFrame and both ball handlers before the sequence starts, so that the cut
            // cannot be started twice; the true returned below also ends this frame's loop over
            // the touches.
            isSquish = true;
            if (CuttingText) CuttingText->setActive(false);
            engine().startSequence(this, ScissorAnimation());
            return true;
        case TouchPhase::Ended:
            hitNode->setWorldPosition(kScissorsRest);
            return false;
        default:
            return false;
    }
}

Sequence ZUPScene6Squish::ScissorAnimation() {
    TweenManager& tweens = engine().tweens();
    co_await wait(0.5f);
    showScissorLook(1);
    playSceneClip(3);
    co_await wait(0.2f);
    showScissorLook(0);
    co_await wait(0.2f);
    showScissorLook(1);
    co_await wait(0.2f);
    if (SceneNode* spot = sceneNode("Spot")) tweens.scale(spot, 1, 1.0f);
    showScissorLook(0);
    if (SceneNode* scissors = sceneNode(kScissorName)) {
        tweens.moveLocal(scissors, kScissorsGone, 1.0f).setEase(Ease::Linear);
        // Their way out ends on a wide screen, so they also fade as they go.
        if (auto* look = scissors->getComponent<SpriteRenderer>())
            tweens.fade(scissors, look->color, 0, 1.0f).setEase(Ease::Linear);
    }
    playSceneClip(4);
    // An optional splash of goo where the blades went through.
    if (SceneNode* splash = engine().find("SplashFx"))
        if (auto* fx = splash->getComponent<ParticleSystem>()) fx->play();
    co_await wait(0.5f);
    // SquishBallUp is locked out by isSquish during the cut, so the squeezed look has to be faded
    // out here.
    if (SpriteRenderer* squeezed = renderer("Ball2"))
        tweens.fade(squeezed->node(), squeezed->color, 0, 0.5f).setEase(Ease::Linear);
    if (SceneNode* ball = sceneNode("Ball1")) tweens.scaleAxis(ball, 1, 0.5f, 0.5f);
    co_await wait(0.5f);
    slideEndButtons(kEndButtonsY);
    Blast();
}

}  // namespace soothe
