#pragma once
// The common ease set. OutQuad is the default of every tween.

#include <string>
#include <utility>

namespace soothe {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce
};

float evaluateEase(Ease e, float t);  // t in 0..1

template <class E>
struct EnumNames;
template <>
struct EnumNames<Ease> {
    static const std::pair<const char*, Ease> list[31];
};

}  // namespace soothe
