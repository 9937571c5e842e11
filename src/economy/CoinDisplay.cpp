/*
 * Writes the coin total into the Text on its own node and follows the wallet's two events while
 * enabled. A decrease shows the new total at once and plays the particles; an increase starts
 * CountTo, which runs over several frames from the old total to the new one. Both rely on
 * CoinSystem having updated its values before it raises the event.
 */
#include "economy/CoinDisplay.h"

#include <algorithm>
#include <string>

#include "core/Engine.h"
#include "core/Log.h"
#include "core/ParticleSystem.h"
#include "core/Visual.h"
#include "economy/CoinSystem.h"

namespace soothe {

void CoinDisplay::describe(Describer<CoinDisplay>& d) {
    d.field("isLog", &CoinDisplay::isLog);
    d.field("duration", &CoinDisplay::duration);
}
SOOTHE_REGISTER(CoinDisplay)

void CoinDisplay::onEnable() {
    // Both events are static and outlive this node, so onDisable must take out each binding made
    // here.
    CoinSystem::OnDecreaseAmount.subscribe(
        CoinSystem::AmountDecreaseEvent::of<&CoinDisplay::CoinSystem_OnDecreaseAmount>(this));
    CoinSystem::OnIncreaseAmount.subscribe(
        CoinSystem::AmountIncreaseEvent::of<&CoinDisplay::CoinSystem_OnIncreaseAmount>(this));
}

void CoinDisplay::onDisable() {
    CoinSystem::OnDecreaseAmount.unsubscribe(
        CoinSystem::AmountDecreaseEvent::of<&CoinDisplay::CoinSystem_OnDecreaseAmount>(this));
    CoinSystem::OnIncreaseAmount.unsubscribe(
        CoinSystem::AmountIncreaseEvent::of<&CoinDisplay::CoinSystem_OnIncreaseAmount>(this));
}

void CoinDisplay::onStart() { show(CoinSystem::GetCoin()); }

void CoinDisplay::CoinSystem_OnDecreaseAmount() {
    // The lower total is already stored when the event arrives, so this reads the value after the
    // purchase.
    show(CoinSystem::GetCoin());
    if (SceneNode* drop = engine().find("CoinDrop"))
        if (auto* particles = drop->getComponent<ParticleSystem>()) particles->play();
    if (isLog) Log::info("Decrease amount Change Effect from coin display");
}

void CoinDisplay::CoinSystem_OnIncreaseAmount() {
    engine().startSequence(this, CountTo());
    if (isLog) Log::info("Amount  Increase from coin display");
}

Sequence CoinDisplay::CountTo() {
    int32_t score = CoinSystem::GetOldCoin();
    const int32_t added = CoinSystem::GetAdditionalCoin();
    // The target comes from the old total plus the amount added, not from the wallet: 50 and 20
    // give 70.
    const int32_t TargetScore = score + added;
    Log::info("progress , score " + std::to_string(score) + " : target " + std::to_string(added));
    // Counted per frame, not per second: ten frames for a duration of 1, each
    // step closing a share of what is left, so the count slows as it nears.
    float timer = 0;
    while (timer <= duration) {
        const float t = std::clamp(timer / duration, 0.0f, 1.0f);
        // From 100 to 200 the first frames show 100, 110, 128: at t = 0.2 the step is 90 * 0.2 =
        // 18. The cast drops any fraction.
        score = int32_t(float(score) + (float(TargetScore) - float(score)) * t);
        show(score);
        co_await nextFrame();
        timer += 0.1f;
    }
    co_await wait(duration);
    // Rounding in the repeated 0.1 steps can end the loop before t reaches 1, so the exact target
    // is written last.
    show(TargetScore);
}

void CoinDisplay::show(int32_t value) {
    if (auto* text = node()->getComponent<Text>()) text->text = std::to_string(value);
}

}  // namespace soothe
