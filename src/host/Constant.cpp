/*
 * Relays game requests by method name to the attached host and keeps its latest answers in fields.
 * The getters return fixed values in test mode; otherwise they refresh the field from the host, if
 * one is attached, and return it. Videos and payments end in the two listener lists, which are
 * invoked here when no host can answer and by RewardNode's callbacks when one can. onCreate must
 * come before any of this, because it sets isTest and publishes the instance.
 */
#include "host/Constant.h"

#include "core/Engine.h"
#include "core/Log.h"

namespace soothe {

WeakRef<Constant> Constant::instance;

namespace {
// The static reference does not belong to one scene, so it is emptied here. onCreate claims it
// only while it is empty.
const RunReset reset([] { Constant::instance.reset(); });
}  // namespace

void Constant::describe(Describer<Constant>& d) {
    d.field("isTest", &Constant::isTest);
    d.field("nStatus", &Constant::nStatus);
    d.field("bAdProj", &Constant::bAdProj);
    d.field("bReward", &Constant::bReward);
    d.field("bOrder", &Constant::bOrder);
    d.field("sChannel", &Constant::sChannel);
    d.field("nAge", &Constant::nAge);
    d.field("rewardEvent", &Constant::rewardEvent);
    d.field("orderEvent", &Constant::orderEvent);
    d.action("changeState", &Constant::changeState);
    d.action("openVideo", &Constant::openVideo);
    d.action("pay", &Constant::pay);
    d.action("exit", &Constant::exit);
    d.action("clickYS", &Constant::clickYS);
    d.action("moreGame", &Constant::moreGame);
    d.action("openNativeIcon", &Constant::openNativeIcon);
    d.action("closeNativeIcon", &Constant::closeNativeIcon);
    // The getters return values, so the actions are bound to private void forms that run the same
    // query and drop the result.
    d.action("getStatus", &Constant::statusAction);
    d.action("getAdProj", &Constant::adProjAction);
}
SOOTHE_REGISTER(Constant)

void Constant::onCreate() {
    // The scene's isTest is overridden by the host choice of the run: test
    // mode exactly when the test stand-in is the host (`--host test`, a host
    // object with nothing attached behind it), otherwise false.
    HostBridge* h = engine().host();
    // With no host object at all this is false, so the getters fall through to the fields: getAge
    // then gives 8 unless the scene set another value, not the 18 of test mode.
    isTest = h && !h->attached();
    Log::info("Constant Start");
    // A later bridge never replaces a live one. Both listener lists are
    // members, so they exist from construction.
    if (!instance) instance = this;
}

HostBridge* Constant::attachedHost() const {
    // Looked up anew on every call: the host may change between calls.
    HostBridge* h = engine().host();
    // One null result covers both a missing host and one with nothing attached, so callers need a
    // single check.
    return h && h->attached() ? h : nullptr;
}

// Quits through the app services when there are some, otherwise through the engine, with exit code
// 0 either way.
void Constant::quitApp() {
    if (AppServices* app = engine().app())
        app->quit(0);
    else
        engine().quit(0);
}

// The log line comes before the query, so it shows the previous answer, not the one being
// returned. Without an attached host that previous answer is also the result. The other getters
// work the same way.
int32_t Constant::getStatus() {
    if (isTest) return 0;
    Log::info("getStatus" + std::to_string(nStatus));
    if (HostBridge* h = attachedHost()) nStatus = h->callInt("getStatus");
    return nStatus;
}

bool Constant::getAdProj() {
    if (isTest) return false;
    Log::info(std::string("getAdProj") + boolText(bAdProj));
    if (HostBridge* h = attachedHost()) bAdProj = h->callBool("getAdProj");
    return bAdProj;
}

// Test mode answers false, although the field itself starts as true.
bool Constant::getReward() {
    if (isTest) return false;
    Log::info(std::string("getReward：") + boolText(bReward));
    if (HostBridge* h = attachedHost()) bReward = h->callBool("getReward");
    return bReward;
}

bool Constant::getOrder() {
    if (isTest) return false;
    Log::info(std::string("getOrder：") + boolText(bOrder));
    if (HostBridge* h = attachedHost()) bOrder = h->callBool("getOrder");
    return bOrder;
}

std::string Constant::getChannel() {
    if (isTest) return "none";
    Log::info("getChannel：" + sChannel);
    if (HostBridge* h = attachedHost()) sChannel = h->callText("getChannel");
    return sChannel;
}

int32_t Constant::getAge() {
    if (isTest) return 18;
    Log::info("getAge：" + std::to_string(nAge));
    if (HostBridge* h = attachedHost()) nAge = h->callInt("getAge");
    return nAge;
}

void Constant::changeState(int32_t num) {
    if (isTest) return;
    Log::info("changeState" + std::to_string(num));
    if (HostBridge* h = attachedHost()) h->callVoid("changeState", num);
}

// Add listeners before calling this: in test mode or without an attached host they run before it
// returns, while with a host they run at some later time.
void Constant::openVideo(int32_t num) {
    if (isTest) {
        rewardEvent.invoke();
        return;
    }
    Log::info("openVideo" + std::to_string(num));
    // On a host the reward comes back later through RewardNode.RewardSuccess.
    if (HostBridge* h = attachedHost())
        h->callVoid("openVideo", num);
    else
        rewardEvent.invoke();
}

// Follows openVideo's pattern with orderEvent; on a host the listeners run when
// RewardNode::buySuccess is called.
void Constant::pay(int32_t num) {
    if (isTest) {
        orderEvent.invoke();
        return;
    }
    Log::info("pay" + std::to_string(num));
    if (HostBridge* h = attachedHost())
        h->callVoid("pay", num);
    else
        orderEvent.invoke();
}

// The game quits itself only in test mode. Otherwise the host is asked to do it, and without an
// attached host nothing happens.
void Constant::exit() {
    if (isTest) {
        quitApp();
        return;
    }
    Log::info("exit");
    androidJni("exit");
}

void Constant::clickYS() {
    if (isTest) return;
    Log::info("clickYS");
    androidJni("clickYS");
}

void Constant::moreGame() {
    if (isTest) return;
    Log::info("moreGame");
    androidJni("moreGame");
}

void Constant::showTip(const std::string& s) {
    if (isTest) return;
    Log::info("showTip：" + s);
    if (HostBridge* h = attachedHost()) h->callVoid("showTip", s);
}

void Constant::openNativeIcon(int32_t num) {
    if (isTest) return;
    Log::info("openNativeIcon" + std::to_string(num));
    if (HostBridge* h = attachedHost()) h->callVoid("openNativeIcon", num);
}

void Constant::closeNativeIcon() {
    if (isTest) return;
    Log::info("closeNativeIcon");
    androidJni("closeNativeIcon");
}

// For host methods without arguments whose result is not needed. Without an attached host the call
// is dropped silently.
void Constant::androidJni(const std::string& name) {
    if (HostBridge* h = attachedHost()) h->callVoid(name);
}

}  // namespace soothe
