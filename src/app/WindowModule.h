#pragma once
// What the window module (soothe-window.so, beside the binary) hands the
// binary: the windowed play and SDL's offscreen driver. The binary loads it
// only when one of them is asked for, so headless runs never load SDL.

#include <memory>
#include <string>

#include "app/Options.h"

namespace soothe {
namespace render {
class HeadlessGl;
}

// Bumped whenever this table changes: a module left from another build is refused.
constexpr int kWindowModuleVersion = 1;

struct WindowModule {
    int version;
    int (*play)(const Options& o);
    std::unique_ptr<render::HeadlessGl> (*sdlHeadless)(std::string& err);
};

}  // namespace soothe

// The module's one entry point.
extern "C" const soothe::WindowModule* sootheWindowModule();
