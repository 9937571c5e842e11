/*
 * Plays one named state at a time on a clock kept in seconds. The registered frame hook calls
 * advance(), which picks a state if none is playing, takes at most one transition, moves the clock
 * on and has applyFrame() choose the sprite. The clock does not wrap for looping states, so the
 * normalized time counts whole play-throughs; only the choice of a sprite drops them.
 */
#include "core/Animator.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/SceneNode.h"
#include "core/Visual.h"

namespace soothe {

void Animator::describe(Describer<Animator>& d) {
    d.field("states", &Animator::states);
    d.field("transitions", &Animator::transitions);
    d.field("defaultState", &Animator::defaultState);
    d.field("speed", &Animator::speed);
    d.frameHook([](Animator& a, Engine& e) { a.advance(e.time().deltaTime); });
}
SOOTHE_REGISTER(Animator)

const AnimatorState* Animator::state(const std::string& n) const {
    for (auto& s : states)
        if (s.name == n) return &s;
    return nullptr;
}

// An unknown name leaves the playing state as it is. The name of the playing state restarts it and
// lets its end actions fire again.
void Animator::play(const std::string& n) {
    if (!state(n)) return;
    current_ = n;
    time_ = 0;
    ended_ = false;
    applyFrame();
}

float Animator::currentClipLength() const {
    auto* s = state(current_);
    return s ? s->length : 0;
}

float Animator::normalizedTime() const {
    const float len = currentClipLength();
    return len > 0 ? time_ / len : 0;
}

AnimatorStateInfo Animator::currentStateInfo(int layer) const {
    if (layer != 0) return {};
    return {current_, currentClipLength(), normalizedTime()};
}

std::vector<float> Animator::currentClipLengths(int layer) const {
    if (layer != 0 || !state(current_)) return {};
    return {currentClipLength()};
}

void Animator::setNormalizedTime(float t) {
    time_ = t * currentClipLength();
    applyFrame();
}

void Animator::advance(float dt) {
    if (current_.empty()) {
        if (!defaultState.empty())
            play(defaultState);
        else if (!states.empty())
            play(states.front().name);
    }
    // The first match in list order wins. Skipping a target that already plays keeps an any-state
    // transition from restarting it each frame while its parameter holds.
    for (auto& t : transitions) {
        if ((t.from.empty() || t.from == current_) && t.to != current_ && getBool(t.parameter) == t.value) {
            play(t.to);
            break;
        }
    }
    const AnimatorState* s = state(current_);
    if (!s) return;
    time_ += dt * speed;
    if (!s->loop && !ended_ && time_ >= s->length) {
        ended_ = true;
        // ended_ is set before the calls, so an action that plays a state anew leaves it cleared.
        // The list is copied because an action may change the states that s points into.
        auto calls = s->onEnd;
        for (auto& b : calls) b.invoke();
    }
    applyFrame();
}

void Animator::applyFrame() {
    const AnimatorState* s = state(current_);
    if (!s || s->frames.empty()) return;
    auto* sr = node()->getComponent<SpriteRenderer>();
    if (!sr) return;
    float f = s->length > 0 ? time_ / s->length : 0;
    // At 5 s a looping 2 s clip of 4 frames gives 2.5, wrapped to 0.5, so index 2. The cap holds a
    // finished clip on its last frame.
    f = s->loop ? f - std::floor(f) : std::min(f, 0.9999f);
    sr->sprite = s->frames[std::min(s->frames.size() - 1, size_t(f * float(s->frames.size())))];
}

}  // namespace soothe
