/*
 * Computes the view rectangle and maps input points into it; fit() keeps every size at 1 or more,
 * so the mappings can divide by them.
 */
#include "render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace soothe {

Letterbox Letterbox::fit(int fbW, int fbH, int logicalW, int logicalH) {
    Letterbox lb;
    lb.fbWidth = std::max(fbW, 1);
    lb.fbHeight = std::max(fbH, 1);
    lb.logicalWidth = std::max(logicalW, 1);
    lb.logicalHeight = std::max(logicalH, 1);
    const double aspect = double(lb.logicalWidth) / double(lb.logicalHeight);
    // A framebuffer wider than the view gets bars at the sides: 2000x1000 at 16:9 gives a view
    // 1778 wide with x at 111.
    if (double(lb.fbWidth) / double(lb.fbHeight) > aspect) {
        lb.height = lb.fbHeight;
        lb.width = std::max(1, int(std::lround(lb.fbHeight * aspect)));
    } else {
        lb.width = lb.fbWidth;
        lb.height = std::max(1, int(std::lround(lb.fbWidth / aspect)));
    }
    lb.x = (lb.fbWidth - lb.width) / 2;
    lb.y = (lb.fbHeight - lb.height) / 2;
    return lb;
}

Vec2 Letterbox::framebufferToScreen(Vec2 p) const {
    return {(p.x - float(x)) * float(logicalWidth) / float(width),
            (p.y - float(y)) * float(logicalHeight) / float(height)};
}

Vec2 Letterbox::windowToScreen(Vec2 w, int windowWidth, int windowHeight) const {
    // A window size of zero falls back to a scale of 1.
    const float sx = windowWidth > 0 ? float(fbWidth) / float(windowWidth) : 1.0f;
    const float sy = windowHeight > 0 ? float(fbHeight) / float(windowHeight) : 1.0f;
    // Window y runs down, so it is subtracted from the framebuffer height.
    return framebufferToScreen({w.x * sx, float(fbHeight) - w.y * sy});
}

}  // namespace soothe
