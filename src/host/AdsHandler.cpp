/*
 * Holds one weak static reference to the ad handler and hands it out: Instance returns the live
 * handler or, when there is none, makes one without a node. A handler placed in a scene claims an
 * empty reference in onCreate, and onStart keeps its node across scene loads. AdsHandlerReset,
 * registered as a RunReset, puts the static state back to its starting values.
 */
#include "host/AdsHandler.h"

#include "core/Engine.h"

namespace soothe {

WeakRef<AdsHandler> AdsHandler::instance;
AdsHandler::CallBack AdsHandler::callback;
float AdsHandler::adsTimeToShow = 10;
bool AdsHandler::adsShowtime = false;

namespace {
// The handler made by Instance belongs to no node; the run owns it.
std::unique_ptr<AdsHandler>& detached() {
    // Local to the function, so it is built on first use and does not depend on the order in which
    // static objects are initialised.
    static std::unique_ptr<AdsHandler> h;
    return h;
}
}  // namespace

// Stays outside the unnamed namespaces because the header befriends soothe::AdsHandlerReset; a
// struct of that name inside one would be a different type without access to the private statics.
struct AdsHandlerReset {
    static void run() {
        AdsHandler::instance.reset();
        AdsHandler::callback = nullptr;
        AdsHandler::adsTimeToShow = 10;
        AdsHandler::adsShowtime = false;
        detached().reset();
    }
};
namespace {
const RunReset reset(&AdsHandlerReset::run);
}  // namespace

void AdsHandler::describe(Describer<AdsHandler>& d) {
    d.field("BannerID", &AdsHandler::BannerID);
    d.field("IntestitialID", &AdsHandler::IntestitialID);
    d.field("BannerIDIOS", &AdsHandler::BannerIDIOS);
    d.field("IntestitialIDIOS", &AdsHandler::IntestitialIDIOS);
    d.field("NetworkAAppIdAndroid", &AdsHandler::NetworkAAppIdAndroid);
    d.field("NetworkASignatureAndroid", &AdsHandler::NetworkASignatureAndroid);
    d.field("NetworkAAppIdIOS", &AdsHandler::NetworkAAppIdIOS);
    d.field("NetworkASignatureIOS", &AdsHandler::NetworkASignatureIOS);
    d.field("NetworkBGameIdAndroid", &AdsHandler::NetworkBGameIdAndroid);
    d.field("NetworkBGameIdIOS", &AdsHandler::NetworkBGameIdIOS);
    d.field("bannerPositionTop", &AdsHandler::bannerPositionTop);
    d.field("TestMode", &AdsHandler::TestMode);
    d.action("ShowBanner", &AdsHandler::ShowBanner);
    d.action("HideBanner", &AdsHandler::HideBanner);
    d.action("RemoveBanner", &AdsHandler::RemoveBanner);
    d.action("loadInterstitial", &AdsHandler::loadInterstitial);
    d.action("ShowIntestitial", &AdsHandler::ShowIntestitial);
    d.action("InterstitialClosed", &AdsHandler::InterstitialClosed);
    d.action("ShowRewardedVideo", &AdsHandler::ShowRewardedVideo);
}
SOOTHE_REGISTER(AdsHandler)

AdsHandler* AdsHandler::Instance() {
    if (AdsHandler* h = instance.get()) return h;
    // The instance reference is weak and owns nothing, so detached() has to hold the new handler.
    detached() = std::make_unique<AdsHandler>();
    instance = detached().get();
    return instance.get();
}

void AdsHandler::onCreate() {
    // A handler placed in a scene is the singleton while it lives, so
    // Instance does not make a second one beside it.
    if (!instance) instance = this;
}

void AdsHandler::onStart() { engine().dontDestroyOnLoad(node()); }

}  // namespace soothe
