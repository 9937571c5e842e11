#include <algorithm>
#include <iostream>

#include "app/HostSetup.h"
#include "app/Run.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "platform/posix/PosixGameFiles.h"
#include "platform/posix/PosixPrefsStorage.h"

#ifdef SOOTHE_HAS_WINDOW
#include "platform/sdl/DesktopPlatform.h"
#include "render/Renderer.h"
#endif

namespace soothe {

int runWindowed(const Options& o) {
#ifdef SOOTHE_HAS_WINDOW
    const int sink = Log::addSink(
        [](LogLevel level, const std::string& text) { std::cout << logLevelName(level) << "\t" << text << std::endl; });
    int code = 0;
    {
        // The platform first: the renderer needs its GL context.
        DesktopOptions d;
        d.logicalWidth = o.width;
        d.logicalHeight = o.height;
        d.log = [](const std::string& line) { Log::error(line); };
        DesktopPlatform desktop(d);
        std::string err;
        Renderer renderer;
        renderer.setLog(d.log);
        if (!desktop.open(err) || !renderer.init(err)) {
            std::cerr << "soothe: " << err << "\n";
            Log::removeSink(sink);
            return 1;
        }

        RunHosts hosts = makeRunHosts(
            o, [](const std::string& line) { std::cout << "engine\t" << line << std::endl; }, true);
        PosixPrefsStorage prefs(prefsPath(o));
        PosixGameFiles files("");  // the paths are the data and asset folders' own
        EngineConfig config = engineConfig(o);
        config.prefs = &prefs;
        config.files = &files;
        hosts.configure(config);
        Engine engine(config);
        hosts.bind(engine);
        const std::string first = firstScene(engine, o);
        if (first.empty() || !engine.start(first, o.scene.empty())) {
            std::cerr << "soothe: no first scene to start\n";
            Log::removeSink(sink);
            return 2;
        }
        DrawList list;
        DesktopCallbacks cb;
        // A stalled frame must not jump the toys ahead; real time still counts.
        cb.step = [&](double dt) { engine.step(float(std::min(dt, 0.1)), dt); };
        cb.draw = [&](int fbW, int fbH) {
            engine.buildDrawList(list);
            renderer.setScreen(fbW, fbH);
            renderer.draw(list);
        };
        cb.input = &engine.input();
        cb.mixer = &engine.audio();
        cb.wantsQuit = [&] { return engine.quitRequested(); };
        code = desktop.run(cb);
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
