#include "app/Runtime.h"

#include <algorithm>
#include <cmath>

#include "app/Run.h"
#include "core/BackKey.h"
#include "core/Engine.h"

namespace soothe {

namespace {
// A display frame a hair short of a step still runs it, the shortfall owed
// to the next: 60 Hz vsync jitter then gives one step a frame, not 0 and 2.
constexpr double kStepSlack = 0.1 * double(kGameStep);
}  // namespace

Runtime::Runtime(const Options& options, Platform platform, HostLog hostLog, bool openUrls)
    : options_(options), platform_(platform) {
    EngineConfig config = engineConfig(options_);
    config.prefs = platform_.prefs;
    config.files = platform_.files;
    if (platform_.host || platform_.app) {
        config.host = platform_.host;
        config.app = platform_.app;
        config.haptics = platform_.haptics;
    } else {
        hosts_ = makeRunHosts(options_, std::move(hostLog), openUrls);
        hosts_.configure(config);
        if (platform_.haptics) config.haptics = platform_.haptics;
    }
    engine_ = std::make_unique<Engine>(config);
    hosts_.bind(*engine_);
    engine_->audio().setOutputEnabled(platform_.sound != nullptr);
}

Runtime::~Runtime() = default;

bool Runtime::start(std::string& error) {
    const std::string first = firstScene(*engine_, options_);
    // --scene is a developer start: the game's start-up step is skipped.
    if (first.empty() || !engine_->start(first, options_.scene.empty())) {
        error = "no first scene to start";
        return false;
    }
    // The first frame counts from here: loading is not played catching up.
    if (platform_.clock) lastClock_ = platform_.clock->seconds();
    return true;
}

void Runtime::step(double realDt) { engine_->step(kGameStep, realDt); }

bool Runtime::frame(double realDt) {
    lastSteps_ = 0;
    if (platform_.input && !platform_.input->feed(engine_->input())) closed_ = true;
    if (closed_ || engine_->quitRequested()) return false;
    if (!(realDt > 0)) realDt = 0;  // a clock gone back, or not a number
    realPending_ += realDt;
    if (paused_) return true;

    pending_ += std::min(realDt, kMaxFrameSeconds);
    int due = 0;
    while (pending_ >= double(kGameStep) - kStepSlack) {
        pending_ -= double(kGameStep);
        ++due;
    }
    lastSteps_ = std::min(due, kMaxStepsPerFrame);
    // Real time goes with the steps, shared evenly; with none it waits for the next.
    for (int i = 0; i < lastSteps_ && !engine_->quitRequested(); ++i) {
        const double real = realPending_ / double(lastSteps_ - i);
        realPending_ -= real;
        step(real);
    }
    if (platform_.sound) platform_.sound->pump(engine_->audio());
    if (draw) draw();
    return !engine_->quitRequested();
}

bool Runtime::frame() {
    if (!platform_.clock) return frame(double(kGameStep));
    const double now = platform_.clock->seconds();
    const double dt = lastClock_ < 0 ? 0.0 : now - lastClock_;
    lastClock_ = now;
    return frame(dt);
}

const DrawList& Runtime::drawList() {
    engine_->buildDrawList(list_);
    return list_;
}

void Runtime::pause() {
    if (paused_) return;
    paused_ = true;
    engine_->audio().setOutputEnabled(false);
    // Fingers held when the game left cannot be lifted where it sees them.
    for (const Touch& t : engine_->input().touches()) engine_->input().fingerCancel(t.fingerId);
    // Prefs write every change through at once, so nothing waits to be saved.
}

void Runtime::resume() {
    if (!paused_) return;
    paused_ = false;
    pending_ = 0;  // the time away is not caught up
    if (platform_.clock && lastClock_ >= 0) {
        // but it is real time, and the next frame counts from now
        const double now = platform_.clock->seconds();
        realPending_ += std::max(now - lastClock_, 0.0);
        lastClock_ = now;
    }
    engine_->audio().setOutputEnabled(platform_.sound != nullptr);
}

bool Runtime::back() {
    const BackKey::Handler h = BackKey::handler();
    return h && !paused_ && h(*engine_);
}

void Runtime::lowMemory() {
    for (auto& drop : lowMemory_) drop();
}

void Runtime::onLowMemory(std::function<void()> drop) { lowMemory_.push_back(std::move(drop)); }

bool Runtime::quitRequested() const { return engine_->quitRequested(); }
int Runtime::exitCode() const { return engine_->exitCode(); }

}  // namespace soothe
