#pragma once
// The jelly-cutting toy ("ZUPScene4"): pick a jelly colour from the bar, tap
// "next" to bring the wire net over it, then hold the net down: it sinks in
// while eight pictures of the jelly being sliced follow the time pressed.
// After 8 s of pressing in all the net leaves and the coin reward follows.

#include <cstdint>
#include <vector>

#include "core/Assets.h"
#include "core/ImageSet.h"
#include "minigames/MiniGameFrame.h"

namespace soothe {

class ZUPScene4JellyCutting : public MiniGameFrame {
public:
    static const FrameSettings& frameSettings();
    ZUPScene4JellyCutting() : MiniGameFrame(frameSettings()) {}

    std::vector<ImageSet> AnimationImage;  // per colour: 0 whole, 1..8 the slicing stages
    float time = 0;                        // seconds of pressing so far, all presses summed
    int32_t jellySelectValue = 0;          // chosen colour, 1-based
    bool pressingNet = false;
    std::vector<const AudioClip*> mySceneSoundClip;  // 0 jelly chosen

    void onFrame() override;

    void JellyColorSeletion(int32_t num);
    void NetEnter();
    void NetPressDown();
    void NetPressUp();

    static constexpr float kSliceSeconds = 8;
    static void describe(Describer<ZUPScene4JellyCutting>& d);

private:
    const Sprite* stageImage(int index) const;
    void showSlicing(float t);
    void finish();
    bool finished_ = false;
};

}  // namespace soothe
