#include "minigames/CompletePanel.h"

#include "core/Engine.h"

namespace soothe {

void CompletePanel::describe(Describer<CompletePanel>& d) {
    d.field("popSeconds", &CompletePanel::popSeconds);
    d.field("showSeconds", &CompletePanel::showSeconds);
    d.field("closeSeconds", &CompletePanel::closeSeconds);
}
SOOTHE_REGISTER(CompletePanel)

void CompletePanel::onStart() { engine().startSequence(this, Show()); }

Sequence CompletePanel::Show() {
    SceneNode* panel = node();
    const Vec3 rest = panel->localScale;
    panel->localScale = {0, 0, 0};
    engine().tweens().scale(panel, rest, popSeconds).setEase(Ease::OutBack);
    co_await wait(popSeconds + showSeconds);
    engine().tweens().scale(panel, Vec3{0, 0, 0}, closeSeconds).setEase(Ease::InBack);
    co_await wait(closeSeconds);
    engine().destroy(panel);
}

}  // namespace soothe
