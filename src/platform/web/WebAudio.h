#pragma once
// Sound through the page's Web Audio context: once a frame what the mixer
// made is scheduled as one buffer right after the one before, kept a little
// ahead of the output. Browsers start the context only after the player's
// first touch or click (the page resumes it then); until it runs, and while
// the page is hidden, the mixer's sound is dropped so that nothing plays late.

#include <vector>

#include "core/AudioMixer.h"
#include "core/Platform.h"

namespace soothe::web {

class WebAudio : public SoundOutput {
public:
    static constexpr double kAheadSeconds = 0.05;
    static constexpr double kBacklogSeconds = 0.02;

    bool open(std::string& error) override;
    void pump(AudioMixer& mixer) override;

private:
    std::vector<float> buffer_;
    bool open_ = false;
};

}  // namespace soothe::web
