// A prefs file as found on disk: a store that loads holds the file's integers
// and texts exactly, without its other values (or starts empty when it
// refuses the file), and whatever loads must
// save and load back the same values, as integers or texts alike.
#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <tuple>
#include <vector>

#include "FuzzSupport.h"
#include "core/Prefs.h"
#include "platform/posix/PosixPrefsStorage.h"

using namespace soothe;

namespace {
using Snapshot = std::vector<std::tuple<std::string, int32_t, std::string, bool>>;
Snapshot snapshot(const Prefs& p) {
    Snapshot s;
    // The odd fallbacks tell an integer from a text holding the same digits.
    for (auto& [k, v] : p.entries())
        s.emplace_back(k, p.getInt(k, INT32_MIN + 7), p.getString(k, "\x01no text"), p.hasKey(k));
    return s;
}

void checkAgainstFile(const Prefs& p, std::string_view body) {
    if (p.entries().empty()) return;  // refused, or an empty store
    const auto doc = nlohmann::json::parse(body, nullptr, false);
    if (!doc.is_object()) fuzz::broken("a store loaded from a file that is not a JSON object");
    size_t kept = 0;
    for (auto& [k, v] : doc.items()) {
        if (p.hasKey(k)) ++kept;
        if (v.is_number_integer()) {
            // Integers beyond 32 bits are clamped to the nearest end, never wrapped.
            const int32_t want = v.is_number_unsigned()
                                     ? int32_t(std::min<uint64_t>(v.get<uint64_t>(), uint64_t(INT32_MAX)))
                                     : int32_t(std::clamp<int64_t>(v.get<int64_t>(), INT32_MIN, INT32_MAX));
            if (p.getInt(k, INT32_MIN + 7) != want || !p.hasKey(k))
                fuzz::broken("integer " + v.dump() + " of \"" + k + "\" loaded as " + std::to_string(p.getInt(k)));
        } else if (v.is_number_float() && !std::isnan(v.get<double>()) &&
                   (v.get<double>() < double(INT32_MIN) || v.get<double>() > double(INT32_MAX))) {
            // Integers too long for 64 bits arrive as floating-point numbers: clamped the same way.
            const int32_t want = v.get<double>() < 0 ? INT32_MIN : INT32_MAX;
            if (p.getInt(k, INT32_MIN + 7) != want)
                fuzz::broken("number " + v.dump() + " of \"" + k + "\" loaded as " + std::to_string(p.getInt(k)));
        } else if (v.is_string()) {
            if (p.getString(k, "\x01no text") != v.get<std::string>()) fuzz::broken("text of \"" + k + "\" changed");
        } else if (p.hasKey(k)) {
            fuzz::broken("a store loaded with a value that is neither an integer nor a text");
        }
    }
    if (kept != p.entries().size()) fuzz::broken("the store has keys the file does not");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = fuzz::scratch() / "prefs.json";
    // Stores an earlier input moved aside go first: their names carry the
    // clock, so left in place they would make a run's path depend on timing.
    std::error_code ec;
    for (const auto& old : std::filesystem::directory_iterator(fuzz::scratch(), ec))
        std::filesystem::remove_all(old.path(), ec);
    fuzz::writeFile(file, {reinterpret_cast<const char*>(data), size});
    Snapshot loaded;
    {
        PosixPrefsStorage storage(file.string());
        Prefs p(&storage);
        loaded = snapshot(p);
        checkAgainstFile(p, {reinterpret_cast<const char*>(data), size});
        // Forces a save of exactly what was read.
        p.setInt("\x02fuzz", 1);
        p.deleteKey("\x02fuzz");
        if (!p.lastError().empty()) fuzz::broken("save failed: " + p.lastError());
    }
    PosixPrefsStorage storage(file.string());
    Prefs again(&storage);
    if (snapshot(again) != loaded) fuzz::broken("prefs changed across a save and a load");
    return 0;
}
