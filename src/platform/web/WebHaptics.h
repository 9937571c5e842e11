#pragma once
// The phone's vibration motor from the page (navigator.vibrate). Browsers
// without one, or that refuse before the first touch, stay still.

#include "core/Platform.h"

namespace soothe::web {

class WebHaptics : public Haptics {
public:
    void vibrate(int32_t milliseconds) override;
};

}  // namespace soothe::web
