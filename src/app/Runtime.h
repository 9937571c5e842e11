#pragma once
// One run of the game, whatever starts it (the desktop window, the headless
// driver, the web page, the phone's activity): the options and a platform
// in; the host stand-ins, the engine, its services and the first scene are
// put together here, once. An entry point owns only its own main and its
// platform folder: it builds a Platform, a Runtime on it, calls start(),
// then frame(realDt) once a display frame, and the lifecycle calls below
// when its system says so (docs/platform.md).
//
// The game clock is fixed: frame(realDt) runs the engine in steps of
// kGameStep, as many as the real time since the last frame holds (at most
// kMaxStepsPerFrame; past that the game slows instead of spiralling), then
// draws once. So a toy takes the same seconds at 25, 60 or 120 frames a
// second. Input queued between steps waits for the next one; each touch,
// press and release is seen by exactly one step.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameStep.h"
#include "app/HostSetup.h"
#include "app/Options.h"
#include "core/DrawList.h"
#include "core/Platform.h"

namespace soothe {

class Engine;

class Runtime {
public:
    // A longer display frame (a stall, a hidden tab) moves the game on by
    // this much only; real time still counts all of it.
    static constexpr double kMaxFrameSeconds = 0.1;
    // Steps one display frame may run to catch up; the rest of a slow
    // frame's time is dropped (the game slows rather than spiral).
    static constexpr int kMaxStepsPerFrame = 4;

    // `hostLog` receives the host stand-ins' lines ("host changeState 1");
    // `openUrls` lets the desktop host start the system browser (scripted
    // runs only record addresses). A platform's own host and app services
    // (platform.host / platform.app) replace the stand-ins.
    Runtime(const Options& options, Platform platform, HostLog hostLog, bool openUrls = false);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Engine& engine() { return *engine_; }
    const Options& options() const { return options_; }

    // Loads the first scene: --scene (a developer start that skips the
    // game's start-up step), or the first of the build order. False with
    // `error` when there is none or it is refused.
    bool start(std::string& error);

    // One display frame of `realDt` real seconds: the platform's input,
    // the fixed steps, the sound, then `draw` once. False once the player
    // closed the game (the input source said so) or the game quit.
    bool frame(double realDt);
    // The same, timed by the platform's clock (the first call runs no step).
    bool frame();
    // Steps the last frame ran (0..kMaxStepsPerFrame).
    int lastSteps() const { return lastSteps_; }
    // Called once a frame after the steps; draws drawList(). Unset: nothing drawn.
    std::function<void()> draw;
    // The current frame's draw list, built on each call.
    const DrawList& drawList();

    // --- lifecycle: every platform calls these ---
    // The game goes to the background: sound off, saves on disk, held
    // touches let go, and frames run no steps until resume().
    void pause();
    void resume();
    bool paused() const { return paused_; }
    // The system's Back key: the pause menu in a toy (or closes it), one
    // screen back elsewhere. False when the game has nowhere to go back to
    // (the platform may then do its own thing, such as leaving the app).
    bool back();
    // The system is short of memory: every handler drops what it can make
    // again (decoded pictures, say).
    void lowMemory();
    // Registered by whoever holds such things (the renderer's owner).
    void onLowMemory(std::function<void()> drop);

    bool quitRequested() const;
    int exitCode() const;

private:
    void step(double realDt);

    Options options_;
    Platform platform_;
    RunHosts hosts_;
    std::unique_ptr<Engine> engine_;
    DrawList list_;
    std::vector<std::function<void()>> lowMemory_;
    double pending_ = 0;      // real time not yet stepped, game clock
    double realPending_ = 0;  // real time not yet handed to a step
    double lastClock_ = -1;
    int lastSteps_ = 0;
    bool paused_ = false;
    bool closed_ = false;
};

}  // namespace soothe
