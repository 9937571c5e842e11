#pragma once
// Input state of one frame. The platform (or the headless driver) queues raw
// events between frames; Engine::step applies them at the start of the frame.
// Positions are screen pixels with the origin at the bottom-left corner.
// The mouse also acts as finger 0, as on a phone the first finger acts as
// the pointer; a real finger 0 likewise drives the primary pointer.

#include <cstdint>
#include <span>
#include <vector>

#include "core/Math.h"
#include "core/ScreenFit.h"

namespace soothe {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int32_t fingerId = 0;
    Vec2 position;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // --- fed by the platform, between frames ---
    void setScreenSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    void setSafeInsets(SafeInsets insets) { safeInsets_ = insets; }
    void pointerDown(Vec2 px);  // left mouse button / finger 0
    void pointerMove(Vec2 px);
    void pointerUp(Vec2 px);
    void fingerDown(int32_t id, Vec2 px);
    void fingerMove(int32_t id, Vec2 px);
    void fingerUp(int32_t id, Vec2 px);
    void fingerCancel(int32_t id);
    void setAcceleration(Vec3 a) { acceleration_ = a; }

    // --- read by the game during a frame ---
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    const SafeInsets& safeInsets() const { return safeInsets_; }
    // In the order the fingers went down (the mouse counts as finger 0).
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return int(touches_.size()); }
    // The touches that went down this frame (still Began), in the same order.
    std::span<const Touch> began() const { return began_; }
    bool multiTouchEnabled = true;
    bool mouseButtonDown() const { return mouseDownThisFrame_; }
    bool mouseButton() const { return mouseHeld_; }
    bool mouseButtonUp() const { return mouseUpThisFrame_; }
    Vec2 mousePosition() const { return mousePos_; }
    Vec3 acceleration() const { return acceleration_; }
    bool cursorVisible = true;

    // Applies the queued events; called once at the start of every frame.
    void beginFrame();

private:
    struct Event {
        enum Kind : uint8_t { Down, Move, Up, Cancel } kind;
        int32_t id;  // -1: the mouse
        Vec2 pos;
    };
    void applyFinger(const Event& e);

    int width_ = 1920, height_ = 1080;
    SafeInsets safeInsets_;  // screen pixels kept clear of anchored UI
    std::vector<Event> queue_;
    std::vector<int32_t> pressed_, lifted_, waiting_;  // beginFrame's own, kept to reuse their room
    std::vector<Touch> touches_;
    std::vector<Touch> began_;
    Vec2 mousePos_;
    bool mouseHeld_ = false, mouseDownThisFrame_ = false, mouseUpThisFrame_ = false;
    Vec3 acceleration_{0, 0, -1};
};

}  // namespace soothe
