#pragma once
// How a screen of any shape shows the game: the 16:9 design area (the
// camera's size is half its height) is always shown whole and centred; a
// wider screen shows more to the sides, a taller one more above and below
// (the shown half height grows past the camera's size). No bars.
// Header-only: the renderer uses it too and links no engine code.

#include <algorithm>

#include "core/Math.h"

namespace soothe {

constexpr float kDesignAspect = 16.0f / 9.0f;

// Half width and half height, in world units, of what a camera shows.
struct ViewExtent {
    float halfWidth = 5 * kDesignAspect;
    float halfHeight = 5;
};

// Insets of the safe area (notches, rounded corners), in screen pixels.
struct SafeInsets {
    float left = 0, bottom = 0, right = 0, top = 0;
};

// World rectangle relative to the camera's centre.
struct ViewRect {
    float left = 0, bottom = 0, right = 0, top = 0;
};

// What a camera of `orthographicSize` shows on a width x height screen.
inline ViewExtent fitView(float orthographicSize, int width, int height) {
    const float size = orthographicSize > 0 ? orthographicSize : 5.0f;
    const float aspect = float(std::max(width, 1)) / float(std::max(height, 1));
    ViewExtent v;
    // Narrower than 16:9: keep the design width, so the height grows.
    v.halfHeight = aspect < kDesignAspect ? size * kDesignAspect / aspect : size;
    v.halfWidth = v.halfHeight * aspect;
    return v;
}

// The shown rectangle less the safe-area insets; insets larger than the
// screen leave an empty rectangle on the centre line, never one turned
// inside out. Negative insets count as none.
inline ViewRect safeRect(const ViewExtent& view, const SafeInsets& insets, int screenHeight) {
    // Square pixels: one scale serves both axes.
    const float unitsPerPx = 2 * view.halfHeight / float(std::max(screenHeight, 1));
    ViewRect r{-view.halfWidth + std::max(insets.left, 0.0f) * unitsPerPx,
               -view.halfHeight + std::max(insets.bottom, 0.0f) * unitsPerPx,
               view.halfWidth - std::max(insets.right, 0.0f) * unitsPerPx,
               view.halfHeight - std::max(insets.top, 0.0f) * unitsPerPx};
    if (r.left > r.right) r.left = r.right = (r.left + r.right) / 2;
    if (r.bottom > r.top) r.bottom = r.top = (r.bottom + r.top) / 2;
    return r;
}

struct ScreenSize {
    int width = 1920, height = 1080;
};

// The game's screen, in its own pixels, for a framebuffer of any shape: a
// framebuffer of the logical shape is the logical size, others extend it
// along their long side, so a pixel stays the same share of the design area.
inline ScreenSize screenPixels(int fbW, int fbH, int logicalW, int logicalH) {
    const float w = float(std::max(fbW, 1)), h = float(std::max(fbH, 1));
    const float scale = std::min(w / float(std::max(logicalW, 1)), h / float(std::max(logicalH, 1)));
    return {std::max(1, int(w / scale + 0.5f)), std::max(1, int(h / scale + 0.5f))};
}

// A window point (origin top-left) -> a screen pixel (origin bottom-left) of
// a screenW x screenH screen shown in the whole window; the window may count
// fewer points than the screen has pixels (high-DPI).
inline Vec2 windowToScreen(Vec2 w, int windowW, int windowH, int screenW, int screenH) {
    const float sx = windowW > 0 ? float(screenW) / float(windowW) : 1.0f;
    const float sy = windowH > 0 ? float(screenH) / float(windowH) : 1.0f;
    return {w.x * sx, float(screenH) - w.y * sy};
}

}  // namespace soothe
