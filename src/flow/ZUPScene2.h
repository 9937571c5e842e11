#pragma once
// The level selection: a carousel of level cards paged with Forward and
// Backward, and level buttons that open a toy behind the loading fade.

#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Registry.h"
#include "core/Sequence.h"

namespace soothe {

class ZUPScene2 : public Behaviour {
public:
    SceneNode* Scroll = nullptr;
    std::vector<Vec3> MovePos;  // local positions of Scroll, one per page

    void Forward();
    void Backward();
    void Selection(int32_t num);
    Sequence ShowADs(int32_t num);
    int32_t currentPage() const { return num; }  // for the page dots and arrows

    void onStart() override;
    static void describe(Describer<ZUPScene2>& d);

private:
    void moveToPage();
    int32_t num = 0;  // current page
};

}  // namespace soothe
