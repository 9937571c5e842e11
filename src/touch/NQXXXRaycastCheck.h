#pragma once
// Stamps a marker where the held pointer is over a collider, logging what
// it hit.

#include "core/Component.h"
#include "core/FieldCodec.h"
#include "core/Registry.h"

namespace soothe {

class NQXXXRaycastCheck : public Behaviour {
public:
    Vec3 offset{0, 0, 0};  // the pointer world point of the last stamp
    // The marker stamped: our scenes cannot copy a live node, so the "circle"
    // object is a template whose root is named "circle".
    TemplateRef circle{"DessertCrumb"};

    void onFrame() override;
    static void describe(Describer<NQXXXRaycastCheck>& d);
};

}  // namespace soothe
