/*
 * Places a topping wherever the pointer goes down. ToppinSelect picks the sprite, and each later
 * press with world x and y strictly between -4 and 4 creates a piece from the topping1 template.
 * The choice stays set, so one selection serves many presses. A press outside that square, or
 * before the first selection, places nothing but still hides the cursor and raises
 * ActionDownEvent.
 */
#include "touch/EatScript.h"

#include "core/AudioSource.h"
#include "core/Engine.h"
#include "core/ListEntry.h"
#include "core/Log.h"
#include "core/Visual.h"

namespace soothe {

void EatScript::describe(Describer<EatScript>& d) {
    d.base<DragPattern>();
    d.field("sprite1", &EatScript::sprite1);
    d.field("topping1", &EatScript::topping1);
    d.state("top1", &EatScript::top1);
    d.state("topint", &EatScript::topint);
    d.action("ToppinSelect", &EatScript::ToppinSelect);
}
SOOTHE_REGISTER(EatScript)

namespace {
void playSource(Engine& e, const char* name) {
    SceneNode* n = e.find(name);
    if (auto* s = n ? n->getComponent<AudioSource>() : nullptr) s->play();
}
}  // namespace

void EatScript::ToppinSelect(int32_t select) {
    // Toppings count from 1; one past the list is reported when it is used.
    if (select < 1) {
        // A refused number leaves the earlier choice in force.
        reportBadIndex("sprite1", int64_t(select) - 1, sprite1.size());
        return;
    }
    // Topping 1 is stored as index 0 of sprite1.
    topint = select - 1;
    top1 = true;
    Log::info("Started Bool");
    playSource(engine(), "Click1");
}

void EatScript::onPointerDown() {
    Engine& e = engine();
    const Vec3 p = pointerWorldPoint();
    offset = p;
    if (p.x > -4 && p.x < 4 && p.y > -4 && p.y < 4) {
        Log::info("Started Eating");
        if (top1) placeTopping(p);
    }
    e.input().cursorVisible = false;
    raise(ActionDownEvent);
}

void EatScript::placeTopping(Vec3 p) {
    Engine& e = engine();
    // Created straight under its parent at the tapped world point.
    SceneNode* piece = e.instantiate(topping1.path, {p.x, p.y, 0}, e.find("ToppingParent"));
    if (!piece) return;
    piece->localEuler = {0, 0, 0};
    if (const Sprite* const* s = listEntry(sprite1, topint, "sprite1"))
        if (auto* r = piece->getComponent<SpriteRenderer>()) r->sprite = *s;
    // Drawn anew for each piece, so repeated toppings differ in tilt and size.
    const float angle = e.random().range(45.0f, 350.0f);
    const float size = e.random().range(0.3f, 0.5f);
    e.tweens().scale(piece, Vec3{size, size, 0.5f}, 0.2f).setEase(Ease::OutBounce);
    e.tweens().rotate(piece, {0, 0, angle}, 0.3f).setEase(Ease::InOutCirc);
    Log::info("Started Toppings");
    playSource(e, "Click2");
}

}  // namespace soothe
