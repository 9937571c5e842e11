#pragma once
// The global sound switch, kept in Prefs under "music" (1 on, 0 off). The
// rule runs every frame, so it wins over any other listener-volume change.

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class MusicManager : public Behaviour {
public:
    SceneNode* music_on = nullptr;
    SceneNode* music_off = nullptr;

    // Bound to the on and off buttons with 1 and 0.
    void setMusic(int32_t num);

    void onCreate() override;
    void onFrame() override;
    static void describe(Describer<MusicManager>& d);
};

}  // namespace soothe
