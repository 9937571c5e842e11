#pragma once
// Touches and the mouse of the page's canvas, queued by the browser's event
// callbacks and handed to the engine's Input once a frame, in game screen
// pixels. Several fingers each keep the lowest free small id, as on a phone;
// the mouse's left button is the pointer, its right button a second finger
// held where it was pressed (as on the desktop).

#include <emscripten/html5.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/Input.h"
#include "core/Platform.h"

namespace soothe::web {

class WebInput : public InputSource {
public:
    static constexpr int32_t kRightMouseFinger = 1;
    // Maps a point in the canvas's CSS pixels (origin top-left) to game screen pixels.
    using ToScreen = std::function<Vec2(Vec2 cssPx)>;

    explicit WebInput(ToScreen toScreen) : toScreen_(std::move(toScreen)) {}
    // Registers the canvas's callbacks; `canvas` is a selector such as "#canvas".
    void attach(const char* canvas);
    bool feed(Input& input) override;
    // Lets go of everything held (the page was hidden).
    void releaseAll();
    // Fingers held now (touches only), for the page's tests.
    int fingersHeld() const { return int(fingers_.size()); }

private:
    enum class Kind : uint8_t { PointerDown, PointerMove, PointerUp, FingerDown, FingerMove, FingerUp, FingerCancel };
    struct Event {
        Kind kind;
        int32_t id;
        Vec2 px;
    };
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self);
    int32_t freeFingerId() const;

    ToScreen toScreen_;
    std::vector<Event> queue_;
    std::map<long, int32_t> fingers_;  // browser touch identifier -> game finger id
    bool leftHeld_ = false, rightHeld_ = false;
    Vec2 lastPointer_, rightAt_;
};

}  // namespace soothe::web
