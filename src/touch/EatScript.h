#pragma once
// Tapping the food drops the chosen topping where the finger went down, each
// a new piece under "ToppingParent" with its own size and turn. Nothing is
// placed until a topping button has chosen one.

#include <cstdint>
#include <vector>

#include "core/Assets.h"
#include "core/FieldCodec.h"
#include "touch/DragPattern.h"

namespace soothe {

class EatScript : public DragPattern {
public:
    std::vector<const Sprite*> sprite1;  // one sprite per topping
    TemplateRef topping1;                // one topping piece
    bool top1 = false;                   // a topping has been chosen
    int32_t topint = 0;                  // the chosen topping, 0-based

    void ToppinSelect(int32_t select);
    void onPointerDown() override;
    void onPointerDrag() override {}
    void onPointerUp() override {}

    static void describe(Describer<EatScript>& d);

private:
    void placeTopping(Vec3 p);
};

}  // namespace soothe
