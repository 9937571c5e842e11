#include <filesystem>
#include <fstream>
#include <ostream>

#include "app/Run.h"
#include "app/Runtime.h"
#include "app/Screenshot.h"
#include "app/ScriptRunner.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "platform/posix/PosixGameFiles.h"
#include "platform/posix/PosixPrefsStorage.h"

namespace soothe {

int runHeadless(const Options& o, std::ostream& out, Leave leave) {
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
    // GL starts while the data loads. It outlives the game: a run that leaves
    // at once skips only taking the driver down.
    const std::shared_ptr<ScreenshotStart> shots = beginScreenshots(o.script, o.width, o.height);
    const int sink = Log::addSink([&out](LogLevel level, const std::string& text) {
        out << logLevelName(level) << "\t" << text << "\n";
        out.flush();
    });
    int code = 0;
    {
        // The script is the input and the clock; nothing sounds.
        PosixPrefsStorage prefs(prefsPath(o));
        PosixGameFiles files("");  // the paths are the data and asset folders' own
        Platform platform;
        platform.prefs = &prefs;
        platform.files = &files;
        // A scripted play records addresses instead of starting a browser.
        Runtime runtime(
            o, platform,
            [&out](const std::string& line) {
                out << "engine\t" << line << "\n";
                out.flush();
            },
            false);
        Engine& engine = runtime.engine();
        engine.onSceneLoaded = [&out](const std::string& name) {
            out << "engine\tscene " << name << "\n";
            out.flush();
        };
        std::string error;
        if (!runtime.start(error)) {
            out << "error\t" << error << "\n";
            code = 2;
        } else {
            ScriptRunner runner(engine, out);
            runner.shot = makeScreenshotter(engine, o.width, o.height, shots);
            code = runner.run(script, o.script);
            if (code == 0 && engine.quitRequested()) code = engine.exitCode();
            engine.prefs().flush();
            if (engine.prefs().unsaved()) {
                out << "error\tchanges of this run are not in the prefs store (" << engine.prefs().lastError() << ")\n";
                if (code == 0) code = 3;
            }
        }
    }
    Log::removeSink(sink);
    out.flush();
    if (leave) leave(code);
    return code;
}

}  // namespace soothe
