/*
 * Plays effects and music through two audio sources that a single lasting instance adds to its
 * node. The static functions find that instance through soundMan and pass its clip list and source
 * to the PlaySound() overloads; with no instance they do nothing, some after a warning. Effects
 * share one source, so a new clip replaces the one set before. The run reset clears both statics,
 * so the next run can register its own instance.
 */
#include "shell/SoundManager.h"

#include "core/Engine.h"
#include "core/Log.h"

namespace soothe {

WeakRef<SoundManager> SoundManager::soundMan;
// True once PlaySfxInDrag() has started a delayed sound; until StopSfxNow() clears it, further
// drag sounds start without the delay.
bool SoundManager::isPlayinLoop = false;

namespace {
const RunReset reset([] {
    SoundManager::soundMan.reset();
    SoundManager::isPlayinLoop = false;
});

// The instance for the guarded operations; warns when there is none.
SoundManager* guarded() {
    SoundManager* s = SoundManager::soundMan.get();
    if (!s) Log::warn("Attempt to play a sound with no SoundManager in the scene");
    return s;
}
}  // namespace

void SoundManager::describe(Describer<SoundManager>& d) {
    d.field("sounds", &SoundManager::sounds);
    d.field("music", &SoundManager::music);
    d.state("volumeChangeValue", &SoundManager::volumeChangeValue);
}
SOOTHE_REGISTER(SoundManager)

void SoundManager::onCreate() {
    // The first instance stays. A later one leaves before it registers or creates its sources, so
    // the static functions never reach it.
    if (soundMan) {
        Log::error("More than one SoundManager found in the scene");
        engine().destroy(node());
        return;
    }
    soundMan = this;
    sfxAudio = node()->addComponent<AudioSource>();
    musicAudio = node()->addComponent<AudioSource>();
    sfxAudio->playOnAwake = false;
    musicAudio->playOnAwake = false;
    musicAudio->setLoop(true);
    engine().dontDestroyOnLoad(node());
}

// ---------------------------------------------------------------- class-level

void SoundManager::PlaySfx(const std::string& sfxName) {
    if (SoundManager* s = guarded()) s->PlaySound(sfxName, s->sounds, s->sfxAudio);
}

void SoundManager::PlaySfx(const std::string& sfxName, float delay) {
    if (SoundManager* s = guarded()) s->PlaySound(sfxName, s->sounds, s->sfxAudio, delay);
}

void SoundManager::PlaySfx(const AudioClip* clip) {
    if (SoundManager* s = guarded()) s->PlaySound(clip, s->sfxAudio);
}

void SoundManager::PlaySfxClip(const AudioClip* clip) {
    // Unlike PlaySfx() with a clip, this stays quiet in the log when there is no manager.
    if (SoundManager* s = soundMan.get()) s->PlaySound(clip, s->sfxAudio);
}

void SoundManager::StopSfx() {
    if (SoundManager* s = soundMan.get()) s->StopSound(s->sfxAudio);
}

void SoundManager::PlayMusic(const std::string& trackName) {
    SoundManager* s = guarded();
    if (!s) return;
    // Set before the search, so a wrong name restarts the current track quietly.
    s->musicAudio->setTime(0);
    // Each call sets 0.2, whatever PlayMusicVolumechange() chose before; volumeChangeValue is not
    // touched.
    s->musicAudio->setVolume(0.2f);
    s->PlaySound(trackName, s->music, s->musicAudio);
}

void SoundManager::PlayMusicVolumechange(float volume) {
    SoundManager* s = soundMan.get();
    if (!s) return;
    s->musicAudio->setVolume(volume);
    // Remembered for UnpauseMusic().
    s->volumeChangeValue = volume;
}

void SoundManager::PauseMusic(float fadeTime) {
    SoundManager* s = soundMan.get();
    if (!s) return;
    // The test also keeps zero out of FadeMusicOut(), which divides by the time.
    if (fadeTime > 0)
        s->engine().startSequence(s, s->FadeMusicOut(fadeTime));
    else
        s->musicAudio->pause();
}

void SoundManager::UnpauseMusic() {
    SoundManager* s = soundMan.get();
    if (!s) return;
    // A fade leaves the source almost silent, so the volume is set again before playing.
    s->musicAudio->setVolume(s->volumeChangeValue);
    s->musicAudio->play();
}

void SoundManager::PlaySfxInLoop(bool Loop) {
    // The flag belongs to the shared effects source, so it also holds for later effects until it
    // is changed.
    if (SoundManager* s = soundMan.get()) s->sfxAudio->setLoop(Loop);
}

void SoundManager::PlaySfxInDrag(const AudioClip* clip) {
    SoundManager* s = soundMan.get();
    if (!s || s->sfxAudio->isPlaying()) return;
    s->sfxAudio->setVolume(1);
    s->sfxAudio->setClip(clip);
    s->sfxAudio->play();
}

void SoundManager::PlaySfxInDrag(const AudioClip* clip, float delay) {
    SoundManager* s = soundMan.get();
    // Never restarts a sound in the middle: called every frame of a drag.
    if (!s || s->sfxAudio->isPlaying()) return;
    s->sfxAudio->setVolume(1);
    s->sfxAudio->setClip(clip);
    // Only the first sound of a drag waits: with delay 0.5 the first call uses playDelayed(0.5),
    // and once that clip has ended the following calls use play() at once.
    if (isPlayinLoop) {
        s->sfxAudio->play();
    } else {
        s->sfxAudio->playDelayed(delay);
        isPlayinLoop = true;
    }
}

void SoundManager::StopSfxNow() {
    SoundManager* s = soundMan.get();
    if (!s) return;
    s->sfxAudio->stop();
    // Makes the next drag sound wait for its delay again.
    isPlayinLoop = false;
}

// ---------------------------------------------------------------- instance

namespace {
const AudioClip* findClip(const std::string& name, const std::vector<const AudioClip*>& pool) {
    // Empty slots in the list are skipped, and of two clips with the same name the first wins.
    for (const AudioClip* c : pool)
        if (c && c->name == name) return c;
    Log::warn("No sound clip found with name " + name);
    return nullptr;
}
}  // namespace

void SoundManager::PlaySound(const std::string& soundName, const std::vector<const AudioClip*>& pool,
                             AudioSource* audioOut) {
    // An unknown name leaves the source alone, with its clip and whatever it is playing.
    if (const AudioClip* c = findClip(soundName, pool)) PlaySound(c, audioOut);
}

void SoundManager::PlaySound(const std::string& soundName, const std::vector<const AudioClip*>& pool,
                             AudioSource* audioOut, float delay) {
    if (const AudioClip* c = findClip(soundName, pool)) PlaySound(c, audioOut, delay);
}

void SoundManager::PlaySound(const AudioClip* clip, AudioSource* audioOut) {
    audioOut->setClip(clip);
    audioOut->play();
}

void SoundManager::PlaySound(const AudioClip* clip, AudioSource* audioOut, float delay) {
    audioOut->setClip(clip);
    audioOut->playDelayed(delay);
}

void SoundManager::StopSound(AudioSource* audioOut) { audioOut->stop(); }

// Runs as a sequence, one volume step per frame, and falls in a straight line from the volume at
// the start.
Sequence SoundManager::FadeMusicOut(float time) {
    // Real time, so the fade also runs while the game is paused.
    const float startVol = musicAudio->volume();
    const double startTime = engine().time().realtimeSinceStartup;
    for (;;) {
        const double progress = (engine().time().realtimeSinceStartup - startTime) / double(time);
        if (progress >= 1) break;
        // From a start volume of 0.2 with time 2, half a second gives progress 0.25 and volume
        // 0.75 * 0.2 = 0.15.
        musicAudio->setVolume(float(1 - progress) * startVol);
        co_await nextFrame();
    }
    // Paused rather than stopped, so UnpauseMusic() can carry on; the volume stays at the last
    // step until then.
    musicAudio->pause();
}

}  // namespace soothe
