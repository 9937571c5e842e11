#pragma once
// Sound through the page's Web Audio context: an audio worklet
// (page/audio-worklet.js) plays the game's sound from a ring on the audio
// thread. Each frame the mixer is asked for sound up to kAheadSeconds past
// the worklet's place, or more while frames come slowly (past the longest
// frame of late, up to kMostAheadSeconds), however many game steps the frame
// ran, so the ring does not run dry between frames; what the game did in the
// frame is mixed again from kGuardSeconds ahead, so it is heard at once.
// Browsers start the context only after the player's first touch or click
// (the page resumes it then); until it runs, and while the page is hidden,
// the sound goes by unheard, so that nothing plays late.

#include <cstdint>
#include <vector>

#include "core/AudioMixer.h"
#include "core/Platform.h"

namespace soothe::web {

class WebAudio : public SoundOutput {
public:
    static constexpr double kAheadSeconds = 0.2;
    static constexpr double kMostAheadSeconds = 0.6;
    // The longest frame of late is forgotten by half every this long.
    static constexpr double kLongFrameHalfLife = 2.0;
    // The worklet's place as the page last saw it, and the message's way to it.
    static constexpr double kGuardSeconds = 0.03;
    // Real time a frame may let go by unheard while the context is not running.
    static constexpr double kMostUnheardSeconds = 0.25;

    bool open(std::string& error) override;
    void pump(AudioMixer& mixer) override;

private:
    std::vector<float> buffer_;
    bool open_ = false;
    bool anchored_ = false;  // the mixer's clock is tied to the running context's
    int64_t played_ = 0;     // mixer frames the device has played (or let go by)
    int64_t offset_ = 0;     // context frame - mixer frame, while anchored
    double lastNow_ = -1;
    double longestFrame_ = 0;
};

}  // namespace soothe::web
