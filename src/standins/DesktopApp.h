#pragma once
// Application services of the desktop game: quitting ends the run, and
// addresses open in the system browser (or, in a headless run, are only
// recorded so that scripted plays never start a browser).

#include <functional>
#include <string>

#include "core/Platform.h"
#include "standins/HostLog.h"

namespace soothe {

class Engine;

class DesktopApp : public AppServices {
public:
    using Opener = std::function<void(const std::string& url)>;
    // `open` null: addresses are recorded only.
    DesktopApp(HostLog log, Opener open) : log_(std::move(log)), open_(std::move(open)) {}
    void bind(Engine& engine) { engine_ = &engine; }

    void quit(int exitCode) override;
    void openUrl(const std::string& url) override;
    std::string applicationId() const override { return "com.soothe.toys"; }

private:
    HostLog log_;
    Opener open_;
    Engine* engine_ = nullptr;
};

}  // namespace soothe
