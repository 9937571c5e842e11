#pragma once
// The engine: scenes, the frame loop and the services behaviours use.
//
// Frame order of one step(dt) (EngineFrame.cpp):
//  1. input for this frame;
//  2. physics steps, fixed 0.02 s of scaled time, accumulated (none while
//     the time scale is 0); each: behaviours' onPhysicsStep, then the
//     `physics` hooks of the kinds (bodies);
//  3. pointer: `press`/`release` hooks of pressable kinds (UI buttons), then
//     onPointerDown/Drag/Up on the node picked by the `rayHit`/`pointHit`
//     hooks (colliders) (EnginePointer.cpp);
//  4. onStart of behaviours that have not started, then onFrame;
//  5. delayed actions, then resumed timed sequences, then tweens;
//  6. the `frame` hooks of the kinds (animators, particles), then audio;
//  7. end of frame: destroys, then a requested scene load (the last request
//     in a frame wins).
// Hook lists run in the order their components came alive. `activated`
// hooks run in component order as a node becomes active, beside the
// behaviours' onCreate/onEnable; `draw` hooks run in tree order when the draw
// list is built (DrawListBuilder.cpp). Scenes and lifetimes: EngineScenes.cpp.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/AudioMixer.h"
#include "core/Component.h"
#include "core/DrawList.h"
#include "core/HapticCues.h"
#include "core/Input.h"
#include "core/Physics.h"
#include "core/Platform.h"
#include "core/Prefs.h"
#include "core/Random.h"
#include "core/Registry.h"
#include "core/Resources.h"
#include "core/SceneNode.h"
#include "core/Sequence.h"
#include "core/Time.h"
#include "core/Tween.h"

namespace soothe {

class Camera;
class Button;

struct EngineConfig {
    std::string dataDir;
    std::string assetDir;
    PrefsStorage* prefs = nullptr;  // null: in memory only; must outlive the engine
    GameFiles* files = nullptr;     // null: game files straight from the file system
    uint64_t seed = 1;
    int width = 1920, height = 1080;
    HostBridge* host = nullptr;  // null: no host application attached
    AppServices* app = nullptr;
    Haptics* haptics = nullptr;  // null: nothing vibrates
};

// Class-level start-up hooks of the game, run once after the first scene loads.
class StartupHooks {
public:
    using Hook = void (*)(class Engine&);
    static void add(Hook h);
    static const std::vector<Hook>& all();
};
struct StartupHook {
    explicit StartupHook(StartupHooks::Hook h) { StartupHooks::add(h); }
};

// Class-level game state that starts afresh with every run (every Engine).
class RunResets {
public:
    using Reset = void (*)();
    static void add(Reset r);
    static void runAll();
};
struct RunReset {
    explicit RunReset(RunResets::Reset r) { RunResets::add(r); }
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this run, for class-level game state (one at a time).
    static Engine* current();

    Time& time() { return time_; }
    Input& input() { return input_; }
    TweenManager& tweens() { return tweens_; }
    SequenceScheduler& sequences() { return sequences_; }
    AudioMixer& audio() { return audio_; }
    Resources& resources() { return resources_; }
    Prefs& prefs() { return prefs_; }
    Random& random() { return random_; }
    const Registry& registry() const { return Registry::global(); }
    HostBridge* host() const { return config_.host; }
    AppServices* app() const { return config_.app; }
    const EngineConfig& config() const { return config_; }

    // --- scenes ---
    // Loads the first scene now, then runs the start-up hooks (a developer
    // start on a chosen scene may skip them).
    bool start(const std::string& firstScene, bool runStartupHooks = true);
    // Replaces the current scene at the end of this frame.
    void loadScene(const std::string& name);
    void loadScene(int buildIndex);
    const std::string& activeSceneName() const { return activeScene_; }
    // Loads now; false (and an error line) when the scene is refused.
    bool loadSceneNow(const std::string& name);
    void dontDestroyOnLoad(SceneNode* node);
    bool isPersistent(const SceneNode* root) const;
    // A copy of a template: at its own position with no parent, or as a child.
    SceneNode* instantiate(const std::string& templatePath, SceneNode* parent = nullptr);
    SceneNode* instantiate(const std::string& templatePath, Vec3 worldPos, SceneNode* parent);
    SceneNode* createNode(const std::string& name, SceneNode* parent = nullptr);
    void destroy(SceneNode* node);  // at the end of the frame
    // By name or "A/B" path across the loaded scenes.
    SceneNode* find(const std::string& nameOrPath, bool includeInactive = false) const;
    SceneNode* findWithType(const std::string& typeName) const;
    template <class T>
    T* findObjectOfType() const {
        for (auto& r : roots_)
            if (auto* c = findIn<T>(r.get())) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<SceneNode>>& roots() const { return roots_; }
    Camera* mainCamera() const;
    // Called with the name of every scene that has loaded.
    std::function<void(const std::string&)> onSceneLoaded;
    // Asked at the end of every frame a requested scene waits: false keeps
    // the current scene playing one more frame (a window holds it while the
    // new scene's pictures get ready). Unset: a requested scene loads at
    // the end of the frame that asked for it.
    std::function<bool(const std::string& name)> sceneGate;

    // --- frame ---
    // One frame of dt seconds; realDt < 0 takes dt as the real time too.
    void step(float dt, double realDt = -1);
    void buildDrawList(DrawList& out) const;
    void quit(int exitCode);
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }

    // --- actions and messages ---
    // Calls `action` on every behaviour of `node` that has it; logs an
    // error when none has. Returns whether one did.
    bool sendMessage(SceneNode* node, const std::string& action, std::optional<int32_t> arg);
    void invoke(Behaviour* b, const std::string& action, float delay);
    void startSequence(Behaviour* owner, Sequence seq);

    // --- physics and screen ---
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance) const;
    BoxCollider2D* overlapPoint2D(Vec2 p) const;
    Vec3 screenToWorld(Vec2 px, float depth = 0) const;
    Vec2 worldToScreen(Vec3 p) const;
    Ray screenRay(Vec2 px) const;
    // How deep into the scene a finger reaches.
    static constexpr float kTouchReach = 100;
    // The nearest collider under a screen point, as a finger finds it.
    std::optional<RaycastHit> hitUnder(Vec2 screenPoint, float reach = kTouchReach) const;
    // The live pressable (a button) that a press at `world` reaches, the topmost; null when none.
    Component* pressableAt(Vec3 world) const;
    Vec3 pointerWorld() const { return screenToWorld(input_.mousePosition()); }

    // --- used by SceneNode and components ---
    void nodeActivated(SceneNode* n);
    void nodeDeactivated(SceneNode* n);
    void componentAdded(Component* c);
    void componentEnabledChanged(Component* c);
    void adopt(SceneNode* subtree);

private:
    template <class T>
    static T* findIn(SceneNode* n) {
        if (n->destroyed()) return nullptr;
        if (auto* c = n->getComponent<T>()) return c;
        for (auto& ch : n->children())
            if (auto* c = findIn<T>(ch.get())) return c;
        return nullptr;
    }
    void makeCurrent();
    std::unique_ptr<SceneNode> buildTemplate(const std::string& path);
    void soundingHaptic(const AudioClip& clip);
    SceneNode* place(std::unique_ptr<SceneNode> node, SceneNode* parent);
    void goLive(SceneNode* subtree);
    void registerTree(SceneNode* n);
    void registerComponent(Component* c);
    void awaken(Behaviour* b);
    void unlistMarked();
    void flushDestroys();
    void destroyNow(const std::vector<SceneNode*>& nodes);
    void doSceneLoad(const std::string& name);
    void physicsStep(float dt);
    void pointerEvents();
    void pressables();
    SceneNode* pick(Vec2 px) const;

    EngineConfig config_;
    Time time_;
    Input input_;
    Random random_;
    TweenManager tweens_;
    SequenceScheduler sequences_;
    AudioMixer audio_;
    HapticCues haptics_;
    Resources resources_;
    Prefs prefs_;

    std::vector<std::unique_ptr<SceneNode>> roots_;
    std::vector<SceneNode*> persistent_;
    std::string activeScene_;
    std::optional<std::string> pendingScene_;
    std::vector<SceneNode*> pendingDestroy_;

    // One list per hook, in the order the components came alive. Slots of
    // destroyed components are nulled at once and compacted at the end of
    // the frame, so loops running over a list stay valid.
    std::vector<Behaviour*> behaviours_;
    std::vector<Component*> physicsHooks_;
    std::vector<Component*> frameHooks_;
    std::vector<Component*> rayTargets_;
    std::vector<Component*> pointTargets_;
    std::vector<Component*> pressables_;
    std::vector<Camera*> cameras_;
    bool listsDirty_ = false;

    struct Delayed {
        WeakRef<Behaviour> target;
        std::string action;
        double at;
    };
    std::vector<Delayed> delayed_;

    double physicsDebt_ = 0;
    WeakNode pointerTarget_;
    WeakRef<Component> pressed_;
    bool started_ = false;
    bool quit_ = false;
    int exitCode_ = 0;
};

template <class T>
T* SceneNode::addComponent() {
    auto c = std::unique_ptr<T>(new T());
    return static_cast<T*>(addComponent(std::unique_ptr<Component>(std::move(c))));
}

}  // namespace soothe
