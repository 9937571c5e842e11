#pragma once
// The scenes the level buttons open, by selection number.

#include <cstdint>

namespace soothe {

// Number 1 is the squish ball and 2 the press: the order of the cards, not
// of the scene names. nullptr for any other number.
inline const char* sceneForSelection(int32_t num) {
    switch (num) {
        case 1: return "ZUPScene6";
        case 2: return "ZUPScene5";
        case 3: return "ZUPScene3";
        case 4: return "ZUPScene4";
        case 5: return "ZuplyScreen7";
        case 6: return "ZuplyScreen9";
        default: return nullptr;
    }
}

}  // namespace soothe
