/*
 * A pointer press on this node arms a swipe, and the per-frame poll does the rest: it measures the
 * displacement, creates one item when an enabled direction matches, keeps that item under the
 * pointer, and settles it on release. objGen marks a press that may still produce an item, inst
 * that no more are due, and move holds the item between frames. Because release is polled as well
 * as delivered by callback, the list is re-enabled from both places.
 */
#include "touch/NQ_Drag_Item.h"

#include <cctype>
#include <cmath>

#include "core/AudioSource.h"
#include "core/Engine.h"
#include "core/GameManager.h"
#include "core/Log.h"
#include "core/Physics.h"
#include "core/ScrollView.h"
#include "core/TweenTurns.h"

namespace soothe {

void NQ_Drag_Item::describe(Describer<NQ_Drag_Item>& d) {
    d.state("firstPressPos", &NQ_Drag_Item::firstPressPos);
    d.state("secondPressPos", &NQ_Drag_Item::secondPressPos);
    d.state("currentSwip", &NQ_Drag_Item::currentSwip);
    d.field("srct", &NQ_Drag_Item::srct);
    d.field("preFabInst", &NQ_Drag_Item::preFabInst);
    d.field("up", &NQ_Drag_Item::up);
    d.field("down", &NQ_Drag_Item::down);
    d.field("left", &NQ_Drag_Item::left);
    d.field("right", &NQ_Drag_Item::right);
    d.state("objDrag", &NQ_Drag_Item::objDrag);
    d.state("inst", &NQ_Drag_Item::inst);
    d.state("objGen", &NQ_Drag_Item::objGen);
}
SOOTHE_REGISTER(NQ_Drag_Item)

namespace {

// A zero vector is left as it is, which avoids dividing by zero.
void normalize(Vec2& v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    if (len > 0) v = {v.x / len, v.y / len};
}

// An area x in (x0, x1), y in (y0, y1), both strict.
struct DropArea {
    const char* tag;
    float x0, x1, y0, y1;
    int32_t GameManager::*field;
};
// The two areas overlap between y -0.59 and -0.09; the item's tag decides which one applies, so
// table order does not matter.
constexpr DropArea kDropAreas[] = {
    {"Items", -2.62f, 2.51f, -2.66f, -0.09f, &GameManager::Part_Val},
    {"Items2", -2.62f, 2.51f, -0.59f, 1.09f, &GameManager::Quorl_Val},
};

// The item's number: its first two characters, when both are digits.
bool itemNumber(const std::string& name, int32_t& out) {
    // The cast is needed because isdigit is undefined for negative char values. On failure out is
    // left untouched.
    if (name.size() < 2 || !std::isdigit(static_cast<unsigned char>(name[0])) ||
        !std::isdigit(static_cast<unsigned char>(name[1])))
        return false;
    // A name starting "07" gives 0 * 10 + 7 = 7.
    out = (name[0] - '0') * 10 + (name[1] - '0');
    return true;
}

}  // namespace

void NQ_Drag_Item::onStart() {
    inst = true;
    move = {};
}

void NQ_Drag_Item::onPointerDown() {
    firstPressPos = engine().input().mousePosition();
    objGen = true;
    objDrag = false;
    inst = false;
}

void NQ_Drag_Item::onPointerUp() { enableList(); }

void NQ_Drag_Item::enableList() {
    if (srct) srct->setEnabled(true);
}

void NQ_Drag_Item::onFrame() {
    const Input& in = engine().input();
    if (in.mouseButton()) {
        swipeTest();
        dragStep();
    }
    // The drop must come before move is cleared, since dropStep reads the item from it.
    if (in.mouseButtonUp()) {
        dropStep();
        enableList();
        move = {};
        objGen = false;
    }
}

void NQ_Drag_Item::swipeTest() {
    // Creating an item clears objGen, so one press yields at most one item however far the finger
    // travels.
    if (!objGen || objDrag) return;
    const Input& in = engine().input();
    secondPressPos = in.mousePosition();
    currentSwip = {secondPressPos.x - firstPressPos.x, secondPressPos.y - firstPressPos.y};
    if (inst) return;
    // On a screen 1600 high the quarter is 400, so a vertical flick must travel more than 200.
    const float quarterH = float(in.screenHeight() / 4);
    const float quarterW = float(in.screenWidth() / 4);
    const char* swipe = nullptr;
    // Each direction needs a flick of half a quarter of the screen its way;
    // a test that gets past its distance leaves the displacement normalised.
    if (down && currentSwip.y < quarterH * -0.5f) {
        // From here currentSwip is a unit vector, too short for the distance tests below, so a
        // flick that fails this direction waits for the next frame, when the displacement is
        // measured afresh.
        normalize(currentSwip);
        // On a unit vector, a sideways part under 0.5 means within 30 degrees of vertical.
        if (currentSwip.y < 0 && currentSwip.x > -0.5f && currentSwip.x < 0.5f) swipe = "down swipe";
    }
    if (!swipe && up && currentSwip.y > quarterH * 0.5f) {
        normalize(currentSwip);
        if (currentSwip.y > 0 && currentSwip.x > -0.5f && currentSwip.x < 0.5f) swipe = "up swipe";
    }
    if (!swipe && left && currentSwip.x < quarterW * -0.5f) {
        normalize(currentSwip);
        if (currentSwip.x < 0 && currentSwip.y > -0.5f && currentSwip.y < 0.5f) swipe = "left swipe";
    }
    if (!swipe && right && currentSwip.x > quarterW * 0.5f) {
        normalize(currentSwip);
        // This cone is far wider than the other three: a displacement of (300, 400) normalises to
        // (0.6, 0.8) and counts as right, while its mirror image fails the left test because 0.8
        // exceeds 0.5.
        if (currentSwip.x > 0 && currentSwip.y > -1 && currentSwip.y < 1) swipe = "right swipe";
    }
    if (!swipe) return;
    Log::info(swipe);
    if (!inst) {
        SceneNode* item = engine().instantiate(preFabInst.path);
        if (item) {
            item->localEuler = {0, 0, 0};
            item->localScale = {0.6f, 0.6f, 1};
        }
        // When instantiation fails, move stays empty and the press is still used up, so dragStep
        // and dropStep have nothing to act on.
        move = item;
        inst = true;
        objGen = false;
    }
    if (std::string(swipe) == "left swipe") objDrag = true;
}

// Runs right after swipeTest in the same frame, so a new item goes to the pointer at once.
void NQ_Drag_Item::dragStep() {
    if (!move) return;
    const Vec3 p = engine().screenToWorld(engine().input().mousePosition(), 0);
    move->setWorldPosition({p.x, p.y, 0});
    if (srct) srct->setEnabled(false);
}

void NQ_Drag_Item::dropStep() {
    if (!inst || !move) return;
    SceneNode* item = move.get();
    const Vec3 w = item->worldPosition();
    // Only the area matching the item's tag is considered. An item whose tag matches neither row
    // stays where it was released.
    for (const DropArea& area : kDropAreas) {
        if (item->tag != area.tag) continue;
        int32_t number = 0;
        const bool inside = w.x > area.x0 && w.x < area.x1 && w.y > area.y0 && w.y < area.y1;
        // An item without a two-digit number cannot be taken; it falls like a miss.
        if (inside && itemNumber(item->name, number)) {
            inst = false;
            // The row's member pointer selects which GameManager value receives the number.
            GameManager::Instance().*area.field = number;
            engine().destroy(item);
        } else {
            fall(item);
        }
        return;
    }
}

void NQ_Drag_Item::fall(SceneNode* item) {
    Engine& e = engine();
    auto* body = item->addComponent<RigidBody>();
    // The push is along this list node's negative Z axis, not the item's own.
    const Vec3 forward = node()->worldMatrix().vector({0, 0, 1});
    body->addForce(forward * -10.0f);
    body->useGravity = true;
    item->localScale = {0.5f, 0.5f, 0};
    rotateByTurns(e.tweens(), item, {0, 0, 360}, 0.5f).setEase(Ease::Linear);
    SceneNode* sound = e.find("Falling_S");
    if (auto* s = sound ? sound->getComponent<AudioSource>() : nullptr) s->play();
    // A weak reference is passed because the item may already be gone when the 1.5 s wait ends.
    e.startSequence(this, removeLater(WeakNode(item), 1.5f));
}

Sequence NQ_Drag_Item::removeLater(WeakNode item, float seconds) {
    co_await wait(seconds);
    if (SceneNode* n = item.get()) engine().destroy(n);
}

}  // namespace soothe
