/*
 * Starts one delayed fade from the child's present colour, and does nothing without a child or a
 * sprite renderer on it.
 */
#include "touch/ChildFade.h"

#include "core/Engine.h"
#include "core/Visual.h"

namespace soothe {

void ChildFade::describe(Describer<ChildFade>&) {}
SOOTHE_REGISTER(ChildFade)

void ChildFade::onStart() {
    if (node()->childCount() == 0) return;
    SceneNode* first = node()->child(0);
    if (auto* r = first->getComponent<SpriteRenderer>()) engine().tweens().fade(first, r->color, 1, 5).setDelay(1.5f);
}

}  // namespace soothe
