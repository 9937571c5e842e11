#pragma once
// A small state machine of named states with clip lengths. Bool parameters
// drive transitions; a state may flip through sprite frames on the node's
// sprite renderer, and may call an action when its clip ends.

#include <map>
#include <string>
#include <vector>

#include "core/Binding.h"
#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds of its clip
    bool loop = true;
    std::vector<const Sprite*> frames;  // shown in order over the clip
    std::vector<ActionBinding> onEnd;   // when a non-looping clip ends
};

// What a state reports while it plays: its name, clip length and how many
// play-throughs of the clip have run (1 = once through).
struct AnimatorStateInfo {
    std::string name;
    float length = 0;
    float normalizedTime = 0;
    bool isName(const std::string& n) const { return name == n; }
};

struct AnimatorTransition {
    std::string from;  // "" = any state
    std::string to;
    std::string parameter;
    bool value = true;
};

class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;
    float speed = 1;

    void setBool(const std::string& name, bool v) { bools_[name] = v; }
    bool getBool(const std::string& name) const {
        auto it = bools_.find(name);
        return it != bools_.end() && it->second;
    }
    void play(const std::string& state);
    const std::string& currentState() const { return current_; }
    float currentClipLength() const;
    float normalizedTime() const;
    void advance(float dt);
    // The one layer this animator has is layer 0; other layers have no state.
    AnimatorStateInfo currentStateInfo(int layer = 0) const;
    // Clip lengths of the state playing on the layer (one clip per state here).
    std::vector<float> currentClipLengths(int layer = 0) const;
    // Jumps within the playing state (1 = once through its clip).
    void setNormalizedTime(float t);
    static void describe(Describer<Animator>& d);

private:
    const AnimatorState* state(const std::string& n) const;
    void applyFrame();
    std::map<std::string, bool> bools_;
    std::string current_;
    float time_ = 0;
    bool ended_ = false;
};

}  // namespace soothe
