#include "economy/CoinMove.h"

#include "core/Engine.h"

namespace soothe {

void CoinMove::describe(Describer<CoinMove>& d) { d.field("MovePosition", &CoinMove::MovePosition); }
SOOTHE_REGISTER(CoinMove)

void CoinMove::onStart() { engine().startSequence(this, Fly()); }

Sequence CoinMove::Fly() {
    co_await wait(1.5f);
    TweenManager& tweens = engine().tweens();
    tweens.moveLocal(node(), MovePosition, 1.0f).setEase(Ease::OutSine);
    // Shrinks during the last 0.2 s of the flight, gone as it arrives.
    tweens.scale(node(), Vec3{0, 0, 0}, 0.2f).setEase(Ease::InBack).setDelay(0.8f);
    co_await wait(1.0f);
    // The removal itself comes a second later: 3.5 s after the first frame.
    co_await wait(1.0f);
    engine().destroy(node());
}

}  // namespace soothe
