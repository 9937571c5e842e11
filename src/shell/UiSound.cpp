#include "shell/UiSound.h"

namespace soothe {

void UiSound::describe(Describer<UiSound>& d) {
    d.field("PressSound", &UiSound::PressSound);
    d.action("PlaySound", &UiSound::PlaySound);
}
SOOTHE_REGISTER(UiSound)

void UiSound::PlaySound() {
    if (!PressSound) return;
    // From the start, also when a press comes before the last one ended.
    PressSound->stop();
    PressSound->play();
}

}  // namespace soothe
