#pragma once
// The desktop platform: an SDL window with its GL context, the sound device,
// mouse, touch and keys, and the real-time clock. It knows nothing of the
// engine or the renderer: the app opens it, makes its renderer on the GL
// context, and runs frames with callbacks. Each frame: events -> Input,
// step(dt), sound, draw(framebuffer size), swap. Closing the window (or
// wantsQuit) ends the run.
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

struct DesktopCallbacks {
    std::function<void(double dt)> step;
    // Draws the frame into the window's framebuffer of this size.
    std::function<void(int framebufferWidth, int framebufferHeight)> draw;
    Input* input = nullptr;
    AudioMixer* mixer = nullptr;  // optional: no sound without it
    std::function<bool()> wantsQuit;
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
    // Frames until the window closes or wantsQuit; 0, or 1 when not open.
    int run(DesktopCallbacks& callbacks);
    // Clock, sound output and input of this desktop; the app adds prefs,
    // host and app services.
    Platform platform();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace soothe
