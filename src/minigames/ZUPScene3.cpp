/*
 * Runs the toy as a chain of callbacks and flags. Holding the burner fades the glow in; the end of
 * that fade calls KnifeBurncomplete, which brings the bar, and picks from it fill three slots
 * through CryonColorSelection. Once the third crayon has arrived the bar is turned off, and
 * barTurnedOff sets knifeClick, which lets onFrame drive MaskMove and ChangeImages while the knife
 * is held. The filled-slot flags live in the shared GameManager, the colours and counters in this
 * object.
 */
#include "minigames/ZUPScene3.h"

#include <string>

#include "core/Engine.h"
#include "core/GameManager.h"
#include "core/GameServices.h"
#include "core/Log.h"
#include "core/ParticleSystem.h"
#include "core/Physics.h"
#include "core/Registry.h"
#include "core/Visual.h"
#include "minigames/ToyHint.h"

namespace soothe {

namespace {
constexpr float kCutStep = 0.012f;  // per rendered frame of cutting
const char* const kBurnParticles[] = {"BurnParticle1", "BurnParticle2", "BurnParticle3"};
const char* const kSlotMarks[] = {"CR1", "CR2", "CR3"};
const char* const kCrayons[] = {"Cryon (1)", "Cryon (2)", "Cryon (3)"};

struct CutStage {
    int frame;
    int image;
    const char* log;
};
// The last stage has to come before the blade is through: at frame 400 moveValue is about 4.8, so
// the mask's target is still 0.4 above the end. Raising kCutStep or the last frame alone could end
// the cut before that picture is shown.
constexpr CutStage kCutStages[] = {{150, 1, "Good 1"}, {250, 2, "Good 2"}, {330, 3, "Good 3"}, {400, 4, "Good 4"}};
constexpr int kLastCutFrame = 400;
}  // namespace

const FrameSettings& ZUPScene3::frameSettings() {
    static const FrameSettings settings = [] {
        FrameSettings s;
        s.barAtStart = false;  // the bar waits for a hot knife
        s.rewardEndButtonY = -2.1f;
        return s;
    }();
    return settings;
}

void ZUPScene3::describe(Describer<ZUPScene3>& d) {
    d.field("AnimationImage", &ZUPScene3::AnimationImage);
    d.state("knifeClick", &ZUPScene3::knifeClick);
    d.state("moveValue", &ZUPScene3::moveValue);
    d.state("num", &ZUPScene3::num);
    describeFrame(d);
    d.state("cryoncount", &ZUPScene3::cryoncount);
    d.state("cryonColor1", &ZUPScene3::cryonColor1);
    d.state("cryonColor2", &ZUPScene3::cryonColor2);
    d.state("cryonColor3", &ZUPScene3::cryonColor3);
    d.field("mySceneSoundClip", &ZUPScene3::mySceneSoundClip);
    d.action("BurnerFireDown", &ZUPScene3::BurnerFireDown);
    d.action("BurnerFireUp", &ZUPScene3::BurnerFireUp);
    d.action("KnifeBurncomplete", &ZUPScene3::KnifeBurncomplete);
    d.action("CryonColorSelection", &ZUPScene3::CryonColorSelection);
    d.action("MaskMove", &ZUPScene3::MaskMove);
    d.action("ChangeImages", &ZUPScene3::ChangeImages);
}
SOOTHE_REGISTER(ZUPScene3)

void ZUPScene3::onStart() {
    MiniGameFrame::onStart();
    cryoncount = 0;
    GameManager& game = GameManager::Instance();
    // These flags belong to a shared object and can outlast one play. Left true, they would make
    // CryonColorSelection count the picks but fill no slot, and the third crayon would not turn
    // the bar off.
    game.FirstCryon = game.SecondCryon = game.ThirdCryon = false;
}

void ZUPScene3::playParticles(const char* name, bool on) {
    SceneNode* n = sceneNode(name);
    if (!n) return;
    if (auto* particles = n->getComponent<ParticleSystem>()) on ? particles->play() : particles->stop();
}

void ZUPScene3::BurnerFireDown() {
    showHint(engine(), "BurnerHint", false);
    playParticles("FireParticle", true);
    // The fade starts from the glow's present alpha, so a second press goes on from where the
    // first stopped, yet takes the full 3 s again. It is linked to this node because its callback
    // captures this.
    if (SceneNode* glow = sceneNode("Knife1"))
        if (auto* renderer = glow->getComponent<SpriteRenderer>())
            engine()
                .tweens()
                .fade(glow, renderer->color, 1, 3.0f)
                .setEase(Ease::Linear)
                .setLink(node())
                .onComplete([this] { KnifeBurncomplete(); });
    playParticles("SmokeParticle", true);
    if (const AudioClip* const* clip = listEntry(mySceneSoundClip, 0, "mySceneSoundClip"))
        services::shell().PlaySfx(*clip);
}

void ZUPScene3::BurnerFireUp() {
    // Pausing stops the fade before its end, so KnifeBurncomplete is not reached and the glow
    // keeps its alpha.
    if (SceneNode* glow = sceneNode("Knife1")) engine().tweens().pauseAll(glow);
    playParticles("FireParticle", false);
    playParticles("SmokeParticle", false);
    services::shell().StopSfx();
    // Let go too early: the hand shows the burner again.
    if (SceneNode* burner = sceneNode("Burner"))
        if (auto* button = componentNamed(*burner, "cs2dButton"); button && button->enabled())
            showHint(engine(), "BurnerHint", true);
}

void ZUPScene3::KnifeBurncomplete() {
    SceneNode* burner = sceneNode("Burner");
    SceneNode* knife = sceneNode("Knife");
    if (!burner || !knife) return;
    // The disabled button also tells BurnerFireUp that the knife is hot: a later release leaves
    // the hint hidden.
    if (auto* button = componentNamed(*burner, "cs2dButton")) button->setEnabled(false);
    TweenManager& tweens = engine().tweens();
    tweens.moveLocalX(burner, -9, 1.0f);
    tweens.moveLocal(knife, {4.3f, -3.6f, 0}, 1.0f);
    tweens.rotateBy(knife, {50, 0, -50}, 1.0f);
    playParticles("FireParticle", false);
    // pointerOnKnife finds the knife by a collider hit, so this box is what the finger can hold.
    auto* box = knife->addComponent<BoxCollider>();
    box->size = {6, 6, 0};
    Log::info("Burn");
    bringBar();
    setSlotMarks(true);
}

void ZUPScene3::setSlotMarks(bool shown) {
    for (const char* name : kSlotMarks)
        if (SceneNode* mark = sceneNode(name))
            if (auto* renderer = mark->getComponent<SpriteRenderer>()) renderer->setEnabled(shown);
}

void ZUPScene3::showStage(int slot, int32_t colour, int stage) {
    // Colours count from 1 and the list from 0: colour 2 at stage 3 reads
    // AnimationImage[1].Images[3]. Widening to int64_t first keeps the subtraction from
    // overflowing. A missing colour or picture leaves the crayon as it was.
    const ImageSet* set = listEntry(AnimationImage, int64_t(colour) - 1, "AnimationImage");
    if (!set) return;
    const Sprite* const* look = listEntry(set->Images, stage, "AnimationImage.Images");
    if (!look) return;
    if (SceneNode* crayon = sceneNode(kCrayons[slot]))
        if (auto* renderer = crayon->getComponent<SpriteRenderer>()) renderer->sprite = *look;
}

void ZUPScene3::CryonColorSelection(int32_t num) {
    Log::info("Cryon color is " + std::to_string(num));
    // The slot follows from the number of earlier picks, read before the increment: picks 1, 2 and
    // 3 have c = 0, 1 and 2. A fourth has c = 3, matches no branch, and only raises the count and
    // plays the clip.
    const int32_t c = cryoncount;
    ++cryoncount;
    GameManager& game = GameManager::Instance();
    TweenManager& tweens = engine().tweens();
    if (c == 0 && !game.FirstCryon) {
        if (SceneNode* crayon = sceneNode(kCrayons[0])) tweens.moveLocal(crayon, {0, 0, 0}, 1.0f);
        cryonColor1 = num;
        showStage(0, num, 0);
        game.FirstCryon = true;
    } else if (c == 1 && !game.SecondCryon) {
        if (SceneNode* crayon = sceneNode(kCrayons[1])) tweens.moveLocal(crayon, {1.15f, 0, 0}, 1.0f);
        showStage(1, num, 0);
        game.SecondCryon = true;
        cryonColor2 = num;
    } else if (c == 2 && !game.ThirdCryon) {
        if (SceneNode* crayon = sceneNode(kCrayons[2]))
            tweens.moveLocal(crayon, {-1.15f, 0, 0}, 1.0f).setLink(node()).onComplete([this] { ActiveBarturnOff(); });
        showStage(2, num, 0);
        game.ThirdCryon = true;
        cryonColor3 = num;
        setSlotMarks(false);
    }
    if (const AudioClip* const* clip = listEntry(mySceneSoundClip, 3, "mySceneSoundClip"))
        services::shell().PlaySfxClip(*clip);
}

bool ZUPScene3::pointerOnKnife() const {
    const Input& in = engine().input();
    Vec2 at = in.mousePosition();
    // The mouse position wins while its button is held or just released; otherwise the first touch
    // is used, if there is one.
    if (!in.mouseButton() && !in.mouseButtonUp() && !in.touches().empty()) at = in.touches().front().position;
    const auto hit = engine().hitUnder(at);
    return hit && hit->collider->node()->name == "Knife";
}

void ZUPScene3::onFrame() {
    if (!knifeClick) return;
    const Input& in = engine().input();
    const bool firstTouchHeld = !in.touches().empty() && in.touches().front().phase != TouchPhase::Ended &&
                                in.touches().front().phase != TouchPhase::Canceled;
    const bool firstTouchUp = !in.touches().empty() && in.touches().front().phase == TouchPhase::Ended;
    if (in.mouseButton() || firstTouchHeld) {
        if (pointerOnKnife()) {
            MaskMove();
            ChangeImages();
            // MaskMove clears knifeClick on the frame the cut is through.
            if (knifeClick)
                if (const AudioClip* const* clip = listEntry(mySceneSoundClip, 1, "mySceneSoundClip"))
                    services::shell().PlaySfxInDrag(*clip, 0.5f);
        }
    }
    // A release counts only over the knife. moveValue and num are kept, so the next hold carries
    // on from the same depth and picture.
    if ((in.mouseButtonUp() || firstTouchUp) && pointerOnKnife()) {
        if (SceneNode* knife = sceneNode("Knife")) engine().tweens().pauseAll(knife);
        services::shell().StopSfxNow();
        showHint(engine(), "KnifeHint", true);
    }
}

void ZUPScene3::barTurnedOff() {
    knifeClick = true;
    showHint(engine(), "KnifeHint", true);
}

void ZUPScene3::MaskMove() {
    showHint(engine(), "KnifeHint", false);
    moveValue += kCutStep;
    SceneNode* mask = sceneNode("ItemMask");
    SceneNode* knife = sceneNode("Knife");
    if (!mask || !knife) return;
    // This reads where the mask really is, which trails its 1 s tween, so the cut ends some time
    // after the target has reached zero and the knife must be held until then.
    if (mask->localPosition.y <= 0) {
        finishCut();
        return;
    }
    TweenManager& tweens = engine().tweens();
    // Mask, knife and burn particles share one offset and so sink together. After 100 held frames
    // moveValue is about 1.2 and the targets are 4.0, -3.8 and 1.4.
    tweens.moveLocalY(mask, 5.2f - moveValue, 1.0f);
    tweens.moveLocalY(knife, -2.6f - moveValue, 1.0f);
    for (const char* name : kBurnParticles) {
        if (SceneNode* burn = sceneNode(name)) tweens.moveLocalY(burn, 2.6f - moveValue, 1.0f);
        playParticles(name, true);
    }
}

void ZUPScene3::finishCut() {
    // Cleared first so that onFrame returns at once from the next frame on; otherwise holding on
    // would call Blast again.
    knifeClick = false;
    if (SceneNode* knife = sceneNode("Knife")) engine().tweens().moveLocal(knife, {15.3f, -2.5f, 0}, 0.5f);
    Blast();
    for (const char* name : kBurnParticles) playParticles(name, false);
    services::shell().StopSfxNow();
}

void ZUPScene3::ChangeImages() {
    num += 1;
    for (const CutStage& stage : kCutStages) {
        // Comparing a float exactly works because num grows by whole ones, which a float holds
        // exactly far beyond 400.
        if (num != float(stage.frame)) continue;
        Log::info(stage.log);
        GameManager& game = GameManager::Instance();
        const bool filled[] = {game.FirstCryon, game.SecondCryon, game.ThirdCryon};
        const int32_t colours[] = {cryonColor1, cryonColor2, cryonColor3};
        for (int slot = 0; slot < 3; ++slot) {
            if (!filled[slot]) continue;
            showStage(slot, colours[slot], stage.image);
            // The last stage shows the whole cut crayon, free of the mask.
            if (stage.frame == kLastCutFrame)
                if (SceneNode* crayon = sceneNode(kCrayons[slot]))
                    if (auto* renderer = crayon->getComponent<SpriteRenderer>())
                        renderer->maskInteraction = MaskMode::None;
        }
    }
}

}  // namespace soothe
