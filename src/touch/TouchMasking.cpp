/*
 * While the mouse button is held, each frame looks for a collider under the pointer, lays a mask
 * copy there and starts the Cream node's sound if it is silent. A node tagged Mask also loses its
 * collider and raises maskNum, which RestMask sets back to zero.
 */
#include "touch/TouchMasking.h"

#include <limits>

#include "core/AudioSource.h"
#include "core/Engine.h"
#include "core/Physics.h"

namespace soothe {

void TouchMasking::describe(Describer<TouchMasking>& d) {
    d.field("ParentObject", &TouchMasking::ParentObject);
    d.field("reciverObject", &TouchMasking::reciverObject);
    d.field("MethodName", &TouchMasking::MethodName);
    d.state("maskNum", &TouchMasking::maskNum);
    d.field("TotalMaskNumber", &TouchMasking::TotalMaskNumber);
    d.field("Mask", &TouchMasking::Mask);
    d.action("RestMask", &TouchMasking::RestMask);
}
SOOTHE_REGISTER(TouchMasking)

void TouchMasking::onFrame() {
    Engine& e = engine();
    if (!e.input().mouseButton()) return;
    const Vec2 px = e.input().mousePosition();
    const Vec3 p = e.screenToWorld(px, 0);
    auto hit = e.hitUnder(px, std::numeric_limits<float>::infinity());
    if (!hit || !hit->component) return;
    if (SceneNode* copy = e.instantiate(Mask.path, {p.x, p.y, 0}, ParentObject)) copy->localEuler = {0, 0, 0};
    SceneNode* cream = e.find("Cream");
    if (auto* s = cream ? cream->getComponent<AudioSource>() : nullptr; s && !s->isPlaying()) s->play();
    SceneNode* area = hit->component->node();
    if (area->tag != "Mask") return;
    // Each area counts once.
    if (auto* box = area->getComponent<BoxCollider>()) box->setEnabled(false);
    maskNum += 1;
    // The test is strict: with TotalMaskNumber 3 the message first goes out when maskNum reaches
    // 4, and again for each area counted after that.
    if (maskNum > TotalMaskNumber) e.sendMessage(reciverObject, MethodName, std::nullopt);
}

}  // namespace soothe
