#include "core/FieldCodec.h"

#include <cctype>

namespace soothe {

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
            return float(digit(s[at]) * 16 + digit(s[at + 1])) / 255.0f;
        };
        if (s.size() != 7 && s.size() != 9)
            throw DataError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
        if (s[0] != '#') throw DataError("a colour starts with '#': \"" + s + "\"");
        return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (auto& e : j)
            if (!e.is_number()) throw DataError("colour components must be numbers: " + j.dump());
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    }
    throw DataError("expected a colour \"#RRGGBB\" or [r, g, b, a], got " + j.dump());
}

}  // namespace soothe
