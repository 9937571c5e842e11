#pragma once
// A jump-in: the node is put at `JumpFrom` and jumps back to where the scene
// placed it, with a sound at the start and effects, switches and a message
// at the end.

#include <cstdint>
#include <string>

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class AudioSource;
class ParticleSystem;

class JumpOver : public Behaviour {
public:
    Vec3 JumpFrom{0, 0, 0};
    float delay = 0;
    float time = 0.05f;
    bool local = false;
    bool global = true;
    ParticleSystem* EndParticle = nullptr;
    AudioSource* StartSound = nullptr;
    AudioSource* EndSound = nullptr;
    Vec3 JumpTo{0, 0, 0};
    float fpower = 0;
    int32_t ijump = 0;
    SceneNode* SetActiveObject = nullptr;
    SceneNode* SetFalseObject = nullptr;
    SceneNode* TargetObject = nullptr;
    std::string Message;

    void onStart() override;
    static void describe(Describer<JumpOver>& d);

private:
    void started();
    void ended();
};

}  // namespace soothe
