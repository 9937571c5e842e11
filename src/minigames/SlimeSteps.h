#pragma once
// The order of play of the slime toy ("ZuplyScreen7") and its hints: pick a
// colour, Next, tip the bowl, stir with the hand, Next, stretch with both
// hands, punch the slime until it bursts, Rest for another round. The toy's
// controls do the work; this shows what to touch next, switches on the
// controls of the next step, and keeps the progress bar telling how far the
// step in hand has come: it fills while stirring, empties and fills again
// with the stretch, and again with the punches. Rest clears the last round's
// blobs and coins away.

#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Registry.h"

namespace soothe {

class SceneNode;
class SlimeStretch;
class ZUDScreen7;

enum class SlimeStep { Choose, Next, Bowl, Stir, StirNext, Stretch, Punch, Burst };

class SlimeSteps : public Behaviour {
public:
    ZUDScreen7* toy = nullptr;
    SlimeStretch* stretch = nullptr;  // its hands' spread fills the bar
    SceneNode* pickHint = nullptr;    // points at the colour bar until a colour is chosen
    SceneNode* punchHint = nullptr;   // taps the slime until the first punch lands
    std::vector<SceneNode*> boxes;    // the punch targets, on from the punching step
    Vec3 bowlHintAt{-3.2f, 0.2f, 0};  // where "HandHint" points at the bowl
    Vec3 nextBtnOut{2.19f, -8, 0};    // "NextBtn" away again
    Vec3 restAt{0, -4, 0};            // "RestBtn" after a burst
    float restDelay = 2.0f;
    float barEmptySeconds = 0.3f;  // the bar empties for the punches

    void onStart() override;
    void onFrame() override;

    void ColourChosen();
    void ShowBowlHint();
    void StartStretch();
    void StartPunching();
    void Rested();
    void Home();

    SlimeStep step() const;
    // Rest has come in after the burst.
    bool restShown() const { return restShown_; }
    // 0 to 1: the slime stirred from see-through to full colour.
    float stirred() const;
    // 0 to 1: both hands from their grip out to where the stretch is done.
    float stretched() const;

    static void describe(Describer<SlimeSteps>& d);

private:
    void showPunchHint(bool on);
    void squash();
    void fillBar(float dt);
    bool punching_ = false;
    bool burst_ = false;
    bool bowlAsked_ = false;
    bool bowlReady_ = false;
    bool bowlTipped_ = false;
    bool stretchAsked_ = false;
    bool handsIn_ = false;
    bool restShown_ = false;
    float clearAlpha_ = 0;  // the slime's see-through start, stirred to 1
    int lastCount_ = 0;
};

}  // namespace soothe
