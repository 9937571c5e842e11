#pragma once
// Moves the slime toy's two hands ("HandL1", "HandR2") under the fingers
// that touch them, each kept on its own side: the left hand between X -5
// and -0.4, the right between 0.4 and 5, at the fixed height BoundOn.y. A
// hand that reaches the inner limit is put 0.05 further out on the next move.

#include "core/Assets.h"
#include "core/Component.h"
#include "core/Math.h"
#include "core/Registry.h"

namespace soothe {

class AudioSource;

class DragBounds1 : public Behaviour {
public:
    bool BoundonX = false;  // lock to BoundOn.x and follow the finger vertically
    bool BoundonY = false;  // lock to BoundOn.y and follow horizontally within the side's bounds
    Vec3 BoundOn{0, 0, 0};  // (0, 0, 0): the hands do not move at all
    bool isOnDownSoundPlay = false;
    const AudioClip* mouseDownItemSound = nullptr;

    void onStart() override;
    void onFrame() override;
    // The sprite renderers of "MBMix1" and "MBMix3" on and off.
    void VisibleLayer() { showLayers(true); }
    void NotVisibleLayer() { showLayers(false); }

    static void describe(Describer<DragBounds1>& d);

private:
    void showLayers(bool on);
    AudioSource* sound_ = nullptr;  // added on the first frame when there is a clip
};

}  // namespace soothe
