/*
 * Turns the parsed options into the engine's settings, the path of the prefs file and the name of
 * the first scene.
 */
#include "app/Run.h"

#include "core/Engine.h"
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
    // An empty build order gives an empty name, which Runtime::start() reports as an error.
    return order.empty() ? std::string() : order.front();
}

}  // namespace soothe
