#pragma once
// The dessert studio: one cake made in nine steps at one counter — mix the
// batter, roll the dough, cut it with the mould, pipe cream, frost the sides,
// scatter sprinkles, add toppings, pull decorations off the shelf, then eat
// it and drink the milk. Each step's tools sit in a station node of their
// own, shown only during that step; what the player has made stays on the
// counter. The touch components do the work; this controller only moves the
// story on, shows the next goal and ends with the frame's coin reward.

#include <cstdint>
#include <vector>

#include "core/Assets.h"
#include "minigames/MiniGameFrame.h"

namespace soothe {

class DessertStudio : public MiniGameFrame {
public:
    static const FrameSettings& frameSettings();
    DessertStudio() : MiniGameFrame(frameSettings()) {}

    std::vector<SceneNode*> Steps;               // the station of each step, in order
    std::vector<SceneNode*> StepDots;            // one progress dot per step
    const Sprite* DotDone = nullptr;             // a dot once its step is under way
    std::vector<const Sprite*> DecorationLooks;  // item number 11, 12, ... in order
    int32_t step = 0;                            // the step under way
    int32_t bites = 0;
    int32_t decorations = 0;

    void onStart() override;
    void onFrame() override;

    void NextStep();
    // The mould came up: inside the dough it cuts the cake.
    void MoldReleased();
    // A shelf entry was tapped: the next pull brings that decoration.
    void DecorationChosen(int32_t number);

    static void describe(Describer<DessertStudio>& d);

private:
    void enterStep(int32_t index);
    // A finger still down from the step before does not work the new tools.
    void holdOffUntilLifted(SceneNode* station);
    void chooseEntryUnder(Vec3 point);
    void placeDecoration(int32_t number);
    void bite();
    void finish();
    // The decorated cake, finished, gets its moment before it is eaten.
    void showOff();
    bool finished_ = false;
    bool showingOff_ = false;
    bool hintShown_ = true;
    std::vector<Behaviour*> heldOff_;
};

}  // namespace soothe
