#pragma once
// Loudness by kind of clip. Peak alone says little: a 10 ms click at -6 dBFS
// sounds far quieter than a second of crunch at the same peak. So every clip
// is levelled to the loudness band of its kind (UI, effect, music).
//
// The measure is the loudest 100 ms of the clip, as RMS in dBFS after a gentle
// high-pass (ears care little for the lowest thump): short enough that a click
// is judged by its own burst, long enough to be a loudness and not a peak.
// The full broadcast measure (K-weighting, gating) was not needed for clips
// this short and simple.

#include <optional>
#include <string>
#include <vector>

namespace sfxgen {

enum class Kind { None, Ui, Effect, Music };

struct Band {
    double target, low, high;  // dBFS of the measure above
};

constexpr double kPeakCeilingDb = -1.0;  // levelling may never push a peak past this

std::optional<Kind> kindNamed(const std::string& name);  // "ui", "effect", "music"
const char* kindName(Kind kind);
Band bandOf(Kind kind);  // Kind::None has no band

double loudnessDb(const std::vector<float>& samples, int sampleRate);

}  // namespace sfxgen
