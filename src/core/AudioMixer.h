#pragma once
// Software mixer. Voices advance with the frame clock (Engine::step), so
// is-playing and positions are the same with or without a sound device; when
// output is enabled the mixed samples of each frame go into a queue that the
// platform's audio device drains. Streamed clips (music) are decoded there
// too, a bounded chunk at a time as the voice reaches it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Assets.h"

namespace soothe {

class AudioMixer {
public:
    static constexpr int kSampleRate = 48000;

    struct Voice {
        const AudioClip* clip = nullptr;
        double position = 0;  // seconds into the clip
        double delay = 0;     // seconds before it starts
        float volume = 1;
        bool loop = false;
        bool paused = false;
        bool active = false;
        uint32_t generation = 0;
        // A streamed clip's decoded samples around the voice's place.
        std::vector<float> window;
        size_t windowStart = 0;
    };
    // Samples decoded at a time for a streamed voice: 85 ms at 48 kHz.
    static constexpr size_t kStreamChunk = 4096;
    using VoiceId = uint32_t;  // index | generation << 16; 0 = none

    VoiceId start(const AudioClip* clip, float volume, bool loop, double delay, double position = 0);
    void stop(VoiceId id);
    void setPaused(VoiceId id, bool paused);
    void setVolume(VoiceId id, float volume);
    void setLoop(VoiceId id, bool loop);
    bool playing(VoiceId id) const;  // started (or waiting for its delay) and not finished
    double position(VoiceId id) const;

    float listenerVolume = 1;
    // Called as a clip begins to sound from its start (at start(), or when
    // its delay runs out), on the game clock like everything here.
    std::function<void(const AudioClip&)> onSounding;

    // Advances every voice by `seconds`; mixes into the output queue if enabled.
    void advance(double seconds);
    void setOutputEnabled(bool on) { output_ = on; }
    // Stereo interleaved float frames taken by the platform device.
    size_t drain(float* out, size_t maxFrames);
    size_t queuedFrames() const { return (queue_.size() - head_) / 2; }

private:
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    void mix(size_t frames);
    static float streamed(Voice& v, size_t i);

    std::vector<Voice> voices_;
    bool output_ = false;
    double frameDebt_ = 0;
    std::vector<float> queue_;
    size_t head_ = 0;
};

}  // namespace soothe
