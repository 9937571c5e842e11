#include "platform/sdl/AudioOut.h"

#include <algorithm>

namespace soothe::sdl {

namespace {
constexpr size_t kBytesPerFrame = 2 * sizeof(float);
constexpr size_t framesOf(double seconds) { return size_t(seconds * AudioMixer::kSampleRate); }
}  // namespace

AudioOut::~AudioOut() {
    if (device_) SDL_CloseAudioDevice(device_);
}

bool AudioOut::open(std::string& err) {
    SDL_AudioSpec want{};
    want.freq = AudioMixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 11 ms per device period
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts if the hardware differs.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        err = std::string("no sound device: ") + SDL_GetError();
        return false;
    }
    buffer_.resize(framesOf(kTargetSeconds + kMaxBacklogSeconds) * 2 + 2);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOut::pump(AudioMixer& mixer) {
    if (!device_) return;
    const size_t queued = SDL_GetQueuedAudioSize(device_) / kBytesPerFrame;
    const size_t target = framesOf(kTargetSeconds);
    if (queued < target) {
        const size_t n = mixer.drain(buffer_.data(), target - queued);
        if (n > 0) SDL_QueueAudio(device_, buffer_.data(), Uint32(n * kBytesPerFrame));
    }
    // After a stall the mixer holds more than the device can take in time;
    // playing it late would make every later sound lag, so the oldest goes.
    const size_t maxBacklog = framesOf(kMaxBacklogSeconds);
    while (mixer.queuedFrames() > maxBacklog)
        mixer.drain(buffer_.data(), std::min(buffer_.size() / 2, mixer.queuedFrames() - maxBacklog));
}

}  // namespace soothe::sdl
