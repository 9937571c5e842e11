/*
 * Answers touches that no control takes by nudging what the player should use next. onFrame() puts
 * each new touch to taken(), and the first one left over goes to answer(), which bounces the nodes
 * from wanted(), or the tray while a colour is still to be picked. The step is asked from
 * SlimeSteps each time, so nothing here has to follow the order of play. The helpers use steps
 * unchecked and rely on the test in onFrame().
 */
#include "minigames/SlimeNudges.h"

#include <algorithm>

#include "core/Button.h"
#include "core/Engine.h"
#include "minigames/SlimeSteps.h"
#include "minigames/ToyHint.h"
#include "minigames/TrayHint.h"
#include "minigames/ZUDScreen7.h"

namespace soothe {

void SlimeNudges::describe(Describer<SlimeNudges>& d) {
    d.field("steps", &SlimeNudges::steps);
    d.field("trayHint", &SlimeNudges::trayHint);
    d.field("nextActive", &SlimeNudges::nextActive);
    d.field("bowl", &SlimeNudges::bowl);
    d.field("stirHand", &SlimeNudges::stirHand);
    d.field("nextBtn", &SlimeNudges::nextBtn);
    d.field("hands", &SlimeNudges::hands);
    d.field("slime", &SlimeNudges::slime);
    d.field("restBtn", &SlimeNudges::restBtn);
    d.field("blobs", &SlimeNudges::blobs);
    d.field("grow", &SlimeNudges::grow);
    d.field("iconGrow", &SlimeNudges::iconGrow);
}
SOOTHE_REGISTER(SlimeNudges)

void SlimeNudges::onFrame() {
    if (!steps) return;
    for (const Touch& t : engine().input().began())
        if (!taken(t.position)) {
            answer();
            return;  // one answer a frame, however many fingers
        }
}

// Buttons are tested first because they work in any step; the switch then adds the controls of the
// step in hand. Steps that fall to the default have none, so a touch there is left for answer().
bool SlimeNudges::taken(Vec2 screen) const {
    const Vec3 world = engine().screenToWorld(screen);
    if (engine().pressableAt(world)) return true;  // a button answers the touch itself
    const auto hit = engine().hitUnder(screen);
    const SceneNode* hitNode = hit ? hit->component->node() : nullptr;
    // A world press button (the bowl) answers on its own collider.
    if (hitNode)
        if (const Component* press = componentNamed(*hitNode, "cs2dButton"); press && press->isActiveAndEnabled())
            return true;
    switch (steps->step()) {
        case SlimeStep::Stir:
            // Only the stirring hand itself takes the touch; another collider found at that point
            // still leads to a nudge.
            if (const auto* held = engine().overlapPoint2D({world.x, world.y})) return held->node() == stirHand;
            return false;
        case SlimeStep::Stretch:
            return hitNode && std::find(std::begin(hands), std::end(hands), hitNode) != std::end(hands);
        case SlimeStep::Punch:
            return hitNode != nullptr;  // every collider punches
        default:
            return false;
    }
}

std::vector<SceneNode*> SlimeNudges::wanted() const {
    switch (steps->step()) {
        case SlimeStep::Choose:
            return {};  // the tray answers for itself
        case SlimeStep::Next:
            return {nextActive};
        case SlimeStep::Bowl:
            return {bowl};
        case SlimeStep::Stir:
            // The hand comes in after the bowl has tipped; until then the slime answers.
            return {onScreen(stirHand) ? stirHand : slime};
        case SlimeStep::StirNext:
            return {nextBtn};
        case SlimeStep::Stretch:
            return hands;
        case SlimeStep::Punch:
            return {slime};
        case SlimeStep::Burst: {
            // Until Rest is in, each blob hops. If the blobs node has no children the list is
            // empty, and nothing is nudged or counted.
            if (steps->restShown() || !blobs) return {restBtn};
            std::vector<SceneNode*> pieces;
            for (const auto& b : blobs->children()) pieces.push_back(b.get());
            return pieces;
        }
    }
    return {};
}

bool SlimeNudges::onScreen(const SceneNode* n) const {
    if (!n || !n->activeInHierarchy()) return false;
    const Vec2 at = engine().worldToScreen(n->worldPosition());
    const Input& in = engine().input();
    // Tests the node's own position, not its picture, so a node centred just past an edge is off
    // screen even if part of it shows.
    return at.x >= 0 && at.y >= 0 && at.x <= float(in.screenWidth()) && at.y <= float(in.screenHeight());
}

void SlimeNudges::answer() {
    if (steps->step() == SlimeStep::Choose) {
        if (!trayHint) return;
        // A tray put away with its toggle comes back: it is what to use.
        if (steps->toy && !steps->toy->barOnOff) steps->toy->PanelBarInOut();
        trayHint->Nudge();
        // A tray nudge is counted too, but last_ keeps the node from an earlier answer.
        ++nudges_;
        return;
    }
    bool any = false;
    for (SceneNode* n : wanted())
        if (n) {
            bounce(n);
            last_ = n;
            any = true;
        }
    // One answer counts once, however many nodes hop: the stretch bounces two hands, adds 1, and
    // leaves last_ on the second. Unset nodes are skipped above.
    if (any) ++nudges_;
}

void SlimeNudges::bounce(SceneNode* n) {
    if (!n) return;
    // A button's size is its press feedback: its icon hops instead.
    if (n->getComponent<Button>()) {
        if (SceneNode* icon = n->find("Icon")) nudge(engine(), icon, iconGrow);
        return;
    }
    nudge(engine(), n, grow);
}

}  // namespace soothe
