#pragma once
// Where the fixed-aspect game view sits in a framebuffer of any shape, and the
// mapping from framebuffer pixels back to game screen pixels for input.

#include "core/Math.h"

namespace soothe {

struct Letterbox {
    int fbWidth = 1920, fbHeight = 1080;
    int x = 0, y = 0, width = 1920, height = 1080;  // the view, bottom-left origin
    int logicalWidth = 1920, logicalHeight = 1080;  // the game's screen pixels

    // Largest centred rectangle of the logical aspect inside the framebuffer.
    static Letterbox fit(int fbWidth, int fbHeight, int logicalWidth = 1920, int logicalHeight = 1080);

    // Framebuffer pixel (origin bottom-left) -> game screen pixel (origin
    // bottom-left). Points in the bars map outside 0..logical size.
    Vec2 framebufferToScreen(Vec2 fbPx) const;
    // Window point with the origin top-left, as desktop and touch events give
    // them; the window may be smaller than the framebuffer (high-DPI).
    Vec2 windowToScreen(Vec2 windowPt, int windowWidth, int windowHeight) const;
};

}  // namespace soothe
