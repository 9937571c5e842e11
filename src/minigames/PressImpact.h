#pragma once
// The press's impact moment, beside the press controller: a whoosh as the
// head sets off, and the moment the object first gives way (it starts to
// flatten, or shows its broken look) a crunch with a burst of crumbs in the
// object's own colour. It only watches; the press keeps its own timing.

#include <vector>

#include "core/Assets.h"
#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class ParticleSystem;
class SceneNode;
class ZUPScene5Press;

class PressImpact : public Behaviour {
public:
    SceneNode* head = nullptr;
    SceneNode* item = nullptr;
    ZUPScene5Press* press = nullptr;  // which object is chosen (its crumb colour)
    ParticleSystem* crumbs = nullptr;
    const AudioClip* startSound = nullptr;  // the head sets off
    const AudioClip* impactSound = nullptr;
    std::vector<Color> crumbColours;  // per object number, from 1

    bool hasStarted() const { return started_; }
    bool hasHit() const { return hit_; }

    void onStart() override;
    void onFrame() override;
    static void describe(Describer<PressImpact>& d);

private:
    void play(const AudioClip* clip);
    float headRest_ = 0;
    Vec3 itemRest_{1, 1, 1};
    const Sprite* itemLook_ = nullptr;
    bool started_ = false;
    bool hit_ = false;
};

}  // namespace soothe
