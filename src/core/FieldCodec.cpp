/*
 * Turns JSON values into floats, colours and short message text, and throws DataError for input it
 * can't use. parseColor takes hex text or a list of numbers and reads the list through toFloat;
 * both quote bad values with shortDump.
 */
#include "core/FieldCodec.h"

#include <cctype>
#include <cfloat>
#include <cmath>

namespace soothe {

std::string shortDump(const Json& j) {
    constexpr size_t kShown = 80;
    // Invalid UTF-8 is replaced, as the default handler would throw while an error message is
    // being built.
    std::string s = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (s.size() > kShown) s = s.substr(0, kShown) + "...";
    return s;
}

float toFloat(const Json& j) {
    if (!j.is_number()) throw DataError("expected a number, got " + shortDump(j));
    const double d = j.get<double>();
    // Written as a negated <= so that NaN is refused too.
    if (!(std::fabs(d) <= double(FLT_MAX))) throw DataError("number outside float range: " + shortDump(j));
    return float(d);
}

Color parseColor(const Json& j) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        auto hex = [&](size_t at) -> float {
            auto digit = [&](char c) -> int {
                if (std::isdigit(static_cast<unsigned char>(c))) return c - '0';
                c = char(std::tolower(static_cast<unsigned char>(c)));
                if (c >= 'a' && c <= 'f') return c - 'a' + 10;
                throw DataError("bad colour \"" + s + "\"");
            };
            // "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
            return float(digit(s[at]) * 16 + digit(s[at + 1])) / 255.0f;
        };
        // hex indexes the text unchecked, so the length is settled first.
        if (s.size() != 7 && s.size() != 9)
            throw DataError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
        if (s[0] != '#') throw DataError("a colour starts with '#': \"" + s + "\"");
        return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (auto& e : j)
            if (!e.is_number()) throw DataError("colour components must be numbers: " + shortDump(j));
        return {toFloat(j[0]), toFloat(j[1]), toFloat(j[2]), j.size() == 4 ? toFloat(j[3]) : 1.0f};
    }
    throw DataError("expected a colour \"#RRGGBB\" or [r, g, b, a], got " + shortDump(j));
}

}  // namespace soothe
