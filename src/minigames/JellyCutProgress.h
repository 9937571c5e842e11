#pragma once
// How far the net has gone through the jelly, shown while it is held: a bar
// over the plate fills with the seconds pressed (it comes in at the first
// press, stays between presses and goes a moment after the cut is done), and
// the jelly gives under the held net and springs back when it is let go. It
// only watches; the jelly controller keeps its own timing.

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class SceneNode;
class UIImage;
class ZUPScene4JellyCutting;

class JellyCutProgress : public Behaviour {
public:
    ZUPScene4JellyCutting* cutter = nullptr;
    SceneNode* bar = nullptr;    // the frame; shown from the first press
    UIImage* fill = nullptr;     // filled left to right with the part cut
    SceneNode* jelly = nullptr;  // gives under the held net
    float give = 0.05f;          // how far the jelly flattens (and widens half that) while held
    float fadeSeconds = 0.25f;
    float goneAfter = 1.0f;  // the bar stays this long after the cut is done

    void onStart() override;
    void onFrame() override;
    static void describe(Describer<JellyCutProgress>& d);

private:
    void showBar(float alpha);
    void pressJelly(bool pressing, float dt);
    Vec3 jellyRest_{1, 1, 1};
    float shown_ = 0;       // the bar's opacity
    float squash_ = 0;      // 0 at rest, 1 fully given
    float sinceLetGo_ = 1;  // seconds of the spring after a release
    float squashAtLetGo_ = 0;
    float doneFor_ = -1;  // seconds since the cut was done; -1 before
    bool wasPressing_ = false;
};

}  // namespace soothe
