/*
 * A tap on a 2D collider, while topping is active and clickable is set, releases a whole burst of
 * sprinkles at the tap's height. Each one appears at a random x, grows or shrinks to a random
 * scale and slides to a random resting height. The tap's own x only decides whether something was
 * hit.
 */
#include "touch/SpraySprinkles.h"

#include "core/Engine.h"
#include "core/GameManager.h"
#include "core/GameServices.h"
#include "core/Physics.h"
#include "core/Visual.h"

namespace soothe {

void SpraySprinkles::describe(Describer<SpraySprinkles>& d) {
    d.field("prefabSprikle", &SpraySprinkles::prefabSprikle);
    d.field("sprinklesParent", &SpraySprinkles::sprinklesParent);
    d.field("TagName", &SpraySprinkles::TagName);
    d.field("clickable", &SpraySprinkles::clickable);
    d.field("maxPInsAtOnce", &SpraySprinkles::maxPInsAtOnce);
}
SOOTHE_REGISTER(SpraySprinkles)

void SpraySprinkles::onFrame() {
    if (!GameManager::Instance().TopingActive || !clickable) return;
    Engine& e = engine();
    const Vec3 p = e.screenToWorld(e.input().mousePosition(), 0);
    if (!e.input().mouseButtonDown()) return;
    // A zero-length 2D ray from the point: a point test.
    if (!e.overlapPoint2D({p.x, p.y})) return;
    burst(p.y, p.y);  // the hit point of a point test is the point itself
}

void SpraySprinkles::burst(float hitY, float a) {
    Engine& e = engine();
    Random& rng = e.random();
    clickable = false;
    for (int32_t i = 0; i < maxPInsAtOnce; ++i) {
        const float x = rng.range(-1.3f, 1.3f);
        SceneNode* s = e.instantiate(prefabSprikle.path, {x, hitY, 0}, sprinklesParent);
        if (s) {
            s->localEuler = {0, 0, 0};
            s->tag = TagName;
            e.tweens().scale(s, rng.range(0.3f, 0.5f), 0.3f);
            // A tap above 2.85 spreads the sprinkles over 0.85 to 2.85; a lower one, say at 2,
            // spreads them from 0.7 up to 2.
            const float y = a > 2.85f ? rng.range(0.85f, 2.85f) : rng.range(0.7f, a);
            e.tweens().moveAxis(s, 1, y, 1);
        }
        services::shell().PlaySfx("chime");
        if (SceneNode* hands = e.find("Hands"))
            if (auto* r = hands->getComponent<SpriteRenderer>()) r->setEnabled(false);
        // clickable comes back only on the last pass, so maxPInsAtOnce must be at least 1.
        if (i == maxPInsAtOnce - 1) clickable = true;
    }
}

}  // namespace soothe
