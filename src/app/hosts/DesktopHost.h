#pragma once
// A host application built into the desktop game, standing in for the
// phone's store SDK. It answers from settings, shows a rewarded video and a
// purchase confirmation as game UI, opens the privacy and store pages, and
// records every call it gets.

#include <string>

#include "app/hosts/HostLog.h"
#include "core/Platform.h"
#include "core/SceneNode.h"

namespace soothe {

class Engine;

struct DesktopHostSettings {
    std::string channel = "xiaomi";
    int32_t age = 8;
    bool reward = true;
    bool order = false;
    std::string privacyUrl;
    std::string storeUrl;
};

class DesktopHost : public HostBridge {
public:
    DesktopHost(DesktopHostSettings settings, AppServices& app, HostLog log)
        : settings_(std::move(settings)), app_(app), log_(std::move(log)) {}
    // The game UI and the callbacks need the engine of the run.
    void bind(Engine& engine) { engine_ = &engine; }
    const DesktopHostSettings& settings() const { return settings_; }

    bool attached() const override { return true; }
    void callVoid(const std::string& method) override;
    void callVoid(const std::string& method, int32_t arg) override;
    void callVoid(const std::string& method, const std::string& arg) override;
    int32_t callInt(const std::string& method) override;
    bool callBool(const std::string& method) override;
    std::string callText(const std::string& method) override;

private:
    void record(const std::string& line) const {
        if (log_) log_("host " + line);
    }
    void noSuchMethod(const std::string& method, const char* signature) const;
    void showVideo();
    void confirmPay(int32_t product);
    void callBack(const std::string& method);

    DesktopHostSettings settings_;
    AppServices& app_;
    HostLog log_;
    Engine* engine_ = nullptr;
    WeakNode overlay_;  // the video or purchase screen while it shows
};

}  // namespace soothe
