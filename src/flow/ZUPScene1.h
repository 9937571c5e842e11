#pragma once
// The main menu: music, the consent panel until it was accepted once, Play
// and the three host buttons.

#include "core/Component.h"
#include "core/Registry.h"
#include "core/Sequence.h"

namespace soothe {

class ZUPScene1 : public Behaviour {
public:
    SceneNode* myGDPRPanel = nullptr;

    void LetsPlay();
    void PlayBtn();
    void exit();
    void clickYS();
    void more();

    void onStart() override;
    static void describe(Describer<ZUPScene1>& d);

private:
    Sequence PlaySequence();
};

}  // namespace soothe
