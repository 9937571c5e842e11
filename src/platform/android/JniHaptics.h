#pragma once
// The phone's vibration motor is the host activity's (it holds the Context
// the system's vibrator needs): each vibration is its vibrate(int) call.
// GameHost gives a host that has none a default that does nothing.

#include "core/Platform.h"
#include "platform/android/JniHost.h"

namespace soothe::android {

class JniHaptics : public Haptics {
public:
    explicit JniHaptics(JniHost& host) : host_(host) {}
    void vibrate(int32_t milliseconds) override { host_.callVoid("vibrate", milliseconds); }

private:
    JniHost& host_;
};

}  // namespace soothe::android
