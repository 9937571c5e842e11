#pragma once
// Pitches in recipes: a frequency in Hz ("440") or a note name ("C4", "F#3",
// "Bb5"; A4 = 440 Hz, equal temperament).

#include <optional>
#include <string_view>

namespace sfxgen {

std::optional<double> noteToHz(std::string_view name);
std::optional<double> parsePitch(std::string_view text);  // Hz or note name

}  // namespace sfxgen
