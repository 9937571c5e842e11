#pragma once
// An audio source on a node: one main voice and any number of one-shots.
// Voices follow the frame clock, so is-playing is right with no device.

#include <vector>

#include "core/AudioMixer.h"
#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class AudioSource : public Component {
public:
    ~AudioSource() override;
    const AudioClip* clip() const { return clip_; }
    // Giving a clip stops the source and rewinds it.
    void setClip(const AudioClip* c);
    float volume() const { return volume_; }
    void setVolume(float v);
    bool loop() const { return loop_; }
    void setLoop(bool on);
    bool playOnAwake = false;

    // Plays from the current position (a paused source goes on where it stopped).
    void play();
    void playDelayed(float seconds);
    void playOneShot(const AudioClip* c, float volumeScale = 1);
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    float time() const;  // seconds into the clip
    void setTime(float seconds);

    static void describe(Describer<AudioSource>& d);

private:
    void enabledChanged() override;
    AudioMixer& mixer() const;
    const AudioClip* clip_ = nullptr;
    float volume_ = 1;
    bool loop_ = false;
    bool paused_ = false;
    double startAt_ = 0;
    AudioMixer::VoiceId voice_ = 0;
    std::vector<AudioMixer::VoiceId> oneShots_;
    friend class Engine;
};

}  // namespace soothe
