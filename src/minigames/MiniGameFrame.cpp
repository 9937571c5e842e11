/*
 * Runs the shared part of a toy scene: it binds the buttons, moves the selection bar, pays the
 * reward and leaves or restarts the scene. onCreate fills unset fields and empty bindings before
 * onStart uses them to slide the bar in or hide its toggle, and then to subscribe to the wallet.
 * barOnOff decides which way PanelBarInOut moves the bar, and listening_ keeps subscribing and
 * unsubscribing paired. Nodes looked up through sceneNode are logged when absent, and the callers
 * skip the step that needed them.
 */
#include "minigames/MiniGameFrame.h"

#include "core/AudioSource.h"
#include "core/Button.h"
#include "core/Engine.h"
#include "core/GameServices.h"
#include "core/Log.h"
#include "core/PreparedTween.h"
#include "core/SceneNames.h"
#include "core/Visual.h"
#include "core/WalletEvent.h"
#include "minigames/ToyReward.h"

namespace soothe {

namespace {
constexpr int32_t kStateCompleted = 3;
// Order matters: these fill PaneBarBtnImage by position, and PanelBarInOut asks for 0 when the bar
// comes in and 1 when it goes out.
const char* const kToggleLooks[] = {"bar_toggle_in", "bar_toggle_out"};
// The frame's buttons and the frame actions they call.
constexpr std::pair<const char*, const char*> kFrameButtons[] = {
    {"PanelBtn", "PanelBarInOut"}, {"Back", "BackToSelection"}, {"Replay", "ReplayTheGame"}};
}  // namespace

void MiniGameFrame::describe(Describer<MiniGameFrame>& d) {
    d.field("PanelBtn", &MiniGameFrame::PanelBtn);
    d.field("PaneBarBtnImage", &MiniGameFrame::PaneBarBtnImage);
    d.state("barOnOff", &MiniGameFrame::barOnOff);
    d.field("CoinPreFab", &MiniGameFrame::CoinPreFab);
    d.state("genInstance", &MiniGameFrame::genInstance);
    // kFrameButtons refers to actions by these names, so renaming one here means renaming its
    // entry there.
    d.action("PanelBarInOut", &MiniGameFrame::PanelBarInOut);
    d.action("ActiveBarturnOff", &MiniGameFrame::ActiveBarturnOff);
    d.action("BackToSelection", &MiniGameFrame::BackToSelection);
    d.action("ReplayTheGame", &MiniGameFrame::ReplayTheGame);
    d.action("CoinSystem_OnIncreaseAmount", &MiniGameFrame::CoinSystem_OnIncreaseAmount);
}

SceneNode* MiniGameFrame::sceneNode(const std::string& name) const {
    SceneNode* n = engine().find(name);
    if (!n) Log::error("Scene node \"" + name + "\" is missing from scene \"" + engine().activeSceneName() + "\"");
    return n;
}

void MiniGameFrame::onCreate() {
    if (!PanelBtn) PanelBtn = engine().find("PanelBtn", true);
    if (PaneBarBtnImage.empty())
        for (const char* look : kToggleLooks) PaneBarBtnImage.push_back(engine().resources().sprite(look));
    // The buttons sit beside the toggle in the frame; a toy that binds one itself keeps its own.
    SceneNode* frame = PanelBtn ? PanelBtn->parent() : nullptr;
    if (!frame) return;
    for (const auto& [name, action] : kFrameButtons) {
        SceneNode* button = frame->find(name);
        auto* b = button ? button->getComponent<Button>() : nullptr;
        // Only an empty onClick is filled, so a binding from the scene is neither replaced nor
        // doubled. The action runs on this controller's node.
        if (b && b->onClick.empty()) b->onClick.push_back(ActionBinding{node(), action, std::nullopt});
    }
}

void MiniGameFrame::onStart() {
    if (settings_.barAtStart)
        PanelBarInOut();
    else if (PanelBtn)
        PanelBtn->setActive(false);
    listenToWallet();
}

void MiniGameFrame::bringBar() {
    if (PanelBtn) PanelBtn->setActive(true);
    PanelBarInOut();
}

void MiniGameFrame::listenToWallet() {
    // Callable more than once: listening_ stops a second subscription, which would play the coin
    // sound twice for one increase.
    if (!settings_.coinSound || listening_) return;
    services::economy().OnIncreaseAmount().subscribe(
        WalletCallback::of<&MiniGameFrame::CoinSystem_OnIncreaseAmount>(this));
    listening_ = true;
}

void MiniGameFrame::onDestroy() {
    // Only the live scene's controller may react to the wallet.
    if (!listening_) return;
    // The callback is built from the same method and object as in listenToWallet, so that it
    // matches the one subscribed there.
    services::economy().OnIncreaseAmount().unsubscribe(
        WalletCallback::of<&MiniGameFrame::CoinSystem_OnIncreaseAmount>(this));
    listening_ = false;
}

void MiniGameFrame::PanelBarInOut() {
    SceneNode* bar = sceneNode(settings_.barPath);
    if (!bar || !PanelBtn) {
        if (!PanelBtn) Log::error("PanelBtn is not set");
        return;
    }
    if (barOnOff) {
        // The look is checked before anything moves: if it can't be shown, the bar and barOnOff
        // both stay as they were and still agree.
        if (!showToggleLook(1)) return;
        PreparedTween::playById(bar, "Bar1");
        barOnOff = false;
        Log::info("out");
    } else {
        if (!showToggleLook(0)) return;
        // The bar's prepared tweens are rewound before "Bar2" plays, as an earlier "Bar1" may have
        // left them played.
        PreparedTween::rewindAll(bar);
        PreparedTween::playById(bar, "Bar2");
        barOnOff = true;
        Log::info("In");
    }
}

bool MiniGameFrame::showToggleLook(int index) {
    if (!PanelBtn) return false;
    const Sprite* const* look = listEntry(PaneBarBtnImage, index, "PaneBarBtnImage");
    if (!look) return false;
    if (auto* toggle = PanelBtn->getComponent<UIImage>()) toggle->sprite = *look;
    return true;
}

void MiniGameFrame::ActiveBarturnOff() {
    if (SceneNode* bar = sceneNode(settings_.barPath)) PreparedTween::playById(bar, "Bar1");
    if (PanelBtn) PanelBtn->setActive(false);
    // Runs last, so a controller's override finds the bar already on its way out and the toggle
    // hidden.
    barTurnedOff();
}

void MiniGameFrame::CoinSystem_OnIncreaseAmount() { services::shell().PlaySfx("Coin2", 2); }

void MiniGameFrame::Blast() {
    SceneNode* coinSet = sceneNode("CoinSet");
    // A missing "CoinSet" or a failed scatter ends the reward here: no coins are added, no panel
    // shows and the host isn't told.
    if (!coinSet || !reward::scatterCoins(engine(), *coinSet, CoinPreFab.path, genInstance)) return;
    Log::info("Blast call");
    services::economy().IncreaseCoin(reward::kAmount);
    if (settings_.rewardEndButtonY) slideEndButtons(*settings_.rewardEndButtonY);
    reward::showPanel(engine());
    Log::info("获得金币");
    if (services::Bridge* bridge = services::host().bridge()) bridge->changeState(kStateCompleted);
}

void MiniGameFrame::BackToSelection() { engine().loadScene(scenes::kLevelSelection); }

void MiniGameFrame::ReplayTheGame() { engine().loadScene(engine().activeSceneName()); }

void MiniGameFrame::PlayIndependentSound(const AudioClip* clip) {
    SceneNode* soundNode = engine().createNode("IndependentSound");
    auto* source = soundNode->addComponent<AudioSource>();
    source->setClip(clip);
    source->play();
    // The sequence holds the node weakly because it may be destroyed during the wait. Without a
    // clip the wait is 0 seconds.
    engine().startSequence(this, destroyEfxIndependentGO({WeakNode(soundNode), clip ? clip->length() : 0.0f}));
}

Sequence MiniGameFrame::destroyEfxIndependentGO(std::pair<WeakNode, float> parms) {
    co_await wait(parms.second);
    if (SceneNode* soundNode = parms.first.get()) engine().destroy(soundNode);
}

void MiniGameFrame::slideEndButtons(float localY) {
    TweenManager& tweens = engine().tweens();
    for (const char* name : {"Back", "Replay"})
        if (SceneNode* button = sceneNode(name)) tweens.moveLocalY(button, localY, 1.0f).setEase(Ease::Linear);
}

void MiniGameFrame::moveNextActive(bool in) {
    const std::optional<Vec3>& to = in ? settings_.nextIn : settings_.nextOut;
    // A toy that leaves this position unset has no move to make, so returning before the lookup
    // avoids logging a missing "NextActive".
    if (!to) return;
    if (SceneNode* next = sceneNode("NextActive")) engine().tweens().moveLocal(next, *to, 1.0f).setEase(Ease::Linear);
}

void MiniGameFrame::jumpVariantIn(SceneNode* variant, Vec3 to) {
    if (!variant) return;
    engine().tweens().jumpLocal(variant, to, 2, 1, 0.8f).setEase(Ease::Linear);
}

}  // namespace soothe
