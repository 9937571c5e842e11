#pragma once
// The press's impact moment, beside the press controller: a whoosh as the
// head sets off, and the moment the object gives way under the head (starts
// to flatten, is reached by the head's face, or shatters) a crunch with a
// burst of crumbs in the object's own colour where they meet. It only
// watches; the press keeps its own timing.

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
    float contactBelowHead = 0.47f;   // world units from the head's pivot down to its pressing face

    bool hasStarted() const { return started_; }
    bool hasHit() const { return hit_; }

    void onStart() override;
    void onFrame() override;
    static void describe(Describer<PressImpact>& d);

private:
    void play(const AudioClip* clip);
    float headFace() const;
    float itemTop(const Sprite& whole) const;  // world Y of the object's top in its whole look
    float headRest_ = 0;
    Vec3 itemRest_{1, 1, 1};
    const Sprite* itemLook_ = nullptr;
    bool started_ = false;
    bool hit_ = false;
};

}  // namespace soothe
