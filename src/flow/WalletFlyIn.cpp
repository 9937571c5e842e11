/*
 * Builds a ring of short-lived coin nodes and gives each its whole path up front as delayed
 * tweens, so no per-frame code is needed. A wallet increase starts it through the event, and each
 * arrival destroys its coin and makes the counter hop.
 */
#include "flow/WalletFlyIn.h"

#include <cmath>
#include <string>

#include "core/Engine.h"
#include "core/GameServices.h"
#include "core/Visual.h"
#include "core/WalletEvent.h"

namespace soothe {

namespace {
constexpr float kBurst = 0.3f;
constexpr float kStagger = 0.07f;
constexpr float kFlight = 0.55f;
constexpr float kCoinSize = 0.55f;
}  // namespace

void WalletFlyIn::describe(Describer<WalletFlyIn>& d) {
    d.field("counter", &WalletFlyIn::counter);
    d.field("landing", &WalletFlyIn::landing);
    d.field("coin", &WalletFlyIn::coin);
    d.field("coins", &WalletFlyIn::coins);
    d.field("from", &WalletFlyIn::from);
    d.field("ring", &WalletFlyIn::ring);
    d.field("sortingOrder", &WalletFlyIn::sortingOrder);
    d.action("Fly", &WalletFlyIn::Fly);
}
SOOTHE_REGISTER(WalletFlyIn)

void WalletFlyIn::onEnable() {
    services::economy().OnIncreaseAmount().subscribe(
        WalletCallback::of<&WalletFlyIn::CoinSystem_OnIncreaseAmount>(this));
}

void WalletFlyIn::onDisable() {
    // A newly built callback matches the subscribed one because they are compared by object and
    // method.
    services::economy().OnIncreaseAmount().unsubscribe(
        WalletCallback::of<&WalletFlyIn::CoinSystem_OnIncreaseAmount>(this));
}

void WalletFlyIn::CoinSystem_OnIncreaseAmount() {
    // The event is also raised for an increase of zero or less, which should send no coins.
    if (services::economy().GetAdditionalCoin() > 0) Fly();
}

void WalletFlyIn::Fly() {
    if (!counter || !coin) return;
    Engine& e = engine();
    TweenManager& tweens = e.tweens();
    const Vec3 target = (landing ? landing : counter)->worldPosition();
    const Vec3 burst = counter->worldPosition() + from;
    for (int32_t i = 0; i < coins; ++i) {
        SceneNode* c = e.createNode("FlyCoin");
        c->setWorldPosition(burst);
        c->localScale = {0, 0, 1};
        auto* look = c->addComponent<SpriteRenderer>();
        look->sprite = coin;
        look->sortingOrder = sortingOrder;
        // Spreads the coins evenly round the circle, turned by 0.4 radians; eight coins stand 45
        // degrees apart. With coins at 0 the loop body, and so this division, is never reached.
        const float a = float(i) * 6.2831853f / float(coins) + 0.4f;
        const Vec3 out = burst + Vec3{std::cos(a) * ring.x, std::sin(a) * ring.y, 0};
        tweens.move(c, out, kBurst).setEase(Ease::OutBack);
        tweens.scale(c, Vec3{kCoinSize, kCoinSize, 1}, kBurst).setEase(Ease::OutBack);
        // The extra 0.15 s keeps the flight clear of the burst tweens on the same node. Coin 0
        // leaves at 0.45 s and lands at 1.0 s; coin 7 leaves at 0.94 s and lands at 1.49 s.
        const float leave = kBurst + 0.15f + kStagger * float(i);
        tweens.scale(c, Vec3{0.3f, 0.3f, 1}, kFlight).setDelay(leave).setEase(Ease::InQuad);
        tweens.move(c, target, kFlight)
            .setDelay(leave)
            .setEase(Ease::InQuad)
            .setLink(node())
            .onComplete([this, c, first = i == 0] {
                engine().destroy(c);
                land(first);
            });
    }
}

void WalletFlyIn::land(bool first) {
    if (first) services::shell().PlaySfx("Coin2");
    TweenManager& tweens = engine().tweens();
    // Coins land 0.07 s apart but a hop lasts 0.18 s, so the previous hop is ended before the next
    // begins.
    tweens.killAll(counter);
    counter->localScale = {1.15f, 1.15f, 1};
    tweens.scale(counter, Vec3{1, 1, 1}, 0.18f).setEase(Ease::OutQuad);
}

}  // namespace soothe
