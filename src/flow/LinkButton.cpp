/*
 * Looks its key up afresh on every press; a failed lookup gives an empty address, which openLink
 * ignores.
 */
#include "flow/LinkButton.h"

#include "core/Engine.h"
#include "flow/Links.h"

namespace soothe {

void LinkButton::describe(Describer<LinkButton>& d) {
    d.field("link", &LinkButton::link);
    d.action("open", &LinkButton::open);
}
SOOTHE_REGISTER(LinkButton)

void LinkButton::open() { openLink(engine(), linkAddress(engine(), link)); }

}  // namespace soothe
