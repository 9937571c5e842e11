/*
 * Forwards its one action to Receiver under the name in MethodName, without an argument, so both
 * can be set as fields.
 */
#include "touch/AnimationComplete.h"

#include "core/Engine.h"

namespace soothe {

void AnimationComplete::describe(Describer<AnimationComplete>& d) {
    d.field("Receiver", &AnimationComplete::Receiver);
    d.field("MethodName", &AnimationComplete::MethodName);
    d.action("Complete", &AnimationComplete::Complete);
}
SOOTHE_REGISTER(AnimationComplete)

void AnimationComplete::Complete() { engine().sendMessage(Receiver, MethodName, std::nullopt); }

}  // namespace soothe
