/*
 * Turns the cutter's pressed seconds and net state into a bar fill, a bar opacity and a jelly
 * scale, once a frame. onStart records the jelly's rest scale and hides the bar, which the later
 * steps build on. onFrame works out the part cut, fades the bar toward shown or hidden, then
 * passes the net state to pressJelly.
 */
#include "minigames/JellyCutProgress.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/Spring.h"
#include "core/Visual.h"
#include "minigames/ZUPScene4JellyCutting.h"

namespace soothe {

namespace {
constexpr float kGiveSeconds = 0.25f;    // the jelly gives this fast under the net
constexpr float kSpringSeconds = 0.25f;  // a swing taller and one flatter, landing on a crossing of rest
}  // namespace

void JellyCutProgress::describe(Describer<JellyCutProgress>& d) {
    d.field("cutter", &JellyCutProgress::cutter);
    d.field("bar", &JellyCutProgress::bar);
    d.field("fill", &JellyCutProgress::fill);
    d.field("jelly", &JellyCutProgress::jelly);
    d.field("give", &JellyCutProgress::give);
    d.field("fadeSeconds", &JellyCutProgress::fadeSeconds);
    d.field("goneAfter", &JellyCutProgress::goneAfter);
}
SOOTHE_REGISTER(JellyCutProgress)

void JellyCutProgress::onStart() {
    if (jelly) jellyRest_ = jelly->localScale;
    showBar(0);
    if (fill) fill->fillAmount = 0;
}

void JellyCutProgress::showBar(float alpha) {
    shown_ = alpha;
    if (!bar) return;
    bar->setActive(alpha > 0);
    if (auto* frame = bar->getComponent<UIImage>()) frame->color.a = alpha;
    if (fill) fill->color.a = alpha;
}

void JellyCutProgress::onFrame() {
    if (!cutter) return;
    const float dt = engine().time().deltaTime;
    const float cut = std::clamp(cutter->time / ZUPScene4JellyCutting::kSliceSeconds, 0.0f, 1.0f);
    if (fill) fill->fillAmount = cut;

    const bool done = cut >= 1;
    if (done && doneFor_ < 0) doneFor_ = 0;
    if (doneFor_ >= 0) doneFor_ += dt;
    const bool wanted = cut > 0 && (!done || doneFor_ < goneAfter);
    // A full fade is a change of 1, so dt 0.05 with fadeSeconds 0.25 moves the opacity by 0.2. A
    // fadeSeconds of 0 or less jumps in one frame and avoids the division.
    const float step = fadeSeconds > 0 ? dt / fadeSeconds : 1;
    const float alpha = std::clamp(shown_ + (wanted ? step : -step), 0.0f, 1.0f);
    if (alpha != shown_) showBar(alpha);

    pressJelly(cutter->pressingNet, dt);
}

void JellyCutProgress::pressJelly(bool pressing, float dt) {
    if (!jelly) return;
    if (pressing) {
        squash_ = std::min(1.0f, squash_ + dt / kGiveSeconds);
    } else if (wasPressing_) {
        squashAtLetGo_ = squash_;
        sinceLetGo_ = 0;
    }
    wasPressing_ = pressing;
    float amount = squash_;
    if (!pressing) {
        sinceLetGo_ += dt;
        amount = sinceLetGo_ >= kSpringSeconds ? 0 : squashAtLetGo_ * springOffset(sinceLetGo_);
        squash_ = 0;
    }
    // Subtracting dt gives last frame's value, so the first frame past the spring's end still
    // writes the exact rest scale and only later ones return.
    if (amount == 0 && !pressing && sinceLetGo_ - dt >= kSpringSeconds) return;  // at rest: leave it alone
    // Fully given with give 0.05, the jelly is 1.025 times as wide and 0.95 times as high.
    jelly->localScale = {jellyRest_.x * (1 + give * amount / 2), jellyRest_.y * (1 - give * amount), jellyRest_.z};
}

}  // namespace soothe
