#pragma once
// The scenes the level buttons open, by selection number.

#include <cstdint>

namespace soothe {

// Number 1 is the squish ball and 2 the press: the order of the cards, not
// of the scene names. nullptr for any other number.
inline const char* sceneForSelection(int32_t num) {
    static constexpr const char* kScenes[] = {"ZUPScene6", "ZUPScene5",    "ZUPScene3",
                                              "ZUPScene4", "ZuplyScreen7", "ZuplyScreen9"};
    return num >= 1 && num <= 6 ? kScenes[num - 1] : nullptr;
}

}  // namespace soothe
