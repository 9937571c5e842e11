// The game's window module: the desktop platform on SDL, loaded by the
// binary only for a windowed run (see WindowModule.cpp). It takes the engine,
// renderer and runtime from the binary.

#include <iostream>

#include "app/Run.h"
#include "app/Runtime.h"
#include "app/WindowModule.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "platform/posix/PosixGameFiles.h"
#include "platform/posix/PosixPrefsStorage.h"
#include "platform/sdl/DesktopPlatform.h"
#include "render/Renderer.h"
#include "render/offscreen/HeadlessGl.h"

namespace soothe {
namespace {

int playInWindow(const Options& o) {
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

        PosixPrefsStorage prefs(prefsPath(o));
        PosixGameFiles files("");  // the paths are the data and asset folders' own
        Platform platform = desktop.platform();
        platform.prefs = &prefs;
        platform.files = &files;
        Runtime runtime(
            o, platform, [](const std::string& line) { std::cout << "engine\t" << line << std::endl; }, true);
        if (!runtime.start(err)) {
            std::cerr << "soothe: " << err << "\n";
            Log::removeSink(sink);
            return 2;
        }
        runtime.draw = [&] {
            int fbW = 0, fbH = 0;
            if (!desktop.drawable(fbW, fbH)) return;
            renderer.setScreen(fbW, fbH);
            renderer.draw(runtime.drawList());
        };
        // Pictures the last frame did not draw are let go; they load again on use.
        runtime.onLowMemory([&] { renderer.releaseUnused(); });
        desktop.setLifecycle({.back = [&] { runtime.back(); },
                              .pause = [&] { runtime.pause(); },
                              .resume = [&] { runtime.resume(); },
                              .lowMemory = [&] { runtime.lowMemory(); }});
        code = desktop.run([&](double dt) { return runtime.frame(dt); });
        if (runtime.quitRequested()) code = runtime.exitCode();
        // A play whose changes never reached the store must not end as a success.
        Prefs& saved = runtime.engine().prefs();
        saved.flush();
        if (saved.unsaved()) {
            std::cerr << "soothe: changes of this run are not in the prefs store (" << saved.lastError() << ")\n";
            if (code == 0) code = 3;
        }
    }
    Log::removeSink(sink);
    return code;
}

}  // namespace
}  // namespace soothe

extern "C" __attribute__((visibility("default"))) const soothe::WindowModule* sootheWindowModule() {
    static const soothe::WindowModule module{soothe::kWindowModuleVersion, &soothe::playInWindow,
                                             &soothe::render::makeSdlHeadless};
    return &module;
}
