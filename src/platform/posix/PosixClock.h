#pragma once
// Real time from the system's monotonic clock.

#include <chrono>

#include "core/Platform.h"

namespace soothe {

class PosixClock : public Clock {
public:
    double seconds() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace soothe
