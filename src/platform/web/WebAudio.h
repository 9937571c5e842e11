#pragma once
// Sound through the page's Web Audio context: once a frame what the mixer
// made goes to an audio worklet (page/audio-worklet.js) that plays it from a
// queue on the audio thread, so slow frames do not starve it. Browsers start
// the context only after the player's first touch or click (the page resumes
// it then); until the worklet runs, and while the page is hidden, the mixer's
// sound is dropped so that nothing plays late.

#include <vector>

#include "core/AudioMixer.h"
#include "core/Platform.h"

namespace soothe::web {

class WebAudio : public SoundOutput {
public:
    // The worklet starts playing once kStartSeconds are queued; each time it
    // runs dry it waits for 40 ms more before playing on, up to
    // kStartMostSeconds (frames of 15 fps on a slowed phone), and keeps at
    // most kOverSeconds beyond that, so a crunch is never heard late.
    static constexpr double kStartSeconds = 0.08;
    static constexpr double kStartMostSeconds = 0.3;
    static constexpr double kOverSeconds = 0.2;

    bool open(std::string& error) override;
    void pump(AudioMixer& mixer) override;

private:
    std::vector<float> buffer_;
    bool open_ = false;
};

}  // namespace soothe::web
