#include "sfxgen/Recipe.h"

#include <algorithm>
#include <cmath>

namespace sfxgen {

namespace {
// Shortest attack and release: a layer must never start or stop with a click.
constexpr double kMinEdge = 0.001;
}  // namespace

double Sweep::at(double progress, Curve curve) const {
    if (from == to) return from;
    const double u = std::clamp(progress, 0.0, 1.0);
    if (curve == Curve::Linear) return from + (to - from) * u;
    return from * std::pow(to / from, u);
}

double Envelope::level(double t, double gate) const {
    const auto held = [this](double t) {
        const double a = std::max(attack, kMinEdge);
        if (t < a) return t / a;
        t -= a;
        if (t < decay) {
            const double u = 1.0 - t / decay;  // quadratic: fast fall, soft landing
            return sustain + (1.0 - sustain) * u * u;
        }
        return sustain;
    };
    if (t < 0) return 0;
    if (t < gate) return held(t);
    const double r = std::max(release, kMinEdge);
    const double u = 1.0 - (t - gate) / r;
    return u > 0 ? held(gate) * u * u : 0.0;
}

}  // namespace sfxgen
