// A driver script played on one fresh engine, as `--headless --script` plays
// it. A "#> args ..." line gives the command line, as in tests/scripts/;
// data folders and the prefs file stay the fuzzer's own, and the run has a
// frame budget so that long waits do not stall the fuzzer.
#include <sstream>
#include <vector>

#include "FuzzSupport.h"
#include "app/HostSetup.h"
#include "app/Options.h"
#include "app/Run.h"
#include "app/ScriptRunner.h"
#include "core/Engine.h"

using namespace soothe;

namespace {
std::vector<std::string> argsOf(const std::string& script) {
    std::vector<std::string> args{"soothe"};
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("#> args ", 0) != 0) continue;
        std::istringstream words(line.substr(8));
        for (std::string w; words >> w;) args.push_back(w);
        break;
    }
    return args;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args = argsOf(script);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    std::string error;
    auto o = parseOptions(int(argv.size()), argv.data(), error);
    if (!o) return 0;
    o->dataDir = fuzz::dataDir();
    o->assetDir = fuzz::assetDir();
    o->prefs = (fuzz::scratch() / "prefs.json").string();
    if (o->width * o->height > 1920 * 1080) o->width = 1920, o->height = 1080;

    std::ostringstream out;
    RunHosts hosts = makeRunHosts(
        *o, [](const std::string&) {}, false);
    EngineConfig config = engineConfig(*o);
    hosts.configure(config);
    Engine engine(config);
    fuzz::shareClips(engine.resources());
    hosts.bind(engine);
    const std::string first = firstScene(engine, *o);
    if (first.empty() || !engine.start(first, o->scene.empty())) return 0;
    ScriptRunner runner(engine, out);
    runner.frameBudget = 240;
    std::istringstream in(script);
    const int code = runner.run(in, "fuzz");
    if (code != 0 && code != 2) fuzz::broken("exit code " + std::to_string(code));
    return 0;
}
