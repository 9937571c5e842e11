#pragma once
// A public action bound in scene data: a target node, an action name and an
// optional int argument — what buttons, tween completions and timelines call.

#include <optional>
#include <string>

#include "core/FieldCodec.h"

namespace soothe {

struct ActionBinding {
    SceneNode* target = nullptr;
    std::string action;
    std::optional<int32_t> arg;
    // Calls the action on every behaviour of the target that has it.
    void invoke() const;
};

}  // namespace soothe
