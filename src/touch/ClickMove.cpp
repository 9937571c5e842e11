/*
 * A start-up hook creates the feedback node, and the component keeps its own node across scene
 * changes. Each press then moves the puff to the pointer and plays the puff and the tap sound,
 * looking both nodes up by name.
 */
#include "touch/ClickMove.h"

#include "core/AudioSource.h"
#include "core/Engine.h"
#include "core/ParticleSystem.h"

namespace soothe {

void ClickMove::describe(Describer<ClickMove>&) {}
SOOTHE_REGISTER(ClickMove)

namespace {
// Once per run, after the first scene: the feedback node that outlives every scene.
void createTapFeedback(Engine& e) {
    if (SceneNode* n = e.instantiate("TapFeedback")) e.dontDestroyOnLoad(n);
}
const StartupHook hook(&createTapFeedback);
}  // namespace

void ClickMove::onStart() {
    engine().dontDestroyOnLoad(node());
    SceneNode* puff = engine().find("Click_Particale");
    if (auto* p = puff ? puff->getComponent<ParticleSystem>() : nullptr) p->sortingOrder = 20;
}

void ClickMove::onFrame() {
    Engine& e = engine();
    if (!e.input().mouseButtonDown()) return;
    const Vec3 p = e.screenToWorld(e.input().mousePosition(), 0);
    // Looked up afresh on each press, so no pointer is kept and a missing node only skips its own
    // effect.
    if (SceneNode* puff = e.find("Click_Particale")) {
        puff->localPosition = {p.x, p.y, 0};
        if (auto* ps = puff->getComponent<ParticleSystem>()) ps->play();
    }
    SceneNode* tap = e.find("Click_1");
    if (auto* s = tap ? tap->getComponent<AudioSource>() : nullptr) s->play();
}

}  // namespace soothe
