/*
 * A press plays the selection sound at once and asks for LoadStudio half a second later, which is
 * when the dessert studio scene is loaded.
 */
#include "minigames/DessertEntry.h"

#include "core/Engine.h"
#include "core/GameServices.h"
#include "core/SceneNames.h"

namespace soothe {

void DessertEntry::describe(Describer<DessertEntry>& d) {
    d.action("OpenStudio", &DessertEntry::OpenStudio);
    d.action("LoadStudio", &DessertEntry::LoadStudio);
}
SOOTHE_REGISTER(DessertEntry)

void DessertEntry::OpenStudio() {
    services::shell().PlaySfx("magic");
    invoke("LoadStudio", 0.5f);
}

void DessertEntry::LoadStudio() { engine().loadScene(scenes::kDessertStudio); }

}  // namespace soothe
