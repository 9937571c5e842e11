#pragma once
// The order of play of the slime toy ("ZuplyScreen7") and its hints: pick a
// colour, Next, tip the bowl, stir with the hand, Next, stretch with both
// hands, punch the slime until it bursts, Rest for another round. The toy's
// controls do the work; this shows what to touch next and switches on the
// controls of the next step.

#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Registry.h"

namespace soothe {

class SceneNode;
class ZUDScreen7;

class SlimeSteps : public Behaviour {
public:
    ZUDScreen7* toy = nullptr;
    SceneNode* pickHint = nullptr;    // points at the colour bar until a colour is chosen
    SceneNode* punchHint = nullptr;   // taps the slime until the first punch lands
    std::vector<SceneNode*> boxes;    // the punch targets, on from the punching step
    Vec3 bowlHintAt{-3.2f, 0.2f, 0};  // where "HandHint" points at the bowl
    Vec3 nextBtnOut{2.19f, -8, 0};    // "NextBtn" away again
    Vec3 restAt{0, -4, 0};            // "RestBtn" after a burst
    float restDelay = 2.0f;

    void onFrame() override;

    void ColourChosen();
    void ShowBowlHint();
    void StartStretch();
    void StartPunching();
    void Rested();
    void Home();

    static void describe(Describer<SlimeSteps>& d);

private:
    void showPunchHint(bool on);
    void squash();
    bool punching_ = false;
    int lastCount_ = 0;
};

}  // namespace soothe
