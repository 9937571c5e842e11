#pragma once
// The squish-ball toy ("ZUPScene6"): pick a ball from the bar and tap next;
// one finger squeezes the ball while a second drags the scissors onto it.
// In the cutting area the scissors snap, snip twice and leave, the ball
// flattens over its spilled spot, and the frame's coin reward ends the play.

#include <vector>

#include "core/Assets.h"
#include "core/ImageSet.h"
#include "core/Input.h"
#include "core/Visual.h"
#include "minigames/MiniGameFrame.h"

namespace soothe {

class ZUPScene6Squish : public MiniGameFrame {
public:
    static const FrameSettings& frameSettings();
    ZUPScene6Squish() : MiniGameFrame(frameSettings()) {}

    ImageSet ballsImage;                             // whole look, index ball - 1
    ImageSet ballSquishImage;                        // squeezed look, same index
    ImageSet ballCutSquishImage;                     // spilled spot, same index
    Vec3 Pos{0, 0, 0};                               // world point under the second touch, z = -2
    bool isSquish = false;                           // while true the ball and the scissors ignore the player
    std::vector<const Sprite*> ScissorImages;        // the two cutting looks; 0 is the look at rest
    SceneNode* CuttingText = nullptr;                // the prompt while the ball is fully squeezed
    std::vector<const AudioClip*> mySceneSoundClip;  // 0 squeeze, 1 ball chosen, 3 snip, 4 cut through

    void onStart() override;
    void onFrame() override;

    void SquishBallSelection(int32_t num);
    void ScissorCalling();
    void SquishBallDown();
    void SquishBallUp();
    void CompleteBall();
    Sequence ScissorAnimation();

    static void describe(Describer<ZUPScene6Squish>& d);

private:
    // One touch of the two-finger scissor input; true once the scissors reached the cutting area.
    bool scissorTouch(const Touch& touch, const std::vector<Touch>& touches);
    void showScissorLook(int index);
    void playSceneClip(int index);
    SpriteRenderer* renderer(const char* name);
};

}  // namespace soothe
