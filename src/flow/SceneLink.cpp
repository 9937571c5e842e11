/*
 * Requests the scene named in its SceneName field as soon as the Open action runs.
 */
#include "flow/SceneLink.h"

#include "core/Engine.h"

namespace soothe {

void SceneLink::describe(Describer<SceneLink>& d) {
    d.field("SceneName", &SceneLink::SceneName);
    d.action("Open", &SceneLink::Open);
}
SOOTHE_REGISTER(SceneLink)

void SceneLink::Open() { engine().loadScene(SceneName); }

}  // namespace soothe
