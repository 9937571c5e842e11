/*
 * Asks the engine at start to keep the node across scene loads.
 */
#include "shell/DontDest.h"

#include "core/Engine.h"

namespace soothe {

void DontDest::describe(Describer<DontDest>&) {}
SOOTHE_REGISTER(DontDest)

void DontDest::onStart() { engine().dontDestroyOnLoad(node()); }

}  // namespace soothe
