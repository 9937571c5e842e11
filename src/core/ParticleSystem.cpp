/*
 * Spawns sprite particles, ages and moves them, and turns the living ones into draw items. Calling
 * play() only arms the emitter; the first particles appear in the next simulate(), which the frame
 * hook runs with the frame's delta time. Each simulate() emits first, then moves the particles and
 * removes the expired ones, so the draw hook just reads what is left.
 */
#include "core/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "core/DrawList.h"
#include "core/Engine.h"
#include "core/Random.h"
#include "core/SceneNode.h"

namespace soothe {

void ParticleSystem::describe(Describer<ParticleSystem>& d) {
    d.field("sprite", &ParticleSystem::sprite);
    d.field("startColor", &ParticleSystem::startColor);
    d.field("startSize", &ParticleSystem::startSize);
    d.field("endSizeFactor", &ParticleSystem::endSizeFactor);
    d.field("startSpeed", &ParticleSystem::startSpeed);
    d.field("speedJitter", &ParticleSystem::speedJitter);
    d.field("lifetime", &ParticleSystem::lifetime);
    d.field("rate", &ParticleSystem::rate);
    d.field("burst", &ParticleSystem::burst);
    d.field("duration", &ParticleSystem::duration);
    d.field("loop", &ParticleSystem::loop);
    d.field("playOnAwake", &ParticleSystem::playOnAwake);
    d.field("gravity", &ParticleSystem::gravity);
    d.field("spreadDegrees", &ParticleSystem::spreadDegrees);
    d.field("spin", &ParticleSystem::spin);
    d.field("sortingOrder", &ParticleSystem::sortingOrder);
    d.field("ui", &ParticleSystem::ui);
    d.activatedHook([](ParticleSystem& ps) {
        if (ps.playOnAwake) ps.play();
    });
    d.frameHook([](ParticleSystem& ps, Engine& e) { ps.simulate(e.time().deltaTime, e.random()); });
    d.drawHook([](const ParticleSystem& ps, const Mat4&, DrawList& out) {
        // Without a sprite nothing is drawn, but the simulation still runs.
        if (!ps.sprite) return;
        for (auto& p : ps.particles()) {
            DrawItem& item = out.add();
            item.sprite = ps.sprite;
            // Fraction of the life used up, with a guard against dividing by zero. Halfway
            // through, an end factor of 0.3 gives 0.65 of the size, and the squared fade below
            // still leaves 0.75 of the alpha.
            const float life = p.life > 0 ? p.age / p.life : 1;
            const float size = p.size * lerp(1.0f, ps.endSizeFactor, life);
            item.transform = Mat4::translate(p.pos) * Mat4::rotate({0, 0, p.rot}) * Mat4::scale({size, size, 1});
            item.color = ps.startColor;
            item.color.a *= 1.0f - life * life;
            item.ui = ps.ui;
            item.sortingOrder = ps.sortingOrder;
        }
    });
}
SOOTHE_REGISTER(ParticleSystem)

void ParticleSystem::play() {
    // Restarts the emission clock and the burst; particles already in flight stay.
    emitting_ = true;
    burstPending_ = true;
    clock_ = 0;
    owed_ = 0;
}

void ParticleSystem::stop() { emitting_ = false; }

void ParticleSystem::emit(int n, Random& rng) {
    const Vec3 origin = node()->worldPosition();
    // Angle 0 points along +x, so 90 degrees makes the node's up direction the middle of the
    // spread.
    const float up = 90.0f + node()->worldRotationZ();
    for (int i = 0; i < n; ++i) {
        // The order of the random draws matters: swapping them changes what a given random
        // sequence produces.
        const float a = (up + rng.range(-spreadDegrees / 2, spreadDegrees / 2)) * kDegToRad;
        const float speed = startSpeed * (1 + rng.range(-speedJitter, speedJitter));
        Particle p;
        // Positions are in world space, so particles do not follow the node once they are out.
        p.pos = origin;
        p.vel = {std::cos(a) * speed, std::sin(a) * speed, 0};
        p.age = 0;
        p.life = lifetime * rng.range(0.8f, 1.2f);
        p.size = startSize * rng.range(0.8f, 1.2f);
        p.rot = rng.range(0.0f, 360.0f);
        p.spin = spin * (rng.value() < 0.5f ? -1.0f : 1.0f);
        particles_.push_back(p);
    }
}

void ParticleSystem::simulate(float dt, Random& rng) {
    if (emitting_) {
        if (burstPending_) {
            emit(burst, rng);
            burstPending_ = false;
        }
        // The fraction of a particle is carried over so that low rates work at short frames. At
        // rate 20 and dt 0.03, the first frame owes 0.6 and emits none; the second owes 1.2, emits
        // one and keeps 0.2.
        owed_ += rate * dt;
        const int n = int(owed_);
        owed_ -= float(n);
        emit(n, rng);
        clock_ += dt;
        if (clock_ >= duration) {
            if (loop) {
                // The next round's burst comes with the next call, not this one.
                clock_ = 0;
                burstPending_ = burst > 0;
            } else {
                emitting_ = false;
            }
        }
    }
    // This includes the particles emitted just above, which move and age in their first frame.
    for (auto& p : particles_) {
        p.age += dt;
        p.vel.y += gravity * dt;
        p.pos += p.vel * dt;
        p.rot += p.spin * dt;
    }
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
        particles_.end());
}

}  // namespace soothe
