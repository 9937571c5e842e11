// Engine: scenes and node lifetimes — loading, templates, going live,
// destroying, finding nodes.

#include <algorithm>
#include <unordered_set>

#include "core/Camera.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/SceneLoader.h"

namespace soothe {

namespace {
// Parents before children.
void collectTree(SceneNode* n, std::vector<SceneNode*>& out) {
    out.push_back(n);
    for (auto& c : n->children()) collectTree(c.get(), out);
}
}  // namespace

// A failed load still sets started_ and runs the hooks, so a startup hook can't count on the scene
// being there. The flag is set before the hooks run, so a hook that calls start() again loads a
// scene without running the hooks twice.
bool Engine::start(const std::string& firstScene, bool runStartupHooks) {
    const bool ok = loadSceneNow(firstScene);
    if (!started_) {
        started_ = true;
        if (runStartupHooks)
            for (auto hook : StartupHooks::all()) hook(*this);
    }
    return ok;
}

// Records the name and leaves the current scene running. A second request made while this one is
// waiting overwrites it.
void Engine::loadScene(const std::string& name) { pendingScene_ = name; }

void Engine::loadScene(int buildIndex) {
    const auto& order = resources_.buildOrder();
    // With three scenes, 0 to 2 pass, while -1 and 3 are logged and leave an earlier pending
    // request as it was.
    if (buildIndex < 0 || size_t(buildIndex) >= order.size()) {
        Log::error("Scene with build index " + std::to_string(buildIndex) + " cannot be loaded: the build has " +
                   std::to_string(order.size()) + " scenes");
        return;
    }
    pendingScene_ = order[size_t(buildIndex)];
}

// The new trees are built in full before the old ones are touched, so a DataError returns false
// with the current scene still running.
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
    // The doomed roots are gathered first because destroyNow erases from roots_. Persistent roots
    // keep their place there, ahead of the new ones.
    for (auto& r : roots_)
        if (!isPersistent(r.get())) old.push_back(r.get());
    destroyNow(old);
    activeScene_ = name;
    std::vector<SceneNode*> added;
    for (auto& r : fresh) {
        added.push_back(r.get());
        roots_.push_back(std::move(r));
    }
    // A separate loop, so the first hooks can already find each new root. It walks the copied
    // pointers because a hook may add roots and reallocate roots_.
    for (auto* r : added) goLive(r);
    if (onSceneLoaded) onSceneLoaded(name);
    return true;
}

void Engine::dontDestroyOnLoad(SceneNode* node) {
    if (!node || node->destroyed()) return;
    if (node->parent()) {
        // Only whole trees survive a load: lift the node to the top level.
        SceneNode* parent = node->parent();
        // Read before detach, while the parent chain still counts. Under an unrotated, unscaled
        // parent at (10,0,0), a local (2,0,0) becomes (12,0,0). Only the position is converted.
        const Vec3 world = node->worldPosition();
        auto owned = parent->detach(node);
        owned->localPosition = world;
        roots_.push_back(std::move(owned));
    }
    // Keeps a node from being listed twice. destroyNow takes the entry out again when the node
    // dies, so the list holds no stale pointers.
    if (!isPersistent(node)) persistent_.push_back(node);
}

bool Engine::isPersistent(const SceneNode* root) const {
    return std::find(persistent_.begin(), persistent_.end(), root) != persistent_.end();
}

// The tree returned belongs to the caller and is not live yet: it is in neither roots_ nor the
// component lists. Broken data is logged and gives nullptr, which both instantiate overloads pass
// on.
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
    return place(std::move(node), parent);
}

// Ownership moves to the parent or to roots_, so the raw pointer is taken before the move and the
// caller gets it without owning the node.
SceneNode* Engine::place(std::unique_ptr<SceneNode> node, SceneNode* parent) {
    SceneNode* raw = node.get();
    if (parent)
        parent->addChild(std::move(node));  // goes live with its parent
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
        // The inverse brings the world point into the parent's space: with an unrotated, unscaled
        // parent at (10,0,0), world (12,0,0) gives local (2,0,0).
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
    return place(std::make_unique<SceneNode>(name), parent);
}

// For a subtree that already has an owner: roots_ is not touched.
void Engine::adopt(SceneNode* subtree) { goLive(subtree); }

// Lists the components of the whole subtree, inactive nodes included, before the first hook runs.
// Registration does not check for repeats, so calling this twice for one subtree would list its
// components twice.
void Engine::goLive(SceneNode* subtree) {
    subtree->setEngine(this);
    registerTree(subtree);
    if (subtree->activeInHierarchy()) {
        // Parents before children, each node's behaviours in order.
        std::vector<SceneNode*> order;
        // A snapshot, so hooks can add children without upsetting the walk. The nodes must stay
        // allocated until the loop ends, which destroy() respects by only queueing. Active state
        // is tested again per node because an earlier hook may have changed it.
        collectTree(subtree, order);
        for (auto* n : order)
            if (!n->destroyed() && n->activeInHierarchy()) nodeActivated(n);
    }
}

void Engine::registerTree(SceneNode* n) {
    for (auto& c : n->components()) registerComponent(c.get());
    for (auto& ch : n->children()) registerTree(ch.get());
}

void Engine::registerComponent(Component* c) {
    // typeid(*c) gives the object's own class rather than Component. The result is kept, so later
    // calls skip the lookup.
    if (!c->type_) c->type_ = registry().find(typeid(*c));
    if (c->isBehaviour()) behaviours_.push_back(static_cast<Behaviour*>(c));
    // A behaviour without a registered type still gets its lifecycle through behaviours_, but it
    // joins none of the hook lists below.
    if (!c->type_) return;
    const ComponentHooks& h = c->type_->hooks;
    if (h.physics) physicsHooks_.push_back(c);
    if (h.frame) frameHooks_.push_back(c);
    if (h.rayHit) rayTargets_.push_back(c);
    if (h.pointHit) pointTargets_.push_back(c);
    if (h.pressHit) pressables_.push_back(c);
    // The cast holds only if a type that sets the camera hook derives from Camera.
    if (h.camera) cameras_.push_back(static_cast<Camera*>(c));
}

void Engine::componentAdded(Component* c) {
    // A component added to a live node joins the lists and its lifecycle now.
    SceneNode* n = c->node();
    registerComponent(c);
    // On an inactive node the behaviour is only listed; nodeActivated awakens it later.
    if (c->isBehaviour() && n->activeInHierarchy()) awaken(static_cast<Behaviour*>(c));
}

void Engine::awaken(Behaviour* b) {
    // Created once its node is active, enabled or not; enabled when both are.
    if (!b->created_) {
        // Set before the call, so if onCreate enables the behaviour and leads back here, it is not
        // created a second time.
        b->created_ = true;
        b->onCreate();
    }
    SceneNode* n = b->node();
    // Tested after onCreate, which may have disabled the behaviour or its node. enabledCalled_
    // pairs the hooks: one onEnable, then no other until an onDisable has cleared it.
    if (b->enabled() && !b->enabledCalled_ && !n->destroyed() && n->activeInHierarchy()) {
        b->enabledCalled_ = true;
        b->onEnable();
    }
}

// Acts only when the enabled state differs from the last hook called, so setting the same value
// again does nothing. On an inactive node nothing is called; awaken reads the state when the node
// becomes active.
void Engine::componentEnabledChanged(Component* c) {
    if (!c->isBehaviour() || !c->node()->activeInHierarchy() || c->node()->destroyed()) return;
    auto* b = static_cast<Behaviour*>(c);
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
        Component* c = n->components()[i].get();
        if (!c->isBehaviour()) {
            // Components that aren't behaviours carry no created or enabled flags, so this hook
            // runs on each activation of the node.
            if (c->type_ && c->type_->hooks.activated) c->type_->hooks.activated(c);
            continue;
        }
        // An earlier hook in this loop may have deactivated or destroyed the node. The remaining
        // behaviours then wait for a later activation.
        if (!n->activeInHierarchy() || n->destroyed()) return;
        awaken(static_cast<Behaviour*>(c));
    }
}

void Engine::nodeDeactivated(SceneNode* n) {
    for (size_t i = 0; i < n->components().size(); ++i) {
        Component* c = n->components()[i].get();
        if (!c->isBehaviour()) continue;
        auto* b = static_cast<Behaviour*>(c);
        // Sequences end when their node goes inactive.
        sequences_.cancelOwner(b);
        // Behaviours that never got onEnable get no onDisable. created_ stays set, so the next
        // activation calls onEnable without another onCreate.
        if (b->enabledCalled_) {
            b->enabledCalled_ = false;
            b->onDisable();
        }
    }
}

// Only queues the node, which stays usable until flushDestroys. The flag makes repeated requests
// harmless, also for nodes destroyNow is already working on.
void Engine::destroy(SceneNode* node) {
    if (!node || node->destroyed() || node->pendingDestroy_) return;
    node->pendingDestroy_ = true;
    pendingDestroy_.push_back(node);
}

// Works in a fixed order: reduce the list to top nodes, run the hooks while the trees are whole,
// remove the nodes from the engine's lists, then free them. Entries must not be null.
void Engine::destroyNow(const std::vector<SceneNode*>& nodes) {
    if (nodes.empty()) return;
    // Drop nodes inside other doomed subtrees (their top takes them along)
    // and repeats; a walk up the parents per node keeps this linear.
    const std::unordered_set<SceneNode*> given(nodes.begin(), nodes.end());
    std::unordered_set<SceneNode*> topSet;
    std::vector<SceneNode*> tops;
    for (auto* n : nodes) {
        if (n->destroyed_ || topSet.count(n)) continue;
        bool inside = false;
        // For {A, B, A} with B below A, B is dropped by this walk and the second A by topSet,
        // leaving tops as {A}.
        for (SceneNode* p = n->parent(); p && !inside; p = p->parent()) inside = given.count(p) > 0;
        if (!inside) {
            topSet.insert(n);
            tops.push_back(n);
        }
    }
    std::vector<SceneNode*> all;
    for (auto* t : tops) collectTree(t, all);
    // Marked before the hooks, so a hook that calls destroy() on one of these nodes returns at
    // once and queues nothing.
    for (auto* n : all) n->pendingDestroy_ = true;
    // Hooks first, while every node still exists.
    for (auto* n : all) {
        const bool active = n->activeInHierarchy();
        for (size_t i = 0; i < n->components().size(); ++i) {
            Component* c = n->components()[i].get();
            if (!c->isBehaviour()) continue;
            auto* b = static_cast<Behaviour*>(c);
            sequences_.cancelOwner(b);
            if (b->enabledCalled_ && active) {
                b->enabledCalled_ = false;
                b->onDisable();
            }
            // A behaviour whose node never became active was never created, so it gets no
            // onDestroy.
            if (b->created_) b->onDestroy();
            // Cancelled again because onDisable or onDestroy may have started a new sequence.
            sequences_.cancelOwner(b);
        }
    }
    std::vector<SceneNode*> sorted = all;
    // Sorted by address for the binary search in doomed; all keeps the parents-first order.
    std::sort(sorted.begin(), sorted.end());
    auto doomed = [&](SceneNode* p) { return std::binary_search(sorted.begin(), sorted.end(), p); };
    tweens_.killNodes(sorted);
    if (pointerTarget_.get() && doomed(pointerTarget_.get())) pointerTarget_ = WeakNode();
    for (auto* n : all) {
        n->destroyed_ = true;
        n->alive_->alive = false;
        for (auto& c : n->components()) c->unlisted_ = true;
    }
    // Must come before the trees are freed, because it reads unlisted_ through the listed
    // pointers.
    unlistMarked();
    persistent_.erase(std::remove_if(persistent_.begin(), persistent_.end(), doomed), persistent_.end());
    // A destroy asked for earlier in this frame must not outlive its node.
    pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(), doomed),
                          pendingDestroy_.end());
    // Free the trees: tops with a parent one by one, top-level ones in one pass.
    for (auto* t : tops)
        if (SceneNode* p = t->parent()) p->detach(t);  // unique_ptr returned and dropped here
    // Tops with a parent are freed by now, so topSet is used only to compare addresses. Erasing a
    // root frees its whole tree.
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [&](auto& r) { return topSet.count(r.get()) > 0; }),
                 roots_.end());
}

void Engine::unlistMarked() {
    // One pass per list for a whole batch of destroyed components.
    auto drop = [](auto& list) {
        // Entries are set to null rather than erased, so sizes and indices stay put. Code walking
        // these lists before flushDestroys has to skip nulls.
        for (auto& p : list)
            if (p && static_cast<Component*>(p)->unlisted_) p = nullptr;
    };
    drop(behaviours_);
    drop(physicsHooks_);
    drop(frameHooks_);
    drop(rayTargets_);
    drop(pointTargets_);
    drop(pressables_);
    drop(cameras_);
    listsDirty_ = true;
}

void Engine::flushDestroys() {
    // Hooks run by destroyNow can queue further nodes, so this repeats until none are left. Moving
    // the batch out lets those requests go into a list that isn't being read.
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        destroyNow(batch);
    }
    // Compacting shifts entries, so it waits until the last batch is done and must not run while
    // one of these lists is being walked.
    if (listsDirty_) {
        auto compact = [](auto& list) { list.erase(std::remove(list.begin(), list.end(), nullptr), list.end()); };
        compact(behaviours_);
        compact(physicsHooks_);
        compact(frameHooks_);
        compact(rayTargets_);
        compact(pointTargets_);
        compact(pressables_);
        compact(cameras_);
        listsDirty_ = false;
    }
}

void Engine::doSceneLoad(const std::string& name) { loadSceneNow(name); }

namespace {
// Depth first over the loaded trees: the first node `at` answers for.
template <class At>
SceneNode* searchTree(SceneNode* n, const At& at) {
    // The node is asked before its children, so a parent wins over its descendants. The answer may
    // be another node than n, as in path searches.
    if (SceneNode* f = at(n)) return f;
    for (auto& c : n->children())
        if (SceneNode* f = searchTree(c.get(), at)) return f;
    return nullptr;
}
template <class At>
SceneNode* searchTrees(const std::vector<std::unique_ptr<SceneNode>>& roots, const At& at) {
    for (auto& r : roots)
        if (SceneNode* f = searchTree(r.get(), at)) return f;
    return nullptr;
}
}  // namespace

SceneNode* Engine::find(const std::string& nameOrPath, bool includeInactive) const {
    // includeInactive lifts only the active test; destroyed nodes are refused either way.
    auto usable = [&](SceneNode* n) { return n && !n->destroyed() && (includeInactive || n->activeInHierarchy()); };
    const size_t slash = nameOrPath.find('/');
    if (slash == std::string::npos)
        return searchTrees(roots_, [&](SceneNode* n) { return n->name == nameOrPath && usable(n) ? n : nullptr; });
    // A path: from a root first, then from any node of that name.
    const std::string first = nameOrPath.substr(0, slash);
    // Split at the first slash only: "Room/Desk/Lamp" gives "Room" and "Desk/Lamp". The view
    // points into nameOrPath, which outlives both searches.
    const std::string_view rest = std::string_view(nameOrPath).substr(slash + 1);
    for (auto& r : roots_)
        if (r->name == first)
            if (auto* f = r->find(rest); usable(f)) return f;
    // If one node of that name leads nowhere usable, the search goes on to the next, so several
    // nodes may share the first name.
    return searchTrees(roots_, [&](SceneNode* n) -> SceneNode* {
        if (n->name != first) return nullptr;
        SceneNode* f = n->find(rest);
        return usable(f) ? f : nullptr;
    });
}

// Compares the registered type name exactly and skips components without a type. Inactive nodes
// count too.
SceneNode* Engine::findWithType(const std::string& typeName) const {
    return searchTrees(roots_, [&](SceneNode* n) -> SceneNode* {
        if (n->destroyed()) return nullptr;
        for (auto& c : n->components())
            if (c->type() && c->type()->name == typeName) return n;
        return nullptr;
    });
}

}  // namespace soothe
