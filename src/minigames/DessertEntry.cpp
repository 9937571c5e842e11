#include "minigames/DessertEntry.h"

#include "core/Engine.h"
#include "core/SceneNames.h"
#include "shell/SoundManager.h"

namespace soothe {

void DessertEntry::describe(Describer<DessertEntry>& d) {
    d.action("OpenStudio", &DessertEntry::OpenStudio);
    d.action("LoadStudio", &DessertEntry::LoadStudio);
}
SOOTHE_REGISTER(DessertEntry)

void DessertEntry::OpenStudio() {
    SoundManager::PlaySfx("magic");
    invoke("LoadStudio", 0.5f);
}

void DessertEntry::LoadStudio() { engine().loadScene(scenes::kDessertStudio); }

}  // namespace soothe
