#pragma once
// Frame clock. `time` and `deltaTime` are scaled by `timeScale`; the
// unscaled and real clocks are not.

#include <cstdint>

namespace soothe {

struct Time {
    float deltaTime = 0;          // scaled seconds of this frame
    float unscaledDeltaTime = 0;  // seconds of this frame
    float timeScale = 1;
    double time = 0;                  // scaled seconds since start
    double unscaledTime = 0;          // frame seconds since start
    double realtimeSinceStartup = 0;  // seconds since start (wall clock on a device, frame clock headless)
    int64_t frameCount = 0;
    static constexpr float kFixedStep = 0.02f;
};

}  // namespace soothe
