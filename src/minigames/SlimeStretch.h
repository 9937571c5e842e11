#pragma once
// Pulling a slime out between two hands. The hands (moved by DragBounds1)
// come in to the slime's ends; the slime stretches with the gap between
// them, and a hand no finger holds slides back in, so both hands must be
// held out at once: one finger keeps one hand out while the other pulls.
// With both beyond doneX the slime springs back, the hands let go and
// onStretched is raised.

#include <cstdint>
#include <vector>

#include "core/Assets.h"
#include "core/Component.h"
#include "core/ListenerList.h"
#include "core/Registry.h"

namespace soothe {

class SceneNode;

class SlimeStretch : public Behaviour {
public:
    SceneNode* slime = nullptr;
    SceneNode* leftHand = nullptr;
    SceneNode* rightHand = nullptr;
    std::vector<const Sprite*> restLooks;     // the slime per colour, at rest; none: `slime` hides when done
    std::vector<const Sprite*> stretchLooks;  // the slime per colour, pulled out
    int32_t colour = 0;                       // 1-based; 0: the run's chosen slime colour
    float restX = 1.4f;                       // the hands grip here, either side
    float doneX = 3.4f;                       // both hands beyond this: stretched
    float awayX = 12.5f;                      // where the hands go when they let go
    bool beginOnStart = false;
    bool again = false;  // a new stretch after each one (the stretching scene)
    ListenerList onStretched;

    void onStart() override;
    void onFrame() override;

    // The hands come in and the stretch begins.
    void Begin();
    void UseColour(int32_t num) { colour = num; }

    bool stretching() const { return active_; }
    // How far the stretch under way has got: 0 with the hands at their grips,
    // 1 with both beyond doneX; 0 while the hands come in or none is under way.
    float reach() const;
    static void describe(Describer<SlimeStretch>& d);

private:
    bool held(SceneNode* hand) const;
    void springBack(SceneNode* hand, float restLocalX, float dt);
    void finish();
    void showLook(const std::vector<const Sprite*>& looks, const char* listName);

    bool active_ = false;
    float settle_ = 0;  // seconds left of the hands' way in
    float homeX_ = 0;   // where the slime rests between stretches
    bool homeKnown_ = false;
};

}  // namespace soothe
