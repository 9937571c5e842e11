/*
 * Stores 1 under "music" when the entry is absent, then turns it each frame into the listener
 * volume and the choice of visible node. setMusic() only stores the number; the next onFrame()
 * acts on it.
 */
#include "shell/MusicManager.h"

#include "core/Engine.h"

namespace soothe {

void MusicManager::describe(Describer<MusicManager>& d) {
    d.field("music_on", &MusicManager::music_on);
    d.field("music_off", &MusicManager::music_off);
    d.action("setMusic", &MusicManager::setMusic);
}
SOOTHE_REGISTER(MusicManager)

void MusicManager::onCreate() {
    if (!engine().prefs().hasKey("music")) engine().prefs().setInt("music", 1);
}

void MusicManager::setMusic(int32_t num) { engine().prefs().setInt("music", num); }

void MusicManager::onFrame() {
    const int32_t music = engine().prefs().getInt("music");
    // Other values leave volume and nodes untouched.
    if (music != 0 && music != 1) return;
    const bool on = music == 1;
    engine().audio().listenerVolume = on ? 1.0f : 0.0f;
    if (music_on) music_on->setActive(on);
    if (music_off) music_off->setActive(!on);
}

}  // namespace soothe
