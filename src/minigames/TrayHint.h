#pragma once
// Hints around a toy's selection tray: the slot the player chose is lit, and
// pressing the toy's start control before choosing nudges the tray (a bounce)
// and shows a short line ("Pick one first"), so the screen never just ignores
// a tap. It watches the slots' buttons and the start button; the toy's own
// behaviour does not change.

#include <string>

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class Button;
class Pressable;
class Text;

class TrayHint : public Behaviour {
public:
    SceneNode* tray = nullptr;         // its child buttons are the slots
    SceneNode* startButton = nullptr;  // its press button pressed before a choice: nudge
    Text* label = nullptr;             // the hint line, hidden until needed
    Color chosenColour{1, 0.89f, 0.54f, 1};
    float nudgeScale = 1.06f;
    float labelSeconds = 1.6f;

    const Button* chosen() const { return chosen_; }
    int nudges() const { return nudges_; }
    void Nudge();

    void onStart() override;
    void onDestroy() override;
    static void describe(Describer<TrayHint>& d);

private:
    void choose(Button& slot);
    Button* chosen_ = nullptr;
    Pressable* start_ = nullptr;
    int pressedId_ = 0;
    int nudges_ = 0;
    uint32_t labelShow_ = 0;
};

}  // namespace soothe
