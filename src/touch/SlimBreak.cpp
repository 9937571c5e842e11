/*
 * Starts one delayed colour tween towards transparent white and destroys the node when it
 * completes; without a SpriteRenderer nothing happens.
 */
#include "touch/SlimBreak.h"

#include "core/Engine.h"
#include "core/Visual.h"

namespace soothe {

void SlimBreak::describe(Describer<SlimBreak>&) {}
SOOTHE_REGISTER(SlimBreak)

void SlimBreak::onStart() {
    auto* r = node()->getComponent<SpriteRenderer>();
    if (!r) return;
    SceneNode* n = node();
    engine().tweens().colour(n, r->color, Color{1, 1, 1, 0}, 2).setDelay(2).onComplete([n] {
        if (Engine* e = n->engine()) e->destroy(n);
    });
}

}  // namespace soothe
