/*
 * Turns gestures into queued Input events, with the frames callback run between them so that one
 * event is applied before the next. kPointer takes the mouse calls, other ids the finger calls.
 */
#include "core/Gestures.h"

#include "core/Input.h"

namespace soothe {

void Gestures::press(Vec2 at, int32_t finger) {
    if (finger == kPointer)
        input_.pointerDown(at);
    else
        input_.fingerDown(finger, at);
}

void Gestures::lift(Vec2 at, int32_t finger) {
    if (finger == kPointer)
        input_.pointerUp(at);
    else
        input_.fingerUp(finger, at);
}

void Gestures::down(Vec2 at, int32_t finger) {
    press(at, finger);
    frames_(1);
}

void Gestures::move(Vec2 to, int32_t finger) {
    if (finger == kPointer)
        input_.pointerMove(to);
    else
        input_.fingerMove(finger, to);
    frames_(1);
}

void Gestures::up(Vec2 at, int32_t finger) {
    lift(at, finger);
    frames_(1);
}

void Gestures::up() { up(input_.mousePosition()); }

void Gestures::tap(Vec2 at, int32_t finger) {
    down(at, finger);
    up(at, finger);
}

void Gestures::hold(Vec2 at, int frames, int32_t finger) {
    down(at, finger);
    frames_(frames);
    up(at, finger);
}

void Gestures::swipe(Vec2 from, Vec2 to, int steps, int32_t finger) {
    down(from, finger);
    // With 4 steps from x 0 to 100 the moves land on 25, 50, 75 and 100; zero steps skip the loop
    // and its division.
    for (int i = 1; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, finger);
    }
    up(to, finger);
}

void Gestures::twoFingers(Finger a, Finger b) {
    // Uses press, not down, which would run a frame between the two fingers.
    press(a.at, a.id);
    press(b.at, b.id);
    frames_(1);
}

}  // namespace soothe
