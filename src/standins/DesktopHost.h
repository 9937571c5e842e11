#pragma once
// A host application built into the desktop game, standing in for the
// phone's store SDK. It answers from settings, shows a rewarded video and a
// purchase confirmation as game UI, opens the privacy and store pages, and
// records every call it gets.

#include <string>

#include "core/SceneNode.h"
#include "standins/RecordingHost.h"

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

class DesktopHost : public RecordingHost {
public:
    DesktopHost(DesktopHostSettings settings, AppServices& app, HostLog log)
        : RecordingHost(std::move(log)), settings_(std::move(settings)), app_(app) {}
    // The game UI and the callbacks need the engine of the run.
    void bind(Engine& engine) { engine_ = &engine; }
    const DesktopHostSettings& settings() const { return settings_; }

    bool attached() const override { return true; }

private:
    HostReply answer(const HostCall& call) override;
    void run(const HostCall& call);  // the calls that return nothing
    void showVideo();
    void confirmPay(int32_t product);
    void callBack(const std::string& method);

    DesktopHostSettings settings_;
    AppServices& app_;
    Engine* engine_ = nullptr;
    WeakNode overlay_;  // the video or purchase screen while it shows
};

}  // namespace soothe
