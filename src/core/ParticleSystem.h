#pragma once
// A small emitter: bursts and a steady rate of sprite particles that fly,
// fall, fade and shrink. Simulated in scaled time, drawn with the world.

#include <vector>

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class ParticleSystem : public Component {
public:
    const Sprite* sprite = nullptr;
    Color startColor;
    float startSize = 0.3f;
    float endSizeFactor = 0.3f;
    float startSpeed = 3;
    float speedJitter = 0.5f;  // fraction
    float lifetime = 1;
    float rate = 0;      // particles per second while playing
    int32_t burst = 20;  // particles at play
    float duration = 1;  // seconds of emission
    bool loop = false;
    bool playOnAwake = false;
    float gravity = -6;
    float spreadDegrees = 360;  // around the emitter's up direction
    float spin = 180;           // degrees per second, random sign
    int32_t sortingOrder = 50;
    bool ui = false;

    void play();
    void stop();  // stops emitting; live particles finish
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    void simulate(float dt, class Random& rng);

    struct Particle {
        Vec3 pos, vel;
        float age, life, size, rot, spin;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    static void describe(Describer<ParticleSystem>& d);

private:
    void emit(int n, class Random& rng);
    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool burstPending_ = false;
    float clock_ = 0, owed_ = 0;
};

}  // namespace soothe
