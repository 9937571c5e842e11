#pragma once
// A goal for the slime house's small toys, which otherwise go round for ever:
// a bar the player fills (completed presses on the pressing screen, stretches
// on the stretching screen, the stretch under way filling as it is pulled)
// and, once it is full, the toys' reward: coins scatter in front of the
// slime, the wallet gains them and the "complete" panel pops. It pays once a
// visit; the toy goes on as before. A goal without coins keeps only the
// panel's moment: the pressing screen is the one slime screen that pays none.

#include <cstdint>

#include "core/Component.h"
#include "core/FieldCodec.h"
#include "core/Math.h"
#include "core/Registry.h"

namespace soothe {

class SceneNode;
class Screen7;
struct Sprite;
class SlimeStretch;

class SlimeGoal : public Behaviour {
public:
    int32_t goal = 6;                   // steps to the reward
    bool coins = true;                  // false: the moment without pay (the pressing screen pays none)
    const Sprite* prizeLook = nullptr;  // the bar's "Prize" picture; none: the template's coin
    Screen7* press = nullptr;           // each stage it completes is a step
    SlimeStretch* stretch = nullptr;    // its pull shows in the bar; bind its onStretched to Advance
    SceneNode* bar = nullptr;           // the bar, which hops at each step
    SceneNode* fill = nullptr;          // a UI image whose fill amount shows the progress
    SceneNode* count = nullptr;         // a text showing "steps/goal"
    SceneNode* coinSet = nullptr;       // where the coins land; none set: "CoinSet"
    TemplateRef coin{"RewardCoin"};
    int32_t steps = 0;
    bool paid = false;

    void onStart() override;
    void onFrame() override;

    void Advance();

    static void describe(Describer<SlimeGoal>& d);

private:
    void showCount();
    void payOut();

    int32_t lastStages_ = 0;
    Vec3 barScale_{1, 1, 1};
    float shown_ = 0;  // the fill drawn, easing to the progress
};

}  // namespace soothe
