#pragma once
// The sound device: 48 kHz stereo float, fed from the engine's mixer on the
// main thread once a frame (no callback thread ever touches the engine).

#include <SDL.h>

#include <string>
#include <vector>

#include "core/AudioMixer.h"
#include "core/Platform.h"

namespace soothe::sdl {

class AudioOut : public SoundOutput {
public:
    // Queued ahead of the device: enough to ride out a late frame, short
    // enough that a tap sounds immediate.
    static constexpr double kTargetSeconds = 0.035;
    // Mixed audio the device had no room for; older sound is dropped past this.
    static constexpr double kMaxBacklogSeconds = 0.02;

    AudioOut() = default;
    ~AudioOut() override;
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    bool open(std::string& err) override;
    bool isOpen() const { return device_ != 0; }
    // Moves what the mixer made this frame to the device.
    void pump(AudioMixer& mixer) override;

private:
    SDL_AudioDeviceID device_ = 0;
    std::vector<float> buffer_;
};

}  // namespace soothe::sdl
