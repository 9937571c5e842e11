/*
 * Turns the command line's choice of host into owned objects, lends them to the engine's config as
 * raw pointers, and ties the desktop ones to the engine afterwards.
 */
#include "app/HostSetup.h"

#include "core/Engine.h"
#include "core/Log.h"
#include "standins/DesktopApp.h"
#include "standins/DesktopHost.h"
#include "standins/LoggedHaptics.h"
#include "standins/TestHost.h"

namespace soothe {

void RunHosts::configure(EngineConfig& config) const {
    config.host = host.get();
    config.app = app.get();
    config.haptics = haptics.get();
}

void RunHosts::bind(Engine& engine) {
    // A null pointer or another type casts to null and is passed over, so Runtime can call this on
    // an empty RunHosts too.
    if (auto* d = dynamic_cast<DesktopHost*>(host.get())) d->bind(engine);
    if (auto* a = dynamic_cast<DesktopApp*>(app.get())) a->bind(engine);
}

RunHosts makeRunHosts(const Options& o, HostLog log, bool openUrls) {
    RunHosts r;
    DesktopApp::Opener opener;
    if (openUrls) {
        r.launcher = std::make_unique<UrlLauncher>();
        // Holds the bare pointer: moving `r` moves only the unique_ptr, while the launcher stays
        // at its address.
        opener = [launcher = r.launcher.get()](const std::string& url) {
            std::string error;
            if (!launcher->open(url, error)) Log::error("Cannot open " + url + ": " + error);
        };
    }
    auto app = std::make_unique<DesktopApp>(log, std::move(opener));
    if (o.host == "desktop") {
        DesktopHostSettings s;
        s.channel = o.channel;
        s.age = o.age;
        s.reward = o.reward;
        s.order = o.order;
        s.privacyUrl = o.privacyUrl;
        s.storeUrl = o.storeUrl;
        // The host is given *app before ownership moves to `r`; the object itself does not move.
        r.host = std::make_unique<DesktopHost>(std::move(s), *app, log);
    } else if (o.host == "test") {
        r.host = std::make_unique<TestHost>(log);
    }
    r.app = std::move(app);
    r.haptics = std::make_unique<LoggedHaptics>(log);
    return r;
}

}  // namespace soothe
