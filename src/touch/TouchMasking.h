#pragma once
// Painting cream: while the pointer is held over a collider a copy of the
// mask sprite is laid there; each mask area ("Mask" tag) counts once, and
// once more areas than TotalMaskNumber are covered the receiver hears it.

#include <cstdint>
#include <string>

#include "core/Component.h"
#include "core/FieldCodec.h"
#include "core/Registry.h"

namespace soothe {

class TouchMasking : public Behaviour {
public:
    SceneNode* ParentObject = nullptr;
    SceneNode* reciverObject = nullptr;
    std::string MethodName;
    int32_t maskNum = 0;
    int32_t TotalMaskNumber = 0;
    TemplateRef Mask;

    void RestMask() { maskNum = 0; }
    void onFrame() override;
    static void describe(Describer<TouchMasking>& d);
};

}  // namespace soothe
