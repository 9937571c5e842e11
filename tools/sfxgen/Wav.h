#pragma once
// 16-bit PCM mono WAV files, the one format the game's clips use.

#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <vector>

#include "sfxgen/Recipe.h"

namespace sfxgen {

struct WavError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Pcm16 {
    int sampleRate = kSampleRate;
    std::vector<int16_t> samples;
};

Pcm16 toPcm16(const std::vector<float>& samples);  // clamps to -1..1, rounds to nearest
void writeWav(std::ostream& out, const Pcm16& pcm);
Pcm16 readWav(std::istream& in);  // throws WavError for anything but 16-bit mono PCM

}  // namespace sfxgen
