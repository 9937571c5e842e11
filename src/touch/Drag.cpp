/*
 * Applies extra rules to pointer down, drag and up, chosen by the node's name. A drag first moves
 * the node through DragPattern, then tests its new world position against an area and, inside it,
 * advances an animation, a scale, an alpha or the bar. Those steps are fixed per drag event, so
 * progress follows the number of events and not the time. Scene objects are looked up by name at
 * each use, and a missing one is logged and its step skipped. A finished rule disables the
 * component; the stirring hands then also slide away.
 */
#include "touch/Drag.h"

#include <algorithm>
#include <string>

#include "core/Animator.h"
#include "core/AudioSource.h"
#include "core/Engine.h"
#include "core/GameServices.h"
#include "core/Log.h"
#include "core/ParticleSystem.h"
#include "core/SceneNames.h"
#include "core/Visual.h"

namespace soothe {

namespace {

// An area x in (x0, x1), y in (y0, y1), both strict.
struct Area {
    float x0, x1, y0, y1;
    bool contains(Vec3 p) const { return p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1; }
};
constexpr Area kRollerArea{-2, 2, -3, 0.5f};
constexpr Area kBottleArea{-3, 3, -3, 2};
constexpr Area kPipingArea{-2, 1, -2, 1.5f};
constexpr Area kHandArea{-4, 2, -6, 1};
constexpr Area kMoldRestArea{-2, 2, -3.5f, -0.5f};
const Vec3 kHandGone{0, -14, 0};
const Vec3 kNextBtnIn{2.19f, -2.13f, 0};
// The mixing bar is full after 600 stirring frames of 0.1.
constexpr float kBarFull = 60;

// The scene must provide every object a rule names.
SceneNode* named(Engine& e, const char* name) {
    // Callers must still check for null, as a missing node is only logged.
    SceneNode* n = e.find(name);
    if (!n)
        Log::error(std::string("Scene node \"") + name + "\" is missing from scene \"" + e.activeSceneName() + "\"");
    return n;
}
template <class C>
C* componentOf(Engine& e, const char* name) {
    SceneNode* n = named(e, name);
    return n ? n->getComponent<C>() : nullptr;
}
void setAnimatorFlag(Engine& e, const char* name, const char* flag, bool on) {
    if (auto* a = componentOf<Animator>(e, name)) a->setBool(flag, on);
}
void stopIfPlaying(Engine& e, const char* name) {
    if (auto* s = componentOf<AudioSource>(e, name); s && s->isPlaying()) s->stop();
}
void playIfSilent(Engine& e, const char* name) {
    if (auto* s = componentOf<AudioSource>(e, name); s && !s->isPlaying()) s->play();
}
// White with the alpha changed by `step`.
void addAlpha(SpriteRenderer* r, float step) {
    if (r) r->color = Color{1, 1, 1, r->color.a + step};
}

}  // namespace

void Drag::describe(Describer<Drag>& d) {
    d.base<DragPattern>();
    d.state("f_barFilling", &Drag::f_barFilling);
}
SOOTHE_REGISTER(Drag)

void Drag::onPointerDown() {
    grab();
    services::shell().PlaySfx("Click1");
    const std::string& name = node()->name;
    if (name == "Mold") {
        if (auto* shadow = componentOf<SpriteRenderer>(engine(), "MShadow")) shadow->setEnabled(false);
        node()->localEuler.z += 45;
    } else if (name == "MHand1") {
        setAnimatorFlag(engine(), "MHand1", "Mix", true);
    }
}

void Drag::onPointerDrag() {
    const std::string& name = node()->name;
    Vec3 target = dragTarget();
    if (name == "MHand1" || name == "Hand1") {
        // MHand1 and Hand1 are held to a band before they move. Its right limit x = 2 lies outside
        // kHandArea, whose bounds are strict, so a hand pushed fully right does not stir. Hand121
        // is not held back and can leave the area altogether.
        target.x = std::clamp(target.x, -2.0f, 2.0f);
        target.y = std::clamp(target.y, -4.0f, -2.0f);
    }
    follow(target);
    // Read after follow, so the area tests below see where the node is now and not where it was.
    const Vec3 at = node()->worldPosition();
    Engine& e = engine();
    if (name == "Roller") {
        auto* dough = componentOf<Animator>(e, "Dough");
        if (!dough) return;
        if (!kRollerArea.contains(at))
            dough->setBool("Dough", false);
        else if (dough->currentState() == "Idle")
            dough->setBool("Dough", true);
    } else if (name == "BotleColor") {
        if (kBottleArea.contains(at)) removeFromObject();
    } else if (name == "PipingBag") {
        if (!kPipingArea.contains(at)) return;
        SceneNode* tray = named(e, "TrayCream");
        if (!tray) return;
        const Vec3 s = tray->localScale;
        // Each move inside the area adds 0.003, so growing from 0.7 to 1 takes about 100 moves;
        // the next one ends the dragging.
        if (s.x < 1)
            tray->localScale = {s.x + 0.003f, s.y + 0.003f, 0};
        else
            removeFromObject();
    } else if (name == "MHand1") {
        // The area is tested first, so moves outside it do not update the remembered transform.
        // The first check inside counts as a change.
        if (kHandArea.contains(at) && transformChangedSinceLastCheck()) stirA();
    } else if (name == "Hand1") {
        if (kHandArea.contains(at)) stirB();
    } else if (name == "Hand121") {
        if (kHandArea.contains(at)) stirC();
    }
}

void Drag::onPointerUp() {
    release();
    const std::string& name = node()->name;
    Engine& e = engine();
    if (name == "Mold") {
        // Dropped inside the rest area the mould stays where it is, with its shadow still off;
        // anywhere else it glides back and the shadow returns.
        if (kMoldRestArea.contains(node()->worldPosition())) return;
        e.tweens().moveLocal(node(), {-1.75f, 0.07f, 0}, 0.3f);
        if (auto* shadow = componentOf<SpriteRenderer>(e, "MShadow")) shadow->setEnabled(true);
    } else if (name == "Spray") {
        node()->localEuler.z -= 45;
        e.tweens().moveLocal(node(), {1.75f, 1, 0}, 0.3f);
        if (auto* particles = componentOf<ParticleSystem>(e, "SprayParticle")) particles->stop();
        stopIfPlaying(e, "SprayMusic");
    } else if (name == "MHand1") {
        setAnimatorFlag(e, "MHand1", "Mix", false);
        stopIfPlaying(e, "SlimeMixing");
    } else if (name == "Hand1") {
        stopIfPlaying(e, "SlimeMixing");
    }
}

bool Drag::transformChangedSinceLastCheck() {
    const Transform now{node()->localPosition, node()->localEuler, node()->localScale};
    const bool changed = !lastChecked_ || !(*lastChecked_ == now);
    lastChecked_ = now;
    return changed;
}

void Drag::stirA() {
    Engine& e = engine();
    SceneNode* inner = named(e, "MBMix1");
    SceneNode* piece = named(e, "MBMix2");
    if (!inner || !piece) return;
    auto* innerLook = inner->getComponent<SpriteRenderer>();
    auto* pieceLook = piece->getComponent<SpriteRenderer>();
    bool done = false;
    // Stirring A goes through three stages, one step per call: the inner layer grows, then turns
    // opaque, then the piece rises and fades in. Only the x scale ends the first stage; from 0
    // that takes about 200 calls, while y gains about 1.4.
    if (inner->localScale.x < 1) {
        inner->localScale = {inner->localScale.x + 0.005f, inner->localScale.y + 0.007f, 0};
    } else if (innerLook && innerLook->color.a < 1) {
        addAlpha(innerLook, 0.006f);
    } else {
        // The piece's alpha alone decides the end, not its height: from 0 it needs about 250
        // calls, enough for a rise of 2.5. A piece without a sprite renderer finishes at once.
        if (piece->localPosition.y < 0) piece->localPosition = {0, piece->localPosition.y + 0.01f, 0};
        if (pieceLook && pieceLook->color.a < 1)
            addAlpha(pieceLook, 0.004f);
        else
            done = true;
    }
    if (done) {
        // Both layers are complete: the hand lets go and the next button comes in.
        removeFromObject();
        // Cleared here as well as in onPointerUp, because the component has just stopped taking
        // the pointer and may not see the release.
        setAnimatorFlag(e, "MHand1", "Mix", false);
        e.tweens().moveLocal(node(), kHandGone, 1.0f);
        if (SceneNode* next = named(e, "NextBtn")) e.tweens().moveLocal(next, kNextBtnIn, 1.0f).setDelay(1.0f);
        services::shell().StopSfx();
    } else {
        f_barFilling += 0.1f;
    }
    // The tween starts from the fill shown now, so the bar moves on without a jump. With
    // f_barFilling at 30 the target is 30 / 60 = 0.5.
    if (SceneNode* bar = named(e, "InnerBar"))
        if (auto* fill = bar->getComponent<UIImage>())
            e.tweens().value(bar, fill->fillAmount, f_barFilling / kBarFull, 0.5f);
    playIfSilent(e, "SlimeMixing");
}

// The piece narrows and gets taller without fading; stirring C widens and flattens it while it
// fades, and ends with the stars.
void Drag::stirB() { stirMixing({-0.001f, 0.001f, 0}, 0, false); }

void Drag::stirC() { stirMixing({0.002f, -0.004f, 0}, -0.001f, true); }

void Drag::stirMixing(Vec3 pieceScaleStep, float pieceAlphaStep, bool stars) {
    Engine& e = engine();
    SceneNode* slime = named(e, "MBMix3");
    SceneNode* piece = named(e, "MBMix2");
    if (!slime || !piece) return;
    bool opaque = false;
    // Opacity is tested only while the slime's x scale is below 1, so alpha has to get there
    // first. From 0, alpha takes about 200 calls at 0.005 and the scale about 250 at 0.004; keep
    // that margin when changing a step or a starting value.
    if (slime->localScale.x < 1) {
        slime->localScale = {slime->localScale.x + 0.004f, slime->localScale.y + 0.004f, 0};
        piece->localScale = {piece->localScale.x + pieceScaleStep.x, piece->localScale.y + pieceScaleStep.y, 0};
        auto* look = slime->getComponent<SpriteRenderer>();
        opaque = look && look->color.a >= 1;
        if (!opaque) {
            addAlpha(look, 0.005f);
            if (pieceAlphaStep != 0) addAlpha(piece->getComponent<SpriteRenderer>(), pieceAlphaStep);
        }
    }
    playIfSilent(e, "SlimeMixing");
    // Last, so that punching straight after the mixing can stop the mixing sound.
    if (opaque) finishMixing(stars);
}

void Drag::finishMixing(bool stars) {
    Engine& e = engine();
    removeFromObject();
    e.tweens().moveLocal(node(), kHandGone, 1.0f);
    if (SceneNode* piece = named(e, "MBMix2")) piece->localScale = {0, 0, 0};
    // Returning here leaves out the next button and the stars; the controller gets BarActive in
    // their place.
    if (e.activeSceneName() == scenes::kSlimeMixAndPunch) {
        // That scene punches straight after the mixing.
        if (SceneNode* controller = e.findWithType("ZUDScreen7")) e.sendMessage(controller, "BarActive", std::nullopt);
        return;
    }
    // The delay equals the hand's one-second exit, so the button starts to move once the hand has
    // gone.
    if (SceneNode* next = named(e, "NextBtn")) e.tweens().moveLocal(next, kNextBtnIn, 1.0f).setDelay(1.0f);
    if (stars)
        if (auto* particles = componentOf<ParticleSystem>(e, "StarParicle")) particles->play();
}

}  // namespace soothe
