#pragma once
// The moments a toy is felt: a short vibration as one of the clips named in
// the "haptics" text table (data/text/haptics.txt, "Crunch=40": clip name =
// milliseconds) starts to sound. A game with its sound switched off is
// silent and still: nothing vibrates while the listener volume is 0.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace soothe {

class Haptics;
struct TextTable;

class HapticCues {
public:
    // The longest vibration a cue may ask for: a toy's moment is a tap, not a buzz.
    static constexpr int32_t kMaxMilliseconds = 200;
    // Cues closer than this make one vibration (a shower of coins is one tap).
    static constexpr double kMinGapSeconds = 0.08;

    // Reads the table; lines that are not a whole number of 1..kMaxMilliseconds
    // are left out and reported in `problems`.
    void load(const TextTable& table, std::vector<std::string>& problems);
    void setDevice(Haptics* device) { device_ = device; }
    bool loaded() const { return loaded_; }
    // A clip's vibration, 0 for none.
    int32_t milliseconds(const std::string& clip) const;
    // `clip` starts to sound at game time `now`.
    void sounding(const std::string& clip, float listenerVolume, double now);

private:
    std::map<std::string, int32_t> cues_;
    Haptics* device_ = nullptr;
    bool loaded_ = false;
    double last_ = -1;
};

}  // namespace soothe
