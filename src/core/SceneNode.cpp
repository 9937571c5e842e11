/*
 * Implements the node tree: ownership of children and components, lookup by name or path, active
 * state and transforms chained through the parents. A node owns its children, and parent_ is a
 * plain pointer back. While engine_ is null, changes only alter the node's own data; once it is
 * set, added children and components and flips of activity are also reported to the engine.
 */
#include "core/SceneNode.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/Registry.h"

namespace soothe {

SceneNode::SceneNode(std::string n) : name(std::move(n)) {}

SceneNode::~SceneNode() {
    // Lowered first, so code that checks the flag during the teardown below already sees the node
    // as gone.
    alive_->alive = false;
    // Components go before children so a component's teardown sees its subtree.
    components_.clear();
    children_.clear();
}

SceneNode* SceneNode::addChild(std::unique_ptr<SceneNode> node, bool keepWorld) {
    Mat4 world;
    // Taken before parent_ changes. A parentless node at (5, 0, 0) put under an unrotated,
    // unscaled parent at (2, 0, 0) gets the local position (3, 0, 0). Only the position is fitted;
    // local rotation and scale stay.
    if (keepWorld) world = node->worldMatrix();
    node->parent_ = this;
    SceneNode* raw = node.get();
    children_.push_back(std::move(node));
    if (keepWorld) {
        Mat4 local = worldMatrix().inverse() * world;
        raw->localPosition = local.translation();
    }
    if (engine_ && !raw->engine_) engine_->adopt(raw);
    return raw;
}

// Looks at direct children only and gives ownership to the caller, or null if c is not among them.
// engine_ stays set, so adding the node back under a live parent does not adopt it again.
std::unique_ptr<SceneNode> SceneNode::detach(SceneNode* c) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == c) {
            auto out = std::move(*it);
            children_.erase(it);
            out->parent_ = nullptr;
            return out;
        }
    }
    return nullptr;
}

// The path starts below this node. Empty segments are skipped, so "a//b" equals "a/b" and "" gives
// this node.
SceneNode* SceneNode::find(std::string_view path) const {
    const SceneNode* cur = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view seg =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!seg.empty()) {
            const SceneNode* next = nullptr;
            for (auto& c : cur->children_)
                if (!c->pendingDestroy_ && c->name == seg) {
                    next = c.get();
                    break;
                }
            if (!next) return nullptr;
            cur = next;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<SceneNode*>(cur);
}

SceneNode* SceneNode::findInTree(std::string_view n) const {
    if (name == n && !pendingDestroy_) return const_cast<SceneNode*>(this);
    for (auto& c : children_)
        if (auto* f = c->findInTree(n)) return f;
    return nullptr;
}

// Begins with the root's name, which find() called on that root does not expect.
std::string SceneNode::path() const {
    if (!parent_) return name;
    return parent_->path() + "/" + name;
}

SceneNode* SceneNode::root() {
    SceneNode* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

// A node counts as its own descendant.
bool SceneNode::isDescendantOf(const SceneNode* other) const {
    for (const SceneNode* n = this; n; n = n->parent_)
        if (n == other) return true;
    return false;
}

bool SceneNode::activeInHierarchy() const {
    for (const SceneNode* n = this; n; n = n->parent_)
        if (!n->active_) return false;
    return true;
}

void SceneNode::setActive(bool on) {
    if (active_ == on) return;
    const bool parentActive = !parent_ || parent_->activeInHierarchy();
    active_ = on;
    // Below an inactive parent the node's effective activity does not change, so only its own flag
    // is kept.
    if (parentActive && engine_) propagateActive(on);
}

void SceneNode::propagateActive(bool nowActive) {
    // Called for a subtree whose hierarchy activity just flipped.
    if (nowActive) {
        // Parents are activated before their children and deactivated after them. Children
        // switched off themselves are skipped, as their activity does not flip.
        engine_->nodeActivated(this);
        for (size_t i = 0; i < children_.size(); ++i)
            if (children_[i]->active_) children_[i]->propagateActive(true);
    } else {
        for (size_t i = 0; i < children_.size(); ++i)
            if (children_[i]->active_) children_[i]->propagateActive(false);
        engine_->nodeDeactivated(this);
    }
}

void SceneNode::setEngine(Engine* e) {
    engine_ = e;
    for (auto& c : children_) c->setEngine(e);
}

Mat4 SceneNode::worldMatrix() const {
    Mat4 m = localMatrix();
    for (const SceneNode* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Vec3 SceneNode::worldPosition() const {
    if (!parent_) return localPosition;
    return parent_->worldMatrix().point(localPosition);
}

void SceneNode::setWorldPosition(Vec3 p) { localPosition = parent_ ? parent_->worldMatrix().inverse().point(p) : p; }

Vec3 SceneNode::lossyScale() const {
    Vec3 s = localScale;
    for (const SceneNode* p = parent_; p; p = p->parent_) s = Vec3::scale(s, p->localScale);
    return s;
}

// Adds up the z angles without wrapping: 200 under 200 gives 400.
float SceneNode::worldRotationZ() const {
    float z = localEuler.z;
    for (const SceneNode* p = parent_; p; p = p->parent_) z += p->localEuler.z;
    return z;
}

Component* SceneNode::addComponent(std::unique_ptr<Component> c) {
    // Set before the engine hears of the component, so its owner is already known there.
    c->node_ = this;
    if (!c->type_) c->type_ = Registry::global().find(typeid(*c));
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (engine_) engine_->componentAdded(raw);
    return raw;
}

bool SceneNode::sendMessage(const std::string& action) {
    return engine_ && engine_->sendMessage(this, action, std::nullopt);
}
bool SceneNode::sendMessage(const std::string& action, int32_t arg) {
    return engine_ && engine_->sendMessage(this, action, arg);
}

}  // namespace soothe
