#include "minigames/FadeAway.h"

#include "core/Engine.h"
#include "core/Visual.h"

namespace soothe {

void fadeAwayChildren(Engine& engine, SceneNode* parent, float seconds) {
    if (!parent) return;
    TweenManager& tweens = engine.tweens();
    for (const auto& child : parent->children()) {
        SceneNode* n = child.get();
        if (n->destroyed()) continue;
        auto* look = n->getComponent<SpriteRenderer>();
        if (!look) {
            engine.destroy(n);
            continue;
        }
        // Whatever still moves it (a landing jump) stops: it leaves from where it is.
        tweens.killAll(n);
        tweens.scale(n, n->localScale * 0.7f, seconds).setEase(Ease::InQuad);
        tweens.fade(n, look->color, 0, seconds).setEase(Ease::InQuad).onComplete([n] {
            if (Engine* e = n->engine()) e->destroy(n);
        });
    }
}

}  // namespace soothe
