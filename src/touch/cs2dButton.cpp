#include "touch/cs2dButton.h"

#include <optional>

#include "core/Engine.h"

namespace soothe {

void cs2dButton::describe(Describer<cs2dButton>& d) {
    d.base<PressButton>();
    d.field("targetObject", &cs2dButton::targetObject);
}
SOOTHE_REGISTER(cs2dButton)

void cs2dButton::firstPress() { send(ActionDown, itemNumberDown); }

void cs2dButton::completedPress() { send(ActionUp, itemNumber); }

void cs2dButton::send(const std::string& action, int32_t number) {
    if (!targetObject || action.empty()) return;
    // 0 means "no argument", so a receiver without one can take the message.
    engine().sendMessage(targetObject, action, number == 0 ? std::nullopt : std::optional<int32_t>(number));
}

}  // namespace soothe
