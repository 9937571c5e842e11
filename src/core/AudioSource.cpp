/*
 * Drives one main voice and a list of one-shots in the engine's mixer. The mixer owns the running
 * position; startAt_ holds the position for the next start while no voice is live. Pausing keeps
 * the voice alive but frozen, so paused_ is what separates a paused source from a playing one.
 * Calls that may come before the source has a node and engine check for both and then touch only
 * the local fields.
 */
#include "core/AudioSource.h"

#include <algorithm>

#include "core/Engine.h"

namespace soothe {

void AudioSource::describe(Describer<AudioSource>& d) {
    d.field("clip", &AudioSource::clip_);
    d.field("volume", &AudioSource::volume_);
    d.field("loop", &AudioSource::loop_);
    d.field("playOnAwake", &AudioSource::playOnAwake);
    d.activatedHook([](AudioSource& src) {
        if (src.playOnAwake && src.enabled() && !src.isPlaying()) src.play();
    });
}
SOOTHE_REGISTER(AudioSource)

AudioSource::~AudioSource() {
    if (!node() || !node()->engine()) return;
    auto& m = mixer();
    // Voices live in the mixer and would sound on without their source. Ids of finished voices do
    // no harm, as the mixer ignores them.
    m.stop(voice_);
    for (auto id : oneShots_) m.stop(id);
}

AudioMixer& AudioSource::mixer() const { return node()->engine()->audio(); }

void AudioSource::setClip(const AudioClip* c) {
    stop();
    clip_ = c;
    // stop returns early without an engine, so the rewind is repeated here.
    startAt_ = 0;
}

void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (node() && node()->engine()) mixer().setVolume(voice_, volume_);
}

void AudioSource::setLoop(bool on) {
    loop_ = on;
    if (node() && node()->engine()) mixer().setLoop(voice_, on);
}

void AudioSource::play() {
    if (!node()->engine() || !clip_) return;
    // A paused voice is still live, so it is resumed in place; starting again would lose its
    // position.
    if (paused_) {
        unPause();
        return;
    }
    auto& m = mixer();
    m.stop(voice_);
    voice_ = m.start(clip_, volume_, loop_, 0, startAt_);
    // The start position serves one start only; a later play begins at 0 unless setTime is called
    // again.
    startAt_ = 0;
}

void AudioSource::playDelayed(float seconds) {
    if (!node()->engine() || !clip_) return;
    auto& m = mixer();
    m.stop(voice_);
    paused_ = false;
    voice_ = m.start(clip_, volume_, loop_, std::max(0.0f, seconds), startAt_);
    startAt_ = 0;
}

void AudioSource::playOneShot(const AudioClip* c, float volumeScale) {
    if (!node()->engine() || !c) return;
    auto& m = mixer();
    // Drops finished one-shots before adding, so the list does not grow with every sound ever
    // played.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), [&](auto id) { return !m.playing(id); }),
                    oneShots_.end());
    // The volume is fixed at the start: 0.5 with a scale of 0.5 plays at 0.25, and later setVolume
    // calls reach only the main voice.
    oneShots_.push_back(m.start(c, volume_ * volumeScale, false, 0));
}

void AudioSource::stop() {
    paused_ = false;
    if (!node() || !node()->engine()) return;
    mixer().stop(voice_);
    voice_ = 0;
    startAt_ = 0;
}

void AudioSource::pause() {
    if (!node()->engine()) return;
    if (mixer().playing(voice_)) {
        mixer().setPaused(voice_, true);
        paused_ = true;
    }
}

void AudioSource::unPause() {
    if (!node()->engine() || !paused_) return;
    mixer().setPaused(voice_, false);
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    if (!node() || !node()->engine() || paused_) return false;
    return mixer().playing(voice_);
}

float AudioSource::time() const {
    if (!node() || !node()->engine()) return float(startAt_);
    auto& m = mixer();
    return m.playing(voice_) ? float(m.position(voice_)) : float(startAt_);
}

void AudioSource::setTime(float seconds) {
    if (node() && node()->engine() && mixer().playing(voice_)) {
        // Restart the voice at the new position, keeping its state.
        const bool wasPaused = paused_;
        auto& m = mixer();
        m.stop(voice_);
        voice_ = m.start(clip_, volume_, loop_, 0, std::max(0.0f, seconds));
        // start returns an unpaused voice, so the pause has to be put back to match paused_.
        if (wasPaused) m.setPaused(voice_, true);
        return;
    }
    startAt_ = std::max(0.0f, seconds);
}

void AudioSource::enabledChanged() {
    if (!enabled()) stop();
}

}  // namespace soothe
