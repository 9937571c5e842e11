/*
 * Makes the reward's coins and its complete panel from templates and adjusts the new nodes; it
 * keeps no state, so each call adds fresh copies.
 */
#include "minigames/ToyReward.h"

#include "core/Engine.h"
#include "core/Visual.h"

namespace soothe::reward {

namespace {
constexpr int kCoins = 5;
const char* const kCompletePanel = "CompleteProj";
constexpr float kPrizeScale = 1.6f;  // alone on the card, the prize fills it
}  // namespace

// On failure the coins already made stay, and last names the newest of them, or keeps the caller's
// value if the first one failed.
bool scatterCoins(Engine& engine, SceneNode& coinSet, const std::string& coinTemplate, SceneNode*& last) {
    TweenManager& tweens = engine.tweens();
    Random& rng = engine.random();
    for (int i = 0; i < kCoins; ++i) {
        SceneNode* coin = engine.instantiate(coinTemplate, Vec3{0, 0, 0}, &coinSet);
        if (!coin) return false;
        last = coin;
        coin->localEuler = {0, 0, 0};
        coin->localScale = {0.5f, 0.5f, 0};
        const float x = rng.range(-3.0f, 3.0f);
        const float y = rng.range(-2.0f, -1.0f);
        // They stay where they land until the scene is left.
        tweens.jumpLocal(coin, {x, y, 0}, 2, 1, 0.8f).setEase(Ease::OutBounce);
    }
    return true;
}

void showPanel(Engine& engine, const Sprite* prize) {
    SceneNode* panel = engine.instantiate(kCompletePanel);
    // Without a prize the panel stays just as its template made it.
    if (!panel || !prize) return;
    for (const char* coinPart : {"RewardText", "FlyCoins"})
        if (SceneNode* part = panel->findInTree(coinPart)) part->setActive(false);
    if (SceneNode* icon = panel->findInTree("RewardCoinIcon")) {
        icon->localPosition.x = 0;
        // Multiplies the template's own scale, so an icon at 0.5 ends at 0.8.
        icon->localScale = icon->localScale * kPrizeScale;
        if (auto* image = icon->getComponent<UIImage>()) image->sprite = prize;
    }
}

}  // namespace soothe::reward
