#pragma once
// Components attach to a SceneNode. Behaviours are components with game
// logic and lifecycle hooks; the engine drives the hooks (see Engine.h for
// the frame order).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace soothe {

class SceneNode;
class Engine;
struct TypeInfo;

// Shared liveness flag: a WeakRef sees it drop when the component goes.
struct Liveness {
    bool alive = true;
};

class Component {
public:
    virtual ~Component();
    SceneNode* node() const { return node_; }
    Engine& engine() const;
    const TypeInfo* type() const { return type_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and its node active in the hierarchy.
    bool isActiveAndEnabled() const;
    virtual bool isBehaviour() const { return false; }
    const std::shared_ptr<Liveness>& liveness() const { return alive_; }

protected:
    virtual void enabledChanged() {}

private:
    friend class SceneNode;
    friend class Engine;
    friend class Registry;
    SceneNode* node_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool unlisted_ = false;  // being destroyed: the engine drops it from its lists
    std::shared_ptr<Liveness> alive_ = std::make_shared<Liveness>();
};

// Non-owning reference that turns empty when its component is destroyed.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* p) : ptr_(p), alive_(p ? p->liveness() : nullptr) {}  // NOLINT: implicit by design
    T* get() const { return alive_ && alive_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        alive_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Liveness> alive_;
};

class Behaviour : public Component {
public:
    bool isBehaviour() const override { return true; }

    // Lifecycle hooks, in the order the engine calls them.
    virtual void onCreate() {}       // once, when the node is first active
    virtual void onEnable() {}       // each time it becomes active and enabled
    virtual void onStart() {}        // once, before its first onFrame
    virtual void onFrame() {}        // every frame
    virtual void onPhysicsStep() {}  // every fixed 0.02 s step of scaled time
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Pointer over this node's collider: down, each held frame, up.
    virtual void onPointerDown() {}
    virtual void onPointerDrag() {}
    virtual void onPointerUp() {}

    // Invokes a named public action of this behaviour later, in scaled time.
    void invoke(const std::string& action, float delaySeconds);

private:
    friend class Engine;
    friend class SceneNode;
    friend class SequenceScheduler;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
    int sequences_ = 0;           // running timed sequences it owns
};

}  // namespace soothe
