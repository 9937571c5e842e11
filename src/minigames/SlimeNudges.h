#pragma once
// Every touch in the slime toy gets an answer. A touch that no control takes
// (no button, not the hand being stirred, not a hand of the stretch, not the
// slime being punched) nudges what the step in hand wants touched: before a
// colour the tray bounces and says to pick one; then Next, the bowl, the
// stirring hand, Next again, both stretching hands, the slime, and after a
// burst the Rest button. A button's icon hops (its own size is its press's).
// While the toy plays its own moment (the hand not in yet, Rest not in yet)
// the slime, or its blobs, answer instead.

#include <vector>

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class SlimeSteps;
class TrayHint;

class SlimeNudges : public Behaviour {
public:
    SlimeSteps* steps = nullptr;
    TrayHint* trayHint = nullptr;  // the colour tray's bounce and line
    SceneNode* nextActive = nullptr;
    SceneNode* bowl = nullptr;
    SceneNode* stirHand = nullptr;
    SceneNode* nextBtn = nullptr;
    std::vector<SceneNode*> hands;  // the stretch's two hands
    SceneNode* slime = nullptr;
    SceneNode* restBtn = nullptr;
    SceneNode* blobs = nullptr;  // the burst's pieces
    float grow = 1.06f;          // a thing in the scene
    float iconGrow = 1.25f;      // a button's icon: small, so it hops further

    void onFrame() override;

    int nudges() const { return nudges_; }
    SceneNode* lastNudged() const { return last_; }
    static void describe(Describer<SlimeNudges>& d);

private:
    // Whether a control of the step in hand takes a touch at this point.
    bool taken(Vec2 screen) const;
    // What the step in hand wants touched.
    std::vector<SceneNode*> wanted() const;
    bool onScreen(const SceneNode* n) const;
    void answer();
    void bounce(SceneNode* n);
    int nudges_ = 0;
    SceneNode* last_ = nullptr;
};

}  // namespace soothe
