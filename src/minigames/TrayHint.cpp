/*
 * Hooks on to the tray's slot buttons and the start control in onStart and works by callbacks from
 * then on. choose records and lights the picked slot; a press of the start control calls Nudge as
 * long as none is recorded. Nudge bounces the tray and fades the label in and out.
 */
#include "minigames/TrayHint.h"

#include <algorithm>

#include "core/Button.h"
#include "core/Engine.h"
#include "core/Pressable.h"
#include "core/Visual.h"
#include "minigames/ToyHint.h"

namespace soothe {

void TrayHint::describe(Describer<TrayHint>& d) {
    d.field("tray", &TrayHint::tray);
    d.field("startButton", &TrayHint::startButton);
    d.field("label", &TrayHint::label);
    d.field("chosenColour", &TrayHint::chosenColour);
    d.field("nudgeScale", &TrayHint::nudgeScale);
    d.field("labelSeconds", &TrayHint::labelSeconds);
    d.action("Nudge", &TrayHint::Nudge);
}
SOOTHE_REGISTER(TrayHint)

void TrayHint::onStart() {
    if (label) label->color.a = 0;
    if (tray)
        for (auto& c : tray->children())
            if (auto* slot = c->getComponent<Button>()) slot->clicked.push_back([this](Button& b) { choose(b); });
    // With no such button, or one that is not a Pressable, start_ stays null and no press leads to
    // a nudge.
    if (Component* button = startButton ? componentNamed(*startButton, "cs2dButton") : nullptr)
        start_ = dynamic_cast<Pressable*>(button);
    if (start_)
        pressedId_ = start_->listenPressed([this] {
            if (!chosen_) Nudge();
        });
}

void TrayHint::onDestroy() {
    // The listener captures this, so it must not outlive the component.
    if (start_ && pressedId_) start_->unlistenPressed(pressedId_);
}

void TrayHint::choose(Button& slot) {
    // Tapping the lit slot again changes nothing and does not replay the hop.
    if (chosen_ == &slot) return;
    if (chosen_)
        if (auto* img = chosen_->node()->getComponent<UIImage>()) img->color = Color{1, 1, 1, 1};
    chosen_ = &slot;
    if (auto* img = slot.node()->getComponent<UIImage>()) img->color = chosenColour;
    // The icon hops; the slot itself keeps its scale for the press feedback.
    if (SceneNode* icon = slot.node()->find("Icon")) {
        const Vec3 rest = icon->localScale;
        // Two yoyo loops are one way up and one back, so the icon is at its old size after 0.24
        // seconds.
        engine().tweens().scale(icon, rest * 1.15f, 0.12f).setLoops(2, LoopType::Yoyo);
    }
}

void TrayHint::Nudge() {
    ++nudges_;
    TweenManager& tweens = engine().tweens();
    // A bounce of the tray's size only: its slide (position) is the frame's.
    nudge(engine(), tray, nudgeScale);
    if (label) {
        // Each nudge restarts the line's moment; an older fade-out stops writing.
        const uint32_t show = ++labelShow_;
        Color& c = label->color;
        const float from = c.a;
        // The tween runs from 0 to total in total seconds, so t is plain seconds. With
        // labelSeconds 1.6 the line is full from 0.2 to 1.8 and gone at 2.2; starting from the
        // present alpha keeps a repeated nudge from blinking.
        const float total = 0.2f + labelSeconds + 0.4f;
        tweens
            .custom(label->node(), 0, total, total,
                    [this, show, &c, from, total](float t) {
                        if (show != labelShow_) return;
                        if (t < 0.2f)
                            c.a = from + (1 - from) * (t / 0.2f);
                        else if (t < total - 0.4f)
                            c.a = 1;
                        else
                            c.a = std::max(0.0f, (total - t) / 0.4f);
                    })
            .setEase(Ease::Linear);
    }
}

}  // namespace soothe
