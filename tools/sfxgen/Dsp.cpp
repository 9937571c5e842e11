#include "sfxgen/Dsp.h"

#include <cmath>
#include <numbers>

namespace sfxgen {

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// 1 up to half of kSoftTop, then a smooth step down to 0; the fundamental always sounds.
double harmonicWeight(int n, double hz) {
    if (n == 1) return 1.0;
    const double knee = kSoftTop / 2, x = (n * hz - knee) / knee;
    if (x <= 0) return 1.0;
    if (x >= 1) return 0.0;
    return 1.0 - x * x * (3.0 - 2.0 * x);
}

}  // namespace

// Sum of w(n)·sin(nθ)/n over the harmonics (odd ones only for the square). The
// sines come from rotating by 2θ along two independent chains, odd and even n.
double Oscillator::harmonics(double hz) {
    if (hz != weightsHz_) {
        weightsHz_ = hz;
        count_ = 0;
        const int step = wave_ == Wave::Square ? 2 : 1;
        for (int n = 1; n <= kMaxHarmonics; n += step) {
            const double w = harmonicWeight(n, hz);
            if (w <= 0) break;
            weights_[count_++] = w / n;
        }
    }
    const double s1 = std::sin(kTau * phase_), c1 = std::cos(kTau * phase_);
    const double s2 = 2 * s1 * c1, c2 = c1 * c1 - s1 * s1;
    double sum = 0;
    if (wave_ == Wave::Square) {
        double s = s1, c = c1;
        for (int i = 0; i < count_; ++i) {
            sum += weights_[i] * s;
            const double rotated = s * c2 + c * s2;
            c = c * c2 - s * s2;
            s = rotated;
        }
        return sum;
    }
    double so = s1, co = c1, se = s2, ce = c2, sumEven = 0;
    int i = 0;
    for (; i + 1 < count_; i += 2) {
        sum += weights_[i] * so;
        sumEven += weights_[i + 1] * se;
        const double ro = so * c2 + co * s2, re = se * c2 + ce * s2;
        co = co * c2 - so * s2;
        ce = ce * c2 - se * s2;
        so = ro;
        se = re;
    }
    if (i < count_) sum += weights_[i] * so;
    return sum + sumEven;
}

double Oscillator::next(double hz) {
    double out = 0;
    switch (wave_) {
        case Wave::Sine:
            out = std::sin(kTau * phase_);
            break;
        case Wave::Triangle: {
            const double p = phase_ + 0.25;  // start at zero, rising
            out = 1.0 - 4.0 * std::abs(p - std::floor(p) - 0.5);
            break;
        }
        case Wave::Square:
            out = 4.0 / std::numbers::pi * harmonics(hz);
            break;
        case Wave::Saw:
            out = 2.0 / std::numbers::pi * harmonics(hz);
            break;
        default:
            break;  // noise colours are not oscillators
    }
    phase_ += hz / kSampleRate;
    phase_ -= std::floor(phase_);
    return out;
}

double Noise::next() {
    const double w = rng_.bipolar();
    double* b = state_;
    switch (colour_) {
        case Wave::Pink: {  // sum of one-pole stages approximating -3 dB per octave
            b[0] = 0.99886 * b[0] + w * 0.0555179;
            b[1] = 0.99332 * b[1] + w * 0.0750759;
            b[2] = 0.96900 * b[2] + w * 0.1538520;
            b[3] = 0.86650 * b[3] + w * 0.3104856;
            b[4] = 0.55000 * b[4] + w * 0.5329522;
            b[5] = -0.7616 * b[5] - w * 0.0168980;
            const double pink = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + w * 0.5362;
            b[6] = w * 0.115926;
            return pink * 0.11;
        }
        case Wave::Brown:  // leaky integral of white noise
            b[0] = (b[0] + 0.02 * w) / 1.02;
            return b[0] * 3.5;
        default:
            return w;
    }
}

double OnePole::lowpass(double x, double hz) {
    if (hz != hz_) {
        hz_ = hz;
        a_ = 1.0 - std::exp(-kTau * hz / kSampleRate);
    }
    y_ += a_ * (x - y_);
    return y_;
}

}  // namespace sfxgen
