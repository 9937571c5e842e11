#include "touch/cs2dButton.h"

#include <algorithm>
#include <optional>

#include "core/Ease.h"
#include "core/Engine.h"
#include "core/Spring.h"

namespace soothe {

void cs2dButton::describe(Describer<cs2dButton>& d) {
    d.base<PressButton>();
    d.field("targetObject", &cs2dButton::targetObject);
}
SOOTHE_REGISTER(cs2dButton)

void cs2dButton::firstPress() { send(ActionDown, itemNumberDown); }

void cs2dButton::completedPress() {
    send(ActionUp, itemNumber);
    spring();
}

void cs2dButton::spring() {
    // The shrink back took scaleTime, like the first half swing of the spring:
    // carry on from that crossing of rest for one swing under and one over,
    // done within the press's wait.
    if (targetScale == 1.0f || motionByReceiver || pressedWaitTime <= 0 || !node()->activeInHierarchy()) return;
    const uint32_t id = ++spring_;
    SceneNode* n = node();
    const Vec3 rest = n->localScale;
    const Vec3 grown = rest * targetScale;
    const float from = kSpringHalfPeriod / 2;
    const float seconds = std::min(pressedWaitTime, 2 * kSpringHalfPeriod);
    const float to = from + seconds;
    springWrote_ = rest;
    engine()
        .tweens()
        .custom(n, from, to, seconds,
                [this, n, rest, grown, to, id](float s) {
                    // Anyone else scaling the button (the receiver) takes it over.
                    if (id != spring_ || n->localScale != springWrote_) return;
                    n->localScale = s >= to ? rest : rest + (grown - rest) * springOffset(s);
                    springWrote_ = n->localScale;
                })
        .setEase(Ease::Linear)
        .setUnscaled(true);
}

void cs2dButton::send(const std::string& action, int32_t number) {
    if (!targetObject || action.empty()) return;
    // 0 means "no argument", so a receiver without one can take the message.
    engine().sendMessage(targetObject, action, number == 0 ? std::nullopt : std::optional<int32_t>(number));
}

}  // namespace soothe
