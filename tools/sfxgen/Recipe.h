#pragma once
// A parsed sound recipe: clip settings plus a flat list of layers, each one
// sounding event with its own envelope. Voices, note lists and scatters are
// expanded by the parser, so the synth only ever sees layers.

#include <cstdint>
#include <vector>

#include "sfxgen/Loudness.h"

namespace sfxgen {

constexpr int kSampleRate = 48000;

enum class Wave { Sine, Triangle, Square, Saw, White, Pink, Brown };
inline bool isNoise(Wave w) { return w == Wave::White || w == Wave::Pink || w == Wave::Brown; }

enum class Curve { Linear, Exponential };

// A value moving from `from` to `to` over a layer's glide time; equal ends hold still.
struct Sweep {
    double from = 0, to = 0;
    bool on() const { return from > 0; }  // filters use 0 for "off"
    double at(double progress, Curve curve) const;
};

struct Envelope {
    double attack = 0.005, decay = 0.1, sustain = 0.8, release = 0.1;
    // Level at `t` seconds into a note whose gate is held for `gate` seconds.
    double level(double t, double gate) const;
};

struct Layer {
    Wave wave = Wave::Sine;
    Sweep pitch{440, 440};
    Sweep lowpass, highpass;
    Curve curve = Curve::Exponential;
    double glide = 0;  // seconds the sweeps take; 0 = the gate time
    Envelope env;
    double start = 0, duration = 0.2;  // duration is the gate; the release follows it
    double gainDb = 0;
    double vibratoRate = 0, vibratoCents = 0;
    double tremoloRate = 0, tremoloDepth = 0;
    double detuneCents = 0;
    uint64_t seed = 0;  // noise layers only

    double end() const { return start + duration + env.release; }
};

struct Recipe {
    double length = 0;  // seconds; 0 = until the last layer has died away
    double peakDb = -6;
    Kind kind = Kind::None;  // set: levelled to its kind's loudness band, not to peakDb
    double fadeIn = 0.004, fadeOut = 0.02;
    bool loop = false;   // tails past the end wrap round to the start
    double lowpass = 0;  // whole-clip softening, 0 = off
    uint64_t seed = 1;
    std::vector<Layer> layers;
};

}  // namespace sfxgen
