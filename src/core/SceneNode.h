#pragma once
// A node of the scene tree: name, tag, active flag, transform, children and
// components. Children are owned; the parent link is not.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"

namespace soothe {

class Engine;

class SceneNode {
public:
    explicit SceneNode(std::string name = "Node");
    ~SceneNode();
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    std::string name;
    std::string tag = "Untagged";

    // --- hierarchy ---
    SceneNode* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneNode>>& children() const { return children_; }
    int childCount() const { return int(children_.size()); }
    SceneNode* child(int i) const { return children_[size_t(i)].get(); }
    // Adds a child; keeps its world position when asked (re-parenting).
    SceneNode* addChild(std::unique_ptr<SceneNode> node, bool keepWorld = false);
    std::unique_ptr<SceneNode> detach(SceneNode* child);
    // "A/B/C" below this node; empty segments are ignored.
    SceneNode* find(std::string_view path) const;
    // First node of this subtree (itself included) named `n`.
    SceneNode* findInTree(std::string_view n) const;
    std::string path() const;  // from its root, "Canvas/Bar"
    SceneNode* root();
    bool isDescendantOf(const SceneNode* other) const;

    // --- activity ---
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool on);
    bool destroyed() const { return destroyed_; }

    // --- transform (Euler degrees, local to the parent) ---
    Vec3 localPosition{0, 0, 0};
    Vec3 localEuler{0, 0, 0};
    Vec3 localScale{1, 1, 1};
    Mat4 localMatrix() const { return Mat4::trs(localPosition, localEuler, localScale); }
    Mat4 worldMatrix() const;
    Vec3 worldPosition() const;
    void setWorldPosition(Vec3 p);
    Vec3 lossyScale() const;
    float worldRotationZ() const;

    // --- components ---
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    // First component of type T in this node or its parents.
    template <class T>
    T* getComponentInParents() const {
        for (const SceneNode* n = this; n; n = n->parent_)
            if (auto* c = n->getComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    T* addComponent();  // defined in Engine.h (runs the lifecycle when live)
    Component* addComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the public action `action` on every behaviour of this node that
    // has it; with no receiver the engine logs an error.
    bool sendMessage(const std::string& action);
    bool sendMessage(const std::string& action, int32_t arg);

    Engine* engine() const { return engine_; }
    // Liveness shared with WeakNode handles.
    const std::shared_ptr<Liveness>& liveness() const { return alive_; }

private:
    friend class Engine;
    void propagateActive(bool nowActive);
    void setEngine(Engine* e);

    SceneNode* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneNode>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Engine* engine_ = nullptr;
    bool active_ = true;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    std::shared_ptr<Liveness> alive_ = std::make_shared<Liveness>();
};

// A node handle that turns empty when the node is destroyed.
class WeakNode {
public:
    WeakNode() = default;
    WeakNode(SceneNode* n) : ptr_(n), alive_(n ? n->liveness() : nullptr) {}  // NOLINT
    SceneNode* get() const { return alive_ && alive_->alive ? ptr_ : nullptr; }
    SceneNode* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    SceneNode* ptr_ = nullptr;
    std::shared_ptr<Liveness> alive_;
};

}  // namespace soothe
