/*
 * Registers a component that adds no fields or behaviour to DragPattern.
 */
#include "touch/NQXXXDrag.h"

namespace soothe {

void NQXXXDrag::describe(Describer<NQXXXDrag>& d) { d.base<DragPattern>(); }
SOOTHE_REGISTER(NQXXXDrag)

}  // namespace soothe
