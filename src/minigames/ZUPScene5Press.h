#pragma once
// The hydraulic-press toy ("ZUPScene5"): pick an object from the bar, it
// slides under the press, the power button sends the head down. Ordinary
// objects are squashed over 8 s and shown broken; object 5 is glass and
// shatters after 4 s. The frame's coin reward ends the play.

#include <cstdint>
#include <vector>

#include "core/Assets.h"
#include "minigames/MiniGameFrame.h"

namespace soothe {

class ZUPScene5Press : public MiniGameFrame {
public:
    static const FrameSettings& frameSettings();
    ZUPScene5Press() : MiniGameFrame(frameSettings()) {}

    std::vector<const Sprite*> PowerBtn;              // looks of the power button; 1 is the pressed look
    bool isSelectBall = false;                        // an object is chosen: the power button works
    std::vector<const Sprite*> PressItemImages;       // whole look, index num - 1
    std::vector<const Sprite*> PressItemBreakImages;  // broken look, same index
    int32_t ItemNumber = 0;                           // chosen object, 1-based; 5 is glass
    std::vector<const AudioClip*> mySceneSoundClip;   // 1 press running, 2 object chosen, 3 glass breaking

    void PressingitemSelection(int32_t num);
    void HydrolicPress();
    void HydrolicBack();
    void HydrolicBackGlass();

    static constexpr int32_t kGlassItem = 5;
    static void describe(Describer<ZUPScene5Press>& d);

private:
    void shakeCamera(int vibrato);
    void dimPower();
    // The object shows its broken look and settles flat and wide.
    void showBroken(SceneNode* item);
    void playSceneClip(int index);
};

}  // namespace soothe
