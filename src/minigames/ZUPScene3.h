#pragma once
// The crayon-cutting toy ("ZUPScene3"): hold the burner until the knife
// glows, pick three crayons from the bar into the slots, then hold the hot
// knife while it sinks through them; the cut is counted per rendered frame
// and the frame's coin reward ends the play. The bar stays hidden until the
// knife is hot.

#include <cstdint>
#include <vector>

#include "core/Assets.h"
#include "core/ImageSet.h"
#include "minigames/MiniGameFrame.h"

namespace soothe {

class ZUPScene3 : public MiniGameFrame {
public:
    static const FrameSettings& frameSettings();
    ZUPScene3() : MiniGameFrame(frameSettings()) {}

    std::vector<ImageSet> AnimationImage;  // per colour: 0 whole, 1..4 the cut stages
    bool knifeClick = false;               // the knife may be held to cut
    float moveValue = 0;                   // how far the blade has gone down
    float num = 0;                         // frames of cutting so far
    int32_t cryoncount = 0;                // choices made, a fourth included
    int32_t cryonColor1 = 0, cryonColor2 = 0, cryonColor3 = 0;
    std::vector<const AudioClip*> mySceneSoundClip;  // 0 burner, 1 cutting, 3 crayon chosen

    void onStart() override;
    void onFrame() override;

    void BurnerFireDown();
    void BurnerFireUp();
    void KnifeBurncomplete();
    void CryonColorSelection(int32_t num);
    void MaskMove();
    void ChangeImages();

    static void describe(Describer<ZUPScene3>& d);

protected:
    void barTurnedOff() override;

private:
    bool pointerOnKnife() const;
    void playParticles(const char* name, bool on);
    void setSlotMarks(bool shown);
    // The sprite of a filled slot's crayon: image `stage` of its colour.
    void showStage(int slot, int32_t colour, int stage);
    void finishCut();
};

}  // namespace soothe
