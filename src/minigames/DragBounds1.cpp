/*
 * Goes through the current touches each frame, finds the collider under each and acts on the
 * phase: Began plays the sound, Ended stops it and Moved places the hand. No finger is tied to a
 * hand between frames, so a hand follows only while the touch still hits it. Apart from this, two
 * scene actions switch the mix layers' renderers.
 */
#include "minigames/DragBounds1.h"

#include <algorithm>

#include "core/AudioSource.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/Visual.h"

namespace soothe {

namespace {
constexpr float kTouchDepth = 11;
}  // namespace

void DragBounds1::describe(Describer<DragBounds1>& d) {
    d.field("BoundonX", &DragBounds1::BoundonX);
    d.field("BoundonY", &DragBounds1::BoundonY);
    d.field("BoundOn", &DragBounds1::BoundOn);
    d.field("isOnDownSoundPlay", &DragBounds1::isOnDownSoundPlay);
    d.field("mouseDownItemSound", &DragBounds1::mouseDownItemSound);
    d.action("VisibleLayer", &DragBounds1::VisibleLayer);
    d.action("NotVisibleLayer", &DragBounds1::NotVisibleLayer);
}
SOOTHE_REGISTER(DragBounds1)

void DragBounds1::showLayers(bool on) {
    for (const char* name : {"MBMix1", "MBMix3"}) {
        SceneNode* n = engine().find(name);
        if (!n) {
            Log::error(std::string("Scene node \"") + name + "\" is missing from scene \"" +
                       engine().activeSceneName() + "\"");
            continue;
        }
        if (auto* r = n->getComponent<SpriteRenderer>()) r->setEnabled(on);
    }
}

void DragBounds1::onStart() {
    // Without a clip no source is added and sound_ stays null, which onFrame checks before playing
    // or stopping.
    if (!mouseDownItemSound) return;
    sound_ = node()->addComponent<AudioSource>();
    sound_->setClip(mouseDownItemSound);
}

void DragBounds1::onFrame() {
    Engine& e = engine();
    if (e.input().touchCount() == 0) return;
    const std::vector<Touch> touches = e.input().touches();
    // Touches are handled one by one, so two fingers can move both hands in the same frame.
    for (const Touch& touch : touches) {
        const auto hit = e.hitUnder(touch.position);
        if (!hit) continue;
        SceneNode* hand = hit->collider->node();
        const bool left = hand->name == "HandL1";
        if (!left && hand->name != "HandR2") continue;
        Log::info(" ");
        if (touch.phase == TouchPhase::Began) {
            if (isOnDownSoundPlay && sound_) sound_->play();
        } else if (touch.phase == TouchPhase::Ended) {
            if (isOnDownSoundPlay && sound_) sound_->stop();
        } else if (touch.phase == TouchPhase::Moved) {
            const Vec3 w = e.screenToWorld(touch.position, kTouchDepth);
            if (BoundOn == Vec3{0, 0, 0}) continue;
            float x = w.x;
            if (BoundonX) {
                // Also replaces the x used in the BoundonY branches below, so with both flags set
                // the hand is held at BoundOn.x, limited to its side's range.
                x = BoundOn.x;
                if (hand->worldPosition().y < 0) {
                    hand->setWorldPosition({BoundOn.x, w.y, w.z});
                    Log::info("move");
                }
            }
            if (BoundonY && left) {
                if (hand->worldPosition().x < -0.4f) {
                    // A finger at x -7 puts the hand at -5, and one at -0.2 puts it at -0.4. From
                    // there the test above fails, so the next move sets -0.45 and the hand can
                    // follow again.
                    hand->setWorldPosition({std::clamp(x, -5.0f, -0.4f), BoundOn.y, 0});
                } else {
                    Log::info("I dont move");
                    hand->setWorldPosition({-0.45f, BoundOn.y, 0});
                }
            } else if (BoundonY) {
                SceneNode* right = e.find("HandR2");
                if (right && right->worldPosition().x > 0.4f) {
                    hand->setWorldPosition({std::clamp(x, 0.4f, 5.0f), BoundOn.y, 0});
                } else {
                    Log::info("i dont move in right");
                    if (right) right->setWorldPosition({0.45f, BoundOn.y, 0});
                }
            }
        }
    }
}

}  // namespace soothe
