#include "core/Engine.h"

#include <algorithm>
#include <cmath>

#include "core/Animator.h"
#include "core/AudioSource.h"
#include "core/Button.h"
#include "core/Camera.h"
#include "core/Log.h"
#include "core/ParticleSystem.h"
#include "core/SceneLoader.h"
#include "core/Visual.h"

namespace soothe {

namespace {
Engine* gCurrent = nullptr;
}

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

Component::~Component() { alive_->alive = false; }

Engine& Component::engine() const { return *node_->engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && node_ && node_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (node_ && node_->engine()) node_->engine()->componentEnabledChanged(this);
    enabledChanged();
}

void Behaviour::invoke(const std::string& action, float delaySeconds) { engine().invoke(this, action, delaySeconds); }

std::string nodePathOf(const SceneNode* n) { return n ? n->path() : "none"; }

Component* findComponentOf(SceneNode* n, const std::type_info& type) {
    for (auto& c : n->components())
        if (typeid(*c) == type) return c.get();
    return nullptr;
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      tweens_(random_),
      resources_(config_.dataDir, config_.assetDir),
      prefs_(config_.prefs) {
    gCurrent = this;
    resources_.setFiles(config_.files);
    input_.setScreenSize(config_.width, config_.height);
    RunResets::runAll();
}

Engine::~Engine() {
    // Tear the scene down through the normal path so every hook runs.
    std::vector<SceneNode*> all;
    for (auto& r : roots_) all.push_back(r.get());
    destroyNow(all);
    if (gCurrent == this) gCurrent = nullptr;
}

Engine* Engine::current() { return gCurrent; }

// ---------------------------------------------------------------- scenes

bool Engine::start(const std::string& firstScene, bool runStartupHooks) {
    const bool ok = loadSceneNow(firstScene);
    if (!started_) {
        started_ = true;
        if (runStartupHooks)
            for (auto hook : StartupHooks::all()) hook(*this);
    }
    return ok;
}

void Engine::loadScene(const std::string& name) { pendingScene_ = name; }

void Engine::loadScene(int buildIndex) {
    const auto& order = resources_.buildOrder();
    if (buildIndex < 0 || size_t(buildIndex) >= order.size()) {
        Log::error("Scene with build index " + std::to_string(buildIndex) + " cannot be loaded: the build has " +
                   std::to_string(order.size()) + " scenes");
        return;
    }
    pendingScene_ = order[size_t(buildIndex)];
}

bool Engine::loadSceneNow(const std::string& name) {
    std::vector<std::unique_ptr<SceneNode>> fresh;
    try {
        const Json& doc = resources_.sceneFile(name);
        SceneLoader loader(resources_, registry(), resources_.scenePath(name));
        fresh = loader.buildScene(doc);
    } catch (const DataError& e) {
        Log::error("Scene \"" + name + "\" cannot be loaded: " + e.what());
        return false;
    }
    // The old scene goes first, then the new one comes alive.
    std::vector<SceneNode*> old;
    for (auto& r : roots_)
        if (!isPersistent(r.get())) old.push_back(r.get());
    destroyNow(old);
    activeScene_ = name;
    std::vector<SceneNode*> added;
    for (auto& r : fresh) {
        added.push_back(r.get());
        roots_.push_back(std::move(r));
    }
    for (auto* r : added) goLive(r);
    if (onSceneLoaded) onSceneLoaded(name);
    return true;
}

void Engine::dontDestroyOnLoad(SceneNode* node) {
    if (!node || node->destroyed()) return;
    if (node->parent()) {
        // Only whole trees survive a load: lift the node to the top level.
        SceneNode* parent = node->parent();
        const Vec3 world = node->worldPosition();
        auto owned = parent->detach(node);
        owned->localPosition = world;
        roots_.push_back(std::move(owned));
    }
    if (!isPersistent(node)) persistent_.push_back(node);
}

bool Engine::isPersistent(const SceneNode* root) const {
    return std::find(persistent_.begin(), persistent_.end(), root) != persistent_.end();
}

std::unique_ptr<SceneNode> Engine::buildTemplate(const std::string& path) {
    try {
        const Json& doc = resources_.templateFile(path);
        SceneLoader loader(resources_, registry(), resources_.templatePath(path));
        return loader.buildTemplate(doc);
    } catch (const DataError& e) {
        Log::error("Template \"" + path + "\" cannot be created: " + e.what());
        return nullptr;
    }
}

SceneNode* Engine::instantiate(const std::string& path, SceneNode* parent) {
    auto node = buildTemplate(path);
    if (!node) return nullptr;
    SceneNode* raw = node.get();
    if (parent)
        parent->addChild(std::move(node));
    else {
        roots_.push_back(std::move(node));
        goLive(raw);
    }
    return raw;
}

SceneNode* Engine::instantiate(const std::string& path, Vec3 worldPos, SceneNode* parent) {
    auto node = buildTemplate(path);
    if (!node) return nullptr;
    SceneNode* raw = node.get();
    // Placed before it goes live so its first hooks see the final position.
    if (parent) {
        node->localPosition = parent->worldMatrix().inverse().point(worldPos);
        parent->addChild(std::move(node));
    } else {
        node->localPosition = worldPos;
        roots_.push_back(std::move(node));
        goLive(raw);
    }
    return raw;
}

SceneNode* Engine::createNode(const std::string& name, SceneNode* parent) {
    auto node = std::make_unique<SceneNode>(name);
    SceneNode* raw = node.get();
    if (parent)
        parent->addChild(std::move(node));
    else {
        roots_.push_back(std::move(node));
        goLive(raw);
    }
    return raw;
}

void Engine::adopt(SceneNode* subtree) { goLive(subtree); }

void Engine::goLive(SceneNode* subtree) {
    subtree->setEngine(this);
    registerTree(subtree);
    if (subtree->activeInHierarchy()) {
        // Parents before children, each node's behaviours in order.
        std::vector<SceneNode*> order;
        std::function<void(SceneNode*)> collect = [&](SceneNode* n) {
            order.push_back(n);
            for (auto& c : n->children()) collect(c.get());
        };
        collect(subtree);
        for (auto* n : order)
            if (!n->destroyed() && n->activeInHierarchy()) nodeActivated(n);
    }
}

void Engine::registerTree(SceneNode* n) {
    for (auto& c : n->components()) registerComponent(c.get());
    for (auto& ch : n->children()) registerTree(ch.get());
}

void Engine::registerComponent(Component* c) {
    if (!c->type_) c->type_ = registry().find(typeid(*c));
    if (auto* b = dynamic_cast<Behaviour*>(c)) behaviours_.push_back(b);
    if (dynamic_cast<Animator*>(c) || dynamic_cast<ParticleSystem*>(c) || dynamic_cast<RigidBody2D*>(c) ||
        dynamic_cast<RigidBody*>(c))
        updatables_.push_back(c);
    if (auto* bc = dynamic_cast<BoxCollider*>(c)) colliders_.push_back(bc);
    if (auto* bc = dynamic_cast<BoxCollider2D*>(c)) colliders2d_.push_back(bc);
    if (auto* bt = dynamic_cast<Button*>(c)) buttons_.push_back(bt);
    if (auto* cam = dynamic_cast<Camera*>(c)) cameras_.push_back(cam);
}

void Engine::componentAdded(Component* c) {
    // A component added to a live node joins the lists and its lifecycle now.
    SceneNode* n = c->node();
    registerComponent(c);
    if (auto* b = dynamic_cast<Behaviour*>(c); b && n->activeInHierarchy()) awaken(b);
}

void Engine::awaken(Behaviour* b) {
    // Created once its node is active, enabled or not; enabled when both are.
    if (!b->created_) {
        b->created_ = true;
        b->onCreate();
    }
    SceneNode* n = b->node();
    if (b->enabled() && !b->enabledCalled_ && !n->destroyed() && n->activeInHierarchy()) {
        b->enabledCalled_ = true;
        b->onEnable();
    }
}

void Engine::componentEnabledChanged(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b || !c->node()->activeInHierarchy() || c->node()->destroyed()) return;
    if (b->enabled() && !b->enabledCalled_) {
        awaken(b);
    } else if (!b->enabled() && b->enabledCalled_) {
        b->enabledCalled_ = false;
        b->onDisable();
    }
}

void Engine::nodeActivated(SceneNode* n) {
    // Index loop: a hook may add components to this node.
    for (size_t i = 0; i < n->components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(n->components()[i].get());
        if (!b) {
            if (auto* src = dynamic_cast<AudioSource*>(n->components()[i].get());
                src && src->playOnAwake && src->enabled() && !src->isPlaying())
                src->play();
            if (auto* ps = dynamic_cast<ParticleSystem*>(n->components()[i].get()); ps && ps->playOnAwake) ps->play();
            continue;
        }
        if (!n->activeInHierarchy() || n->destroyed()) return;
        awaken(b);
    }
}

void Engine::nodeDeactivated(SceneNode* n) {
    for (size_t i = 0; i < n->components().size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(n->components()[i].get());
        if (!b) continue;
        // Sequences end when their node goes inactive.
        sequences_.cancelOwner(b);
        if (b->enabledCalled_) {
            b->enabledCalled_ = false;
            b->onDisable();
        }
    }
}

void Engine::destroy(SceneNode* node) {
    if (!node || node->destroyed() || node->pendingDestroy_) return;
    node->pendingDestroy_ = true;
    pendingDestroy_.push_back(node);
}

void Engine::destroyNow(std::vector<SceneNode*> nodes) {
    if (nodes.empty()) return;
    // Drop nodes inside other doomed subtrees: their root takes them along.
    std::vector<SceneNode*> tops;
    for (auto* n : nodes) {
        bool inside = false;
        for (auto* m : nodes)
            if (m != n && n->isDescendantOf(m)) inside = true;
        if (!inside && !n->destroyed_ && std::find(tops.begin(), tops.end(), n) == tops.end()) tops.push_back(n);
    }
    std::vector<SceneNode*> all;
    std::function<void(SceneNode*)> collect = [&](SceneNode* n) {
        all.push_back(n);
        for (auto& c : n->children()) collect(c.get());
    };
    for (auto* t : tops) collect(t);
    for (auto* n : all) n->pendingDestroy_ = true;
    // Hooks first, while every node still exists.
    for (auto* n : all) {
        const bool active = n->activeInHierarchy();
        for (size_t i = 0; i < n->components().size(); ++i) {
            Component* c = n->components()[i].get();
            auto* b = dynamic_cast<Behaviour*>(c);
            if (!b) continue;
            sequences_.cancelOwner(b);
            if (b->enabledCalled_ && active) {
                b->enabledCalled_ = false;
                b->onDisable();
            }
            if (b->created_) b->onDestroy();
            sequences_.cancelOwner(b);
        }
    }
    std::vector<SceneNode*> sorted = all;
    std::sort(sorted.begin(), sorted.end());
    tweens_.killNodes(sorted);
    if (pointerTarget_.get() && std::binary_search(sorted.begin(), sorted.end(), pointerTarget_.get()))
        pointerTarget_ = WeakNode();
    for (auto* n : all) {
        n->destroyed_ = true;
        n->alive_->alive = false;
        for (auto& c : n->components()) unregister(c.get());
    }
    persistent_.erase(std::remove_if(persistent_.begin(), persistent_.end(),
                                     [&](SceneNode* p) { return std::binary_search(sorted.begin(), sorted.end(), p); }),
                      persistent_.end());
    // Free the trees.
    for (auto* t : tops) {
        if (SceneNode* p = t->parent()) {
            p->detach(t);  // unique_ptr returned and dropped here
        } else {
            auto it = std::find_if(roots_.begin(), roots_.end(), [t](auto& r) { return r.get() == t; });
            if (it != roots_.end()) roots_.erase(it);
        }
    }
}

void Engine::unregister(Component* c) {
    // Slots are cleared now and compacted at the end of the frame, so loops
    // that are running over these lists stay valid.
    auto drop = [c](auto& list) {
        for (auto& p : list)
            if (p && static_cast<Component*>(p) == c) p = nullptr;
    };
    drop(behaviours_);
    drop(updatables_);
    drop(colliders_);
    drop(colliders2d_);
    drop(buttons_);
    drop(cameras_);
    listsDirty_ = true;
}

void Engine::flushDestroys() {
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        destroyNow(batch);
    }
    if (listsDirty_) {
        auto compact = [](auto& list) { list.erase(std::remove(list.begin(), list.end(), nullptr), list.end()); };
        compact(behaviours_);
        compact(updatables_);
        compact(colliders_);
        compact(colliders2d_);
        compact(buttons_);
        compact(cameras_);
        listsDirty_ = false;
    }
}

void Engine::doSceneLoad(const std::string& name) { loadSceneNow(name); }

SceneNode* Engine::find(const std::string& nameOrPath, bool includeInactive) const {
    auto usable = [&](SceneNode* n) { return n && !n->destroyed() && (includeInactive || n->activeInHierarchy()); };
    const size_t slash = nameOrPath.find('/');
    if (slash == std::string::npos) {
        std::function<SceneNode*(SceneNode*)> search = [&](SceneNode* n) -> SceneNode* {
            if (n->name == nameOrPath && usable(n)) return n;
            for (auto& c : n->children())
                if (auto* f = search(c.get())) return f;
            return nullptr;
        };
        for (auto& r : roots_)
            if (auto* f = search(r.get())) return f;
        return nullptr;
    }
    // A path: from a root first, then from any node of that name.
    const std::string first = nameOrPath.substr(0, slash);
    const std::string_view rest = std::string_view(nameOrPath).substr(slash + 1);
    for (auto& r : roots_)
        if (r->name == first)
            if (auto* f = r->find(rest); usable(f)) return f;
    std::function<SceneNode*(SceneNode*)> search = [&](SceneNode* n) -> SceneNode* {
        if (n->name == first)
            if (auto* f = n->find(rest); usable(f)) return f;
        for (auto& c : n->children())
            if (auto* f = search(c.get())) return f;
        return nullptr;
    };
    for (auto& r : roots_)
        if (auto* f = search(r.get())) return f;
    return nullptr;
}

SceneNode* Engine::findWithType(const std::string& typeName) const {
    std::function<SceneNode*(SceneNode*)> search = [&](SceneNode* n) -> SceneNode* {
        if (n->destroyed()) return nullptr;
        for (auto& c : n->components())
            if (c->type() && c->type()->name == typeName) return n;
        for (auto& ch : n->children())
            if (auto* f = search(ch.get())) return f;
        return nullptr;
    };
    for (auto& r : roots_)
        if (auto* f = search(r.get())) return f;
    return nullptr;
}

Camera* Engine::mainCamera() const {
    // The first live camera tagged "MainCamera", else the first live camera.
    Camera* any = nullptr;
    for (auto* c : cameras_) {
        if (!c || !c->enabled() || c->node()->destroyed() || !c->node()->activeInHierarchy()) continue;
        if (c->node()->tag == "MainCamera") return c;
        if (!any) any = c;
    }
    return any;
}

// ---------------------------------------------------------------- messages

bool Engine::sendMessage(SceneNode* node, const std::string& action, std::optional<int32_t> arg) {
    if (!node || node->destroyed()) return false;
    bool any = false;
    // Copy: an action may add components or destroy the node.
    std::vector<WeakRef<Component>> comps;
    for (auto& c : node->components()) comps.emplace_back(c.get());
    for (auto& w : comps) {
        Component* c = w.get();
        if (!c || !c->isBehaviour() || !c->type()) continue;
        if (const ActionInfo* a = c->type()->action(action)) {
            any = true;
            a->invoke(c, arg);
        }
    }
    if (!any) Log::error("Message \"" + action + "\" has no receiver on node \"" + node->path() + "\"");
    return any;
}

void Engine::invoke(Behaviour* b, const std::string& action, float delay) {
    delayed_.push_back({WeakRef<Behaviour>(b), action, time_.time + double(std::max(0.0f, delay))});
}

void Engine::startSequence(Behaviour* owner, Sequence seq) {
    sequences_.scaledTime = time_.time;
    sequences_.realTime = time_.realtimeSinceStartup;
    sequences_.frame = time_.frameCount;
    sequences_.start(owner, std::move(seq));
}

// ---------------------------------------------------------------- physics

std::optional<RaycastHit> Engine::raycast(const Ray& ray, float maxDistance) const {
    std::optional<RaycastHit> best;
    for (auto* c : colliders_) {
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto d = c->raycast(ray, maxDistance); d && (!best || *d < best->distance))
            best = RaycastHit{c, *d, ray.at(*d)};
    }
    return best;
}

BoxCollider2D* Engine::overlapPoint2D(Vec2 p) const {
    for (auto* c : colliders2d_)
        if (c && c->isActiveAndEnabled() && c->overlapPoint(p)) return c;
    return nullptr;
}

Vec3 Engine::screenToWorld(Vec2 px, float depth) const {
    if (Camera* cam = mainCamera()) {
        Vec3 p = cam->screenToWorld(px, 0, input_.screenWidth(), input_.screenHeight());
        p.z = depth;
        return p;
    }
    const float h = float(std::max(1, input_.screenHeight()));
    return {(px.x - float(input_.screenWidth()) / 2) * 10 / h, (px.y - h / 2) * 10 / h, depth};
}

Vec2 Engine::worldToScreen(Vec3 p) const {
    if (Camera* cam = mainCamera()) return cam->worldToScreen(p, input_.screenWidth(), input_.screenHeight());
    const float h = float(std::max(1, input_.screenHeight()));
    return {p.x * h / 10 + float(input_.screenWidth()) / 2, p.y * h / 10 + h / 2};
}

Ray Engine::screenRay(Vec2 px) const {
    if (Camera* cam = mainCamera()) return cam->screenPointToRay(px, input_.screenWidth(), input_.screenHeight());
    Ray r;
    r.origin = screenToWorld(px, -10);
    return r;
}

void Engine::physicsStep(float dt) {
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->isActiveAndEnabled()) b->onPhysicsStep();
    }
    for (size_t i = 0; i < updatables_.size(); ++i) {
        Component* c = updatables_[i];
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* b2 = dynamic_cast<RigidBody2D*>(c))
            b2->step(dt);
        else if (auto* b3 = dynamic_cast<RigidBody*>(c))
            b3->step(dt);
    }
}

void Engine::pointerEvents() {
    auto send = [](SceneNode* n, void (Behaviour::*hook)()) {
        std::vector<WeakRef<Component>> comps;
        for (auto& c : n->components()) comps.emplace_back(c.get());
        for (auto& w : comps)
            if (auto* c = w.get(); c && c->isBehaviour() && c->isActiveAndEnabled())
                (static_cast<Behaviour*>(c)->*hook)();
    };
    if (input_.mouseButtonDown()) {
        SceneNode* hit = nullptr;
        const Vec2 px = input_.mousePosition();
        if (auto h = raycast(screenRay(px), 1e8f)) hit = h->collider->node();
        if (!hit) {
            const Vec3 w = screenToWorld(px);
            if (auto* c2 = overlapPoint2D({w.x, w.y})) hit = c2->node();
        }
        pointerTarget_ = WeakNode(hit);
        if (hit) send(hit, &Behaviour::onPointerDown);
    } else if (input_.mouseButton()) {
        if (SceneNode* t = pointerTarget_.get()) send(t, &Behaviour::onPointerDrag);
    }
    if (input_.mouseButtonUp()) {
        if (SceneNode* t = pointerTarget_.get()) send(t, &Behaviour::onPointerUp);
        pointerTarget_ = WeakNode();
    }
}

void Engine::uiButtons() {
    if (!input_.mouseButtonDown() && !input_.mouseButtonUp()) return;
    const Vec3 p = pointerWorld();
    if (input_.mouseButtonDown()) {
        Button* top = nullptr;
        int topOrder = 0;
        for (auto* b : buttons_) {
            if (!b || !b->isActiveAndEnabled() || !b->interactable || !b->contains(p)) continue;
            auto* img = b->node()->getComponent<UIImage>();
            const int order = img ? img->sortingOrder : 0;
            if (!top || order >= topOrder) {
                top = b;
                topOrder = order;
            }
        }
        if (top) {
            top->held = true;
            top->restScale = top->node()->localScale;
            top->node()->localScale = top->restScale * top->pressedScale;
            pressedButton_ = WeakRef<Button>(top);
        }
    }
    if (input_.mouseButtonUp()) {
        if (Button* b = pressedButton_.get()) {
            b->held = false;
            b->node()->localScale = b->restScale;
            pressedButton_.reset();
            if (b->isActiveAndEnabled() && b->interactable && b->contains(p)) b->click();
        }
    }
}

// ---------------------------------------------------------------- frame

void Engine::step(float dt, double realDt) {
    gCurrent = this;
    input_.beginFrame();
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;
    time_.realtimeSinceStartup += realDt < 0 ? double(dt) : realDt;
    ++time_.frameCount;

    if (time_.timeScale > 0) {
        physicsDebt_ += time_.deltaTime;
        while (physicsDebt_ >= Time::kFixedStep - 1e-9) {
            physicsDebt_ -= Time::kFixedStep;
            physicsStep(Time::kFixedStep);
        }
    }

    uiButtons();
    pointerEvents();

    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && !b->started_ && b->created_ && b->isActiveAndEnabled()) {
            b->started_ = true;
            b->onStart();
        }
    }
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->isActiveAndEnabled()) b->onFrame();
    }

    if (!delayed_.empty()) {
        auto due =
            std::partition(delayed_.begin(), delayed_.end(), [&](const Delayed& d) { return d.at > time_.time; });
        std::vector<Delayed> run(std::make_move_iterator(due), std::make_move_iterator(delayed_.end()));
        delayed_.erase(due, delayed_.end());
        for (auto& d : run)
            if (Behaviour* b = d.target.get(); b && b->node()->activeInHierarchy()) {
                if (const ActionInfo* a = b->type() ? b->type()->action(d.action) : nullptr)
                    a->invoke(b, std::nullopt);
                else
                    Log::error("Invoked action \"" + d.action + "\" does not exist");
            }
    }

    sequences_.resume(time_.time, time_.realtimeSinceStartup, time_.frameCount);
    tweens_.update(time_.deltaTime, time_.unscaledDeltaTime);

    for (size_t i = 0; i < updatables_.size(); ++i) {
        Component* c = updatables_[i];
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* a = dynamic_cast<Animator*>(c))
            a->advance(time_.deltaTime);
        else if (auto* ps = dynamic_cast<ParticleSystem*>(c))
            ps->simulate(time_.deltaTime, random_);
    }
    audio_.advance(dt);

    flushDestroys();
    if (pendingScene_) {
        std::string name = std::move(*pendingScene_);
        pendingScene_.reset();
        doSceneLoad(name);
        flushDestroys();
    }
}

void Engine::quit(int code) {
    quit_ = true;
    exitCode_ = code;
}

}  // namespace soothe
