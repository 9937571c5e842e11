/*
 * Plays the slime toy: the bowl tips out its piece, a chosen colour dresses the slime, and taps
 * leave splats until one more tap bursts it. count links the tapping steps: placeSplat raises it,
 * punched turns it into the bar's fill, and once it reaches kBreakCount the next tap breaks the
 * slime. isClickSpawn gates the taps read in onFrame; barTurnedOff, BarActive and Rest open it,
 * and shrinkAndClear closes it. Rest begins another round with the count at 0.
 */
#include "minigames/ZUDScreen7.h"

#include "core/AudioSource.h"
#include "core/Engine.h"
#include "core/GameServices.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "core/Visual.h"
#include "minigames/SlimeLinks.h"
#include "minigames/SplatSpread.h"

namespace soothe {

namespace {
constexpr int32_t kStateCompleted = 3;
const Vec3 kSlimePlace{0, -1.6f, 0};
// Where a mark's centre may sit on the dome, as parts of its picture's half
// size: the dome is wide and low, and a mark reaches half a mark past its
// centre, so none hangs below the dome's base.
constexpr Vec2 kMarkRadii{0.68f, 0.5f};
constexpr float kMarkRise = 0.05f;  // the area's centre above the picture's
constexpr float kMarkGap = 0.55f;   // world units between two marks' centres while there is room

// Asked about two different nodes: the controller's own in TouchInArea, and the tapped one in
// placeSplat.
bool isColourBox(const std::string& n) { return n == "Box1" || n == "Box2" || n == "Box3"; }
}  // namespace

// Built on the first call and shared by every later one. The two next-button places differ only in
// x, so the button slides in and out sideways.
const FrameSettings& ZUDScreen7::frameSettings() {
    static const FrameSettings settings = [] {
        FrameSettings s;
        s.barPath = "Canvas (1)/Bar";
        s.coinSound = false;
        s.rewardAction = "CoinBlast";
        s.nextIn = Vec3{1.5f, 2.5f, 0};
        s.nextOut = Vec3{11.5f, 2.5f, 0};
        return s;
    }();
    return settings;
}

void ZUDScreen7::describe(Describer<ZUDScreen7>& d) {
    describeFrame(d);
    d.field("ColorSpriteClick", &ZUDScreen7::ColorSpriteClick);
    d.field("FrontColorSpriteClick", &ZUDScreen7::FrontColorSpriteClick);
    d.field("clickIns", &ZUDScreen7::clickIns);
    d.field("SlimeBigLayer", &ZUDScreen7::SlimeBigLayer);
    d.field("Bar", &ZUDScreen7::Bar);
    d.state("SlimeSelectValue", &ZUDScreen7::SlimeSelectValue);
    d.state("containInstance", &ZUDScreen7::containInstance);
    d.state("isClickSpawn", &ZUDScreen7::isClickSpawn);
    d.state("count", &ZUDScreen7::count);
    d.field("ins", &ZUDScreen7::ins);
    d.state("showAds", &ZUDScreen7::showAds);
    d.field("storeHost", &ZUDScreen7::storeHost);
    d.action("SlimeColorSeletion", &ZUDScreen7::SlimeColorSeletion);
    d.action("BowlClick", &ZUDScreen7::BowlClick);
    d.action("DOExtractFromBowl", &ZUDScreen7::DOExtractFromBowl);
    d.action("BarActive", &ZUDScreen7::BarActive);
    d.action("Rest", &ZUDScreen7::Rest);
    d.action("BtnCall", &ZUDScreen7::BtnCall);
    d.action("Blast", &ZUDScreen7::Blast);
    d.action("Rate", &ZUDScreen7::Rate);
}
SOOTHE_REGISTER(ZUDScreen7)

void ZUDScreen7::onStart() {
    // No wallet subscription here: the slime toy plays no coin sound.
    if (Bar) Bar->setActive(false);
    // Lets BtnCall report completion once more for this start of the scene.
    showAds = false;
    PanelBarInOut();
}

// num is 1-based and is stored before anything can fail, because placeSplat and Blast later pick
// their sprites by it.
void ZUDScreen7::SlimeColorSeletion(int32_t num) {
    SlimeSelectValue = num;
    SceneNode* slime = sceneNode("MBMix3");
    if (!slime) return;
    if (const Sprite* const* look = listEntry(SlimeBigLayer, int64_t(num) - 1, "SlimeBigLayer"))
        if (auto* r = slime->getComponent<SpriteRenderer>()) r->sprite = *look;
    jumpVariantIn(slime, kSlimePlace);
    moveNextActive(true);
}

void ZUDScreen7::barTurnedOff() {
    isClickSpawn = true;
    if (Bar) Bar->setActive(true);
    moveNextActive(false);
}

void ZUDScreen7::BowlClick() {
    SceneNode* bowl = sceneNode("Bowl");
    if (!bowl) return;
    TweenManager& tweens = engine().tweens();
    tweens.moveLocal(bowl, {-2, 2, 0}, 1.0f);
    tweens.rotateBy(bowl, {0, 0, -65}, 0.6f);
    // The longest of the three tweens that matter here, together with the move, carries the
    // callback: the 0.6 second tip is over before the piece comes out. The callback uses this,
    // hence the link to the controller's node.
    tweens.scale(bowl, 0.7f, 1.0f).setLink(node()).onComplete([this] { DOExtractFromBowl(); });
    // The bowl tips once per scene.
    if (auto* button = componentNamed(*bowl, "cs2dButton")) button->setEnabled(false);
    if (SceneNode* hint = sceneNode("HandHint")) tweens.moveLocal(hint, {-2, -12, 0}, 1.0f);
}

void ZUDScreen7::DOExtractFromBowl() {
    SceneNode* piece = sceneNode("MBMix2");
    SceneNode* bottom = sceneNode("Bottom");
    if (!piece || !bottom) return;
    // Must come before the jump, whose target is in the new parent's space; keeping the world
    // place stops the piece from skipping on screen as its parent changes.
    reparentKeepingWorld(piece, bottom);
    TweenManager& tweens = engine().tweens();
    tweens.jumpLocal(piece, {0, -1.4f, 0}, 3, 1, 1.0f);
    if (auto* r = piece->getComponent<SpriteRenderer>()) r->sortingOrder = 23;
    // The opposite of the bowl's turn of -65, so a piece tipped along with the bowl ends level
    // again.
    tweens.rotateBy(piece, {0, 0, 65}, 0.8f);
    tweens.scale(piece, 1.0f, 1.0f);
    // The delay equals the length of the piece's jump, so the bowl leaves once the piece has
    // landed.
    if (SceneNode* bowl = sceneNode("Bowl")) tweens.moveLocal(bowl, {-12, 2, 0}, 1.0f).setDelay(1.0f);
    if (SceneNode* hand = sceneNode("Hand1")) tweens.moveLocal(hand, {0, -2.5f, 0}, 1.0f).setDelay(1.5f);
}

void ZUDScreen7::BarActive() {
    if (Bar) Bar->setActive(true);
    isClickSpawn = true;
    if (SceneNode* mixing = sceneNode("SlimeMixing"))
        if (auto* source = mixing->getComponent<AudioSource>()) source->stop();
}

void ZUDScreen7::onFrame() {
    // Runs ahead of the isClickSpawn test and does not depend on it. A break made in there clears
    // the flag, so the loop below is then skipped for this frame.
    TouchInArea();
    if (!isClickSpawn || engine().input().touchCount() == 0) return;
    const std::vector<Touch> touches = engine().input().touches();
    for (const Touch& touch : touches) {
        const auto hit = engine().hitUnder(touch.position);
        const Vec3 p = engine().screenToWorld(touch.position, 0);
        if (!hit) continue;
        Log::info(std::string(" ").append(std::to_string(touches.size())));
        // A finger counts only in the frame it goes down, so holding or dragging adds no splats.
        if (touch.phase != TouchPhase::Began) continue;
        // Tested before a splat is placed: the splat that brings count to kBreakCount fills the
        // bar, and it takes one further tap, on whatever collider, to break the slime.
        if (count >= kBreakCount) {
            breakSlime();
            return;  // one break per frame at most
        }
        placeSplat(hit->collider->node()->name, p);
        // Called even if no splat was made; the sound then still plays, while the bar heads for
        // the same fill as before.
        punched(float(kBreakCount));
    }
}

void ZUDScreen7::TouchInArea() {
    // Only a controller sitting on a colour box takes part in the area step.
    if (!isColourBox(node()->name) || engine().input().touchCount() == 0) return;
    const std::vector<Touch> touches = engine().input().touches();
    for (const Touch& touch : touches) {
        const auto hit = engine().hitUnder(touch.position);
        // Acts as the finger lifts, whereas onFrame acts as it goes down.
        if (!hit || touch.phase != TouchPhase::Ended) continue;
        if (count >= kBreakCount) {
            breakSlimeInArea();
            continue;
        }
        SceneNode* box = hit->collider->node();
        // Offers the box's own place, not the finger's, so repeated taps on one box rely on
        // markSpot to spread the splats.
        placeSplat(box->name, box->worldPosition());
        // Here the bar is measured against 20: five splats fill a quarter of it.
        punched(20.0f);
    }
}

void ZUDScreen7::placeSplat(const std::string& boxName, Vec3 at) {
    const std::vector<const Sprite*>* looks = nullptr;
    if (isColourBox(boxName))
        looks = &ColorSpriteClick;
    else if (boxName == "Box4")
        looks = &FrontColorSpriteClick;
    if (!looks) return;  // any other collider leaves no splat
    SceneNode* parent = sceneNode("JelClickSet");
    if (!parent) return;
    const Vec2 spot = markSpot(parent, {at.x, at.y});
    SceneNode* splat = engine().instantiate(clickIns.path, Vec3{spot.x, spot.y, 0}, parent);
    if (!splat) return;
    containInstance = splat;
    splat->localEuler = {0, 0, 0};
    TweenManager& tweens = engine().tweens();
    if (auto* r = splat->getComponent<SpriteRenderer>()) {
        const char* listName = looks == &ColorSpriteClick ? "ColorSpriteClick" : "FrontColorSpriteClick";
        // With no entry for the colour, the splat keeps its template's sprite and still counts.
        if (const Sprite* const* look = listEntry(*looks, int64_t(SlimeSelectValue) - 1, listName)) r->sprite = *look;
        tweens.colour(splat, r->color, Color{1, 1, 1, 1}, 0.5f);
    }
    tweens.scale(splat, 0.8f, 0.5f);
    // Reached only with a splat made, so an unknown box, a missing parent or a failed copy brings
    // the break no nearer.
    ++count;
}

Vec2 ZUDScreen7::markSpot(SceneNode* marks, Vec2 touch) const {
    SceneNode* slime = sceneNode("MBMix3");
    auto* look = slime ? slime->getComponent<SpriteRenderer>() : nullptr;
    // With no picture to measure, the splat simply goes under the touch.
    if (!look || !look->sprite) return touch;
    // At its rest size: a slime wobbling under the punches or springing back
    // from the stretch counts as whole.
    const Vec3 c = slime->worldPosition();
    // Taken from the sprite, not the node's scale. A picture of 4 by 2 units has halves 2 and 1,
    // giving radii of 1.36 and 0.5 and a centre 0.05 above the slime's.
    const Vec2 half = look->sprite->sizeUnits() * 0.5f;
    MarkArea area;
    area.centre = {c.x, c.y + kMarkRise * half.y};
    area.radii = {kMarkRadii.x * half.x, kMarkRadii.y * half.y};
    std::vector<Vec2> placed;
    // A splat already marked destroyed can still be among the children; counting it would push new
    // marks away from spots that are free.
    for (const auto& m : marks->children())
        if (!m->destroyed()) placed.push_back({m->worldPosition().x, m->worldPosition().y});
    return spreadMark(touch, placed, area, kMarkGap);
}

void ZUDScreen7::punched(float barDivisor) {
    // Starts from the fill now shown, so a punch during an earlier fill goes on from there instead
    // of jumping back.
    if (SceneNode* bar = sceneNode("InnerBar"))
        if (auto* fill = bar->getComponent<UIImage>())
            engine().tweens().value(bar, fill->fillAmount, float(count) / barDivisor, 0.5f);
    if (SceneNode* punch = sceneNode("SlimePunch"))
        if (auto* source = punch->getComponent<AudioSource>()) source->play();
}

// Common to both breaks. The slime is only scaled to nothing and keeps its position, which Blast
// reads afterwards; count is left for Rest to clear.
void ZUDScreen7::shrinkAndClear() {
    isClickSpawn = false;
    if (SceneNode* slime = sceneNode("MBMix3"))
        engine().tweens().scale(slime, Vec3{0, 0, 0}, 0.5f).setEase(Ease::InBack);
    if (SceneNode* splats = sceneNode("JelClickSet"))
        for (const auto& splat : splats->children()) engine().destroy(splat.get());
}

void ZUDScreen7::breakSlime() {
    shrinkAndClear();
    slideEndButtons(-1);
    Blast();
    CoinBlast();
    services::shell().PlaySfx("SlimeBreak");
    if (Bar) Bar->setActive(false);
}

// Differs from breakSlime in its ending: it moves RestBtn and GlowBtn into place itself and calls
// neither slideEndButtons nor CoinBlast.
void ZUDScreen7::breakSlimeInArea() {
    shrinkAndClear();
    TweenManager& tweens = engine().tweens();
    if (SceneNode* rest = sceneNode("RestBtn")) tweens.moveLocal(rest, {0, -4, 0}, 0.1f).setDelay(1.5f);
    if (SceneNode* glow = sceneNode("GlowBtn")) tweens.moveLocal(glow, {-11.5f, -1.8f, 0}, 1.0f).setDelay(0.1f);
    Blast();
    services::shell().PlaySfx("SlimeBreak");
    if (Bar) Bar->setActive(false);
}

void ZUDScreen7::Blast() {
    SceneNode* blobs = sceneNode("JelSet");
    SceneNode* slime = sceneNode("MBMix3");
    if (!blobs || !slime) return;
    // The blobs are made at the origin of this parent, so moving it first makes them burst from
    // the slime.
    blobs->setWorldPosition(slime->worldPosition());
    Log::info("Slime " + std::to_string(SlimeBigLayer.size()) + " :  slime vale " + std::to_string(SlimeSelectValue));
    struct Range {
        float x0, x1, y0, y1;
    };
    // One box per blob, running from left to right, so chance can vary each landing but can't
    // bunch all five on one side.
    static constexpr Range kRanges[] = {
        {-3, -1.5f, -1, 1}, {-2, -1, -1, 2}, {-0.5f, 0.5f, -1, 2}, {1, 2, -1, 2}, {2, 3, -1, 2}};
    TweenManager& tweens = engine().tweens();
    Random& rng = engine().random();
    // Looked up once for all blobs; with no entry they keep the template's sprite.
    const Sprite* const* look = listEntry(SlimeBigLayer, int64_t(SlimeSelectValue) - 1, "SlimeBigLayer");
    for (const Range& r : kRanges) {
        SceneNode* blob = engine().instantiate(ins.path, Vec3{0, 0, 0}, blobs);
        if (!blob) return;
        genInstance = blob;
        blob->localEuler = {0, 0, 0};
        if (auto* renderer = blob->getComponent<SpriteRenderer>(); renderer && look) renderer->sprite = *look;
        tweens.scale(blob, 0.2f, 0.2f);
        const float x = rng.range(r.x0, r.x1);
        const float y = rng.range(r.y0, r.y1);
        tweens.jumpLocal(blob, {x, y, 0}, 2, 1, 1.0f);
    }
}

void ZUDScreen7::Rest() {
    isClickSpawn = true;
    // Without this the first tap of the new round would break the slime at once.
    count = 0;
    if (Bar) Bar->setActive(true);
    TweenManager& tweens = engine().tweens();
    // Only the display is emptied here; the next punch works its fill out from count again.
    if (SceneNode* bar = sceneNode("InnerBar"))
        if (auto* fill = bar->getComponent<UIImage>()) tweens.value(bar, fill->fillAmount, 0, 0.1f);
    if (SceneNode* slime = sceneNode("MBMix3")) tweens.scale(slime, Vec3{1, 1, 0}, 0.5f).setEase(Ease::OutBack);
    if (SceneNode* rest = sceneNode("RestBtn")) tweens.moveLocal(rest, {-12, -2, 0}, 0.1f);
    BtnCall();
    services::shell().PlaySfx("SlimePunch");
    if (SceneNode* glow = sceneNode("GlowBtn")) tweens.moveLocal(glow, {1.75f, 1, 0}, 1.0f).setDelay(0.1f);
}

void ZUDScreen7::BtnCall() {
    TweenManager& tweens = engine().tweens();
    if (SceneNode* home = sceneNode("Home")) tweens.moveLocal(home, {0.5f, 1, 0}, 1.0f).setDelay(2.5f);
    if (SceneNode* back = sceneNode("Back")) tweens.moveLocal(back, {-2, 1, 0}, 1.0f).setDelay(2.5f);
    // Later rounds still slide the two buttons but stop here, so the state change is asked for
    // once. The flag is set even when there is no bridge, so it is not tried again.
    if (showAds) return;
    showAds = true;
    if (services::Bridge* bridge = services::host().bridge()) bridge->changeState(kStateCompleted);
}

void ZUDScreen7::Rate() { openStorePage(engine(), storeHost); }

}  // namespace soothe
