#pragma once
// Gestures played into the input a frame at a time, the same for the
// headless driver and the tests: a finger (or the mouse, the primary
// pointer) goes down, moves and lifts, and `frames` runs the frames between.
// Positions are screen pixels.

#include <cstdint>
#include <functional>
#include <utility>

#include "core/Math.h"

namespace soothe {

class Input;

class Gestures {
public:
    static constexpr int32_t kPointer = -1;  // the mouse, which is also finger 0
    struct Finger {
        int32_t id;
        Vec2 at;
    };

    Gestures(Input& input, std::function<void(int)> frames) : input_(input), frames_(std::move(frames)) {}

    // One event, then one frame.
    void down(Vec2 at, int32_t finger = kPointer);
    void move(Vec2 to, int32_t finger = kPointer);
    void up(Vec2 at, int32_t finger = kPointer);
    void up();  // the pointer, where it is
    // One frame with the fingers resting.
    void rest() { frames_(1); }
    // Down one frame, up the next.
    void tap(Vec2 at, int32_t finger = kPointer);
    // Down, `frames` frames resting, then up where it went down.
    void hold(Vec2 at, int frames, int32_t finger = kPointer);
    // Down at `from`, `steps` even moves to `to` a frame each, up at `to`.
    void swipe(Vec2 from, Vec2 to, int steps, int32_t finger = kPointer);
    // Two fingers going down in the same frame.
    void twoFingers(Finger a, Finger b);

private:
    void press(Vec2 at, int32_t finger);
    void lift(Vec2 at, int32_t finger);

    Input& input_;
    std::function<void(int)> frames_;
};

}  // namespace soothe
