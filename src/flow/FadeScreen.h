#pragma once
// Fades the two images of the loading canvas in and out.

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class FadeScreen : public Behaviour {
public:
    void FadeInLoadingScreen(float time);
    void FadeOutLoadingScreen(float time);
    static void describe(Describer<FadeScreen>& d);

private:
    void fadeTo(float alpha, float time);
};

}  // namespace soothe
