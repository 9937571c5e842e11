#pragma once
// The host application and app services of a run, chosen on the command
// line (--host none|desktop|test), and the desktop's stand-in vibration motor. Build them before the engine, put them
// in its config, bind them once it exists; they must outlive it.

#include <memory>

#include "app/Options.h"
#include "core/Platform.h"
#include "standins/HostLog.h"
#include "standins/UrlLauncher.h"

namespace soothe {

class Engine;
struct EngineConfig;

struct RunHosts {
    std::unique_ptr<HostBridge> host;  // null: no host attached (--host none)
    std::unique_ptr<AppServices> app;
    std::unique_ptr<UrlLauncher> launcher;  // null: addresses are only recorded
    std::unique_ptr<Haptics> haptics;       // vibrations, recorded as lines

    void configure(EngineConfig& config) const;
    void bind(Engine& engine);
};

// `log` receives the host's lines ("host changeState 1"); `openUrls` starts
// the system browser (the windowed game) instead of recording only.
RunHosts makeRunHosts(const Options& options, HostLog log, bool openUrls);

}  // namespace soothe
