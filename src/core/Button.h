#pragma once
// A UI button: a tap that starts and ends over its area calls its bindings.
// Every press answers at once: a click sound and a quick squash that springs
// back past rest on release (in real time, so buttons still answer while the
// game is paused). A tap shorter than the squash still shows the whole squash.

#include <string>
#include <vector>

#include "core/Assets.h"
#include "core/Binding.h"
#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class Button : public Component {
public:
    static constexpr const char* kDefaultClickSound = "Click1";

    std::vector<ActionBinding> onClick;
    bool interactable = true;
    Vec2 size{0, 0};                        // hit area in world units; 0: the node's UI image
    float pressedScale = 0.85f;             // squash while held; 1: no motion
    float pressSeconds = 0.06f;             // the squash eases in this fast
    float releaseSeconds = 0.45f;           // the spring back: past rest and settling on it
    const AudioClip* clickSound = nullptr;  // none set: kDefaultClickSound
    // false: a shade that only swallows touches (no sound, no motion, no bindings).
    bool feedback = true;

    void click();
    Vec2 hitSize() const;
    bool contains(Vec3 worldPoint) const;
    // A drag took the finger over (a carousel swipe): the release will not click.
    void cancelPress();
    // The clip a press plays (the default one when none is set), null when silent.
    const AudioClip* pressClip() const;
    static void describe(Describer<Button>& d);

    // Set while a pointer that went down on it is held.
    bool held = false;
    Vec3 restScale{1, 1, 1};

    // C++ listeners told after each click's bindings (tray highlight and the like).
    std::vector<std::function<void(Button&)>> clicked;

private:
    void pressed();
    void released(Vec3 p);
    void squash();
    void springBack();
    void easeBack();
    void easeTo(const Vec3& to, float seconds);  // from the scale now, OutQuad, unscaled
    double now() const;
    bool restKnown_ = false;
    double pressedAt_ = 0;  // real time of the latest press
    uint32_t motion_ = 0;   // the latest scale motion; older ones stop writing
};

}  // namespace soothe
