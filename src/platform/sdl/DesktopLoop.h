#pragma once
// The desktop window loop. It knows nothing of the engine: the app wires it
// with callbacks. Each SDL frame: events -> Input, step(dt), audio, draw
// frame(), swap. Closing the window (or wantsQuit) returns 0.
//
// Mouse: the left button is the pointer (finger 0); the right button holds a
// second finger (id 1) where it was pressed until released, so two-finger
// toys can be tried with a mouse. Touch screens give real fingers. F11
// toggles fullscreen.

#include <functional>
#include <string>

#include "core/AudioMixer.h"
#include "core/DrawList.h"
#include "core/Input.h"
#include "render/Renderer.h"

namespace soothe {

struct DesktopOptions {
    std::string title = "Soothe";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // The game's screen pixels for a drawable of this shape; other shapes
    // extend them along their long side (see ScreenFit.h).
    int logicalWidth = 1920, logicalHeight = 1080;
    std::function<void(const std::string&)> log;  // problems, one line each; stderr if empty
};

struct DesktopCallbacks {
    std::function<void(double dt)> step;
    std::function<const DrawList&()> frame;
    Input* input = nullptr;
    AudioMixer* mixer = nullptr;  // optional: no sound without it
    std::function<bool()> wantsQuit;
    // Once, when the window and renderer exist: preload sprites, set a font.
    std::function<void(Renderer&)> ready;
};

// Returns 0 when closed, 1 when no window or GL context could be made.
int runDesktop(const DesktopOptions& options, DesktopCallbacks& callbacks);

}  // namespace soothe
