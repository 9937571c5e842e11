/*
 * Turns a button's place number into a scene name and opens that scene through openSlimeScene().
 */
#include "minigames/SlimeMenu.h"

#include <iterator>
#include <string>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneNames.h"
#include "minigames/SlimeLinks.h"

namespace soothe {

void SlimeMenu::describe(Describer<SlimeMenu>& d) { d.action("Open", &SlimeMenu::Open); }
SOOTHE_REGISTER(SlimeMenu)

const char* SlimeMenu::sceneFor(int32_t place) {
    // The order is the numbering that callers pass to Open(), so an inserted entry would redirect
    // later places.
    static constexpr const char* kScenes[] = {
        scenes::kSlime,    scenes::kSlimePress,     scenes::kSlimeStretch, scenes::kSlimeSelection,
        scenes::kSlimeHub, scenes::kLevelSelection, scenes::kMenu};
    // Place 1 is entry 0 and 7 is the last; 0 or 8 gives null, which Open() logs.
    return place >= 1 && place <= int32_t(std::size(kScenes)) ? kScenes[place - 1] : nullptr;
}

void SlimeMenu::Open(int32_t place) {
    const char* scene = sceneFor(place);
    if (!scene) {
        Log::error("SlimeMenu.Open: no place " + std::to_string(place));
        return;
    }
    openSlimeScene(engine(), scene);
}

}  // namespace soothe
