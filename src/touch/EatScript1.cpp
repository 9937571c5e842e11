/*
 * A press within the bounds starts the drink and tail tweens and the sound, and the release pauses
 * the tweens on both nodes. The two handlers share no pointers and find the nodes by name each
 * time.
 */
#include "touch/EatScript1.h"

#include "core/AudioSource.h"
#include "core/Engine.h"
#include "core/Log.h"

namespace soothe {

void EatScript1::describe(Describer<EatScript1>& d) { d.base<DragPattern>(); }
SOOTHE_REGISTER(EatScript1)

void EatScript1::onPointerDown() {
    Engine& e = engine();
    const Vec3 p = pointerWorldPoint();
    offset = p;
    if (p.x > -12 && p.x < 12 && p.y > -12 && p.y < 12) {
        Log::info("Started Eating");
        // The end point is fixed and the time is 5 s for each press, however little is left to go.
        if (SceneNode* drink = e.find("Drinkables")) e.tweens().moveAxis(drink, 1, -4.72f, 5);
        if (SceneNode* tail = e.find("Tail")) e.tweens().rotate(tail, {0, 0, 0}, 2);
        SceneNode* sound = e.find("DrinkSound");
        // A sound still running from an earlier press is left to play on.
        if (auto* s = sound ? sound->getComponent<AudioSource>() : nullptr; s && !s->isPlaying()) s->play();
    }
    e.input().cursorVisible = false;
    raise(ActionDownEvent);
}

void EatScript1::onPointerUp() {
    Engine& e = engine();
    if (SceneNode* drink = e.find("Drinkables")) e.tweens().pauseAll(drink);
    if (SceneNode* tail = e.find("Tail")) e.tweens().pauseAll(tail);
    Log::info("Mouse Up");
}

}  // namespace soothe
