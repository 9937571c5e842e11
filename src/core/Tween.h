#pragma once
// Tweens: a property of a node (or of one of its visual components) moves
// from its value at the tween's start to a target over a duration, with an
// ease, loops, a start delay and callbacks. The manager updates them once a
// frame after the timed sequences; tweens on the same property all run and
// the one updated last writes last. Steady state allocates nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Ease.h"
#include "core/Math.h"

namespace soothe {

class SceneNode;
class Random;
class TweenManager;

enum class LoopType : uint8_t { Restart, Yoyo };
template <>
struct EnumNames<LoopType> {
    static constexpr std::pair<const char*, LoopType> list[2] = {{"Restart", LoopType::Restart},
                                                                 {"Yoyo", LoopType::Yoyo}};
};

enum class TweenProp : uint8_t {
    LocalPosition,
    Position,
    LocalAxis,
    Axis,
    LocalJump,
    Jump,
    Scale,
    ScaleAxis,
    Rotation,
    RotationBy,
    ShakeRotation,
    ShakePosition,
    Alpha,
    Colour,
    Float
};

class alignas(64) Tween {
public:
    using Callback = std::function<void()>;

    Tween& setEase(Ease e) {
        ease_ = uint8_t(e);
        return *this;
    }
    Tween& setDelay(float seconds) {
        delay_ = delayLeft_ = seconds;
        waiting_ = seconds > 0;
        return *this;
    }
    Tween& setLoops(int count, LoopType type = LoopType::Restart) {
        loops_ = count;
        loopType_ = type;
        return *this;
    }
    Tween& setUnscaled(bool on = true) {
        unscaled_ = on;
        return *this;
    }
    // Also ends when this node goes (the behaviour that owns the callbacks).
    Tween& setLink(SceneNode* n) {
        link_ = n;
        return *this;
    }
    // A kept tween stays after completing so it can be rewound and played again.
    Tween& setAutoKill(bool on) {
        autoKill_ = on;
        return *this;
    }
    Tween& setFrom(Vec3 v) {
        from_ = v;
        hasFrom_ = true;
        return *this;
    }
    Tween& onStart(Callback cb) {
        cold().onStart = std::move(cb);
        return *this;
    }
    Tween& onUpdate(Callback cb) {
        cold().onUpdate = std::move(cb);
        return *this;
    }
    Tween& onComplete(Callback cb) {
        cold().onComplete = std::move(cb);
        return *this;
    }
    Tween& setPaused(bool on) {
        paused_ = on;
        return *this;
    }

    void play() { paused_ = false; }
    void pause() { paused_ = true; }
    // Back to the start values, paused.
    void rewind();
    void kill();
    bool isComplete() const { return complete_; }
    bool isKilled() const { return killed_; }
    bool isPaused() const { return paused_; }
    bool isPlaying() const { return !paused_ && !complete_ && !killed_; }
    SceneNode* target() const { return target_; }
    float duration() const { return duration_; }
    float elapsed() const { return float(position_); }

private:
    friend class TweenManager;
    void begin();
    void apply(float t);  // eased progress of the current loop
    void applyToNode(float t, float eased);
    void update(float dt);
    void buildShake(Random& rng);
    // Rarely used parts live apart, so the update loop touches little memory.
    struct Cold {
        Callback onStart, onUpdate, onComplete;
        std::function<void(float)> setter;
        std::vector<Vec3> shake;
    };
    Cold& cold() {
        if (!cold_) cold_ = std::make_unique<Cold>();
        return *cold_;
    }

    // What every frame reads comes first, in one cache line: ten thousand
    // tweens then stream through the cache instead of missing it four times each.
    double position_ = 0;  // seconds into the tween, all loops
    float duration_ = 0;
    float perSecond_ = 0;  // 1 / duration_: a multiply where a divide would hold up every frame
    int loops_ = 1;
    TweenProp prop_ = TweenProp::LocalPosition;
    LoopType loopType_ = LoopType::Restart;
    uint8_t ease_ = uint8_t(Ease::OutQuad);
    bool unscaled_ : 1 = false, autoKill_ : 1 = true, hasFrom_ : 1 = false;
    bool started_ : 1 = false, paused_ : 1 = false, complete_ : 1 = false, killed_ : 1 = false;
    bool waiting_ : 1 = false;  // delayLeft_ > 0
    float* value_ = nullptr;    // Float: e.g. a fill amount
    std::unique_ptr<Cold> cold_;
    Vec3 from_, to_;

    SceneNode* target_ = nullptr;
    SceneNode* link_ = nullptr;
    int axis_ = 0;
    Vec3 by_;
    Color colourFrom_, colourTo_;
    Color* colour_ = nullptr;  // Alpha and Colour: the component's colour
    float jumpPower_ = 0;
    int jumps_ = 1;
    float shakeStrength_ = 0, shakeRandomness_ = 0;
    int shakeVibrato_ = 10;
    float delay_ = 0, delayLeft_ = 0;
    TweenManager* manager_ = nullptr;

public:
    std::string id;
};

class TweenManager {
public:
    explicit TweenManager(Random& rng) : rng_(rng) {}
    ~TweenManager();

    Tween& moveLocal(SceneNode* n, Vec3 to, float duration);
    Tween& move(SceneNode* n, Vec3 to, float duration);  // world position
    Tween& moveLocalAxis(SceneNode* n, int axis, float to, float duration);
    Tween& moveLocalX(SceneNode* n, float to, float d) { return moveLocalAxis(n, 0, to, d); }
    Tween& moveLocalY(SceneNode* n, float to, float d) { return moveLocalAxis(n, 1, to, d); }
    Tween& moveLocalZ(SceneNode* n, float to, float d) { return moveLocalAxis(n, 2, to, d); }
    Tween& moveAxis(SceneNode* n, int axis, float to, float duration);
    Tween& jumpLocal(SceneNode* n, Vec3 to, float power, int jumps, float duration);
    Tween& jump(SceneNode* n, Vec3 to, float power, int jumps, float duration);
    Tween& scale(SceneNode* n, float to, float duration) { return scale(n, Vec3{to, to, to}, duration); }
    Tween& scale(SceneNode* n, Vec3 to, float duration);
    Tween& scaleAxis(SceneNode* n, int axis, float to, float duration);
    Tween& rotate(SceneNode* n, Vec3 euler, float duration);
    Tween& rotateBy(SceneNode* n, Vec3 by, float duration);
    Tween& shakeRotation(SceneNode* n, float duration, float strength, int vibrato, float randomness);
    Tween& shakePosition(SceneNode* n, float duration, float strength, int vibrato, float randomness);
    // Colour tweens act on a component's colour; `owner` is its node.
    Tween& fade(SceneNode* owner, Color& colour, float alpha, float duration);
    Tween& colour(SceneNode* owner, Color& colour, Color to, float duration);
    Tween& value(SceneNode* owner, float& v, float to, float duration);  // fill amounts and the like
    Tween& custom(SceneNode* owner, float from, float to, float duration, std::function<void(float)> set);

    void update(float scaledDt, float unscaledDt);
    int pauseAll(SceneNode* target);
    int killAll(SceneNode* target);
    // Ends every tween whose target or link is in the sorted list.
    void killNodes(const std::vector<SceneNode*>& sortedNodes);
    size_t count() const { return tweens_.size(); }
    Random& random() { return rng_; }

private:
    Tween& add(TweenProp p, SceneNode* n, float duration);
    friend class Tween;
    std::vector<std::unique_ptr<Tween>> tweens_;
    Random& rng_;
    bool anyKilled_ = false;  // compact the list only when something ended
};

}  // namespace soothe
