/*
 * Keeps a table of clip vibrations and plays one on the device as its clip starts, unless the
 * sound is off or the last vibration was too recent.
 */
#include "core/HapticCues.h"

#include <charconv>

#include "core/Platform.h"
#include "core/TextTable.h"

namespace soothe {

void HapticCues::load(const TextTable& table, std::vector<std::string>& problems) {
    cues_.clear();
    loaded_ = true;
    for (const auto& [clip, text] : table.entries) {
        int32_t ms = 0;
        const char* end = text.data() + text.size();
        const auto [stop, ec] = std::from_chars(text.data(), end, ms);
        // The whole text must parse, so "40ms" fails; 0 is refused because milliseconds() returns
        // it for no cue.
        if (ec != std::errc() || stop != end || ms < 1 || ms > kMaxMilliseconds) {
            problems.push_back("haptics: \"" + clip + "\": \"" + text + "\" is not a whole number of 1 to " +
                               std::to_string(kMaxMilliseconds) + " milliseconds");
            continue;
        }
        cues_[clip] = ms;
    }
}

int32_t HapticCues::milliseconds(const std::string& clip) const {
    const auto it = cues_.find(clip);
    return it == cues_.end() ? 0 : it->second;
}

void HapticCues::sounding(const std::string& clip, float listenerVolume, double now) {
    if (!device_ || !(listenerVolume > 0)) return;
    const int32_t ms = milliseconds(clip);
    if (ms == 0) return;
    // Skipped cues leave last_ alone: of cues at 0, 0.05 and 0.1 seconds, the first and third
    // vibrate.
    if (last_ >= 0 && now - last_ < kMinGapSeconds) return;
    last_ = now;
    device_->vibrate(ms);
}

}  // namespace soothe
