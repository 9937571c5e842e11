#pragma once
// Turns SDL mouse and touch events into the engine's Input events, in game
// screen pixels (the input's screen size, shown in the whole window). Real
// fingers get the lowest free small id, as on a phone.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <utility>

#include "core/Input.h"

namespace soothe::sdl {

class InputFeed {
public:
    static constexpr int32_t kRightMouseFinger = 1;

    // The window size (in event points) converts them to the input's screen pixels.
    void handle(const SDL_Event& e, Input& input, int windowW, int windowH);
    // The left and right arrow keys stand in for tilting the device: held,
    // they read as a full tilt to that side.
    void handleKey(const SDL_Event& e, Input& input);
    // Lets go of everything held (the window lost focus).
    void releaseAll(Input& input);

private:
    int32_t freeFingerId() const;

    bool leftHeld_ = false;
    Vec2 lastPointer_;
    bool rightHeld_ = false;
    Vec2 rightAt_;
    bool tiltLeft_ = false, tiltRight_ = false;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int32_t> fingers_;
};

}  // namespace soothe::sdl
