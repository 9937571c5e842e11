#pragma once
#include <iosfwd>

#include "app/Options.h"

namespace soothe {
class Engine;
struct EngineConfig;
// Engine settings from the command line; the run adds its platform.
EngineConfig engineConfig(const Options& o);
// The prefs file of a run: --prefs, or the user's data folder.
std::string prefsPath(const Options& o);
// The first scene: --scene, or the first of the build order.
std::string firstScene(Engine& e, const Options& o);
int runHeadless(const Options& o, std::ostream& out);
int runWindowed(const Options& o);
}  // namespace soothe
