/*
 * Plays the phone host for the desktop game. answer() sorts calls by the kind of result expected
 * and gives replies from the settings; calls without a result go to run(), which sorts them by
 * argument. Videos and payments open an overlay node, whose finished callback later reports
 * success to the game through callBack() or records the refusal.
 */
#include "standins/DesktopHost.h"

#include "core/Engine.h"
#include "standins/HostCallbacks.h"
#include "standins/HostOverlays.h"

namespace soothe {

HostReply DesktopHost::answer(const HostCall& call) {
    const std::string& m = call.method;
    // A method is known only under its own result kind: "getAge" asked for as a Bool ends in
    // noSuchMethod() and an empty reply.
    switch (call.returns) {
        case HostCall::Returns::Nothing:
            run(call);
            return {};
        case HostCall::Returns::Int:
            if (m == "getAge") return settings_.age;
            if (m == "getStatus") return int32_t(0);
            break;
        case HostCall::Returns::Bool:
            if (m == "getReward") return settings_.reward;
            if (m == "getOrder") return settings_.order;
            if (m == "getAdProj") return true;
            break;
        case HostCall::Returns::Text:
            if (m == "getChannel") return settings_.channel;
            break;
    }
    noSuchMethod(call);
    return {};
}

void DesktopHost::run(const HostCall& call) {
    const std::string& m = call.method;
    // Tests the pointer, not the value, so an argument of 0 still counts as an int call.
    // "changeState" and "openNativeIcon" are accepted without effect.
    if (const int32_t* arg = call.intArg()) {
        if (m == "openVideo")
            showVideo();
        else if (m == "pay")
            confirmPay(*arg);
        else if (m != "changeState" && m != "openNativeIcon")
            noSuchMethod(call);
    } else if (call.textArg()) {
        if (m != "showTip") noSuchMethod(call);
    } else if (m == "exit") {
        app_.quit(0);
    } else if (m == "clickYS") {
        app_.openUrl(settings_.privacyUrl);
    } else if (m == "moreGame") {
        app_.openUrl(settings_.storeUrl);
    } else if (m != "closeNativeIcon") {
        noSuchMethod(call);
    }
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
    // Set only once the component is found, so a failed attempt does not block the next request.
    overlay_ = n;
    // Runs after this method has returned and captures `this`, so the host must still exist when
    // the overlay finishes.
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
    // The product goes to the dialog only; "buySuccess" is sent without it.
    dialog->setProduct(product);
    dialog->finished = [this](bool confirmed) {
        if (confirmed)
            callBack("buySuccess");
        else
            record("pay cancelled");
    };
}

}  // namespace soothe
