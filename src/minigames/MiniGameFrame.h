#pragma once
// The frame every toy controller runs around its own toy action: the
// selection bar and its toggle, the coin reward on completion, Back and
// Replay, and the coin sound on every wallet increase. Controllers derive
// from it and describe where they differ in a FrameSettings record; the rest
// (extra steps when the bar goes, their own first frame) are small overrides.
// The frame's buttons in the ToyFrame template carry no bindings: the
// controller binds them to itself when it comes alive, and its fields have
// the frame's own defaults, so a toy scene writes only what is its own.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Assets.h"
#include "core/Component.h"
#include "core/FieldCodec.h"
#include "core/ListEntry.h"
#include "core/Math.h"
#include "core/Registry.h"
#include "core/SceneNode.h"
#include "core/Sequence.h"

namespace soothe {

struct FrameSettings {
    // The selection bar, with prepared tweens "Bar1" (out) and "Bar2" (in).
    std::string barPath = "Canvas/Bar";
    // Plays "Coin2" on every wallet increase while the scene lives.
    bool coinSound = true;
    // The action name the coin reward is bound under.
    std::string rewardAction = "Blast";
    // End buttons slid inside the reward, after the coins are added.
    std::optional<float> rewardEndButtonY;
    // "NextActive" positions of the toys that have one.
    std::optional<Vec3> nextIn, nextOut;
    // The bar slides in on the first frame; where it waits, its toggle is
    // hidden until the toy calls bringBar.
    bool barAtStart = true;
};

class MiniGameFrame : public Behaviour {
public:
    explicit MiniGameFrame(FrameSettings settings) : settings_(std::move(settings)) {}

    SceneNode* PanelBtn = nullptr;               // the bar's toggle, a UI image; none set: the frame's "PanelBtn"
    std::vector<const Sprite*> PaneBarBtnImage;  // 0 while the bar is in, 1 while it is out; none set: the frame's
    bool barOnOff = false;                       // the bar is in
    TemplateRef CoinPreFab{"RewardCoin"};        // one reward coin
    SceneNode* genInstance = nullptr;            // the coin created last

    // The frame's toggle and looks where none are set, and its buttons bound to this controller.
    void onCreate() override;
    // First frame: the bar slides in (or its toggle hides), then the coin sound listens to the wallet.
    void onStart() override;
    void onDestroy() override;

    void PanelBarInOut();
    // The bar goes for good: out, and its toggle hidden for the rest of the scene.
    void ActiveBarturnOff();
    void CoinSystem_OnIncreaseAmount();
    // The coin reward: five coins scatter, 100 coins, the "complete" panel, state 3 to the host.
    void Blast();
    void BackToSelection();
    void ReplayTheGame();
    // One clip on a sound node of its own, removed when the clip has played.
    void PlayIndependentSound(const AudioClip* clip);
    Sequence destroyEfxIndependentGO(std::pair<WeakNode, float> parms);

    // The frame's fields and actions; a controller's describe calls
    // describeFrame, which also binds the reward under its name.
    static void describe(Describer<MiniGameFrame>& d);
    template <class T>
    static void describeFrame(Describer<T>& d) {
        d.template base<MiniGameFrame>();
        d.action(T::frameSettings().rewardAction, static_cast<void (T::*)()>(&MiniGameFrame::Blast));
    }

protected:
    // Steps of a controller's own ActiveBarturnOff, after the frame's.
    virtual void barTurnedOff() {}
    void listenToWallet();
    // The toggle shows and the bar slides in, for a toy whose bar waits.
    void bringBar();
    // The toggle shows look `index` of PaneBarBtnImage; false without a toggle or that look.
    bool showToggleLook(int index);
    // "Back" and "Replay" to a local Y over 1 s, ease Linear.
    void slideEndButtons(float localY);
    // "NextActive" in or out over 1 s, ease Linear.
    void moveNextActive(bool in);
    // The chosen variant jumps to its place: jump power 2, 1 jump, 0.8 s, ease Linear.
    void jumpVariantIn(SceneNode* variant, Vec3 to);
    // A node the frame or toy finds by name; its absence is a scene-data error.
    SceneNode* sceneNode(const std::string& name) const;

private:
    FrameSettings settings_;
    bool listening_ = false;
};

}  // namespace soothe
