#include "flow/FadeScreen.h"

#include "core/Engine.h"
#include "core/Visual.h"

namespace soothe {

void FadeScreen::describe(Describer<FadeScreen>&) {}
SOOTHE_REGISTER(FadeScreen)

// Alpha 2, not 1: the drawn opacity saturates once it passes 1, so a short
// fade-in reaches full well before its tween ends.
void FadeScreen::FadeInLoadingScreen(float time) { fadeTo(2.0f, time); }

void FadeScreen::FadeOutLoadingScreen(float time) { fadeTo(0.0f, time); }

void FadeScreen::fadeTo(float alpha, float time) {
    for (const char* path : {"Panel/LoadingImg", "Panel/LoadingImg/Image"}) {
        SceneNode* n = node()->find(path);
        if (UIImage* img = n ? n->getComponent<UIImage>() : nullptr) engine().tweens().fade(n, img->color, alpha, time);
    }
}

}  // namespace soothe
