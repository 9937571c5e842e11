// The desktop platform under SDL's offscreen video driver and dummy sound: input
// mapping, quitting, the keys and window events of the lifecycle, and the
// sound queue kept short. Each test's frame does what the runtime's does:
// the platform's input, the test's step, sound, the draw.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "core/AudioMixer.h"
#include "core/DrawList.h"
#include "core/Input.h"
#include "platform/sdl/AudioOut.h"
#include "platform/sdl/DesktopPlatform.h"
#include "render/Renderer.h"
#include "render/offscreen/OffscreenContext.h"

namespace soothe::test {
namespace {

// SDL unloads the GL driver after every run, and Mesa's driver leaves a few
// bytes behind when unloaded; a context held for the whole binary keeps the
// driver loaded, so the sanitizers only see leaks of ours.
class DriverHold : public ::testing::Environment {
public:
    void SetUp() override {
        // A failure is only printed: the tests can run without this context, but the driver may
        // then be unloaded between them.
        std::string err;
        if (!hold_.init(16, 16, err, OffscreenBackend::Egl)) std::fprintf(stderr, "no EGL to hold: %s\n", err.c_str());
    }

private:
    OffscreenContext hold_;
};
// Runs during static initialisation, so the environment is registered before the tests start.
// GoogleTest takes ownership of the object and deletes it, so it must not be deleted here.
const auto* const kDriverHold = ::testing::AddGlobalTestEnvironment(new DriverHold);

// Runs the real desktop loop with hooks a test fills in before calling run(): step, wantsQuit,
// lifecycle and mixer. Events pushed from step wait in SDL's queue until the next frame's feed(),
// so a test pushes in one frame and checks the result in the following one.
class DesktopLoop : public ::testing::Test {
protected:
    void SetUp() override {
        // Both variables must be set before SDL starts its video and audio, which happens inside
        // run(); the 1 replaces values already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        options.log = [this](const std::string& line) { logLines.push_back(line); };
    }
    // Opens the platform, makes the app's renderer on its context, runs.
    int run() {
        DesktopPlatform desktop(options);
        std::string err;
        if (!desktop.open(err)) {
            ADD_FAILURE() << "open failed: " << err;
            // The nonzero result also fails the caller's EXPECT_EQ(run(), 0).
            return 1;
        }
        // Declared after the platform so that it is destroyed first, while the GL context its
        // resources belong to still exists.
        Renderer renderer;
        if (!renderer.init(err)) {
            ADD_FAILURE() << "renderer: " << err;
            return 1;
        }
        const Platform p = desktop.platform();
        EXPECT_NE(p.clock, nullptr);
        EXPECT_NE(p.input, nullptr);
        desktop.setLifecycle(lifecycle);
        // Without a sound device nothing would take samples out of the queue, so the mixer's
        // output is then left off.
        if (mixer) mixer->setOutputEnabled(p.sound != nullptr);
        return desktop.run([&](double dt) {
            // A quit request ends the loop here, before step and draw, so the quitting frame
            // counts in neither.
            if (!p.input->feed(input)) return false;
            if (step) step(dt);
            // Pumped after step, so sound mixed in this frame goes out in the same frame.
            if (mixer && p.sound) p.sound->pump(*mixer);
            int w = 0, h = 0;
            if (desktop.drawable(w, h)) {
                ++draws;
                renderer.setScreen(w, h);
                renderer.draw(list);
            }
            // Asked last, so the frame that stops the loop has still been stepped, pumped and
            // drawn.
            return !(wantsQuit && wantsQuit());
        });
    }
    // SDL_PushEvent returns 1 only when the event was queued; 0 means it was filtered out and a
    // negative value is an error.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // The which argument names the source mouse; SDL_TOUCH_MOUSEID marks an event SDL makes up
    // from a touch.
    static void mouseButton(bool down, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        push(e);
    }
    static void mouseMove(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    // SDL gives finger positions as fractions of the window, 0 to 1 with y down, unlike the pixels
    // of mouse events.
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 5;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    // Returns null when no finger has the id, so the tests assert on it before reading through it.
    const Touch* touch(int32_t id) const {
        for (const Touch& t : input.touches())
            if (t.fingerId == id) return &t;
        return nullptr;
    }

    static void key(SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        push(e);
    }
    static void windowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        push(e);
    }

    DesktopOptions options;
    DesktopLifecycle lifecycle;
    std::function<void(double dt)> step;
    std::function<bool()> wantsQuit;
    AudioMixer* mixer = nullptr;
    Input input;
    DrawList list;
    std::vector<std::string> logLines;
    int draws = 0;
};

// Copies the value first, so the argument is evaluated once; the do/while makes the macro a single
// statement.
#define EXPECT_VEC2(actual, ex, ey)     \
    do {                                \
        const Vec2 v_ = (actual);       \
        EXPECT_NEAR(v_.x, (ex), 0.01f); \
        EXPECT_NEAR(v_.y, (ey), 0.01f); \
    } while (0)

TEST_F(DesktopLoop, MouseAndFingersArriveInGameScreenPixels) {
    // The 1280x720 window shows the 1920x1080 screen: 1.5 game px per window px, y flipped.
    const std::vector<std::function<void()>> frames = {
        [&] { mouseButton(true, SDL_BUTTON_LEFT, 640, 360); },
        [&] {
            EXPECT_TRUE(input.mouseButtonDown());
            EXPECT_VEC2(input.mousePosition(), 960, 540);
            mouseMove(320, 180);
            mouseButton(true, SDL_BUTTON_RIGHT, 960, 180);
        },
        [&] {
            EXPECT_TRUE(input.mouseButton());
            // Window (320, 180) becomes x = 320 * 1.5 = 480 and y = (720 - 180) * 1.5 = 810.
            EXPECT_VEC2(input.mousePosition(), 480, 810);
            // The right button acts as a second finger with id 1, which lets a mouse try out
            // two-finger play.
            ASSERT_NE(touch(1), nullptr);
            EXPECT_EQ(touch(1)->phase, TouchPhase::Began);
            EXPECT_VEC2(touch(1)->position, 1440, 810);
            mouseMove(100, 100);  // the right-button finger stays put
            // Released at (0, 0) on purpose: the finger must end where it was pressed, at (1440,
            // 810), whatever position the release carries.
            mouseButton(false, SDL_BUTTON_RIGHT, 0, 0);
        },
        [&] {
            ASSERT_NE(touch(1), nullptr);
            EXPECT_EQ(touch(1)->phase, TouchPhase::Ended);
            EXPECT_VEC2(touch(1)->position, 1440, 810);
            mouseButton(false, SDL_BUTTON_LEFT, 100, 100);
        },
        [&] {
            EXPECT_TRUE(input.mouseButtonUp());
            finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f);
            // If it counted, the pointer would jump to the window's corner, (0, 1080) in game
            // pixels, and the next frame's check would fail.
            mouseButton(true, SDL_BUTTON_LEFT, 0, 0, SDL_TOUCH_MOUSEID);  // echo of the touch: ignored
        },
        [&] {
            ASSERT_NE(touch(0), nullptr);  // the first real finger is finger 0, the pointer
            EXPECT_VEC2(touch(0)->position, 480, 540);
            EXPECT_VEC2(input.mousePosition(), 480, 540);
            finger(SDL_FINGERDOWN, 78, 0.75f, 0.5f);
            finger(SDL_FINGERMOTION, 77, 0.5f, 0.25f);
        },
        [&] {
            ASSERT_NE(touch(1), nullptr);
            EXPECT_VEC2(touch(1)->position, 1440, 540);
            // SDL's finger 77 keeps the small id 0 as it moves: (0.5, 0.25) is x = 960 and y = (1
            // - 0.25) * 1080 = 810.
            EXPECT_VEC2(touch(0)->position, 960, 810);
            EXPECT_EQ(touch(0)->phase, TouchPhase::Moved);
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            push(quit);
        },
    };
    size_t frame = 0;
    step = [&](double dt) {
        EXPECT_GE(dt, 0.0);
        // Comes after the platform's feed() and before the checks, so they see the events pushed
        // one frame earlier.
        input.beginFrame();
        if (frame < frames.size()) frames[frame]();
        ++frame;
    };
    EXPECT_EQ(run(), 0);
    // All seven entries ran and the quit stopped the loop before an eighth step.
    EXPECT_EQ(frame, frames.size());
    EXPECT_EQ(draws, int(frame));  // the app's renderer drew every frame
}

TEST_F(DesktopLoop, SoundQueueStaysShortAndClosingTheWindowReturns) {
    AudioClip tone;
    tone.samples.assign(48000, 0.25f);
    AudioMixer mixer;
    mixer.start(&tone, 1, true, 0);
    // The local mixer hides the fixture's member of the same name, hence this->. It must outlive
    // run(), which uses it through the pointer.
    this->mixer = &mixer;
    int frame = 0;
    size_t worstBacklog = 0, mixed = 0;
    step = [&](double) {
        worstBacklog = std::max(worstBacklog, mixer.queuedFrames());  // left over after the last pump
        // The stall mixes half a second at once, as much as 30 normal frames, which the output has
        // to cut down to its limit.
        mixer.advance(frame == 10 ? 0.5 : 1.0 / 60.0);                // one long stall in between
        mixed += mixer.queuedFrames();
        if (++frame == 30) {
            SDL_Event close{};
            // Only the window's close event is pushed, without SDL_QUIT, so the platform itself
            // has to treat it as the end.
            close.type = SDL_WINDOWEVENT;
            close.window.event = SDL_WINDOWEVENT_CLOSE;
            push(close);
        }
    };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(frame, 30);
    // The message is built only on failure, when the list has a first line to show.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
    // Guards the check below, which an empty queue would pass without any sound having been mixed.
    EXPECT_GT(mixed, 0u) << "the loop never enabled the mixer's output";
    EXPECT_LE(worstBacklog, size_t(sdl::AudioOut::kMaxBacklogSeconds * AudioMixer::kSampleRate));
}

TEST_F(DesktopLoop, AFrameThatSaysStopEndsTheLoop) {
    int steps = 0;
    step = [&](double) { ++steps; };
    // Read after the third step in the same frame, so a fourth step would mean the loop ignored
    // the false it was given.
    wantsQuit = [&] { return steps == 3; };
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(steps, 3);
}

TEST_F(DesktopLoop, EscapeIsBackAndMinimisingPausesUntilShown) {
    std::vector<std::string> calls;
    lifecycle.back = [&] { calls.push_back("back"); };
    lifecycle.pause = [&] { calls.push_back("pause"); };
    lifecycle.resume = [&] { calls.push_back("resume"); };
    lifecycle.lowMemory = [&] { calls.push_back("lowMemory"); };
    int frame = 0;
    step = [&](double) {
        input.beginFrame();
        switch (frame++) {
            case 0:
                key(SDLK_ESCAPE);
                key(SDLK_a);  // other keys are not Back
                break;
            case 1:
                mouseButton(true, SDL_BUTTON_LEFT, 640, 360);
                break;
            case 2:
                EXPECT_TRUE(input.mouseButton());
                windowEvent(SDL_WINDOWEVENT_MINIMIZED);
                break;
            case 3:
                // The step still runs while minimised, and this test needs it to, since the
                // restore event is pushed from here.
                EXPECT_FALSE(input.mouseButton()) << "a press held while minimised stays held";
                windowEvent(SDL_WINDOWEVENT_RESTORED);
                break;
            case 4: {
                SDL_Event low{};
                low.type = SDL_APP_LOWMEMORY;
                push(low);
                break;
            }
        }
    };
    // One frame more than the cases above, so the low-memory event pushed in the fifth frame is
    // handled before the loop ends.
    wantsQuit = [&] { return frame == 6; };
    EXPECT_EQ(run(), 0);
    // Compares the whole list, so a callback that came twice, out of order or for the A key would
    // fail too.
    EXPECT_EQ(calls, (std::vector<std::string>{"back", "pause", "resume", "lowMemory"}));
}

}  // namespace
}  // namespace soothe::test
