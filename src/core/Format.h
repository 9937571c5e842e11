#pragma once
// Number formatting for the driver and field printing: at most four
// decimals, no trailing zeros, never "-0".

#include <cstdio>
#include <cstring>
#include <string>

#include "core/Math.h"

namespace soothe {

// Trimmed in the buffer: GCC 12 warns falsely (-Wrestrict, GCC bug 105329)
// on the string edits once they are inlined.
inline std::string formatNumber(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    size_t n = std::strlen(buf);
    if (std::memchr(buf, '.', n)) {
        while (n > 0 && buf[n - 1] == '0') --n;
        if (n > 0 && buf[n - 1] == '.') --n;
    }
    if (n == 2 && buf[0] == '-' && buf[1] == '0') return "0";
    return std::string(buf, n);
}

inline std::string formatVec(Vec3 v) { return formatNumber(v.x) + "," + formatNumber(v.y) + "," + formatNumber(v.z); }

}  // namespace soothe
