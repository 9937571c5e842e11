#pragma once
// The desktop platform: an SDL window with its GL context, the sound device,
// mouse, touch and keys, and the real-time clock. It knows nothing of the
// engine or the renderer: the app opens it, makes its renderer on the GL
// context, hands platform() to its runtime and runs frames with a callback.
// Each frame: frame(realDt) (which reads the events through the platform's
// input source, steps, sounds and draws), then the swap. Closing the window
// ends the run (the input source says so), as does frame returning false.
//
// Escape is the phone's Back key; minimising the window pauses the game
// until it is shown again.
//
// Mouse: the left button is the pointer (finger 0); the right button holds a
// second finger (id 1) where it was pressed until released, so two-finger
// toys can be tried with a mouse. Touch screens give real fingers. F11
// toggles fullscreen.

#include <functional>
#include <memory>
#include <string>

#include "core/Platform.h"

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

// What the window's system events ask of the game; unset ones are ignored.
struct DesktopLifecycle {
    std::function<void()> back;
    std::function<void()> pause, resume;
    std::function<void()> lowMemory;
};

class DesktopPlatform {
public:
    explicit DesktopPlatform(DesktopOptions options);
    ~DesktopPlatform();
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    // Opens the window with a current GL context and the sound device (a
    // missing sound device is logged, not fatal). False when no window or GL
    // context could be made.
    bool open(std::string& error);
    // Calls frame(realDt) once a display frame until it returns false; 0,
    // or 1 when not open.
    int run(const std::function<bool(double realDt)>& frame);
    // Clock, sound output (null without a device) and input of this
    // desktop; the app adds prefs, files, host and app services.
    Platform platform();
    void setLifecycle(DesktopLifecycle lifecycle);
    // The framebuffer to draw into; false while there is nothing to show
    // (the window is minimised).
    bool drawable(int& framebufferWidth, int& framebufferHeight) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace soothe
