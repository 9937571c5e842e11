#pragma once
// The visible part of a sprite quad in its own unit square [-0.5,0.5]^2,
// after the UI fill is applied. A fan around point 0 covers it; the radial
// fill is star-shaped around the centre, so its fan stays correct past half.

#include "core/DrawList.h"

namespace soothe::render {

struct QuadShape {
    Vec2 points[8];
    int count = 0;  // 0: nothing visible
};

QuadShape quadShape(FillMethod fill, float amount, int origin, bool clockwise);

}  // namespace soothe::render
