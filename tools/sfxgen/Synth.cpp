/*
 * Renders a recipe in a fixed order: each layer is synthesised on its own and added into one
 * buffer of doubles, then the clip-wide low-pass and the end fades run, and only then is the peak
 * measured, since the earlier steps change it. The result is scaled to the peak level and, if the
 * recipe has a kind, scaled again by measured loudness. A looped clip wraps layer tails to its
 * start. A clip that is too short, silent or would pass the peak ceiling throws RenderError.
 */
#include "sfxgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "sfxgen/Dsp.h"

namespace sfxgen {

namespace {

double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

constexpr double kTau = 2.0 * std::numbers::pi;

double sineLfo(double rate, double t) { return std::sin(kTau * rate * t); }

size_t toSamples(double seconds) { return size_t(std::llround(seconds * kSampleRate)); }

// One layer's samples, from its start until its release has ended.
std::vector<double> renderLayer(const Layer& layer) {
    // The extra sample covers the moment the release reaches zero: 0.2 s of gate and 0.1 s of
    // release give 14400 + 1 samples.
    const size_t count = toSamples(layer.duration + layer.env.release) + 1;
    const double glide = layer.glide > 0 ? layer.glide : layer.duration;
    const double detune = std::pow(2.0, layer.detuneCents / 1200.0);
    const double gain = dbToGain(layer.gainDb);
    Oscillator low(layer.wave), high(layer.wave, 0.37);  // offset phase so the pair does not start in step
    Noise noise(layer.wave, layer.seed);
    OnePole lowpass, highpass;

    std::vector<double> out(count);
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kSampleRate;
        const double progress = t / glide;
        double x;
        if (isNoise(layer.wave)) {
            x = noise.next();
        } else {
            double hz = layer.pitch.at(progress, layer.curve);
            if (layer.vibratoCents > 0)
                hz *= std::pow(2.0, layer.vibratoCents / 1200.0 * sineLfo(layer.vibratoRate, t));
            // The two oscillators sit equally far above and below the pitch, so detune=10 puts
            // them 20 cents apart; halving the sum keeps the pair within the range of one.
            x = layer.detuneCents > 0 ? 0.5 * (low.next(hz / detune) + high.next(hz * detune)) : low.next(hz);
        }
        if (layer.highpass.on()) x = highpass.highpass(x, layer.highpass.at(progress, layer.curve));
        if (layer.lowpass.on()) x = lowpass.lowpass(x, layer.lowpass.at(progress, layer.curve));
        double level = layer.env.level(t, layer.duration) * gain;
        // Tremolo dips from full level, so a note still begins at its envelope's shape.
        if (layer.tremoloDepth > 0)
            level *= 1.0 - layer.tremoloDepth * 0.5 * (1.0 - std::cos(kTau * layer.tremoloRate * t));
        out[i] = x * level;
    }
    return out;
}

// Samples past the end are dropped, or in a loop wrapped by the remainder, as often as needed: in
// a mix of 48000, position 48500 lands on 500. The mix must not be empty, which render() ensures
// before calling.
void mixLayer(const Layer& layer, bool loop, std::vector<double>& mix) {
    const std::vector<double> samples = renderLayer(layer);
    const size_t offset = toSamples(layer.start);
    for (size_t i = 0; i < samples.size(); ++i) {
        size_t at = offset + i;
        if (at >= mix.size()) {
            if (!loop) break;
            at %= mix.size();
        }
        mix[at] += samples[i];
    }
}

void softenWholeClip(double hz, bool loop, std::vector<double>& mix) {
    OnePole filter;
    // A loop's filter starts from the state its own end leaves, so the seam stays smooth.
    if (loop)
        for (double x : mix) filter.lowpass(x, hz);
    for (double& x : mix) x = filter.lowpass(x, hz);
}

void fadeEnds(double inSeconds, double outSeconds, std::vector<double>& mix) {
    // Neither fade may pass the middle, so the two never overlap in a clip shorter than both.
    const size_t half = mix.size() / 2;
    const auto fade = [&](size_t length, auto indexFromEdge) {
        length = std::min(std::max<size_t>(length, 1), half);
        // At k = 0 the gain is exactly 0, and the length is at least 1, so even a fade of 0 s
        // silences the outermost sample.
        for (size_t k = 0; k < length; ++k)
            mix[indexFromEdge(k)] *= 0.5 - 0.5 * std::cos(std::numbers::pi * double(k) / double(length));
    };
    fade(toSamples(inSeconds), [](size_t k) { return k; });
    fade(toSamples(outSeconds), [&](size_t k) { return mix.size() - 1 - k; });
}

}  // namespace

double clipSeconds(const Recipe& recipe) {
    if (recipe.length > 0) return recipe.length;
    double end = 0;
    for (const Layer& layer : recipe.layers) end = std::max(end, layer.end());
    return end;
}

std::vector<float> render(const Recipe& recipe) {
    const size_t length = toSamples(clipSeconds(recipe));
    if (length < 2) throw RenderError("the clip has no length: add sounds or set 'clip length='");

    std::vector<double> mix(length);
    for (const Layer& layer : recipe.layers) mixLayer(layer, recipe.loop, mix);
    if (recipe.lowpass > 0) softenWholeClip(recipe.lowpass, recipe.loop, mix);
    fadeEnds(recipe.fadeIn, recipe.fadeOut, mix);

    double peak = 0;
    for (double x : mix) peak = std::max(peak, std::abs(x));
    // Also keeps the division by peak below from blowing up.
    if (peak < 1e-9) throw RenderError("the clip is silent: no sound falls inside its length");

    double scale = dbToGain(recipe.peakDb) / peak;
    std::vector<float> out(length);
    std::transform(mix.begin(), mix.end(), out.begin(), [scale](double x) { return float(x * scale); });
    if (recipe.kind == Kind::None) return out;

    // Level by loudness: measure at the peak level, then move to the band's target.
    const Band band = bandOf(recipe.kind);
    // Gain moves loudness and peak by the same number of dB. With a target of -16, a measured -20
    // and a peak of -6, gainDb is 4 and the peak would land at -2.
    const double gainDb = band.target - loudnessDb(out, kSampleRate);
    const double peakAfter = recipe.peakDb + gainDb;
    if (peakAfter > kPeakCeilingDb + 1e-9) {
        char why[160];
        std::snprintf(why, sizeof why,
                      "levelled to the %s band (%.1f dBFS) its peak would reach %.1f dBFS, past %.1f: "
                      "make it denser or longer",
                      kindName(recipe.kind), band.target, peakAfter, kPeakCeilingDb);
        throw RenderError(why);
    }
    scale *= dbToGain(gainDb);
    std::transform(mix.begin(), mix.end(), out.begin(), [scale](double x) { return float(x * scale); });
    return out;
}

}  // namespace sfxgen
