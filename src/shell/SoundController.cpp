/*
 * Has the engine keep the node across scene loads once it starts.
 */
#include "shell/SoundController.h"

#include "core/Engine.h"

namespace soothe {

void SoundController::describe(Describer<SoundController>&) {}
SOOTHE_REGISTER(SoundController)

void SoundController::onStart() { engine().dontDestroyOnLoad(node()); }

}  // namespace soothe
