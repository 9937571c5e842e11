#pragma once
// The sample-by-sample building blocks of a layer: oscillators, noise and a
// one-pole filter. Everything runs at kSampleRate.

#include "sfxgen/Recipe.h"
#include "sfxgen/Rng.h"

namespace sfxgen {

// Square and saw are built from a few harmonics that fade out towards this
// frequency, which keeps them round and free of aliasing.
constexpr double kSoftTop = 6000.0;

class Oscillator {
public:
    explicit Oscillator(Wave wave, double phase = 0) : wave_(wave), phase_(phase) {}
    double next(double hz);  // one sample, then advance by hz

    static constexpr int kMaxHarmonics = 16;

private:
    double harmonics(double hz);

    Wave wave_;
    double phase_;  // cycles, 0..1
    double weightsHz_ = -1;
    int count_ = 0;
    double weights_[kMaxHarmonics] = {};  // amplitude of each sounding harmonic
};

class Noise {
public:
    Noise(Wave colour, uint64_t seed) : colour_(colour), rng_(seed) {}
    double next();

private:
    Wave colour_;
    Rng rng_;
    double state_[7] = {};
};

class OnePole {
public:
    double lowpass(double x, double hz);
    double highpass(double x, double hz) { return x - lowpass(x, hz); }

private:
    double y_ = 0;
    double hz_ = -1, a_ = 0;  // coefficient of the last cutoff, kept while it holds still
};

}  // namespace sfxgen
