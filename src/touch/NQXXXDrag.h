#pragma once
// The drag pattern alone: grab, follow with the grab point under the finger,
// release, each raising its callback list.

#include "touch/DragPattern.h"

namespace soothe {

class NQXXXDrag : public DragPattern {
public:
    static void describe(Describer<NQXXXDrag>& d);
};

}  // namespace soothe
