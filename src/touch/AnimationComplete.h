#pragma once
// Relays the end event of an animation clip to an action on another node.

#include <string>

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class AnimationComplete : public Behaviour {
public:
    SceneNode* Receiver = nullptr;
    std::string MethodName;

    void Complete();
    static void describe(Describer<AnimationComplete>& d);
};

}  // namespace soothe
