/*
 * Runs a whole desktop session in one call: it starts SDL, opens the window, renderer and sound,
 * then repeats frames until something asks to stop. Each pass turns SDL events into Input state,
 * advances the app by the measured time, feeds the sound device and draws. The window, renderer
 * and sound device are locals of run, so they last only as long as the loop, and what the ready
 * callback receives must not be kept beyond it.
 */
#include "platform/sdl/DesktopLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "core/ScreenFit.h"
#include "platform/sdl/AudioOut.h"
#include "platform/sdl/GlWindow.h"
#include "platform/sdl/InputFeed.h"

namespace soothe {

namespace {

constexpr double kMaxStep = 0.1;  // after a stall, the game does not leap ahead

// SDL stays initialised exactly as long as the loop runs.
struct SdlSession {
    bool video = false, audio = false;
    SdlSession() {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as fingers
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        video = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        // Sound is tried only once video works. The two flags make the destructor quit just what
        // was started.
        audio = video && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    ~SdlSession() {
        if (audio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

class Desktop {
public:
    Desktop(const DesktopOptions& o, DesktopCallbacks& cb) : options_(o), cb_(cb) {
        log_ = o.log ? o.log : [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    }

    int run() {
        // The order of these locals matters: they are destroyed in reverse, so sound and renderer
        // go before the window with its GL context, and SDL quits last.
        SdlSession sdl;
        if (!sdl.video) return fail(std::string("SDL video: ") + SDL_GetError());
        std::string err;
        sdl::GlWindow window;
        if (!window.open(options_.title, options_.width, options_.height, options_.fullscreen, err)) return fail(err);
        const bool synced = window.setVsync(options_.vsync);

        Renderer renderer;
        renderer.setLog(log_);
        if (!renderer.init(err)) return fail(err);

        sdl::AudioOut audio;
        if (cb_.mixer) {
            // A missing device is logged and the session goes on silently; the mixer is told
            // whether its output is wanted.
            const bool on = sdl.audio && audio.open(err);
            if (!on) log_(sdl.audio ? err : std::string("no sound: ") + SDL_GetError());
            cb_.mixer->setOutputEnabled(on);
        }
        if (cb_.ready) cb_.ready(renderer);

        // Seconds per counter unit: at 1,000,000 units a second, a difference of 16,667 is about
        // 0.0167 s.
        const double tick = 1.0 / double(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        // Stays -1 while the loop runs; pollEvents sets it to 0 on closing.
        int result = -1;
        while (result < 0) {
            result = pollEvents(window);
            if (result >= 0 || (cb_.wantsQuit && cb_.wantsQuit())) break;
            const Uint64 now = SDL_GetPerformanceCounter();
            // A stall of 0.5 s gives a step of 0.1. As last still moves on to now, the other 0.4 s
            // is dropped and not caught up later.
            const double dt = std::min(double(now - last) * tick, kMaxStep);
            last = now;
            int fbW = 0, fbH = 0;
            window.drawableSize(fbW, fbH);
            // Set before step, so the game computes with the size this frame is drawn at.
            if (cb_.input) setScreen(*cb_.input, fbW, fbH);
            if (cb_.step) cb_.step(dt);
            // Comes before the minimized check, so sound and game keep running while nothing is
            // drawn.
            if (cb_.mixer) audio.pump(*cb_.mixer);
            if (window.minimized()) {
                capFrameRate(now, tick);  // nothing to show, and swaps would not wait
                continue;
            }
            renderer.setScreen(fbW, fbH);
            if (cb_.frame) renderer.draw(cb_.frame());
            window.swap();
            if (!synced) capFrameRate(now, tick);
        }
        if (cb_.mixer) cb_.mixer->setOutputEnabled(false);
        return 0;
    }

private:
    int fail(const std::string& why) {
        log_("desktop: " + why);
        return 1;
    }

    // Returns 0 when the window closes, -1 to go on.
    int pollEvents(sdl::GlWindow& window) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    return 0;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) return 0;
                    // The release of a held button may go to another window, which would leave the
                    // pointer stuck down.
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && cb_.input) feed_.releaseAll(*cb_.input);
                    break;
                case SDL_KEYDOWN:
                    // Key repeat is ignored, or holding F11 would flip the mode back and forth.
                    if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) window.toggleFullscreen();
                    break;
                default:
                    if (cb_.input) {
                        int w = 0, h = 0, fbW = 0, fbH = 0;
                        // Measured for each event, because an earlier one in the same batch may
                        // have resized the window, and positions are scaled by these sizes.
                        window.windowSize(w, h);
                        window.drawableSize(fbW, fbH);
                        setScreen(*cb_.input, fbW, fbH);
                        feed_.handle(e, *cb_.input, w, h);
                    }
                    break;
            }
        }
        return -1;
    }

    // The game's screen is the whole drawable, whatever its shape.
    void setScreen(Input& input, int fbW, int fbH) const {
        const ScreenSize s = screenPixels(fbW, fbH, options_.logicalWidth, options_.logicalHeight);
        input.setScreenSize(s.width, s.height);
    }

    // Without vsync the loop would spin; hold it near 60 frames a second.
    static void capFrameRate(Uint64 frameStart, double tick) {
        const double spent = double(SDL_GetPerformanceCounter() - frameStart) * tick;
        // If 10 ms are spent, about 6.67 remain, and the cast makes that a delay of 6 ms.
        if (spent < 1.0 / 60.0) SDL_Delay(Uint32((1.0 / 60.0 - spent) * 1000.0));
    }

    // Both are references, so the caller's objects must outlive run.
    const DesktopOptions& options_;
    DesktopCallbacks& cb_;
    std::function<void(const std::string&)> log_;
    sdl::InputFeed feed_;
};

}  // namespace

int runDesktop(const DesktopOptions& options, DesktopCallbacks& callbacks) { return Desktop(options, callbacks).run(); }

}  // namespace soothe
