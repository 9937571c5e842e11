#pragma once
// One picture series (a colour's stages, a kind of picture) as scene data:
// {"Images": ["crayon_red_0", "crayon_red_1", ...]}.

#include <vector>

#include "core/Assets.h"
#include "core/FieldCodec.h"

namespace soothe {

struct ImageSet {
    std::vector<const Sprite*> Images;
};

}  // namespace soothe
