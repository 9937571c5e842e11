/*
 * Declares a behaviour whose static calls need no instance from the caller, while the clip lists
 * and the two audio sources are held by an object. The member PlaySound overloads are told which
 * source to use, and those that go by name are told which clip list as well, so the same routines
 * can serve effects and music.
 */
#pragma once
// The sound service: one effect voice and one music voice for the whole
// run, reached through class-level operations by clip name or clip.

#include <string>
#include <vector>

#include "core/AudioSource.h"
#include "core/Component.h"
#include "core/Registry.h"
#include "core/Sequence.h"

namespace soothe {

class SoundManager : public Behaviour {
public:
    std::vector<const AudioClip*> sounds;
    std::vector<const AudioClip*> music;
    // A weak reference does not keep the component alive, so code that goes through it has to
    // allow for it being gone.
    static WeakRef<SoundManager> soundMan;
    // Null until something assigns it.
    AudioSource* sfxAudio = nullptr;
    AudioSource* musicAudio = nullptr;
    float volumeChangeValue = 0;
    static bool isPlayinLoop;

    static void PlaySfx(const std::string& sfxName);
    static void PlaySfx(const std::string& sfxName, float delay);
    static void PlaySfx(const AudioClip* clip);
    static void PlaySfxClip(const AudioClip* clip);
    static void StopSfx();
    static void PlayMusic(const std::string& trackName);
    static void PlayMusicVolumechange(float volume);
    static void PauseMusic(float fadeTime);
    static void UnpauseMusic();
    static void PlaySfxInLoop(bool Loop);
    static void PlaySfxInDrag(const AudioClip* clip);
    static void PlaySfxInDrag(const AudioClip* clip, float delay);
    static void StopSfxNow();

    void PlaySound(const std::string& soundName, const std::vector<const AudioClip*>& pool, AudioSource* audioOut);
    void PlaySound(const std::string& soundName, const std::vector<const AudioClip*>& pool, AudioSource* audioOut,
                   float delay);
    void PlaySound(const AudioClip* clip, AudioSource* audioOut);
    void PlaySound(const AudioClip* clip, AudioSource* audioOut, float delay);
    void StopSound(AudioSource* audioOut);
    Sequence FadeMusicOut(float time);

    void onCreate() override;
    static void describe(Describer<SoundManager>& d);
};

}  // namespace soothe
