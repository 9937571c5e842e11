#pragma once
// Orthographic camera looking along +z. Size is half the height of the 16:9
// design area; other screen shapes show more around it (see ScreenFit.h).

#include "core/Component.h"
#include "core/Math.h"
#include "core/Registry.h"
#include "core/ScreenFit.h"

namespace soothe {

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};  // unit length
    Vec3 at(float t) const { return origin + direction * t; }
};

class Camera : public Component {
public:
    float orthographicSize = 5;
    Color background{0.56f, 0.79f, 1.0f, 1};
    // What it shows on a width x height screen.
    ViewExtent view(int width, int height) const { return fitView(orthographicSize, width, height); }
    // Screen pixels (origin bottom-left) of a width x height screen.
    Vec3 screenToWorld(Vec2 px, float depth, int width, int height) const;
    Vec2 worldToScreen(Vec3 p, int width, int height) const;
    Ray screenPointToRay(Vec2 px, int width, int height) const;
    static void describe(Describer<Camera>& d);
};

}  // namespace soothe
