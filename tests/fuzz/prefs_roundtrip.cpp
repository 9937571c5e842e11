// A prefs file as found on disk: whatever loads must save and load back the
// same values, as integers or texts alike.
#include <climits>
#include <tuple>
#include <vector>

#include "FuzzSupport.h"
#include "core/Prefs.h"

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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = fuzz::scratch() / "prefs.json";
    fuzz::writeFile(file, {reinterpret_cast<const char*>(data), size});
    Snapshot loaded;
    {
        Prefs p(file.string());
        loaded = snapshot(p);
        // Forces a save of exactly what was read.
        p.setInt("\x02fuzz", 1);
        p.deleteKey("\x02fuzz");
        if (!p.lastError().empty()) fuzz::broken("save failed: " + p.lastError());
    }
    Prefs again(file.string());
    if (snapshot(again) != loaded) fuzz::broken("prefs changed across a save and a load");
    return 0;
}
