#include "core/GameServices.h"

#include "core/WalletEvent.h"

namespace soothe::services {

namespace {
// What a folder that is not linked in (a core-only test) answers.
struct NoHost final : Host {
    Bridge* bridge() override { return nullptr; }
    void touchAds() override {}
};
struct NoShell final : Shell {
    void PlaySfx(const std::string&) override {}
    void PlaySfx(const std::string&, float) override {}
    void PlaySfx(const AudioClip*) override {}
    void PlaySfxClip(const AudioClip*) override {}
    void StopSfx() override {}
    void PlayMusic(const std::string&) override {}
    void PlaySfxInDrag(const AudioClip*) override {}
    void PlaySfxInDrag(const AudioClip*, float) override {}
    void StopSfxNow() override {}
    void toggleLanguage() override {}
};
struct NoEconomy final : Economy {
    void IncreaseCoin(int32_t) override {}
    int32_t GetAdditionalCoin() override { return 0; }
    WalletEvent& OnIncreaseAmount() override { return none; }
    WalletEvent none;
};

// Constant-initialised, so an install from another file's static start-up
// cannot be overwritten by this file's.
Host* gHost = nullptr;
Shell* gShell = nullptr;
Economy* gEconomy = nullptr;
}  // namespace

Host& host() {
    static NoHost none;
    return gHost ? *gHost : none;
}
Shell& shell() {
    static NoShell none;
    return gShell ? *gShell : none;
}
Economy& economy() {
    static NoEconomy none;
    return gEconomy ? *gEconomy : none;
}

void install(Host& h) { gHost = &h; }
void install(Shell& s) { gShell = &s; }
void install(Economy& e) { gEconomy = &e; }

}  // namespace soothe::services
