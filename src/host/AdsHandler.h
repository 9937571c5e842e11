#pragma once
// The ad facade: every operation does nothing and no ad is ever shown
// through it. The scene flow only makes sure the singleton exists.

#include <functional>
#include <memory>
#include <string>

#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class AdsHandler : public Behaviour {
public:
    using CallBack = std::function<void()>;

    // The singleton; made (with no node) when none is stored or it has gone.
    static AdsHandler* Instance();

    // Unit identifiers and flags; kept as settings, never read.
    std::string BannerID, IntestitialID;
    std::string BannerIDIOS, IntestitialIDIOS;
    std::string NetworkAAppIdAndroid, NetworkASignatureAndroid;
    std::string NetworkAAppIdIOS, NetworkASignatureIOS;
    std::string NetworkBGameIdAndroid, NetworkBGameIdIOS;
    bool bannerPositionTop = false;
    bool TestMode = false;
    static CallBack callback;

    void ShowBanner() {}
    void HideBanner() {}
    void RemoveBanner() {}
    void loadInterstitial() {}
    void ShowIntestitial() {}
    void InterstitialClosed() {}
    void ShowRewardedVideo() {}
    void CompleteMethod(bool /*completed*/) {}
    void onInterstitialEvent(const std::string& /*eventName*/, const std::string& /*msg*/) {}
    void onBannerEvent(const std::string& /*eventName*/, const std::string& /*msg*/) {}
    void onRewardedVideoEvent(const std::string& /*eventName*/, const std::string& /*msg*/) {}
    // One per ad network the publisher once used; all empty.
    void InitNetworkA() {}
    void ShowNetworkAAd() {}
    void LoadNetworkBInterstitial() {}
    void ShowNetworkBInterstitial() {}
    void ShowNetworkCInterstitial() {}
    void LoadNetworkDAd() {}
    void ShowNetworkDAd() {}
    void ShuffleNetworks() {}
    void ShowVideoWithCallback(const CallBack& /*done*/) {}
    void ShowMediatedRewardedVideo() {}
    void OnNetworkEvent(const std::string& /*text*/) {}

    void onCreate() override;
    void onStart() override;
    static void describe(Describer<AdsHandler>& d);

private:
    static WeakRef<AdsHandler> instance;
    [[maybe_unused]] int32_t networkA = 0, networkB = 1, networkC = 2, networkD = 0;
    static float adsTimeToShow;
    static bool adsShowtime;
    friend struct AdsHandlerReset;
};

}  // namespace soothe
