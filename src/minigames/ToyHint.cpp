/*
 * Switches a named node on or off, ignoring names not found.
 */
#include "minigames/ToyHint.h"

#include "core/Engine.h"

namespace soothe {

void showHint(Engine& engine, const char* name, bool shown) {
    if (SceneNode* hint = engine.find(name, true)) hint->setActive(shown);
}

}  // namespace soothe
