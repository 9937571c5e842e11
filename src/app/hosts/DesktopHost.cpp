/*
 * Answers the game's host calls by method name: a call is recorded first, then matched against the
 * names known for its signature, and an unknown name logs an error and gets a neutral value.
 * openVideo and pay return once their screen is set up; the outcome comes later through that
 * screen's finished handler, which can send a callback into the engine. Without a bind()
 * beforehand neither screen opens.
 */
#include "app/hosts/DesktopHost.h"

#include "app/hosts/HostCallbacks.h"
#include "app/hosts/HostOverlays.h"
#include "core/Engine.h"
#include "core/Log.h"

namespace soothe {

void DesktopHost::noSuchMethod(const std::string& method, const char* signature) const {
    Log::error(std::string("Host has no method ") + signature + " " + method);
}

void DesktopHost::callVoid(const std::string& method) {
    record(method);
    // closeNativeIcon is known but needs no action; naming it in the last test keeps it from being
    // logged as an unknown method.
    if (method == "exit")
        app_.quit(0);
    else if (method == "clickYS")
        app_.openUrl(settings_.privacyUrl);
    else if (method == "moreGame")
        app_.openUrl(settings_.storeUrl);
    else if (method != "closeNativeIcon")
        noSuchMethod(method, "void()");
}

void DesktopHost::callVoid(const std::string& method, int32_t arg) {
    record(method + " " + std::to_string(arg));
    if (method == "openVideo")
        showVideo();
    else if (method == "pay")
        confirmPay(arg);
    else if (method != "changeState" && method != "openNativeIcon")
        noSuchMethod(method, "void(int)");
}

void DesktopHost::callVoid(const std::string& method, const std::string& arg) {
    record(method + " " + arg);
    if (method != "showTip") noSuchMethod(method, "void(String)");
}

int32_t DesktopHost::callInt(const std::string& method) {
    record(method);
    if (method == "getAge") return settings_.age;
    if (method == "getStatus") return 0;
    noSuchMethod(method, "int()");
    return 0;
}

// The reward and order answers come from the settings and do not change with what the player does
// on the video or pay screen.
bool DesktopHost::callBool(const std::string& method) {
    record(method);
    if (method == "getReward") return settings_.reward;
    if (method == "getOrder") return settings_.order;
    if (method == "getAdProj") return true;
    noSuchMethod(method, "boolean()");
    return false;
}

std::string DesktopHost::callText(const std::string& method) {
    record(method);
    if (method == "getChannel") return settings_.channel;
    noSuchMethod(method, "String()");
    return "";
}

void DesktopHost::callBack(const std::string& method) {
    record("callback " + method);
    if (engine_) deliverHostCallback(*engine_, method);
}

void DesktopHost::showVideo() {
    // One screen of the host at a time, as on the phone.
    if (!engine_ || overlay_) return;
    SceneNode* n = engine_->instantiate("HostVideo");
    auto* video = n ? n->getComponent<HostVideoAd>() : nullptr;
    if (!video) return;
    // Nothing here clears overlay_; being weak, it stops blocking the next screen once the node is
    // gone.
    overlay_ = n;
    video->finished = [this](bool watched) {
        if (watched)
            callBack("RewardSuccess");
        else
            record("video skipped");
    };
}

void DesktopHost::confirmPay(int32_t product) {
    if (!engine_ || overlay_) return;
    SceneNode* n = engine_->instantiate("HostPay");
    auto* dialog = n ? n->getComponent<HostPayDialog>() : nullptr;
    if (!dialog) return;
    overlay_ = n;
    dialog->setProduct(product);
    // Only a confirmed purchase is called back to the game; a cancel leaves just a record line.
    // The handler holds a bare this, so the host must outlive the screen.
    dialog->finished = [this](bool confirmed) {
        if (confirmed)
            callBack("buySuccess");
        else
            record("pay cancelled");
    };
}

}  // namespace soothe
