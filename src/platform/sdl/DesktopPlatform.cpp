/*
 * Runs the game in an SDL window. open() makes the window, then vsync and sound, and platform()
 * hands out the clock, sound and input, which live in Impl. run() calls the app's frame over and
 * over; within it the app has the input source drain SDL's queue, which feeds the game's input and
 * calls the lifecycle callbacks. A quit event makes feed() return false, and the run ends once
 * frame returns false too.
 */
#include "platform/sdl/DesktopPlatform.h"

#include <SDL.h>

#include <cstdio>

#include "core/Input.h"
#include "core/ScreenFit.h"
#include "platform/sdl/AudioOut.h"
#include "platform/sdl/GlWindow.h"
#include "platform/sdl/InputFeed.h"

namespace soothe {

namespace {

// SDL stays initialised exactly as long as the platform lives.
struct SdlSession {
    // Each flag records a subsystem that did start, so the destructor shuts down just those. Audio
    // is not tried without video.
    bool video = false, audio = false;
    SdlSession() {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as fingers
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        video = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        audio = video && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    ~SdlSession() {
        if (audio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

class SdlClock : public Clock {
public:
    // The ticks are subtracted as integers before the conversion, so a large counter value costs
    // no precision.
    double seconds() const override { return double(SDL_GetPerformanceCounter() - start_) * tick_; }

private:
    Uint64 start_ = SDL_GetPerformanceCounter();
    double tick_ = 1.0 / double(SDL_GetPerformanceFrequency());
};

// The window's events: input for the game, closing, fullscreen, focus.
class SdlEvents : public InputSource {
public:
    SdlEvents(sdl::GlWindow& window, const DesktopOptions& options) : window_(window), options_(options) {}
    DesktopLifecycle lifecycle;

    bool feed(Input& input) override {
        // The game's screen is the whole drawable, whatever its shape.
        int w = 0, h = 0;
        // Window size and drawable size can differ on a high-density display: events come in
        // window points, while the game's screen follows the drawable's shape.
        const auto measure = [&] {
            int fbW = 0, fbH = 0;
            window_.windowSize(w, h);
            window_.drawableSize(fbW, fbH);
            const ScreenSize screen = screenPixels(fbW, fbH, options_.logicalWidth, options_.logicalHeight);
            input.setScreenSize(screen.width, screen.height);
        };
        measure();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    return false;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
                    // The releases may go to another window from here on, so whatever is held
                    // would stay held.
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) feed_.releaseAll(input);
                    // Measured again at once, so the events still in the queue are converted with
                    // the new size.
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) measure();
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                        feed_.releaseAll(input);
                        call(lifecycle.pause);
                    }
                    if (e.window.event == SDL_WINDOWEVENT_RESTORED) call(lifecycle.resume);
                    break;
                case SDL_APP_LOWMEMORY:
                    call(lifecycle.lowMemory);
                    break;
                case SDL_KEYDOWN:
                    // A held key sends repeats; without this check fullscreen would flip back and
                    // forth.
                    if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) window_.toggleFullscreen();
                    if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && !e.key.repeat)
                        call(lifecycle.back);
                    feed_.handleKey(e, input);
                    break;
                default:
                    feed_.handle(e, input, w, h);
                    break;
            }
        }
        return true;
    }

private:
    static void call(const std::function<void()>& f) {
        if (f) f();
    }
    sdl::GlWindow& window_;
    const DesktopOptions& options_;
    sdl::InputFeed feed_;
};

}  // namespace

// The order of the members matters: they are destroyed in reverse, so the window and the sound
// device go before SDL shuts down, and `events` is built after the window and options it refers
// to.
struct DesktopPlatform::Impl {
    DesktopOptions options;
    std::function<void(const std::string&)> log;
    SdlSession sdl;
    sdl::GlWindow window;
    sdl::AudioOut audio;
    SdlClock clock;
    SdlEvents events{window, options};
    bool open = false, synced = false, sound = false;

    explicit Impl(DesktopOptions o) : options(std::move(o)) {
        log = options.log ? options.log : [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    }
    // `why` and `error` may be the same string, as in open(): the joined text is complete before
    // it is assigned. Returns false so that a caller can return the call itself.
    bool fail(const std::string& why, std::string& error) {
        error = "desktop: " + why;
        log(error);
        return false;
    }
    // Without vsync the loop would spin; hold it near 60 frames a second.
    void capFrameRate(double frameStart) const {
        const double spent = clock.seconds() - frameStart;
        // A frame that took 10 ms leaves 6.67 ms, cut to a delay of 6; one over 16.67 ms gets
        // none.
        if (spent < 1.0 / 60.0) SDL_Delay(Uint32((1.0 / 60.0 - spent) * 1000.0));
    }
};

DesktopPlatform::DesktopPlatform(DesktopOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}
DesktopPlatform::~DesktopPlatform() = default;

bool DesktopPlatform::open(std::string& error) {
    Impl& m = *impl_;
    if (m.open) return true;
    if (!m.sdl.video) return m.fail(std::string("SDL video: ") + SDL_GetError(), error);
    const DesktopOptions& o = m.options;
    if (!m.window.open(o.title, o.width, o.height, o.fullscreen, error)) return m.fail(error, error);
    // Tells run() whether the swap sets the pace or capFrameRate() has to.
    m.synced = m.window.setVsync(o.vsync);
    std::string why;
    m.sound = m.sdl.audio && m.audio.open(why);
    // `why` is filled only if a device was tried; when the audio subsystem did not start, the text
    // comes from SDL.
    if (!m.sound) m.log(m.sdl.audio ? why : std::string("no sound: ") + SDL_GetError());
    m.open = true;
    return true;
}

// Call it after open(), since until then the sound is null. The pointers lead into Impl and end
// with this object.
Platform DesktopPlatform::platform() {
    Platform p;
    p.clock = &impl_->clock;
    p.sound = impl_->sound ? &impl_->audio : nullptr;
    p.input = &impl_->events;
    return p;
}

void DesktopPlatform::setLifecycle(DesktopLifecycle lifecycle) { impl_->events.lifecycle = std::move(lifecycle); }

bool DesktopPlatform::drawable(int& framebufferWidth, int& framebufferHeight) const {
    if (!impl_->open || impl_->window.minimized()) return false;
    impl_->window.drawableSize(framebufferWidth, framebufferHeight);
    return true;
}

// realDt runs from the start of one frame to the start of the next, so it includes the swap and
// any delay. The first is close to 0.
int DesktopPlatform::run(const std::function<bool(double realDt)>& frame) {
    Impl& m = *impl_;
    if (!m.open) return 1;
    double last = m.clock.seconds();
    for (;;) {
        const double now = m.clock.seconds();
        const double dt = now - last;
        last = now;
        // Leaves before the swap, so what the last call drew is not shown.
        if (!frame(dt)) break;
        // Frames go on while minimised, because the event that restores the window is read inside
        // frame.
        if (m.window.minimized()) {
            m.capFrameRate(now);  // nothing to show, and swaps would not wait
            continue;
        }
        m.window.swap();
        if (!m.synced) m.capFrameRate(now);
    }
    return 0;
}

}  // namespace soothe
