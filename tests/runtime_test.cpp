// The runtime under every entry point, on a simulated display: the fixed game
// clock at any frame rate, every press and release seen by exactly one step,
// and the lifecycle calls a platform makes.

#include "app/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "core/AudioMixer.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/MemoryPrefsStorage.h"
#include "core/SceneNames.h"
#include "support/Probe.h"
#include "support/RunServices.h"
#include "support/Speaker.h"

namespace soothe::test {
namespace {

Options sceneOptions(const std::string& scene) {
    std::vector<std::string> words = {"soothe", "--scene", scene, "--host", "test"};
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    std::string error;
    auto o = parseOptions(int(argv.size()), argv.data(), error);
    EXPECT_TRUE(o) << error;
    return o ? *o : Options{};
}

// The player's hand: what it does at given real times reaches the game at
// the first display frame after them, as a platform's events do.
class Hand : public InputSource {
public:
    double now = 0;
    bool open = true;
    void at(double t, std::function<void(Input&)> act) { plan_.push_back({t, std::move(act)}); }
    bool feed(Input& in) override {
        while (next_ < plan_.size() && plan_[next_].t <= now + 1e-9) plan_[next_++].act(in);
        return open;
    }

private:
    struct Act {
        double t;
        std::function<void(Input&)> act;
    };
    std::vector<Act> plan_;
    size_t next_ = 0;
};

// A runtime on the real game data with a simulated display of `fps` frames a second.
class RuntimeTest : public ::testing::Test {
protected:
    void open(const std::string& scene, bool services = false) {
        platform.input = &hand;
        platform.sound = &speaker;
        platform.prefs = &store;
        runtime.reset();  // one engine at a time
        runtime = std::make_unique<Runtime>(sceneOptions(scene), platform, [](const std::string&) {});
        if (services) addRunServices(engine());
        std::string error;
        ASSERT_TRUE(runtime->start(error)) << error;
    }
    Engine& engine() { return runtime->engine(); }
    // One display frame of 1/fps seconds.
    bool frame() {
        ++frames;
        hand.now = double(frames) / fps;
        return runtime->frame(1.0 / fps);
    }
    void runFor(double seconds) {
        const int64_t end = frames + int64_t(std::llround(seconds * fps));
        while (frames < end) frame();
    }
    // Records what every step saw of the pointer (finger 0).
    std::vector<std::string>& watchPointer() {
        auto* probe = engine().createNode("InputProbe")->addComponent<Probe>();
        probe->onFrameFn = [this](Probe&) {
            const Input& in = engine().input();
            std::string seen = "-";
            for (const Touch& t : in.touches())
                if (t.fingerId == 0) seen = phaseName(t.phase);
            if (in.mouseButtonDown()) seen += " down";
            if (in.mouseButtonUp()) seen += " up";
            steps.push_back(seen);
        };
        return steps;
    }
    double crayonRewardSeconds(double rate);
    static std::string phaseName(TouchPhase p) {
        static const char* names[] = {"began", "moved", "stationary", "ended", "canceled"};
        return names[int(p)];
    }

    double fps = 60;
    int64_t frames = 0;
    Hand hand;
    Speaker speaker;
    MemoryPrefsStorage store;
    Platform platform;
    std::unique_ptr<Runtime> runtime;
    std::vector<std::string> steps;
    LogCapture log;
};

// --- the game clock ---

TEST_F(RuntimeTest, EveryDisplayRateStepsSixtyTimesAGameSecondAndRealTimeStaysReal) {
    struct Case {
        double fps;
        int steps;  // in one real second
    };
    // 10 fps needs six steps a frame, more than a frame may catch up: the game slows.
    for (const Case c :
         {Case{10, 40}, Case{20, 60}, Case{25, 60}, Case{30, 60}, Case{60, 60}, Case{120, 60}, Case{144, 60}}) {
        SCOPED_TRACE(c.fps);
        fps = c.fps;
        frames = 0;
        open(scenes::kMenu);
        const int64_t before = engine().time().frameCount;
        const double realBefore = engine().time().realtimeSinceStartup;
        int most = 0;
        for (int i = 0; i < int(c.fps); ++i) {
            frame();
            most = std::max(most, runtime->lastSteps());
        }
        EXPECT_EQ(engine().time().frameCount - before, c.steps);
        EXPECT_LE(most, Runtime::kMaxStepsPerFrame);
        EXPECT_NEAR(engine().time().realtimeSinceStartup - realBefore, 1.0, 1e-6);
    }
}

TEST_F(RuntimeTest, AStalledFrameMovesTheGameOnAFewStepsButCountsAllItsRealTime) {
    open(scenes::kMenu);
    const double game = engine().time().unscaledTime, real = engine().time().realtimeSinceStartup;
    runtime->frame(2.5);
    EXPECT_EQ(runtime->lastSteps(), Runtime::kMaxStepsPerFrame);
    EXPECT_NEAR(engine().time().unscaledTime - game, Runtime::kMaxStepsPerFrame * double(kGameStep), 1e-6);
    EXPECT_NEAR(engine().time().realtimeSinceStartup - real, 2.5, 1e-9);
    runtime->frame(1.0 / 60);  // no debt from the stall is caught up afterwards
    EXPECT_EQ(runtime->lastSteps(), 1);
}

// The crayon cut played by a hand that acts in real seconds: the burner held
// 3.4 s, three crayons chosen, the knife held and followed down until the
// reward. The hand acts just after the display frames the three rates share
// (every 0.2 s), so each rate hands a touch to the same step: what differs
// is only how many steps each display frame runs. Game seconds to the reward.
double RuntimeTest::crayonRewardSeconds(double rate) {
    fps = rate;
    frames = 0;
    hand = Hand();
    store = MemoryPrefsStorage();
    log.clear();
    open(scenes::kCrayon, true);
    double reward = -1;
    const int sink = Log::addSink([&](LogLevel, const std::string& text) {
        if (text == "Blast call" && reward < 0) reward = engine().time().unscaledTime;
    });
    Engine& e = engine();
    const auto at = [&e](const std::string& path) { return e.worldToScreen(e.find(path)->worldPosition()); };
    const auto tick = [](int n) { return 0.2 * n + 0.001; };
    hand.at(tick(3), [at](Input& in) { in.pointerDown(at("Burner")); });
    hand.at(tick(20), [at](Input& in) { in.pointerUp(at("Burner")); });
    int n = 25;
    for (std::string item : {"Canvas/Bar/Item1", "Canvas/Bar/Item2", "Canvas/Bar/Item3"}) {
        hand.at(tick(n++), [at, item](Input& in) { in.pointerDown(at(item)); });
        hand.at(tick(n++), [at, item](Input& in) { in.pointerUp(at(item)); });
    }
    n += 6;
    hand.at(tick(n++), [at](Input& in) { in.pointerDown(at("Knife")); });
    for (; n < 150; ++n) hand.at(tick(n), [at](Input& in) { in.pointerMove(at("Knife")); });
    while (reward < 0 && double(frames) / fps < 30.0) frame();
    Log::removeSink(sink);
    EXPECT_TRUE(log.has("Good 4")) << "the knife did not cut through at " << fps << " fps";
    return reward;
}

TEST_F(RuntimeTest, TheCrayonCutTakesTheSameGameTimeAt25_60And120Fps) {
    const double at60 = crayonRewardSeconds(60);
    ASSERT_GT(at60, 5.0) << "no reward at 60 fps";
    for (double rate : {25.0, 120.0}) {
        SCOPED_TRACE(rate);
        const double t = crayonRewardSeconds(rate);
        ASSERT_GT(t, 0) << "no reward";
        EXPECT_NEAR(t, at60, double(kGameStep) + 1e-6);
    }
}

// --- input at display rates other than the step's ---

TEST_F(RuntimeTest, At120FpsATapBetweenTwoStepsIsSeenAsBeganThenEnded) {
    fps = 120;
    open(scenes::kCrayon);
    watchPointer();
    const Vec2 corner{4, 4};
    // Each lands in its own display frame; the first of the two frames runs no step.
    hand.at(1.0 / 120, [&](Input& in) { in.pointerDown(corner); });
    hand.at(2.0 / 120, [&](Input& in) { in.pointerUp(corner); });
    frame();
    EXPECT_EQ(runtime->lastSteps(), 0);
    EXPECT_TRUE(steps.empty());
    runFor(5.0 / 120);
    EXPECT_EQ(steps, (std::vector<std::string>{"began down", "ended up", "-"}));
}

TEST_F(RuntimeTest, At25FpsAPressIsDownForOneStepOfTheSeveralInItsFrame) {
    fps = 25;
    open(scenes::kCrayon);
    watchPointer();
    const Vec2 corner{4, 4};
    hand.at(1.0 / 25, [&](Input& in) { in.pointerDown(corner); });
    hand.at(2.0 / 25, [&](Input& in) { in.pointerUp(corner); });
    frame();  // 0.04 s: two steps
    frame();  // 0.08 s: two more (4.8 steps of time so far)
    frame();  // 0.12 s: three
    EXPECT_EQ(steps, (std::vector<std::string>{"began down", "stationary", "ended up", "-", "-", "-", "-"}));
}

TEST_F(RuntimeTest, APressAndReleaseInOneDisplayFrameAreSeenByTwoSteps) {
    for (double rate : {25.0, 60.0, 120.0}) {
        SCOPED_TRACE(rate);
        fps = rate;
        frames = 0;
        steps.clear();
        open(scenes::kCrayon);
        watchPointer();
        const Vec2 corner{4, 4};
        hand.at(0.5, [&](Input& in) {
            in.pointerDown(corner);
            in.pointerUp(corner);
        });
        runFor(1.0);
        const auto count = [&](const std::string& s) { return std::count(steps.begin(), steps.end(), s); };
        EXPECT_EQ(count("began down"), 1);
        EXPECT_EQ(count("ended up"), 1);
        EXPECT_EQ(std::find(steps.begin(), steps.end(), "began down") + 1,
                  std::find(steps.begin(), steps.end(), "ended up"));
    }
}

// --- lifecycle ---

TEST_F(RuntimeTest, PauseSilencesSavesLetsGoAndStopsTheGameUntilResume) {
    open(scenes::kCrayon);
    AudioClip tone;
    tone.samples.assign(48000, 0.25f);
    engine().audio().start(&tone, 1, true, 0);
    hand.at(0, [](Input& in) { in.pointerDown({4, 4}); });
    runFor(0.1);
    ASSERT_TRUE(engine().input().mouseButton());
    engine().prefs().setInt("TotalCoin", 40);

    runtime->pause();
    EXPECT_TRUE(runtime->paused());
    EXPECT_EQ(Prefs(&store).getInt("TotalCoin"), 40) << "not on disk when the game left";
    engine().audio().advance(0.1);
    EXPECT_EQ(engine().audio().queuedFrames(), 0u) << "sound goes on while paused";
    const int pumps = speaker.pumps;
    const double game = engine().time().unscaledTime, real = engine().time().realtimeSinceStartup;
    runFor(2.0);
    EXPECT_EQ(engine().time().unscaledTime, game);
    EXPECT_EQ(speaker.pumps, pumps);
    EXPECT_FALSE(runtime->back()) << "Back while in the background";

    runtime->resume();
    frame();
    EXPECT_EQ(runtime->lastSteps(), 1) << "the time away is caught up";
    EXPECT_NEAR(engine().time().realtimeSinceStartup - real, 2.0 + 1.0 / 60, 1e-6);
    EXPECT_FALSE(engine().input().mouseButton()) << "the press held when the game left is still held";
    EXPECT_EQ(engine().input().touchCount(), 1);  // ending now, gone next step
    engine().audio().advance(0.1);
    EXPECT_GT(engine().audio().queuedFrames(), 0u);
}

TEST_F(RuntimeTest, TimedByTheClockAnHourAwayCountsAsRealTimeButNotAsGameTime) {
    struct Wall : Clock {
        double now = 50;
        double seconds() const override { return now; }
    } wall;
    platform.clock = &wall;
    open(scenes::kMenu);
    wall.now += 1.0 / 60;
    runtime->frame();
    EXPECT_EQ(runtime->lastSteps(), 1) << "the load was played catching up";
    const double game = engine().time().unscaledTime, real = engine().time().realtimeSinceStartup;
    runtime->pause();
    wall.now += 3600;  // no frames while away, as on a phone
    runtime->resume();
    wall.now += 1.0 / 60;
    runtime->frame();
    EXPECT_EQ(runtime->lastSteps(), 1);
    EXPECT_NEAR(engine().time().unscaledTime - game, double(kGameStep), 1e-6);
    EXPECT_NEAR(engine().time().realtimeSinceStartup - real, 3600 + 1.0 / 60, 1e-6);
    wall.now -= 5;  // a clock that goes back moves nothing
    runtime->frame();
    EXPECT_EQ(runtime->lastSteps(), 0);
}

TEST_F(RuntimeTest, BackOpensAndClosesAToysPauseMenuAndGoesOneScreenBackElsewhere) {
    struct Case {
        const char* scene;
        bool handled;
        const char* after;  // the scene a frame later
    };
    for (const Case c : {Case{scenes::kLevelSelection, true, scenes::kMenu},
                         Case{scenes::kConsent, true, scenes::kMenu}, Case{scenes::kMenu, false, scenes::kMenu}}) {
        SCOPED_TRACE(c.scene);
        open(c.scene);
        frame();
        EXPECT_EQ(runtime->back(), c.handled);
        frame();
        EXPECT_EQ(engine().activeSceneName(), c.after);
    }
    open(scenes::kCrayon);
    frame();
    SceneNode* panel = engine().find("PausePanel", true);
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->activeSelf());
    EXPECT_TRUE(runtime->back());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(engine().time().timeScale, 0);
    EXPECT_TRUE(runtime->back());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(engine().time().timeScale, 1);
    EXPECT_EQ(engine().activeSceneName(), scenes::kCrayon);
}

TEST_F(RuntimeTest, LowMemoryTellsEveryHandlerAndClosingOrQuittingEndsTheFrames) {
    open(scenes::kMenu);
    int dropped = 0;
    runtime->onLowMemory([&] { ++dropped; });
    runtime->onLowMemory([&] { dropped += 10; });
    runtime->lowMemory();
    EXPECT_EQ(dropped, 11);

    int draws = 0;
    runtime->draw = [&] {
        ++draws;
        EXPECT_FALSE(runtime->drawList().items.empty());
    };
    EXPECT_TRUE(frame());
    EXPECT_EQ(draws, 1);
    hand.open = false;  // the player closed the window
    EXPECT_FALSE(frame());
    EXPECT_EQ(draws, 1);

    hand.open = true;
    open(scenes::kMenu);
    engine().quit(3);
    EXPECT_FALSE(frame());
    EXPECT_TRUE(runtime->quitRequested());
    EXPECT_EQ(runtime->exitCode(), 3);
}

}  // namespace
}  // namespace soothe::test
