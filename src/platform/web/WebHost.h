#pragma once
// The host bridge and app services of the web build, answered by the page's
// host.js (window.SootheHost): its settings come from the page's address,
// it shows the rewarded video and the purchase overlays, and it opens only
// the addresses it is configured with. The page's way back is the bridge's
// two callbacks (see WebMain's soothe_host_callback); nothing else.

#include <functional>
#include <string>

#include "standins/RecordingHost.h"

namespace soothe::web {

class WebHost : public RecordingHost {
public:
    using Log = HostLog;
    WebHost(AppServices& app, Log log) : RecordingHost(std::move(log)), app_(app) {}
    bool attached() const override;

private:
    HostReply answer(const HostCall& call) override;
    AppServices& app_;
};

class WebApp : public AppServices {
public:
    // `quit` stops the frame loop.
    explicit WebApp(std::function<void(int)> quit) : quit_(std::move(quit)) {}
    void quit(int exitCode) override;
    void openUrl(const std::string& url) override;
    std::string applicationId() const override { return "com.soothe.toys"; }

private:
    std::function<void(int)> quit_;
};

}  // namespace soothe::web
