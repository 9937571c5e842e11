#pragma once
// The desktop's vibration motor: it has none, so each vibration is a line
// ("vibrate 40") where the host's calls are recorded.

#include <string>

#include "core/Platform.h"
#include "standins/HostLog.h"

namespace soothe {

class LoggedHaptics : public Haptics {
public:
    explicit LoggedHaptics(HostLog log) : log_(std::move(log)) {}
    void vibrate(int32_t milliseconds) override {
        if (log_) log_("vibrate " + std::to_string(milliseconds));
    }

private:
    HostLog log_;
};

}  // namespace soothe
