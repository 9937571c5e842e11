#include "core/Button.h"

#include <cmath>

#include "core/SceneNode.h"
#include "core/Visual.h"

namespace soothe {

void Button::describe(Describer<Button>& d) {
    d.field("onClick", &Button::onClick);
    d.field("interactable", &Button::interactable);
    d.field("size", &Button::size);
    d.field("pressedScale", &Button::pressedScale);
    d.pressHooks(
        [](const Button& b, Vec3 p, int32_t& order) {
            if (!b.interactable || !b.contains(p)) return false;
            auto* img = b.node()->getComponent<UIImage>();
            order = img ? img->sortingOrder : 0;
            return true;
        },
        [](Button& b) {
            b.held = true;
            b.restScale = b.node()->localScale;
            b.node()->localScale = b.restScale * b.pressedScale;
        },
        [](Button& b, Vec3 p) {
            b.held = false;
            b.node()->localScale = b.restScale;
            if (b.isActiveAndEnabled() && b.interactable && b.contains(p)) b.click();
        });
}
SOOTHE_REGISTER(Button)

void Button::click() {
    // Copy: a binding may load a scene or destroy this button.
    auto bindings = onClick;
    for (auto& b : bindings) b.invoke();
}

Vec2 Button::hitSize() const {
    if (size.x > 0 && size.y > 0) return size;
    if (auto* img = node()->getComponent<UIImage>()) return img->drawSize();
    if (auto* sr = node()->getComponent<SpriteRenderer>(); sr && sr->sprite) return sr->sprite->sizeUnits();
    return {1, 1};
}

bool Button::contains(Vec3 p) const {
    const Mat4 inv = node()->worldMatrix().inverse();
    const Vec3 local = inv.point(p);
    const Vec2 s = hitSize();
    return std::fabs(local.x) < s.x / 2 && std::fabs(local.y) < s.y / 2;
}

}  // namespace soothe
