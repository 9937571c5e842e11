/*
 * Covers the engine's construction and teardown, the registries of start-up hooks and run resets,
 * and the delivery of actions to behaviours. Creating an engine makes it the current one and then
 * runs the resets. Actions go out at once through sendMessage, or are queued with a due time by
 * invoke. Weak references guard both paths against components that die meanwhile.
 */
#include "core/Engine.h"

#include <algorithm>

#include "core/Log.h"
#include "core/TextTable.h"

namespace soothe {

namespace {
Engine* gCurrent = nullptr;
}

// The list is a function-local static, so hooks registered during static initialisation find it
// already built, whatever the order of source files. The const_cast is legal because the vector
// itself is not const.
void StartupHooks::add(Hook h) { const_cast<std::vector<Hook>&>(all()).push_back(h); }
const std::vector<StartupHooks::Hook>& StartupHooks::all() {
    static std::vector<Hook> hooks;
    return hooks;
}

namespace {
std::vector<RunResets::Reset>& resets() {
    static std::vector<RunResets::Reset> r;
    return r;
}
}  // namespace
void RunResets::add(Reset r) { resets().push_back(r); }
void RunResets::runAll() {
    for (auto r : resets()) r();
}

// Derived destructors have already run here, so a WeakRef still reads as alive during them.
Component::~Component() { alive_->alive = false; }

// Needs a component attached to a node that already has an engine.
Engine& Component::engine() const { return *node_->engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && node_ && node_->activeInHierarchy(); }

// The flag changes first, so both the engine and enabledChanged see the new state. Setting the
// same value again notifies nobody.
void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (node_ && node_->engine()) node_->engine()->componentEnabledChanged(this);
    enabledChanged();
}

void Behaviour::invoke(const std::string& action, float delaySeconds) { engine().invoke(this, action, delaySeconds); }

std::string nodePathOf(const SceneNode* n) { return n ? n->path() : "none"; }

// Matches the exact dynamic type; a component of a derived class is not found.
Component* findComponentOf(SceneNode* n, const std::type_info& type) {
    for (auto& c : n->components()) {
        const Component& component = *c;
        if (typeid(component) == type) return c.get();
    }
    return nullptr;
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      tweens_(random_),
      resources_(config_.dataDir, config_.assetDir),
      prefs_(config_.prefs) {
    // Set before the resets run, so they can reach this engine through current().
    gCurrent = this;
    resources_.setFiles(config_.files);
    input_.setScreenSize(config_.width, config_.height);
    haptics_.setDevice(config_.haptics);
    if (config_.haptics) audio_.onSounding = [this](const AudioClip& clip) { soundingHaptic(clip); };
    RunResets::runAll();
}

Engine::~Engine() {
    // Tear the scene down through the normal path so every hook runs.
    std::vector<SceneNode*> all;
    for (auto& r : roots_) all.push_back(r.get());
    destroyNow(all);
    // A newer engine may have become current; its pointer must stay.
    if (gCurrent == this) gCurrent = nullptr;
}

void Engine::soundingHaptic(const AudioClip& clip) {
    if (!haptics_.loaded()) {  // at the first sound: a run with no sound reads nothing
        std::vector<std::string> problems;
        TextTable table;
        if (auto text = resources_.text("haptics")) table = TextTable::parse("haptics", *text);
        haptics_.load(table, problems);
        for (const auto& p : table.problems) problems.push_back(p);
        for (const auto& p : problems) Log::warn(p);
    }
    haptics_.sounding(clip.name, audio_.listenerVolume, time_.time);
}

Engine* Engine::current() { return gCurrent; }

void Engine::makeCurrent() { gCurrent = this; }

// ---------------------------------------------------------------- messages

bool Engine::sendMessage(SceneNode* node, const std::string& action, std::optional<int32_t> arg) {
    if (!node || node->destroyed()) return false;
    bool any = false;
    // Copy: an action may add components or destroy the node.
    std::vector<WeakRef<Component>> comps;
    for (auto& c : node->components()) comps.emplace_back(c.get());
    for (auto& w : comps) {
        Component* c = w.get();
        // Disabled behaviours still receive messages, as enabled() is not checked.
        if (!c || !c->isBehaviour() || !c->type()) continue;
        if (const ActionInfo* a = c->type()->action(action)) {
            any = true;
            a->invoke(c, arg);
        }
    }
    // No action ran in this case, so the node cannot have been destroyed by one and its path can
    // be read.
    if (!any) Log::error("Message \"" + action + "\" has no receiver on node \"" + node->path() + "\"");
    return any;
}

void Engine::invoke(Behaviour* b, const std::string& action, float delay) {
    // A negative delay counts as 0. At time 10, a delay of 2.5 falls due at 12.5.
    delayed_.push_back({WeakRef<Behaviour>(b), action, time_.time + double(std::max(0.0f, delay))});
}

void Engine::startSequence(Behaviour* owner, Sequence seq) {
    // The scheduler's clocks are refreshed first, so the new sequence starts from the engine's
    // present time.
    sequences_.scaledTime = time_.time;
    sequences_.realTime = time_.realtimeSinceStartup;
    sequences_.frame = time_.frameCount;
    sequences_.start(owner, std::move(seq));
}

void Engine::quit(int code) {
    quit_ = true;
    exitCode_ = code;
}

}  // namespace soothe
