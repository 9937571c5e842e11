#pragma once
// The host bridge and app services of the web build, answered by the page's
// host.js (window.SootheHost): its settings come from the page's address,
// it shows the rewarded video and the purchase overlays, and it opens only
// the addresses it is configured with. The page's way back is the bridge's
// two callbacks (see WebMain's soothe_host_callback); nothing else.

#include <functional>
#include <string>

#include "core/Platform.h"

namespace soothe::web {

class WebHost : public HostBridge {
public:
    using Log = std::function<void(const std::string& line)>;
    WebHost(AppServices& app, Log log) : app_(app), log_(std::move(log)) {}
    bool attached() const override;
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
    AppServices& app_;
    Log log_;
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
