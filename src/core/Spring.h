#pragma once
// The springy settle shared by the game's buttons: how far from rest a pressed
// thing still is, a given time after it was let go. 1 at the release, then a
// damped swing past rest and back (about 39 % of the press depth past rest at
// 0.09 s, 15 % short of it at 0.19 s) that crosses rest every 0.1 s from 0.05 s.

#include <cmath>
#include <numbers>

namespace soothe {

inline constexpr float kSpringHalfPeriod = 0.1f;  // seconds between two crossings of rest
inline constexpr float kSpringDamping = 0.3f;     // decay per radian of swing

// Offset from rest, as a fraction of the offset at the release.
inline float springOffset(float secondsSinceRelease) {
    const float w = std::numbers::pi_v<float> / kSpringHalfPeriod;
    return std::exp(-kSpringDamping * w * secondsSinceRelease) * std::cos(w * secondsSinceRelease);
}

}  // namespace soothe
