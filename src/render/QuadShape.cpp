/*
 * Turns a fill method and amount into the outline of the visible part of a unit square centred on
 * the origin, with y pointing up. Straight fills give a smaller rectangle, and radial fills a fan
 * of points around the centre. quadShape() settles the empty and full cases first, so radial()
 * sees only amounts strictly between 0 and 1.
 */
#include "render/QuadShape.h"

#include <algorithm>
#include <cmath>

namespace soothe::render {
namespace {

QuadShape rect(float x0, float y0, float x1, float y1) {
    QuadShape s;
    s.points[0] = {x0, y0};
    s.points[1] = {x1, y0};
    s.points[2] = {x1, y1};
    s.points[3] = {x0, y1};
    s.count = 4;
    return s;
}

// Where a ray from the centre at `deg` leaves the unit square.
Vec2 squareEdge(float deg) {
    const float c = std::cos(deg * kDegToRad), s = std::sin(deg * kDegToRad);
    // Scales the direction until its longer component is 0.5: 0 degrees gives (0.5, 0) and 45
    // degrees the corner (0.5, 0.5). Sine and cosine are not both near zero, so the division
    // holds.
    const float k = 0.5f / std::max(std::fabs(c), std::fabs(s));
    return {c * k, s * k};
}

float wrap360(float deg) {
    // fmod keeps the sign of its input, so -135 stays -135 and becomes 225 below.
    deg = std::fmod(deg, 360.0f);
    return deg < 0 ? deg + 360.0f : deg;
}

QuadShape radial(float amount, int origin, bool clockwise) {
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    const float start = kStart[std::clamp(origin, 0, 3)];
    const float sweep = amount * 360.0f;
    const float dir = clockwise ? -1.0f : 1.0f;  // clockwise on screen turns the angle down

    // The outline is the centre, the start edge point, up to four corners and the end edge point:
    // seven points at most.
    QuadShape s;
    s.points[s.count++] = {0, 0};
    s.points[s.count++] = squareEdge(start);
    // The corners the sweep passes, in the order it meets them.
    float offsets[4];
    int corners = 0;
    for (float cornerDeg : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // Degrees swept before reaching this corner. From the bottom (-90), counterclockwise with
        // amount 0.5, the sweep is 180: corner 45 gives 135, corners 135 and 225 lie beyond it,
        // and corner 315 gives 45, which is sorted in ahead of 135.
        const float off = wrap360(dir * (cornerDeg - start));
        if (!(off > 0 && off < sweep)) continue;
        int at = corners++;
        for (; at > 0 && offsets[at - 1] > off; --at) offsets[at] = offsets[at - 1];  // keep sorted
        offsets[at] = off;
    }
    for (int i = 0; i < corners; ++i) s.points[s.count++] = squareEdge(start + dir * offsets[i]);
    s.points[s.count++] = squareEdge(start + dir * sweep);
    return s;
}

}  // namespace

QuadShape quadShape(FillMethod fill, float amount, int origin, bool clockwise) {
    if (fill == FillMethod::None) return rect(-0.5f, -0.5f, 0.5f, 0.5f);
    amount = clamp01(amount);
    if (amount <= 0) return {};
    if (amount >= 1) return rect(-0.5f, -0.5f, 0.5f, 0.5f);
    switch (fill) {
        case FillMethod::Horizontal:
            // Origin 1 anchors the fill at the right edge, other values at the left: amount 0.25
            // covers x from 0.25 to 0.5, or from -0.5 to -0.25.
            return origin == 1 ? rect(0.5f - amount, -0.5f, 0.5f, 0.5f) : rect(-0.5f, -0.5f, amount - 0.5f, 0.5f);
        case FillMethod::Vertical:
            return origin == 1 ? rect(-0.5f, 0.5f - amount, 0.5f, 0.5f) : rect(-0.5f, -0.5f, 0.5f, amount - 0.5f);
        case FillMethod::Radial360:
            return radial(amount, origin, clockwise);
        case FillMethod::None:
            break;
    }
    return rect(-0.5f, -0.5f, 0.5f, 0.5f);
}

}  // namespace soothe::render
