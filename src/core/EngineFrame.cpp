// Engine: one frame step. The order is told in Engine.h.

#include <algorithm>

#include "core/Engine.h"
#include "core/Log.h"

namespace soothe {

// Advances the game by one frame. Saved preferences, input and clocks are brought up to date
// first, since the later stages read them. Time scaled by timeScale then pays for fixed physics
// steps, presses and pointer events go out, and behaviours start and run before delayed actions,
// sequences, tweens, frame hooks and audio. Destroys are flushed near the end, ahead of a
// requested scene load, and again after it.
void Engine::physicsStep(float dt) {
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->isActiveAndEnabled()) b->onPhysicsStep();
    }
    for (size_t i = 0; i < physicsHooks_.size(); ++i)
        if (Component* c = physicsHooks_[i]; c && c->isActiveAndEnabled()) c->type()->hooks.physics(c, dt);
}

void Engine::step(float dt, double realDt) {
    makeCurrent();
    // What another run of the game saved meanwhile counts from this frame on.
    prefs_.refresh();
    // A frame's saves (a language toggle writes twice) go out as one write at its end.
    prefs_.holdWrites();
    input_.beginFrame();
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;
    time_.realtimeSinceStartup += realDt < 0 ? double(dt) : realDt;
    ++time_.frameCount;

    if (time_.timeScale > 0) {
        physicsDebt_ += time_.deltaTime;
        // The remainder carries over: if the step were 0.02, a debt of 0.05 would run two steps
        // and keep 0.01. The 1e-9 lets a debt that rounding left a hair short still pay.
        while (physicsDebt_ >= Time::kFixedStep - 1e-9) {
            physicsDebt_ -= Time::kFixedStep;
            physicsStep(Time::kFixedStep);
        }
    }

    pressables();
    pointerEvents();

    // One count serves both loops, so behaviours appended by onStart or onFrame wait for the next
    // frame.
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && !b->started_ && b->created_ && b->isActiveAndEnabled()) {
            b->started_ = true;
            b->onStart();
        }
    }
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->isActiveAndEnabled()) b->onFrame();
    }

    if (!delayed_.empty()) {
        // Actions not yet due move to the front. The due ones leave the list before any is
        // invoked, so an action may schedule another without disturbing this loop.
        auto due =
            std::partition(delayed_.begin(), delayed_.end(), [&](const Delayed& d) { return d.at > time_.time; });
        std::vector<Delayed> run(std::make_move_iterator(due), std::make_move_iterator(delayed_.end()));
        delayed_.erase(due, delayed_.end());
        for (auto& d : run)
            if (Behaviour* b = d.target.get(); b && b->node()->activeInHierarchy()) {
                if (const ActionInfo* a = b->type() ? b->type()->action(d.action) : nullptr)
                    a->invoke(b, std::nullopt);
                else
                    Log::error("Invoked action \"" + d.action + "\" does not exist");
            }
    }

    sequences_.resume(time_.time, time_.realtimeSinceStartup, time_.frameCount);
    tweens_.update(time_.deltaTime, time_.unscaledDeltaTime);

    for (size_t i = 0; i < frameHooks_.size(); ++i)
        if (Component* c = frameHooks_[i]; c && c->isActiveAndEnabled()) c->type()->hooks.frame(c, *this);
    audio_.advance(dt);

    flushDestroys();
    if (pendingScene_) {
        std::string name = std::move(*pendingScene_);
        // Cleared before loading, so a request made during the load stays for the next frame.
        pendingScene_.reset();
        doSceneLoad(name);
        flushDestroys();
    }
    prefs_.flush();
}

}  // namespace soothe
