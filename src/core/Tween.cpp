/*
 * Animates node transforms, colours and floats from a start value to an end value over time. The
 * factory methods of the manager store the goal in a new tween, begin() captures the start value
 * when the tween first runs, and update() turns elapsed time into a fraction t that apply() eases
 * and writes to the target. Killing through a tween or killAll() only sets flags, and the
 * manager's update() removes flagged tweens after its pass. killNodes() removes them at once,
 * because their nodes are about to go.
 */
#include "core/Tween.h"

#include <algorithm>
#include <cmath>

#include "core/Random.h"
#include "core/SceneNode.h"

namespace soothe {

namespace {
// Single-axis values travel in x, whichever axis they came from, to match the to_.x that the axis
// factories fill in. Colour and float tweens do not get here, since begin() returns earlier for
// them.
Vec3 currentValue(TweenProp p, SceneNode* n, int axis) {
    switch (p) {
        case TweenProp::LocalPosition:
        case TweenProp::LocalJump:
        case TweenProp::ShakePosition:
            return n->localPosition;
        case TweenProp::Position:
        case TweenProp::Jump:
            return n->worldPosition();
        case TweenProp::LocalAxis:
            return {n->localPosition[axis], 0, 0};
        case TweenProp::Axis:
            return {n->worldPosition()[axis], 0, 0};
        case TweenProp::Scale:
            return n->localScale;
        case TweenProp::ScaleAxis:
            return {n->localScale[axis], 0, 0};
        case TweenProp::Rotation:
        case TweenProp::RotationBy:
        case TweenProp::ShakeRotation:
            return n->localEuler;
        default:
            return {};
    }
}
}  // namespace

// The tween object outlives this call, so a callback can kill its own tween while update() is
// still using it.
void Tween::kill() {
    killed_ = true;
    if (manager_) manager_->anyKilled_ = true;
}

// Puts the tween back before its delay and leaves it paused. started_ is not reset, so a later run
// reuses the start value captured the first time. A killed tween stays killed.
void Tween::rewind() {
    position_ = 0;
    delayLeft_ = delay_;
    waiting_ = delay_ > 0;
    complete_ = false;
    paused_ = true;
    // Without a captured or given start value there is nothing to restore, and the target is left
    // as it is.
    if (started_ || hasFrom_) {
        if (!started_) begin();
        apply(0);
    }
}

// Runs once the delay is over, so the start value is what the target holds then, not what it held
// when the tween was created.
void Tween::begin() {
    started_ = true;
    if (prop_ == TweenProp::Alpha || prop_ == TweenProp::Colour) {
        colourFrom_ = *colour_;
        if (prop_ == TweenProp::Alpha) {
            // The other channels hold their starting values throughout the fade; only alpha gets a
            // new goal.
            colourTo_ = colourFrom_;
            colourTo_.a = to_.x;
        }
        return;
    }
    if (prop_ == TweenProp::Float) {
        // Tweens made by custom() bind no variable and keep the start value they were given.
        if (value_) from_.x = *value_;
        return;
    }
    if (!hasFrom_) from_ = currentValue(prop_, target_, axis_);
    // The goal depends on the captured start: from 30 degrees, a turn by 90 ends at 120.
    if (prop_ == TweenProp::RotationBy) to_ = from_ + by_;
    if (prop_ == TweenProp::ShakeRotation || prop_ == TweenProp::ShakePosition) buildShake(manager_->random());
}

void Tween::buildShake(Random& rng) {
    // Points of a decaying shake; the last one is back at rest.
    const int points = std::max(2, int(std::lround(shakeVibrato_ * duration_)));
    auto& shake = cold().shake;
    shake.assign(size_t(points) + 1, Vec3{});
    float angle = rng.range(0.0f, 360.0f);
    for (int i = 0; i < points; ++i) {
        const float fade = 1.0f - float(i) / float(points);
        // Half a turn plus a random deviation sends each point roughly opposite the one before it.
        angle += 180.0f + rng.range(-shakeRandomness_, shakeRandomness_);
        const float rad = angle * kDegToRad;
        if (prop_ == TweenProp::ShakeRotation) {
            // The view is 2D: rotation shakes about the axis through the screen.
            shake[size_t(i)] = {0, 0, shakeStrength_ * fade * std::cos(rad)};
        } else {
            shake[size_t(i)] = {shakeStrength_ * fade * std::cos(rad), shakeStrength_ * fade * std::sin(rad), 0};
        }
    }
}

// t is the linear fraction of the current run, and the easing is applied here.
void Tween::apply(float t) {
    const float e = evaluateEase(Ease(ease_), t);
    // Float tweens touch no node: they stay within the first cache line.
    if (prop_ != TweenProp::Float) return applyToNode(t, e);
    const float v = lerp(from_.x, to_.x, e);
    if (value_) *value_ = v;
    // The setter gets the same eased value as a bound variable, after that variable is written.
    if (cold_ && cold_->setter) cold_->setter(v);
}

// Takes both fractions because paths between two values follow the eased e, while hop heights and
// shakes follow the linear t.
void Tween::applyToNode(float t, float e) {
    SceneNode* n = target_;
    switch (prop_) {
        case TweenProp::LocalPosition:
            n->localPosition = lerp(from_, to_, e);
            break;
        case TweenProp::Position:
            n->setWorldPosition(lerp(from_, to_, e));
            break;
        case TweenProp::LocalAxis:
            n->localPosition[axis_] = lerp(from_.x, to_.x, e);
            break;
        case TweenProp::Axis: {
            // The world position is read afresh each time, so changes made elsewhere to the other
            // two axes survive.
            Vec3 w = n->worldPosition();
            w[axis_] = lerp(from_.x, to_.x, e);
            n->setWorldPosition(w);
            break;
        }
        case TweenProp::LocalJump:
        case TweenProp::Jump: {
            Vec3 p = lerp(from_, to_, e);
            // Each hop is a parabola over an equal share of the time.
            const float hops = float(std::max(1, jumps_));
            // With 2 hops, t = 0.25 gives f = 0.5, the top of the first hop, where the factor 4 *
            // 0.5 * 0.5 is 1 and the height equals jumpPower_. Both ends of a hop add nothing.
            float f = t * hops;
            f -= std::floor(f);
            if (t >= 1) f = 0;
            p.y += jumpPower_ * 4.0f * f * (1.0f - f);
            if (prop_ == TweenProp::LocalJump)
                n->localPosition = p;
            else
                n->setWorldPosition(p);
            break;
        }
        case TweenProp::Scale:
            n->localScale = lerp(from_, to_, e);
            break;
        case TweenProp::ScaleAxis:
            n->localScale[axis_] = lerp(from_.x, to_.x, e);
            break;
        case TweenProp::Rotation:
        case TweenProp::RotationBy:
            // The angles are interpolated as plain numbers, so 350 to 10 turns back through 180
            // instead of taking the short way.
            n->localEuler = lerp(from_, to_, e);
            break;
        case TweenProp::ShakeRotation:
        case TweenProp::ShakePosition: {
            Vec3 offset;
            if (t < 1 && cold_ && cold_->shake.size() > 1) {
                const auto& shake = cold_->shake;
                // With 6 stored points, t = 0.5 gives 2.5, halfway between points 2 and 3.
                const float pos = t * float(shake.size() - 1);
                const size_t i = size_t(pos);
                offset = lerp(shake[i], shake[std::min(i + 1, shake.size() - 1)], pos - float(i));
            }
            if (prop_ == TweenProp::ShakeRotation)
                n->localEuler = from_ + offset;
            else
                n->localPosition = from_ + offset;
            break;
        }
        case TweenProp::Alpha:
        case TweenProp::Colour:
            *colour_ = lerp(colourFrom_, colourTo_, e);
            break;
        case TweenProp::Float:
            break;  // above
    }
}

void Tween::update(float dt) {
    // Most frames of most tweens: started, one run, not at its end, no callbacks.
    if (started_ && !waiting_ && !cold_ && loops_ == 1) {
        const double position = position_ + dt;
        // Near the end position_ is left unchanged, because the full path below adds dt itself.
        if (position + 1e-5 < double(duration_)) {
            position_ = position;
            apply(float(position * double(perSecond_)));
            return;
        }
    }
    if (waiting_) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // The part of the frame left after the delay goes to the tween: 0.010 of delay in a 0.016
        // frame leaves 0.006.
        dt = -delayLeft_;
        delayLeft_ = 0;
        waiting_ = false;
    }
    if (!started_) {
        begin();
        if (cold_ && cold_->onStart) cold_->onStart();
        // onStart may have killed the tween, in which case the target must not be written.
        if (killed_) return;
    }
    position_ += dt;
    // A negative loop count runs without end, and zero counts as one run.
    const double total = loops_ < 0 ? INFINITY : double(duration_) * std::max(1, loops_);
    // Frame steps summed in float land a hair short of whole seconds.
    const bool done = position_ + 1e-5 >= total || duration_ <= 0;
    float t;
    if (done) {
        const int n = std::max(1, loops_);
        // An even number of yoyo runs finishes on the way back, at the start value.
        t = (loopType_ == LoopType::Yoyo && n % 2 == 0) ? 0.0f : 1.0f;
    } else if (loops_ == 1) {
        t = float(position_ * double(perSecond_));  // one run: no loop to take off
    } else {
        // The whole part counts finished runs and the rest is the fraction of this one. At 1.25 a
        // yoyo is a quarter into its second run, so t becomes 0.75.
        const double cycle = position_ * double(perSecond_);
        const int loop = int(cycle);
        t = float(cycle - double(loop));
        if (loopType_ == LoopType::Yoyo && loop % 2 == 1) t = 1.0f - t;
    }
    apply(t);
    if (cold_ && cold_->onUpdate) cold_->onUpdate();
    // A kill from the setter or onUpdate suppresses completion, so onComplete does not run.
    if (done && !killed_) {
        complete_ = true;
        if (autoKill_) {
            // Marked before onComplete runs, so a rewind inside that callback does not save an
            // auto-kill tween from removal.
            killed_ = true;
            manager_->anyKilled_ = true;
        }
        if (cold_ && cold_->onComplete) {
            // The callback may start new tweens or rewind this one.
            auto cb = cold_->onComplete;
            // Calling a copy keeps the function alive even if the callback replaces the stored
            // one.
            cb();
        }
    }
}

TweenManager::~TweenManager() = default;

// The returned reference survives growth of the list, since each tween has its own heap
// allocation, but it dangles once the tween is removed.
Tween& TweenManager::add(TweenProp p, SceneNode* n, float duration) {
    auto t = std::make_unique<Tween>();
    t->prop_ = p;
    t->target_ = n;
    t->duration_ = duration;
    // A zero or negative duration gets a rate of 0 instead of a division by zero; update() then
    // finishes the tween on its first step.
    t->perSecond_ = duration > 0 ? 1.0f / duration : 0.0f;
    t->manager_ = this;
    tweens_.push_back(std::move(t));
    return *tweens_.back();
}

Tween& TweenManager::moveLocal(SceneNode* n, Vec3 to, float d) {
    Tween& t = add(TweenProp::LocalPosition, n, d);
    t.to_ = to;
    return t;
}
Tween& TweenManager::move(SceneNode* n, Vec3 to, float d) {
    Tween& t = add(TweenProp::Position, n, d);
    t.to_ = to;
    return t;
}
Tween& TweenManager::moveLocalAxis(SceneNode* n, int axis, float to, float d) {
    Tween& t = add(TweenProp::LocalAxis, n, d);
    t.axis_ = axis;
    t.to_ = {to, 0, 0};
    return t;
}
Tween& TweenManager::moveAxis(SceneNode* n, int axis, float to, float d) {
    Tween& t = add(TweenProp::Axis, n, d);
    t.axis_ = axis;
    t.to_ = {to, 0, 0};
    return t;
}
Tween& TweenManager::jumpLocal(SceneNode* n, Vec3 to, float power, int jumps, float d) {
    Tween& t = add(TweenProp::LocalJump, n, d);
    t.to_ = to;
    t.jumpPower_ = power;
    t.jumps_ = jumps;
    return t;
}
Tween& TweenManager::jump(SceneNode* n, Vec3 to, float power, int jumps, float d) {
    Tween& t = jumpLocal(n, to, power, jumps, d);
    // Switching the kind afterwards works because nothing reads it before the tween begins.
    t.prop_ = TweenProp::Jump;
    return t;
}
Tween& TweenManager::scale(SceneNode* n, Vec3 to, float d) {
    Tween& t = add(TweenProp::Scale, n, d);
    t.to_ = to;
    return t;
}
Tween& TweenManager::scaleAxis(SceneNode* n, int axis, float to, float d) {
    Tween& t = add(TweenProp::ScaleAxis, n, d);
    t.axis_ = axis;
    t.to_ = {to, 0, 0};
    return t;
}
Tween& TweenManager::rotate(SceneNode* n, Vec3 euler, float d) {
    Tween& t = add(TweenProp::Rotation, n, d);
    t.to_ = euler;
    return t;
}
Tween& TweenManager::rotateBy(SceneNode* n, Vec3 by, float d) {
    Tween& t = add(TweenProp::RotationBy, n, d);
    t.by_ = by;
    return t;
}
Tween& TweenManager::shakeRotation(SceneNode* n, float d, float strength, int vibrato, float randomness) {
    Tween& t = add(TweenProp::ShakeRotation, n, d);
    t.shakeStrength_ = strength;
    t.shakeVibrato_ = vibrato;
    t.shakeRandomness_ = randomness;
    // The ease has no effect on the motion, as shakes are sampled by t.
    t.ease_ = uint8_t(Ease::Linear);
    return t;
}
Tween& TweenManager::shakePosition(SceneNode* n, float d, float strength, int vibrato, float randomness) {
    Tween& t = shakeRotation(n, d, strength, vibrato, randomness);
    t.prop_ = TweenProp::ShakePosition;
    return t;
}
// Keeps a pointer to the colour, which must therefore outlive the tween. The owner is not written
// to; it is what pauseAll(), killAll() and killNodes() match against.
Tween& TweenManager::fade(SceneNode* owner, Color& c, float alpha, float d) {
    Tween& t = add(TweenProp::Alpha, owner, d);
    t.colour_ = &c;
    t.to_ = {alpha, 0, 0};
    return t;
}
Tween& TweenManager::colour(SceneNode* owner, Color& c, Color to, float d) {
    Tween& t = add(TweenProp::Colour, owner, d);
    t.colour_ = &c;
    t.colourTo_ = to;
    return t;
}
// As with colours, the variable is held by pointer and must outlive the tween.
Tween& TweenManager::value(SceneNode* owner, float& v, float to, float d) {
    Tween& t = add(TweenProp::Float, owner, d);
    t.value_ = &v;
    t.to_ = {to, 0, 0};
    return t;
}
Tween& TweenManager::custom(SceneNode* owner, float from, float to, float d, std::function<void(float)> set) {
    Tween& t = add(TweenProp::Float, owner, d);
    t.cold().setter = std::move(set);
    t.from_ = {from, 0, 0};
    // Lets a rewind before the first update pass the start value to the setter.
    t.hasFrom_ = true;
    t.to_ = {to, 0, 0};
    return t;
}

// Each tween advances by the clock it was set to use. Access is by index because a callback may
// add tweens and make the list reallocate.
void TweenManager::update(float scaledDt, float unscaledDt) {
    // Tweens added by callbacks during this pass start next frame.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // Tweens live apart on the heap: ask for the ones ahead early.
        if (i + 8 < n) __builtin_prefetch(tweens_[i + 8].get());
        Tween& t = *tweens_[i];
        if (!t.isPlaying()) continue;
        t.update(t.unscaled_ ? unscaledDt : scaledDt);
    }
    // The flag spares a sweep of the whole list in frames where nothing was killed.
    if (!anyKilled_) return;
    anyKilled_ = false;
    auto dead =
        std::remove_if(tweens_.begin(), tweens_.end(), [](const std::unique_ptr<Tween>& t) { return t->killed_; });
    tweens_.erase(dead, tweens_.end());
}

// Returns how many live tweens the node has, including those already paused.
int TweenManager::pauseAll(SceneNode* target) {
    int count = 0;
    for (auto& t : tweens_)
        if (t->target_ == target && !t->killed_) {
            t->paused_ = true;
            ++count;
        }
    return count;
}

// Killed tweens stay in the list until the next update() but are not counted again by a second
// call.
int TweenManager::killAll(SceneNode* target) {
    int count = 0;
    for (auto& t : tweens_)
        // Kept tweens belong to their prepared-tween component; they end with it.
        if (t->target_ == target && !t->killed_ && t->autoKill_) {
            t->kill();
            ++count;
        }
    return count;
}

// The list must be in ascending pointer order, as the lookup is a binary search. Linked nodes
// count as well as targets, kept tweens are removed too, and no callbacks run.
void TweenManager::killNodes(const std::vector<SceneNode*>& sorted) {
    if (sorted.empty()) return;
    auto in = [&](SceneNode* n) { return n && std::binary_search(sorted.begin(), sorted.end(), n); };
    for (auto& t : tweens_)
        if (in(t->target_) || in(t->link_)) t->killed_ = true;
    // Nothing may point at a node that is about to be freed.
    auto dead =
        std::remove_if(tweens_.begin(), tweens_.end(), [](const std::unique_ptr<Tween>& t) { return t->killed_; });
    tweens_.erase(dead, tweens_.end());
}

}  // namespace soothe
