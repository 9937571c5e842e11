#include "sfxgen/Loudness.h"

#include <algorithm>
#include <cmath>

namespace sfxgen {

std::optional<Kind> kindNamed(const std::string& name) {
    if (name == "ui") return Kind::Ui;
    if (name == "effect") return Kind::Effect;
    if (name == "music") return Kind::Music;
    return std::nullopt;
}

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Ui:
            return "ui";
        case Kind::Effect:
            return "effect";
        case Kind::Music:
            return "music";
        case Kind::None:
            break;
    }
    return "none";
}

// Clicks a little under effects, so a tap never outshouts the toy but is never
// lost beside it; music well under both, a bed the effects sit on.
Band bandOf(Kind kind) {
    switch (kind) {
        case Kind::Ui:
            return {-19, -20.5, -17.5};
        case Kind::Effect:
            return {-16, -17.5, -14.5};
        case Kind::Music:
            return {-27, -28.5, -25.5};
        case Kind::None:
            break;
    }
    return {0, 0, 0};
}

double loudnessDb(const std::vector<float>& samples, int sampleRate) {
    if (samples.empty()) return -INFINITY;
    // One-pole high-pass at 150 Hz.
    const double a = std::exp(-2.0 * M_PI * 150.0 / sampleRate);
    std::vector<double> sq(samples.size());
    double lastIn = 0, lastOut = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double y = a * (lastOut + samples[i] - lastIn);
        lastIn = samples[i], lastOut = y;
        sq[i] = y * y;
    }
    // A clip shorter than the window counts as padded with silence: a 3 ms
    // tick is heard as quieter than a 100 ms click of the same level.
    const size_t window = size_t(sampleRate / 10);
    double sum = 0, most = 0;
    for (size_t i = 0; i < sq.size(); ++i) {
        sum += sq[i];
        if (i >= window) sum -= sq[i - window];
        most = std::max(most, sum);
    }
    const double rms = std::sqrt(std::max(most, 0.0) / double(window));
    return rms > 1e-12 ? 20.0 * std::log10(rms) : -INFINITY;
}

}  // namespace sfxgen
