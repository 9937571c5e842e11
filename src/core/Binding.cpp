/*
 * Passes a bound action to the target's engine, or does nothing without either.
 */
#include "core/Binding.h"

#include "core/Engine.h"
#include "core/Registry.h"

namespace soothe {

void ActionBinding::invoke() const {
    if (!target || !target->engine()) return;
    target->engine()->sendMessage(target, action, arg);
}

}  // namespace soothe
