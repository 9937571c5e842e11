#pragma once
// The fidget-spinner toy ("ZuplyScreen9"): pick a design from the bar, next
// takes the bar away, shows the progress display and a hint hand; from then
// on the spinner's SwipSpin reads swipes and counts, and calls Blast when
// the counter passes 1000.

#include <cstdint>
#include <vector>

#include "core/Assets.h"
#include "minigames/MiniGameFrame.h"

namespace soothe {

class ZUDScreen9 : public MiniGameFrame {
public:
    static const FrameSettings& frameSettings();
    ZUDScreen9() : MiniGameFrame(frameSettings()) {}

    SceneNode* Fidget = nullptr;              // the spinner sprite
    std::vector<const Sprite*> fidgetSprite;  // one per design, index num - 1
    SceneNode* BarCanvas = nullptr;           // the progress display, shown while spinning

    void onStart() override;
    void FidgetSelection(int32_t num);

    static void describe(Describer<ZUDScreen9>& d);

protected:
    void barTurnedOff() override;
};

}  // namespace soothe
