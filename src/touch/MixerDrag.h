#pragma once
// A drag kept inside a rectangle that plays an animation while the object is
// moved strictly inside it (held against an edge it stops, with its drag
// sound), and finishes once when the animation has played through: a
// message, the next item sliding in, a cheer.

#include <string>

#include "core/Animator.h"
#include "core/Assets.h"
#include "touch/DragPattern.h"

namespace soothe {

class ParticleSystem;

enum class MixerTyper { Mixer = 0, Spoon = 1, none = 2 };
enum class ObjectCall { ItemCall = 0, MethodCall = 1 };

template <>
struct EnumNames<MixerTyper> {
    static constexpr std::pair<const char*, MixerTyper> list[3] = {
        {"Mixer", MixerTyper::Mixer}, {"Spoon", MixerTyper::Spoon}, {"none", MixerTyper::none}};
};
template <>
struct EnumNames<ObjectCall> {
    static constexpr std::pair<const char*, ObjectCall> list[2] = {{"ItemCall", ObjectCall::ItemCall},
                                                                   {"MethodCall", ObjectCall::MethodCall}};
};

class MixerDrag : public DragPattern {
public:
    Vec2 XArea{-1, 1};  // x = minimum, y = maximum world x
    Vec2 YArea{-1, 1};
    std::string boolName;
    Animator* anim = nullptr;
    MixerTyper type = MixerTyper::none;
    ObjectCall call = ObjectCall::MethodCall;
    AnimatorStateInfo _animationStateinfo;
    std::string boolNameMixer;
    Animator* animMixer = nullptr;
    SceneNode* reciverObject = nullptr;
    std::string MethodName;
    SceneNode* nextItem = nullptr;
    Vec2 itemPos{0, 0};
    ParticleSystem* partic = nullptr;
    bool isPlay = false;
    bool isItemSoundPlay = false;
    const AudioClip* soundClip = nullptr;
    bool oneTimeonly = false;

    void onCreate() override { oneTimeonly = false; }
    void onPointerDown() override { grab(false); }
    void onPointerDrag() override;
    void onPointerUp() override;

    static void describe(Describer<MixerDrag>& d);

private:
    void setMixing(bool on);
    bool dragSound() const { return isItemSoundPlay && soundClip; }
    void finishCheck();
};

}  // namespace soothe
