#include <filesystem>
#include <fstream>
#include <ostream>

#include "app/HostSetup.h"
#include "app/Run.h"
#include "app/Screenshot.h"
#include "app/ScriptRunner.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "platform/posix/PosixGameFiles.h"
#include "platform/posix/PosixPrefsStorage.h"

namespace soothe {

EngineConfig engineConfig(const Options& o) {
    EngineConfig c;
    c.dataDir = o.dataDir;
    c.assetDir = o.assetDir;
    c.seed = o.seed;
    c.width = o.width;
    c.height = o.height;
    return c;
}

std::string prefsPath(const Options& o) { return o.prefs.empty() ? PosixPrefsStorage::defaultFile() : o.prefs; }

std::string firstScene(Engine& e, const Options& o) {
    if (!o.scene.empty()) return o.scene;
    const auto& order = e.resources().buildOrder();
    return order.empty() ? std::string() : order.front();
}

int runHeadless(const Options& o, std::ostream& out) {
    std::error_code ec;
    if (std::filesystem::is_directory(o.script, ec)) {
        out << "error\tcannot open script " << o.script << ": it is a folder\n";
        return 2;
    }
    std::ifstream script(o.script, std::ios::binary);
    if (!script) {
        out << "error\tcannot open script " << o.script << "\n";
        return 2;
    }
    const int sink = Log::addSink([&out](LogLevel level, const std::string& text) {
        out << logLevelName(level) << "\t" << text << "\n";
        out.flush();
    });
    int code = 0;
    {
        // A scripted play records addresses instead of starting a browser.
        RunHosts hosts = makeRunHosts(
            o,
            [&out](const std::string& line) {
                out << "engine\t" << line << "\n";
                out.flush();
            },
            false);
        PosixPrefsStorage prefs(prefsPath(o));
        PosixGameFiles files("");  // the paths are the data and asset folders' own
        EngineConfig config = engineConfig(o);
        config.prefs = &prefs;
        config.files = &files;
        hosts.configure(config);
        std::shared_ptr<ScreenshotStart> shots = beginScreenshots(o.script);  // GL starts while the data loads
        Engine engine(config);
        hosts.bind(engine);
        engine.onSceneLoaded = [&out](const std::string& name) {
            out << "engine\tscene " << name << "\n";
            out.flush();
        };
        const std::string first = firstScene(engine, o);
        // --scene is a developer start: the game's start-up step is skipped.
        if (first.empty() || !engine.start(first, o.scene.empty())) {
            out << "error\tno first scene to start\n";
            code = 2;
        } else {
            ScriptRunner runner(engine, out);
            runner.shot = makeScreenshotter(engine, o.width, o.height, shots);
            code = runner.run(script, o.script);
            if (code == 0 && engine.quitRequested()) code = engine.exitCode();
        }
    }
    Log::removeSink(sink);
    return code;
}

}  // namespace soothe
