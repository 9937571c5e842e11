/*
 * Translates SDL mouse, touch and key events into calls on Input, with positions scaled from
 * window to game screen. It remembers which buttons, fingers and arrow keys are held, so that
 * doubled or unmatched events are dropped and releaseAll can end whatever is still down. The left
 * button acts as the pointer, the right button and touches act as fingers, and the arrow keys set
 * the sideways acceleration.
 */
#include "platform/sdl/InputFeed.h"

#include "core/ScreenFit.h"

namespace soothe::sdl {

// Finds the smallest id not in use: with touches on 0 and 2 and the right button holding 1, the
// result is 3.
int32_t InputFeed::freeFingerId() const {
    for (int32_t id = 0;; ++id) {
        bool used = rightHeld_ && id == kRightMouseFinger;
        for (const auto& [key, value] : fingers_) used = used || value == id;
        if (!used) return id;
    }
}

void InputFeed::handle(const SDL_Event& e, Input& input, int windowW, int windowH) {
    const auto toScreen = [&](float x, float y) {
        return windowToScreen({x, y}, windowW, windowH, input.screenWidth(), input.screenHeight());
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;  // touches arrive as fingers
            const Vec2 p = toScreen(float(e.button.x), float(e.button.y));
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Acts only on a change of state, so a button release that arrives after releaseAll
            // does nothing.
            if (e.button.button == SDL_BUTTON_LEFT && down != leftHeld_) {
                leftHeld_ = down;
                lastPointer_ = p;
                down ? input.pointerDown(p) : input.pointerUp(p);
            } else if (e.button.button == SDL_BUTTON_RIGHT && down != rightHeld_) {
                // The second finger stays where it was pressed.
                if (down) {
                    rightAt_ = p;
                    input.fingerDown(kRightMouseFinger, p);
                } else {
                    input.fingerUp(kRightMouseFinger, rightAt_);
                }
                rightHeld_ = down;
            }
            return;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            lastPointer_ = toScreen(float(e.motion.x), float(e.motion.y));
            input.pointerMove(lastPointer_);  // also hover
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives touch positions as fractions of the window: 0.5 in a width of 1280 is 640.
            const Vec2 p = toScreen(e.tfinger.x * float(windowW), e.tfinger.y * float(windowH));
            // The device is part of the key, as two touch devices may use the same finger id.
            const auto key = std::make_pair(e.tfinger.touchId, e.tfinger.fingerId);
            auto it = fingers_.find(key);
            if (e.type == SDL_FINGERDOWN) {
                // A second press of a known finger keeps its id.
                if (it == fingers_.end()) it = fingers_.emplace(key, freeFingerId()).first;
                input.fingerDown(it->second, p);
            } else if (it != fingers_.end()) {
                if (e.type == SDL_FINGERMOTION) {
                    input.fingerMove(it->second, p);
                } else {
                    input.fingerUp(it->second, p);
                    // Frees the id for the next touch.
                    fingers_.erase(it);
                }
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(e, input);
            return;
        default:
            return;
    }
}

void InputFeed::handleKey(const SDL_Event& e, Input& input) {
    const bool down = e.type == SDL_KEYDOWN;
    if (e.key.keysym.sym == SDLK_LEFT)
        tiltLeft_ = down;
    else if (e.key.keysym.sym == SDLK_RIGHT)
        tiltRight_ = down;
    else
        return;
    // Both arrows together cancel out to 0. Only x is replaced; y and z keep their values.
    const float x = (tiltRight_ ? 1.0f : 0.0f) - (tiltLeft_ ? 1.0f : 0.0f);
    Vec3 a = input.acceleration();
    input.setAcceleration({x, a.y, a.z});
}

void InputFeed::releaseAll(Input& input) {
    // Ends at the last known place, since there is no event here to give a position.
    if (leftHeld_) input.pointerUp(lastPointer_);
    if (rightHeld_) input.fingerUp(kRightMouseFinger, rightAt_);
    // Touches are cancelled, not lifted as the right button's finger is.
    for (const auto& [key, id] : fingers_) input.fingerCancel(id);
    leftHeld_ = rightHeld_ = false;
    // Without a held arrow the acceleration is left alone, as its x may come from elsewhere.
    if (tiltLeft_ || tiltRight_) {
        tiltLeft_ = tiltRight_ = false;
        const Vec3 a = input.acceleration();
        input.setAcceleration({0, a.y, a.z});
    }
    fingers_.clear();
}

}  // namespace soothe::sdl
