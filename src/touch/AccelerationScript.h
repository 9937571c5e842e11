#pragma once
// Tilting the device slides the node along its own X axis, kept between two
// world X bounds. On the desktop the left and right arrow keys stand in for
// the tilt (see platform/sdl/InputFeed).

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class AccelerationScript : public Behaviour {
public:
    float speed = 0.005f;
    float maximum = 0;
    float minimum = 0;
    bool neg = false;

    void onStart() override;
    void onFrame() override;
    static void describe(Describer<AccelerationScript>& d);
};

}  // namespace soothe
