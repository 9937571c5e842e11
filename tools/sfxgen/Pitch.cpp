/*
 * Turns a note name or a frequency into Hz, trying the note first; text that is neither, or a
 * frequency that is not positive, gives nullopt.
 */
#include "sfxgen/Pitch.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace sfxgen {

std::optional<double> noteToHz(std::string_view name) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = kSemitone[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#' || name[i] == 'b') {
        semitone += name[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
    // Octaves start at C, so A4 is 12 * 5 + 9 = 69 and gives 440 Hz; Cb4 becomes 59, the same as
    // B3.
    const int midi = 12 * (name[i] - '0' + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::optional<double> parsePitch(std::string_view text) {
    if (auto hz = noteToHz(text)) return hz;
    const std::string s(text);
    char* end = nullptr;
    const double hz = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(hz) || hz <= 0) return std::nullopt;
    return hz;
}

}  // namespace sfxgen
