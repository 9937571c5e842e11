#pragma once
// Number formatting for the driver and field printing: at most four
// decimals, no trailing zeros, never "-0".

#include <cstdio>
#include <string>

#include "core/Math.h"

namespace soothe {

inline std::string formatNumber(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

inline std::string formatVec(Vec3 v) { return formatNumber(v.x) + "," + formatNumber(v.y) + "," + formatNumber(v.z); }

}  // namespace soothe
