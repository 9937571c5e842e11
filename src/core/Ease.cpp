/*
 * Turns a tween's linear progress into eased progress, and holds the table that pairs each curve
 * with its text name. The evaluation is one stateless switch. In curves start slowly, Out curves
 * finish slowly, and InOut curves join two half-size pieces at t = 0.5. Progress is expected in
 * 0..1 and is not clamped in general. Results may leave 0..1 on the Back and Elastic curves, so
 * callers must accept values slightly below 0 or above 1.
 */
#include "core/Ease.h"

#include <cmath>

#include "core/Math.h"

namespace soothe {

// The size is fixed in the header too, so a new curve needs both changed. An entry left out would
// compile but leave a null name at the end.
const std::pair<const char*, Ease> EnumNames<Ease>::list[31] = {
    {"Linear", Ease::Linear},
    {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},
    {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint},
    {"OutQuint", Ease::OutQuint},
    {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo},
    {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},
    {"InCirc", Ease::InCirc},
    {"OutCirc", Ease::OutCirc},
    {"InOutCirc", Ease::InOutCirc},
    {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},
    {"InOutElastic", Ease::InOutElastic},
    {"InBack", Ease::InBack},
    {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},
    {"InBounce", Ease::InBounce},
    {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
};

namespace {
// Integer powers by multiplying: powf costs several times as much.
inline float sq(float x) { return x * x; }
// Keeps the sign of x, which OutBack relies on when it passes t - 1.
inline float cube(float x) { return x * x * x; }

// Four parabolas of equal steepness, each shifted to its own low point (0, 0.75, 0.9375, 0.984375)
// so that neighbours meet at 1. At t = 1 the last gives 7.5625 * (0.125 / 2.75)^2 + 0.984375 = 1.
float outBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float evaluateEase(Ease e, float t) {
    const float back = 1.70158f, back2 = back * 1.525f;
    const float el = 2 * kPi / 3, el2 = 2 * kPi / 4.5f;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // The second half mirrors the first: t = 0.75 gives 1 - 0.5^2 / 2 = 0.875, and t =
            // 0.25 gives 0.125.
            return t < 0.5f ? 2 * t * t : 1 - sq(-2 * t + 2) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - cube(1 - t);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - cube(-2 * t + 2) / 2;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1 - sq(sq(1 - t));
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * t * t * t * t : 1 - sq(sq(-2 * t + 2)) / 2;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1 - sq(sq(1 - t)) * (1 - t);
        case Ease::InOutQuint:
            return t < 0.5f ? 16 * t * t * t * t * t : 1 - sq(sq(-2 * t + 2)) * (-2 * t + 2) / 2;
        case Ease::InExpo:
            // The power alone would give 2^-10, about 0.001, at t = 0, so the end is pinned to
            // exactly 0.
            return t <= 0 ? 0 : std::exp2(10 * t - 10);
        case Ease::OutExpo:
            return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
        case Ease::InCirc:
            // The max keeps a t slightly past 1 from putting a negative number under the root,
            // which would yield NaN.
            return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
        case Ease::OutCirc:
            return std::sqrt(std::max(0.0f, 1 - (t - 1) * (t - 1)));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(std::max(0.0f, 1 - 4 * t * t))) / 2
                            : (std::sqrt(std::max(0.0f, 1 - sq(-2 * t + 2))) + 1) / 2;
        case Ease::InElastic:
            if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
            return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * el);
        case Ease::OutElastic:
            if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
            return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * el) + 1;
        case Ease::InOutElastic:
            if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
            // Both halves reach 0.5 at the middle, where the sine is -1.
            return t < 0.5f ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * el2)) / 2
                            : (std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * el2)) / 2 + 1;
        case Ease::InBack:
            // Dips below 0 before rising: t = 0.5 gives about -0.088.
            return (back + 1) * t * t * t - back * t * t;
        case Ease::OutBack:
            return 1 + (back + 1) * cube(t - 1) + back * sq(t - 1);
        case Ease::InOutBack:
            return t < 0.5f ? (sq(2 * t) * ((back2 + 1) * 2 * t - back2)) / 2
                            : (sq(2 * t - 2) * ((back2 + 1) * (t * 2 - 2) + back2) + 2) / 2;
        case Ease::InBounce:
            // The Out curve reversed in both time and value.
            return 1 - outBounce(1 - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value that matches no enumerator; it then acts as Linear.
    return t;
}

}  // namespace soothe
