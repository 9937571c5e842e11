/*
 * Turns browser touch and mouse callbacks into queued events and replays them into the engine's
 * Input when feed() is called. The callbacks convert positions on arrival and update the held
 * state (the finger map, the button flags and the last positions), which decides whether later
 * events count. releaseAll() queues its releases too, so the game sees them only at the next
 * feed().
 */
#include "platform/web/WebInput.h"

namespace soothe::web {

// The browser keeps `this` as the callbacks' user data, so the object must stay at the same
// address while they are registered.
void WebInput::attach(const char* canvas) {
    emscripten_set_touchstart_callback(canvas, this, true, onTouch);
    emscripten_set_touchmove_callback(canvas, this, true, onTouch);
    emscripten_set_touchend_callback(canvas, this, true, onTouch);
    emscripten_set_touchcancel_callback(canvas, this, true, onTouch);
    emscripten_set_mousedown_callback(canvas, this, true, onMouse);
    // Moves and releases outside the canvas still end a drag.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onMouse);
}

// Tries ids upwards from 0, skipping the mouse's id while the right button is held: with touch 0
// down and that button held, the next touch gets 2.
int32_t WebInput::freeFingerId() const {
    for (int32_t id = 0;; ++id) {
        bool used = rightHeld_ && id == kRightMouseFinger;
        for (const auto& [key, value] : fingers_) used = used || value == id;
        if (!used) return id;
    }
}

EM_BOOL WebInput::onTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto& in = *static_cast<WebInput*>(self);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that did not cause this event; queuing those would repeat
        // their last state.
        if (!t.isChanged) continue;
        const Vec2 p = in.toScreen_({float(t.targetX), float(t.targetY)});
        auto it = in.fingers_.find(t.identifier);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // A repeated start for a known identifier keeps its id.
            if (it == in.fingers_.end()) it = in.fingers_.emplace(t.identifier, in.freeFingerId()).first;
            in.queue_.push_back({Kind::FingerDown, it->second, p});
        } else if (it != in.fingers_.end()) {
            // Only touches still in the map get here. After releaseAll() a finger still on the
            // glass has no entry, so its later moves and end are ignored.
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                in.queue_.push_back({Kind::FingerMove, it->second, p});
            } else {
                in.queue_.push_back(
                    {type == EMSCRIPTEN_EVENT_TOUCHEND ? Kind::FingerUp : Kind::FingerCancel, it->second, p});
                // Erased only after the event has read the id, which is then free for the next
                // touch.
                in.fingers_.erase(it);
            }
        }
    }
    return true;  // no emulated mouse events, no scrolling or zooming of the page
}

EM_BOOL WebInput::onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto& in = *static_cast<WebInput*>(self);
    const Vec2 p = in.toScreen_({float(e->targetX), float(e->targetY)});
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        in.lastPointer_ = p;
        in.queue_.push_back({Kind::PointerMove, 0, p});
        return false;
    }
    // Releases come from the whole window, so one whose press was not seen here must not reach the
    // game; the flag also drops repeated presses.
    if (e->button == 0 && down != in.leftHeld_) {
        in.leftHeld_ = down;
        in.lastPointer_ = p;
        in.queue_.push_back({down ? Kind::PointerDown : Kind::PointerUp, 0, p});
    } else if (e->button == 2 && down != in.rightHeld_) {
        // Set on the press only, so the release reports the same point however far the mouse has
        // moved.
        if (down) in.rightAt_ = p;
        in.queue_.push_back({down ? Kind::FingerDown : Kind::FingerUp, kRightMouseFinger, in.rightAt_});
        in.rightHeld_ = down;
    }
    return down;  // a press on the canvas selects nothing on the page
}

void WebInput::releaseAll() {
    // The releases are queued before the flags and the map are cleared, as they are built from
    // them. Cancelled touches need no position: feed() passes on only their id.
    if (leftHeld_) queue_.push_back({Kind::PointerUp, 0, lastPointer_});
    if (rightHeld_) queue_.push_back({Kind::FingerUp, kRightMouseFinger, rightAt_});
    for (const auto& [key, id] : fingers_) queue_.push_back({Kind::FingerCancel, id, {}});
    leftHeld_ = rightHeld_ = false;
    fingers_.clear();
}

bool WebInput::feed(Input& input) {
    // Replayed in arrival order, so a press and release between two frames both reach the game.
    for (const Event& e : queue_) {
        switch (e.kind) {
            case Kind::PointerDown:
                input.pointerDown(e.px);
                break;
            case Kind::PointerMove:
                input.pointerMove(e.px);
                break;
            case Kind::PointerUp:
                input.pointerUp(e.px);
                break;
            case Kind::FingerDown:
                input.fingerDown(e.id, e.px);
                break;
            case Kind::FingerMove:
                input.fingerMove(e.id, e.px);
                break;
            case Kind::FingerUp:
                input.fingerUp(e.id, e.px);
                break;
            case Kind::FingerCancel:
                input.fingerCancel(e.id);
                break;
        }
    }
    queue_.clear();
    return true;
}

}  // namespace soothe::web
