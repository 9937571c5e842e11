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
// Plays `o.script` with no window. `leave`, when given, is called with the
// exit code once the game is taken down and everything it writes is out
// (shots, prefs, the log), before the offscreen GL context is let go: the
// binary leaves there and lets the system take back the driver's memory.
using Leave = void (*)(int code);
int runHeadless(const Options& o, std::ostream& out, Leave leave = nullptr);
int runWindowed(const Options& o);
}  // namespace soothe
