#include "platform/web/WebHaptics.h"

#include <emscripten.h>

namespace soothe::web {
namespace {
// clang-format off
EM_JS(void, js_vibrate, (int milliseconds), {
    try {
        if (navigator.vibrate) navigator.vibrate(milliseconds);
    } catch (e) {
        // a browser that refuses it (no touch yet, a frame without the right) is a still phone
    }
});
// clang-format on
}  // namespace

void WebHaptics::vibrate(int32_t milliseconds) { js_vibrate(milliseconds); }

}  // namespace soothe::web
