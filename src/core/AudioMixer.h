#pragma once
// Software mixer. Voices advance with the frame clock (Engine::step), so
// is-playing and positions are the same with or without a sound device.
// Sound reaches a device one of two ways:
// - by steps (the desktop): each step's samples go into a queue that the
//   device drains;
// - on demand (the page): the device asks for sound up to a frame of its own
//   clock, whatever the number of steps, and the mixer plays its own copy of
//   each voice on to there. What the game did in a frame is heard a guard
//   after the frame the device has reached, mixed again over the sound made
//   ahead, so keeping sound far ahead costs no delay.
// Streamed clips (music) are decoded as they are mixed, a bounded chunk at a
// time as the voice reaches it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "core/Assets.h"

namespace soothe {

class AudioMixer {
public:
    static constexpr int kSampleRate = 48000;
    using VoiceId = uint32_t;  // index | generation << 16; 0 = none

    // A streamed clip's decoded samples around a voice's place.
    struct StreamWindow {
        std::vector<float> samples;
        size_t start = 0;
    };
    struct Voice {
        const AudioClip* clip = nullptr;
        double position = 0;  // seconds into the clip
        double delay = 0;     // seconds before it starts
        float volume = 1;
        bool loop = false;
        bool paused = false;
        bool active = false;
        uint32_t generation = 0;
        StreamWindow window;
    };
    // Samples decoded at a time for a streamed voice: 85 ms at 48 kHz.
    static constexpr size_t kStreamChunk = 4096;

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

    // Advances every voice by `seconds`; mixes into the output queue if
    // enabled and not on demand.
    void advance(double seconds);
    void setOutputEnabled(bool on) { output_ = on; }
    // Stereo interleaved float frames taken by the platform device.
    size_t drain(float* out, size_t maxFrames);
    size_t queuedFrames() const { return (queue_.size() - head_) / 2; }

    // Mixing on demand: the mixed sound may be mixed again from any block of
    // kDemandBlock frames not yet played.
    static constexpr size_t kDemandBlock = 256;
    void setDemand(bool on) { demand_ = on; }
    // The device has played up to frame `played` (of the mixer's demand clock,
    // from 0): `out` gets stereo interleaved sound from the returned frame up
    // to `played + ahead`, replacing what was mixed before from there. What
    // the game did since the last call lands from `played + guard` on (a
    // later step a step later); the returned frame is never before that.
    // A device that ran past the sound made skips it. `ahead` must exceed
    // `guard` by two blocks.
    uint64_t mixAhead(uint64_t played, size_t guard, size_t ahead, std::vector<float>& out);
    // The next mixAhead mixes again from the guard on, as after an event (a
    // device that starts playing wants what it has not been sent).
    void mixAgain() { again_ = true; }

private:
    // The device's copy of a game voice, played on by the device's clock.
    struct Play {
        VoiceId id = 0;
        const AudioClip* clip = nullptr;
        double position = 0, delay = 0;
        float volume = 1;
        bool loop = false, paused = false;
    };
    // What the game did to a voice, for the device's copies.
    struct Event {
        enum Kind { Start, Stop, Pause, Volume, Loop } kind;
        Play play;      // Start: the new voice; otherwise id and the changed field
        double at = 0;  // game seconds into the frame
        uint64_t frame = 0;
    };
    struct Snapshot {
        uint64_t frame;
        std::vector<Play> plays;
    };

    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    void note(Event::Kind kind, const Play& play);
    void mix(size_t frames);
    void apply(const Event& e);
    void rewind(uint64_t frame);
    void run(uint64_t to, float* out);
    StreamWindow& windowOf(VoiceId id);
    // Adds a voice's next `frames` to `out` (stereo), moving its place on;
    // false once a clip that does not loop has ended.
    bool add(const AudioClip& clip, StreamWindow& window, double& delay, double& pos, bool loop, float volume,
             float* out, size_t frames) const;
    static float streamed(const AudioClip& clip, StreamWindow& window, size_t i);

    std::vector<Voice> voices_;
    bool output_ = false;
    double frameDebt_ = 0;
    std::vector<float> queue_;
    size_t head_ = 0;

    bool demand_ = false;
    double stepTime_ = 0;          // game seconds since the last mixAhead
    std::vector<Event> noted_;     // since the last mixAhead
    std::deque<Event> scheduled_;  // by frame, not yet behind every block that can be mixed again
    size_t nextEvent_ = 0;         // the first of scheduled_ not applied at cursor_
    uint64_t lastEventFrame_ = 0;
    std::vector<Play> plays_;
    std::deque<Snapshot> snapshots_;
    std::vector<std::pair<VoiceId, StreamWindow>> windows_;  // of the streamed plays
    StreamWindow unstreamed_;                                // untouched: clips in memory need none
    uint64_t cursor_ = 0;                                    // the next frame to mix
    float mixedListener_ = 1;
    bool again_ = false;
};

}  // namespace soothe
