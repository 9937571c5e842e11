#include <algorithm>
#include <iostream>

#include "app/Run.h"
#include "app/hosts/HostSetup.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "platform/posix/PosixPrefsStorage.h"

#ifdef SOOTHE_HAS_WINDOW
#include "platform/sdl/DesktopLoop.h"
#endif

namespace soothe {

int runWindowed(const Options& o) {
#ifdef SOOTHE_HAS_WINDOW
    const int sink = Log::addSink(
        [](LogLevel level, const std::string& text) { std::cout << logLevelName(level) << "\t" << text << std::endl; });
    int code = 0;
    {
        RunHosts hosts = makeRunHosts(
            o, [](const std::string& line) { std::cout << "engine\t" << line << std::endl; }, true);
        PosixPrefsStorage prefs(prefsPath(o));
        EngineConfig config = engineConfig(o);
        config.prefs = &prefs;
        hosts.configure(config);
        Engine engine(config);
        hosts.bind(engine);
        engine.audio().setOutputEnabled(true);
        const std::string first = firstScene(engine, o);
        if (first.empty() || !engine.start(first, o.scene.empty())) {
            std::cerr << "soothe: no first scene to start\n";
            Log::removeSink(sink);
            return 2;
        }
        DrawList list;
        DesktopOptions d;
        d.logicalWidth = o.width;
        d.logicalHeight = o.height;
        d.log = [](const std::string& line) { Log::error(line); };
        DesktopCallbacks cb;
        // A stalled frame must not jump the toys ahead; real time still counts.
        cb.step = [&](double dt) { engine.step(float(std::min(dt, 0.1)), dt); };
        cb.frame = [&]() -> const DrawList& {
            engine.buildDrawList(list);
            return list;
        };
        cb.input = &engine.input();
        cb.mixer = &engine.audio();
        cb.wantsQuit = [&] { return engine.quitRequested(); };
        code = runDesktop(d, cb);
        if (engine.quitRequested()) code = engine.exitCode();
    }
    Log::removeSink(sink);
    return code;
#else
    (void)o;
    std::cerr << "soothe: this build has no window; use --headless --script FILE\n";
    return 2;
#endif
}

}  // namespace soothe
