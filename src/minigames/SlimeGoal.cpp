/*
 * Counts steps towards a goal, draws them as an easing fill and pays out once when the goal is
 * met. Steps come in through Advance(), called from outside or by onFrame() for each press stage
 * it sees completed. Advance() moves the count and the bar, then hands over to payOut() at the
 * goal, after which further steps change nothing.
 */
#include "minigames/SlimeGoal.h"

#include <algorithm>
#include <string>

#include "core/Engine.h"
#include "core/GameServices.h"
#include "core/Log.h"
#include "core/Visual.h"
#include "minigames/Screen7.h"
#include "minigames/SlimeStretch.h"
#include "minigames/ToyReward.h"

namespace soothe {

namespace {
constexpr float kFillRate = 8;  // the drawn fill closes this share of the gap a second
}  // namespace

void SlimeGoal::describe(Describer<SlimeGoal>& d) {
    d.field("goal", &SlimeGoal::goal);
    d.field("coins", &SlimeGoal::coins);
    d.field("prizeLook", &SlimeGoal::prizeLook);
    d.field("press", &SlimeGoal::press);
    d.field("stretch", &SlimeGoal::stretch);
    d.field("bar", &SlimeGoal::bar);
    d.field("fill", &SlimeGoal::fill);
    d.field("count", &SlimeGoal::count);
    d.field("coinSet", &SlimeGoal::coinSet);
    d.field("coin", &SlimeGoal::coin);
    d.state("steps", &SlimeGoal::steps);
    d.state("paid", &SlimeGoal::paid);
    d.action("Advance", &SlimeGoal::Advance);
}
SOOTHE_REGISTER(SlimeGoal)

void SlimeGoal::onStart() {
    if (goal < 1) {
        Log::error("SlimeGoal: a goal of " + std::to_string(goal) + " steps; 1 is the least");
        goal = 1;
    }
    if (!coins && !prizeLook) Log::error("SlimeGoal: a goal without coins needs a prizeLook for its bar and panel");
    // Stages already completed by now are the baseline and earn no steps.
    if (press) lastStages_ = press->numPress;
    if (bar) barScale_ = bar->localScale;
    if (bar && prizeLook)
        if (SceneNode* prize = bar->find("Prize"))
            if (auto* image = prize->getComponent<UIImage>()) image->sprite = prizeLook;
    showCount();
}

void SlimeGoal::onFrame() {
    // The pressing screen raises nothing when a stage completes: its count is watched.
    if (press) {
        // Several stages in one frame each count: from 2 to 4, Advance() runs twice.
        if (press->numPress > lastStages_)
            for (int32_t i = lastStages_; i < press->numPress; ++i) Advance();
        lastStages_ = press->numPress;  // a rest starts its count at 0 again
    }
    const float under = paid || !stretch ? 0 : stretch->reach();
    // The pull under way adds its part of a step: with a goal of 6, 2 steps and a reach of 0.5 aim
    // at 2.5 / 6, about 0.42.
    const float target = std::min(1.0f, (float(steps) + under) / float(goal));
    // At 60 frames a second this closes about 13% of the gap each frame. The cap at 1 makes a
    // frame of 0.125 s or longer land on the target instead of passing it.
    shown_ += (target - shown_) * std::min(1.0f, engine().time().deltaTime * kFillRate);
    if (fill)
        if (auto* image = fill->getComponent<UIImage>()) image->fillAmount = shown_;
}

void SlimeGoal::Advance() {
    if (paid) return;
    steps = std::min(steps + 1, goal);
    showCount();
    // Starting from the scale kept in onStart(), not the current one, stops quick steps from
    // growing the bar for good.
    if (bar) engine().tweens().scale(bar, barScale_ * 1.08f, 0.12f).setFrom(barScale_).setLoops(2, LoopType::Yoyo);
    if (steps >= goal) payOut();
}

void SlimeGoal::showCount() {
    if (!count) return;
    if (auto* text = count->getComponent<Text>()) text->text = std::to_string(steps) + "/" + std::to_string(goal);
}

void SlimeGoal::payOut() {
    // Set before the early returns below, so a payout that stops halfway is not tried again.
    paid = true;
    Log::info("Slime goal reached");
    if (!coins) {
        if (prizeLook) reward::showPanel(engine(), prizeLook);
        return;
    }
    SceneNode* at = coinSet ? coinSet : engine().find("CoinSet");
    if (!at) {
        Log::error("Scene node \"CoinSet\" is missing from scene \"" + engine().activeSceneName() + "\"");
        return;
    }
    SceneNode* last = nullptr;
    if (!reward::scatterCoins(engine(), *at, coin.path, last)) return;
    services::economy().IncreaseCoin(reward::kAmount);
    reward::showPanel(engine());
    // As in the toys: the coin sound when the panel's coins reach the counter.
    services::shell().PlaySfx("Coin2", 2);
}

}  // namespace soothe
