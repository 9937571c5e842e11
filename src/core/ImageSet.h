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

template <>
struct FieldCodec<ImageSet> {
    static void validate(const Json& j, LoadContext& c) {
        expect(j, j.is_object() && j.size() == 1 && j.contains("Images"), "{\"Images\": [sprites]}");
        FieldCodec<std::vector<const Sprite*>>::validate(j["Images"], c);
    }
    static void apply(ImageSet& v, const Json& j, LoadContext& c) {
        validate(j, c);
        FieldCodec<std::vector<const Sprite*>>::apply(v.Images, j["Images"], c);
    }
    static std::string print(const ImageSet& v) { return FieldCodec<std::vector<const Sprite*>>::print(v.Images); }
};

}  // namespace soothe
