/*
 * Runs the cake as a state machine over step. NextStep leads to enterStep, which switches
 * stations, counter stages and the progress dot together, while onFrame polls the scene for what
 * the touch tools have done and moves on when a goal is met. Mix, Roll and Frost have no such
 * check and advance through the NextStep action; Cut waits for MoldReleased. Pulled decorations
 * arrive through GameManager's Part_Val, where 0 means none. The Eat step ends in finish, after
 * which onFrame and NextStep do nothing.
 */
#include "minigames/DessertStudio.h"

#include <string>

#include "core/AudioSource.h"
#include "core/Button.h"
#include "core/Engine.h"
#include "core/GameManager.h"
#include "core/GameServices.h"
#include "core/Physics.h"
#include "core/Visual.h"

namespace soothe {

namespace {

// The story's steps, by index into Steps.
enum Step : int32_t { Mix, Roll, Cut, Pipe, Frost, Sprinkle, Top, Decorate, Eat, StepCount };

constexpr int kSprinklesWanted = 9;
constexpr int kToppingsWanted = 4;
constexpr int kDecorationsWanted = 3;
// How long the finished cake is shown off before the eating step.
constexpr float kShowOffSeconds = 1.8f;
constexpr int kBites = 4;
constexpr float kDrinkEmptyY = -4.7f;
// Where pulled-in decorations sit on the cake, relative to its centre.
const Vec3 kDecorationSpots[] = {{-0.9f, 0.55f, 0},  {0.9f, 0.55f, 0},  {0, 1.25f, 0},
                                 {-0.45f, 0.15f, 0}, {0.45f, 0.15f, 0}, {0, 0.7f, 0}};

void setActive(Engine& e, const char* name, bool on) {
    if (SceneNode* n = e.find(name, true)) n->setActive(on);
}
void playSource(Engine& e, const char* name) {
    SceneNode* n = e.find(name, true);
    if (auto* s = n ? n->getComponent<AudioSource>() : nullptr) s->play();
}

}  // namespace

// Built once on the first call, so the constructor can pass it to MiniGameFrame however early a
// studio is made.
const FrameSettings& DessertStudio::frameSettings() {
    static const FrameSettings s = [] {
        FrameSettings f;
        f.rewardEndButtonY = -4.2f;
        return f;
    }();
    return s;
}

void DessertStudio::describe(Describer<DessertStudio>& d) {
    describeFrame(d);
    d.field("Steps", &DessertStudio::Steps);
    d.field("StepDots", &DessertStudio::StepDots);
    d.field("DotDone", &DessertStudio::DotDone);
    d.field("DecorationLooks", &DessertStudio::DecorationLooks);
    d.state("step", &DessertStudio::step);
    d.state("bites", &DessertStudio::bites);
    d.state("decorations", &DessertStudio::decorations);
    d.action("NextStep", &DessertStudio::NextStep);
    d.action("MoldReleased", &DessertStudio::MoldReleased);
    d.action("DecorationChosen", &DessertStudio::DecorationChosen);
}
SOOTHE_REGISTER(DessertStudio)

void DessertStudio::onStart() {
    // No selection bar here: the studio's steps choose for the player.
    listenToWallet();
    // Clears a number left by earlier play, which the Decorate step would otherwise place as a
    // decoration nobody pulled.
    GameManager::Instance().Part_Val = 0;
    enterStep(Mix);
}

// Derives what is shown from index alone, so nothing from the previous step has to be undone by
// hand. Dots of earlier steps keep the DotDone sprite, since nothing sets them back.
void DessertStudio::enterStep(int32_t index) {
    Engine& e = engine();
    step = index;
    for (size_t i = 0; i < Steps.size(); ++i)
        if (Steps[i]) Steps[i]->setActive(int32_t(i) == index);
    // Comes after the stations are switched, so that a finger already down cannot work the station
    // that has just appeared.
    if (size_t(index) < Steps.size()) holdOffUntilLifted(Steps[size_t(index)]);
    if (size_t(index) < StepDots.size() && DotDone)
        if (auto* r = StepDots[size_t(index)]->getComponent<SpriteRenderer>()) r->sprite = DotDone;
    // What the player has made so far stays on the counter.
    setActive(e, "Batter", index == Mix);
    // The same dough node serves Roll and Cut; the cake replaces it from Pipe on and stays through
    // Eat.
    setActive(e, "DoughStage", index == Roll || index == Cut);
    setActive(e, "CakeStage", index >= Pipe);
    // The sprinkle step switches the game's toppings on for as long as it lasts.
    GameManager::Instance().TopingActive = index == Sprinkle;
    // Arms the hint again, so that the next press hides this step's hint nodes once.
    hintShown_ = true;
}

// Every call first enables what the last one held, so a change of step leaves no behaviour stuck
// off. With null it only releases, which is how onFrame uses it once the finger is up.
void DessertStudio::holdOffUntilLifted(SceneNode* station) {
    // The cream would go on wherever the piping finger still is (above the cake).
    for (Behaviour* b : heldOff_) b->setEnabled(true);
    heldOff_.clear();
    if (!station || !engine().input().mouseButton()) return;
    // Records only behaviours that are enabled now; one that was already off must not be switched
    // on at release.
    for (auto& c : station->components())
        if (c->isBehaviour() && c->enabled()) {
            auto* b = static_cast<Behaviour*>(c.get());
            b->setEnabled(false);
            heldOff_.push_back(b);
        }
}

void DessertStudio::chooseEntryUnder(Vec3 point) {
    // The entry pressed is the one pulled out, tapped first or not.
    SceneNode* row = engine().find("Shelf/Row");
    if (!row) return;
    for (auto& entry : row->children())
        if (auto* button = entry->getComponent<Button>();
            button && entry->activeInHierarchy() && button->contains(point)) {
            button->click();
            return;
        }
}

// Eat is the last step and ends in finish, so step + 1 never goes past it.
void DessertStudio::NextStep() {
    if (finished_ || step >= Eat) return;
    services::shell().PlaySfx("chime");
    enterStep(step + 1);
}

// Ignores a release outside the Cut step, so moving the mould cannot skip another step.
void DessertStudio::MoldReleased() {
    if (step != Cut) return;
    SceneNode* mold = engine().find("Mold");
    if (!mold) return;
    // The limits are exclusive: a release at (0.5, -2) cuts the cake, one at (2, -2) does not.
    const Vec3 p = mold->worldPosition();
    // The mould's rule keeps it where it was let go inside this area.
    if (!(p.x > -2 && p.x < 2 && p.y > -3.5f && p.y < -0.5f)) return;
    playSource(engine(), "CutSound");
    NextStep();
}

// Reaches the drag list by component and field name; choosing 11 makes it pull the template
// "DessertDeco11".
void DessertStudio::DecorationChosen(int32_t number) {
    SceneNode* shelf = engine().find("Shelf");
    if (Component* list = shelf ? componentNamed(*shelf, "NQ_Drag_Item") : nullptr)
        setField(*list, "preFabInst", TemplateRef{"DessertDeco" + std::to_string(number)});
}

void DessertStudio::placeDecoration(int32_t number) {
    Engine& e = engine();
    SceneNode* parent = e.find("Decorations", true);
    // Numbers start at 11, so 12 reads DecorationLooks[1]. If there is no such look, nothing is
    // placed and the count stays as it was.
    const Sprite* const* look = listEntry(DecorationLooks, number - 11, "DecorationLooks");
    if (!parent || !look) return;
    SceneNode* deco = e.createNode("Decoration" + std::to_string(number), parent);
    // The remainder wraps round the six spots, so a seventh decoration would land on the first
    // spot again.
    const Vec3 spot = kDecorationSpots[size_t(decorations) % std::size(kDecorationSpots)];
    deco->localPosition = spot;
    deco->localScale = {0.1f, 0.1f, 1};
    auto* r = deco->addComponent<SpriteRenderer>();
    r->sprite = *look;
    // Each new decoration sorts above the ones before it, so overlapping ones show the latest on
    // top.
    r->sortingOrder = 12 + decorations;
    e.tweens().scale(deco, 0.55f, 0.35f).setEase(Ease::OutBack);
    playSource(e, "ToolLand");
    ++decorations;
}

void DessertStudio::bite() {
    Engine& e = engine();
    SceneNode* cake = e.find("CakeStage");
    if (!cake) return;
    ++bites;
    playSource(e, "BiteSound");
    const float left = 1.0f - float(bites) / float(kBites);
    // The cake shrinks to 0.8375, 0.675 and 0.5125 of full size, then to 0 on the fourth bite. The
    // 0.35 base keeps the remaining piece large enough to see until then.
    e.tweens().scale(cake, left <= 0 ? 0.0f : 0.35f + 0.65f * left, 0.25f).setEase(Ease::OutBack);
}

void DessertStudio::showOff() {
    // Another decoration can be placed during the pause; the flag keeps it from replaying the hop
    // and scheduling NextStep again.
    if (showingOff_) return;
    showingOff_ = true;
    Engine& e = engine();
    services::shell().PlaySfx("magic");
    if (SceneNode* cake = e.find("CakeStage")) {
        // A proud little hop: up and back once.
        e.tweens().killAll(cake);
        e.tweens().scale(cake, 1.12f, 0.3f).setEase(Ease::OutQuad).setLoops(2, LoopType::Yoyo);
    }
    if (SceneNode* shelf = e.find("Shelf")) shelf->setActive(false);  // nothing left to choose
    // The step stays Decorate until this fires.
    invoke("NextStep", kShowOffSeconds);
}

void DessertStudio::finish() {
    // Set first, so that onFrame stops checking the Eat goal and the reward is given once.
    finished_ = true;
    services::shell().PlaySfx("YeahKids");
    setActive(engine(), "Finale", true);
    Blast();
}

void DessertStudio::onFrame() {
    if (finished_) return;
    Engine& e = engine();
    const Input& in = e.input();
    if (!heldOff_.empty() && !in.mouseButton()) holdOffUntilLifted(nullptr);
    // The goal's hand goes once the player has started on it.
    if (hintShown_ && in.mouseButtonDown() && size_t(step) < Steps.size() && Steps[size_t(step)]) {
        for (const char* name : {"Hint", "Hint2"})
            if (SceneNode* hint = Steps[size_t(step)]->findInTree(name)) hint->setActive(false);
        hintShown_ = false;
    }
    switch (step) {
        case Pipe:
            // The touch tools report nothing here: progress is read from the scene, as the cream's
            // scale in this step and as child counts for sprinkles and toppings.
            if (SceneNode* cream = e.find("TrayCream"); cream && cream->localScale.x >= 1) NextStep();
            break;
        case Frost:
            // Frosted spots stop glowing.
            if (SceneNode* spots = e.find("FrostSpots"))
                for (auto& c : spots->children())
                    if (auto* box = c->getComponent<BoxCollider>(); box && !box->enabled())
                        if (auto* r = c->getComponent<SpriteRenderer>()) r->setEnabled(false);
            break;
        case Sprinkle:
            if (SceneNode* s = e.find("Sprinkles"); s && s->childCount() >= kSprinklesWanted) NextStep();
            break;
        case Top:
            if (SceneNode* t = e.find("ToppingParent"); t && t->childCount() >= kToppingsWanted) NextStep();
            break;
        case Decorate: {
            if (in.mouseButtonDown()) chooseEntryUnder(e.pointerWorld());
            // A reference, because writing 0 back marks the number as used; otherwise the same
            // decoration would be placed again each frame.
            int32_t& taken = GameManager::Instance().Part_Val;
            if (taken != 0) {
                placeDecoration(taken);
                taken = 0;
                if (decorations >= kDecorationsWanted) showOff();
            }
            break;
        }
        case Eat: {
            // Stops counting at four bites, since the step may go on until the milk is drunk.
            if (in.mouseButtonDown() && bites < kBites) {
                auto hit = e.hitUnder(in.mousePosition());
                if (hit && hit->component && hit->component->node()->name == "CakeBite") bite();
            }
            SceneNode* drink = e.find("Drinkables");
            const bool drunk = drink && drink->worldPosition().y <= kDrinkEmptyY;
            // Cake and milk may be finished in either order; a missing drink node keeps the step
            // open.
            if (bites >= kBites && drunk) finish();
            break;
        }
        default:
            break;
    }
}

}  // namespace soothe
