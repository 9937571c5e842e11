/*
 * Turns presses into clicks and shows them by moving the node's scale. The press hooks test a
 * point with contains(), then call pressed() and released(). Each scale motion starts from the
 * scale the node has and takes a new number from motion_; tween callbacks holding an older number
 * do nothing, so a new motion replaces the running one without a jump. Motions run on unscaled
 * time.
 */
#include "core/Button.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/Ease.h"
#include "core/Engine.h"
#include "core/SceneNode.h"
#include "core/Spring.h"
#include "core/Visual.h"

namespace soothe {

namespace {
constexpr float kEaseBackSeconds = 0.2f;
}  // namespace

void Button::describe(Describer<Button>& d) {
    d.field("onClick", &Button::onClick);
    d.field("interactable", &Button::interactable);
    d.field("size", &Button::size);
    d.field("pressedScale", &Button::pressedScale);
    d.field("pressSeconds", &Button::pressSeconds);
    d.field("releaseSeconds", &Button::releaseSeconds);
    d.field("clickSound", &Button::clickSound);
    d.field("feedback", &Button::feedback);
    d.pressHooks(
        [](const Button& b, Vec3 p, int32_t& order) {
            if (!b.interactable || !b.contains(p)) return false;
            auto* img = b.node()->getComponent<UIImage>();
            order = img ? img->sortingOrder : 0;
            return true;
        },
        [](Button& b) { b.pressed(); }, [](Button& b, Vec3 p) { b.released(p); });
}
SOOTHE_REGISTER(Button)

const AudioClip* Button::pressClip() const {
    if (!feedback) return nullptr;
    return clickSound ? clickSound : engine().resources().clip(kDefaultClickSound);
}

double Button::now() const { return engine().time().realtimeSinceStartup; }

void Button::pressed() {
    // Set even without feedback, because released() clicks only a button that was held.
    held = true;
    // The rest scale is learnt once, so a press during the spring-back does not
    // take the half-sprung scale for the rest.
    if (!restKnown_) {
        restScale = node()->localScale;
        restKnown_ = true;
    }
    if (!feedback) return;
    if (const AudioClip* clip = pressClip()) engine().audio().start(clip, 1, false, 0);
    squash();
}

void Button::released(Vec3 p) {
    const bool wasHeld = held;
    held = false;
    // The spring starts before the click, whose bindings may destroy this button.
    if (feedback && wasHeld) springBack();
    if (wasHeld && isActiveAndEnabled() && interactable && contains(p)) click();
}

// Clearing held means that a release that still follows does not click.
void Button::cancelPress() {
    if (!held) return;
    held = false;
    if (feedback) easeBack();
}

void Button::squash() {
    pressedAt_ = now();
    easeTo(restScale * pressedScale, pressSeconds);
}

void Button::easeTo(const Vec3& to, float seconds) {
    const uint32_t id = ++motion_;
    SceneNode* n = node();
    const Vec3 from = n->localScale;
    // The scale is set at once, and the number taken above already silences a tween still running.
    if (seconds <= 0) {
        n->localScale = to;
        return;
    }
    engine()
        .tweens()
        .custom(n, 0, 1, seconds,
                [this, n, from, to, id](float t) {
                    if (id == motion_) n->localScale = from + (to - from) * t;
                })
        .setEase(Ease::OutQuad)
        .setUnscaled(true);
}

void Button::springBack() {
    // A quick tap first finishes its squash, so even the shortest tap shows it.
    const uint32_t id = ++motion_;
    SceneNode* n = node();
    const Vec3 from = n->localScale;
    const Vec3 deep = restScale * pressedScale;
    const Vec3 rest = restScale;
    // What remains of the squash: released 0.04 s into a 0.1 s press leaves 0.06 s, and a longer
    // hold leaves 0. With a release of 0.3 s the whole motion takes 0.36 s.
    const float left = std::clamp(pressSeconds - float(now() - pressedAt_), 0.0f, pressSeconds);
    const float total = left + releaseSeconds;
    if (total <= 0) {
        n->localScale = rest;
        return;
    }
    // Running evenly from 0 to total in total seconds makes s the seconds since the release.
    engine()
        .tweens()
        .custom(n, 0, total, total,
                [this, n, from, deep, rest, left, total, id](float s) {
                    if (id != motion_) return;
                    // With nothing left this is false from the start, so the division by left is
                    // not reached.
                    if (s < left) {
                        n->localScale = from + (deep - from) * evaluateEase(Ease::OutQuad, s / left);
                    } else if (s >= total) {
                        // Ends on the exact rest scale, whatever offset the spring has by then.
                        n->localScale = rest;
                    } else {
                        n->localScale = rest + (deep - rest) * springOffset(s - left);
                    }
                })
        .setEase(Ease::Linear)
        .setUnscaled(true);
}

void Button::easeBack() {
    // A drag took the press over: back to rest without a bounce.
    easeTo(restScale, kEaseBackSeconds);
}

void Button::click() {
    // Copy: a binding may load a scene or destroy this button.
    auto bindings = onClick;
    for (auto& b : bindings) b.invoke();
    auto listeners = clicked;
    for (auto& l : listeners) l(*this);
}

// The button's own size counts only when both sides are positive; then come the image, the sprite
// and at last a unit square.
Vec2 Button::hitSize() const {
    if (size.x > 0 && size.y > 0) return size;
    if (auto* img = node()->getComponent<UIImage>()) return img->drawSize();
    if (auto* sr = node()->getComponent<SpriteRenderer>(); sr && sr->sprite) return sr->sprite->sizeUnits();
    return {1, 1};
}

bool Button::contains(Vec3 p) const {
    // Testing in the node's own space makes the area follow its rotation and scale. Depth is
    // ignored and the edges are outside: a size of 2 by 1 takes local x between -1 and 1.
    const Mat4 inv = node()->worldMatrix().inverse();
    const Vec3 local = inv.point(p);
    const Vec2 s = hitSize();
    return std::fabs(local.x) < s.x / 2 && std::fabs(local.y) < s.y / 2;
}

}  // namespace soothe
