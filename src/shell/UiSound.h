#pragma once
// A button's click sound on an audio source of the scene.

#include "core/AudioSource.h"
#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class UiSound : public Behaviour {
public:
    AudioSource* PressSound = nullptr;
    void PlaySound();
    static void describe(Describer<UiSound>& d);
};

}  // namespace soothe
