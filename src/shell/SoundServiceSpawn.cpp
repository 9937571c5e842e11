/*
 * On creation, instantiates the template named by `service` if SoundManager::soundMan is null, and
 * otherwise does nothing.
 */
#include "shell/SoundServiceSpawn.h"

#include "core/Engine.h"
#include "shell/SoundManager.h"

namespace soothe {

void SoundServiceSpawn::describe(Describer<SoundServiceSpawn>& d) { d.field("service", &SoundServiceSpawn::service); }
SOOTHE_REGISTER(SoundServiceSpawn)

void SoundServiceSpawn::onCreate() {
    if (!SoundManager::soundMan) engine().instantiate(service);
}

}  // namespace soothe
