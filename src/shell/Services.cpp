// What the shell folder offers the other game folders (core/GameServices.h):
// the sound service's class-level calls and the language switch.

#include "core/GameServices.h"
#include "shell/ButtonClick.h"
#include "shell/SoundManager.h"

namespace soothe {
namespace {

// Lets other game folders reach the sound service and language switch through the services::Shell
// interface, without including shell headers. Each method forwards to a static SoundManager call
// or to the shared toggle, and the struct holds no state. One instance is installed during static
// initialization.
struct ShellServices final : services::Shell {
    void PlaySfx(const std::string& sfxName) override { SoundManager::PlaySfx(sfxName); }
    void PlaySfx(const std::string& sfxName, float delay) override { SoundManager::PlaySfx(sfxName, delay); }
    void PlaySfx(const AudioClip* clip) override { SoundManager::PlaySfx(clip); }
    void PlaySfxClip(const AudioClip* clip) override { SoundManager::PlaySfxClip(clip); }
    void StopSfx() override { SoundManager::StopSfx(); }
    void PlayMusic(const std::string& trackName) override { SoundManager::PlayMusic(trackName); }
    void PlaySfxInDrag(const AudioClip* clip) override { SoundManager::PlaySfxInDrag(clip); }
    void PlaySfxInDrag(const AudioClip* clip, float delay) override { SoundManager::PlaySfxInDrag(clip, delay); }
    void StopSfxNow() override { SoundManager::StopSfxNow(); }
    // The soothe:: qualifier is needed: a plain call would find this method and recurse. The
    // returned old and new codes are dropped.
    void toggleLanguage() override { soothe::toggleLanguage(); }
};

ShellServices gServices;
// Must stay below gServices, because objects in one source file are initialized in order of
// definition.
const bool gInstalled = (services::install(gServices), true);

}  // namespace
}  // namespace soothe
