// Entering scenes as the driver scripts play them: the worst frame of each
// scene entry (the frame that loads it and the half second after), with the
// mixer's output on as a sound device takes it. Counters, per scene, the
// worst over every script and every entry: the frame's CPU time on its own
// thread (cpu_ms: what a busy machine's waits do not inflate), its wall
// time (wall_ms) and the instructions it ran (Minstr, where the kernel
// counts them: not on every virtual machine). The budget of a 120 Hz phone is 8.3 ms.
//
// Drawn: the busiest play scripts again, every frame drawn offscreen at
// the script's size and waited for (glFinish), as a window plays them:
// "in_frame" decodes a scene's pictures in the frame that first draws them
// (no gate), "ahead" holds a requested scene while its pictures decode on
// workers and go up a few a frame (ScenePictures, as the window does); the
// frames a scene is held count for its entry, and are paced to a 60 Hz
// display (a held frame lasts as long as a real one, so the hold is as
// many frames as the decode takes). Counters as above, plus the median
// frame, the frames held at most, and whether every script entered the
// scenes it enters undrawn (scenes_as_undrawn = 1).

#include <benchmark/benchmark.h>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "ThreadClock.h"
#include "app/Options.h"
#include "app/Run.h"
#include "app/Runtime.h"
#include "app/ScenePictures.h"
#include "app/ScriptRunner.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "platform/posix/PosixGameFiles.h"
#include "platform/posix/PosixPrefsStorage.h"
#include "render/offscreen/OffscreenContext.h"

namespace soothe {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kEntryFrames = 30;  // the entry frame and the half second after it

// Instructions this thread retires in user space; -1 where not allowed.
class InstructionCounter {
public:
    InstructionCounter() {
        perf_event_attr a{};
        a.type = PERF_TYPE_HARDWARE;
        a.size = sizeof a;
        a.config = PERF_COUNT_HW_INSTRUCTIONS;
        a.exclude_kernel = 1;
        a.exclude_hv = 1;
        fd_ = int(syscall(SYS_perf_event_open, &a, 0, -1, -1, 0));
    }
    ~InstructionCounter() {
        if (fd_ >= 0) close(fd_);
    }
    double read() const {
        long long n = 0;
        return fd_ >= 0 && ::read(fd_, &n, sizeof n) == sizeof n ? double(n) : -1;
    }

private:
    int fd_ = -1;
};

// A moment on three clocks.
struct Mark {
    Clock::time_point wall;
    double cpu, instructions;
};

// Where the worst frame's CPU time went, in ms: the game's step, the draw
// list, the renderer (of which: prepared pictures put up, pictures loaded in
// the frame, new glyphs, the batch sent to GL) and waiting for GL to finish.
struct Phases {
    double step = 0, list = 0, draw = 0, upload = 0, load = 0, glyphs = 0, flush = 0, finish = 0;
};

struct Worst {
    double cpuMs = 0, wallMs = 0, mInstr = 0;
    int held = 0;   // frames the scene was held, at most
    Phases phases;  // of the frame with the most CPU time
};

enum class Drawing { None, InFrame, Ahead };

// What one play of a script saw besides the entries' worst frames.
struct PlayLog {
    std::vector<std::string> scenes;  // in the order they loaded
    std::vector<double> frameMs;      // every frame's wall time
    int mostHeld = 0;                 // frames a scene was held, at most
};

// The script's "#> args" line as options, as the capture of the logs runs it.
std::optional<Options> optionsFor(const fs::path& script, const fs::path& prefs) {
    std::ifstream in(script);
    std::string line, args;
    while (std::getline(in, line))
        if (line.rfind("#> args", 0) == 0) {
            args = line.substr(7);
            break;
        }
    std::vector<std::string> words = {"soothe", "--headless", "--script", script.string(), "--prefs", prefs.string()};
    std::istringstream split(args);
    for (std::string w; split >> w;) words.push_back(w);
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    std::string error;
    return parseOptions(int(argv.size()), argv.data(), error);
}

// Plays one script; each entry's worst frame goes to `worst` under the scene's name.
void play(const fs::path& script, const fs::path& prefsFile, std::map<std::string, Worst>& worst,
          Drawing drawing = Drawing::None, PlayLog* log = nullptr) {
    static const InstructionCounter counter;
    const auto mark = [] { return Mark{Clock::now(), threadSeconds(), counter.read()}; };
    const std::optional<Options> o = optionsFor(script, prefsFile);
    if (!o) return;
    std::ostringstream sink;
    const int quiet = Log::addSink([](LogLevel, const std::string&) {});
    PosixPrefsStorage prefs(prefsPath(*o));
    PosixGameFiles files("");
    Platform platform;
    platform.prefs = &prefs;
    platform.files = &files;
    Runtime runtime(
        *o, platform, [](const std::string&) {}, false);
    Engine& engine = runtime.engine();
    engine.audio().setOutputEnabled(true);
    std::vector<float> device(size_t(AudioMixer::kSampleRate) * 2);
    std::string entered, error;
    int left = 0, held = 0;
    bool starting = drawing != Drawing::None;
    engine.onSceneLoaded = [&](const std::string& name) {
        // Drawn, the first scene's frame is the start-up's, apart: nothing is asked before it.
        entered = starting ? "start_" + name : name;
        starting = false;
        left = kEntryFrames + 1;
        held = 0;
        if (log) log->scenes.push_back(name);
    };
    OffscreenContext ctx;
    std::unique_ptr<ScenePictures> ahead;
    DrawList list;
    if (drawing != Drawing::None) {
        // The size of the tour's window: software GL's own drawing at 1080p
        // takes most of a 120 Hz frame on this machine, pictures or none.
        if (!ctx.init(1280, 720, error)) {
            Log::removeSink(quiet);
            return;
        }
        ctx.renderer().setLog([](const std::string&) {});
    }
    Mark start = mark();
    if (!runtime.start(error)) {
        Log::removeSink(quiet);
        return;
    }
    Phases phases;
    const auto record = [&](Worst& w, const Mark& now) {
        w.wallMs = std::max(w.wallMs, std::chrono::duration<double, std::milli>(now.wall - start.wall).count());
        if ((now.cpu - start.cpu) * 1e3 > w.cpuMs) w.phases = phases;
        w.cpuMs = std::max(w.cpuMs, (now.cpu - start.cpu) * 1e3);
        w.mInstr = std::max(w.mInstr, (now.instructions - start.instructions) * 1e-6);
    };
    bool firstDraw = true;  // the first frame the script steps
    const auto note = [&] {
        const Mark now = mark();
        if (log) log->frameMs.push_back(std::chrono::duration<double, std::milli>(now.wall - start.wall).count());
        if (left > 0) {
            record(worst[entered], now);
            --left;
        }
        // A held frame is part of entering the scene it holds, and lasts a
        // display frame; but the first drawn one is the start-up's (its
        // scene asks for the next one at once).
        if (ahead && !ahead->holding().empty()) {
            if (!firstDraw) record(worst[ahead->holding()], now);
            ++held;
            if (log) log->mostHeld = std::max(log->mostHeld, held);
            Worst& w = worst[ahead->holding()];
            w.held = std::max(w.held, held);
            std::this_thread::sleep_until(start.wall + std::chrono::microseconds(16667));
        }
        start = mark();
    };
    note();
    if (drawing == Drawing::Ahead) ahead = std::make_unique<ScenePictures>(engine, ctx.renderer());
    ScriptRunner runner(engine, sink);
    runner.shot = [](const std::string&, std::string&) { return true; };
    start = mark();
    const auto frameDone = [&] {
        double t = threadSeconds();
        const auto lap = [&t] {
            const double now = threadSeconds(), ms = (now - t) * 1e3;
            t = now;
            return ms;
        };
        phases = {};
        phases.step = (t - start.cpu) * 1e3;
        engine.audio().drain(device.data(), device.size() / 2);
        if (drawing != Drawing::None) {
            engine.buildDrawList(list);
            phases.list = lap();
            ctx.draw(list);
            phases.draw = lap();
            const RenderStats& rs = ctx.renderer().stats();
            phases.upload = rs.uploadSeconds * 1e3;
            phases.load = rs.loadSeconds * 1e3;
            phases.glyphs = rs.glyphSeconds * 1e3;
            phases.flush = rs.flushSeconds * 1e3;
            ctx.finish();
            phases.finish = lap();
        }
        note();
        firstDraw = false;
    };
    // While a scene is held the player waits, and so does the script: the
    // held frames are stepped here, so the script meets each scene as undrawn.
    runner.frameDone = [&] {
        frameDone();
        while (ahead && !ahead->holding().empty() && !engine.quitRequested()) {
            engine.step(kGameStep);
            frameDone();
        }
    };
    std::ifstream in(script);
    runner.run(in, script.string());
    Log::removeSink(quiet);
}

void BM_SceneEntry_WorstFrame(benchmark::State& state) {
    std::vector<fs::path> scripts;
    for (const auto& e : fs::directory_iterator(fs::path(SOOTHE_TEST_SCRIPTS)))
        if (e.path().extension() == ".txt") scripts.push_back(e.path());
    std::sort(scripts.begin(), scripts.end());
    const fs::path prefs = fs::temp_directory_path() / ("soothe-scene-bench-" + std::to_string(getpid()) + ".json");
    std::map<std::string, Worst> worst;
    for (auto _ : state) {
        for (const fs::path& s : scripts) {
            fs::remove(prefs);
            const std::string name = s.stem().string();
            // A second play runs on what its first play saved.
            if (name.size() > 6 && name.compare(name.size() - 6, 6, "_again") == 0)
                for (const fs::path& firstPlay : scripts) {
                    const std::string f = firstPlay.stem().string();
                    if (f != name && f.rfind(name.substr(0, name.size() - 5), 0) == 0) {
                        std::map<std::string, Worst> ignored;
                        play(firstPlay, prefs, ignored);
                        break;
                    }
                }
            play(s, prefs, worst);
        }
    }
    fs::remove(prefs);
    Worst all;
    for (const auto& [scene, w] : worst) {
        state.counters[scene + "_cpu_ms"] = w.cpuMs;
        state.counters[scene + "_wall_ms"] = w.wallMs;
        if (w.mInstr > 0) state.counters[scene + "_Minstr"] = w.mInstr;  // 0: a machine that counts none
        all.cpuMs = std::max(all.cpuMs, w.cpuMs);
        all.wallMs = std::max(all.wallMs, w.wallMs);
    }
    state.counters["any_cpu_ms"] = all.cpuMs;
    state.counters["any_wall_ms"] = all.wallMs;
    state.counters["budget_ms"] = 1000.0 / 120.0;
}
BENCHMARK(BM_SceneEntry_WorstFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

// The plays that enter every scene the scripts reach, each toy among them, with the most going on.
constexpr const char* kBusiest[] = {"consent_screen", "crayon_play", "dessert_studio", "jelly_play", "pause_press",
                                    "press_replay",   "slime_play",  "spinner_play",   "squish_play"};

void BM_SceneEntry_WorstFrameDrawn(benchmark::State& state) {
    const Drawing drawing = state.range(0) ? Drawing::Ahead : Drawing::InFrame;
    const fs::path prefs = fs::temp_directory_path() / ("soothe-scene-bench-" + std::to_string(getpid()) + ".json");
    std::map<std::string, Worst> worst;
    std::vector<double> frames;
    int mostHeld = 0, sameScenes = 1;
    for (auto _ : state) {
        for (const char* name : kBusiest) {
            const fs::path script = fs::path(SOOTHE_TEST_SCRIPTS) / (std::string(name) + ".txt");
            std::map<std::string, Worst> ignored;
            PlayLog undrawn, drawn;
            fs::remove(prefs);
            play(script, prefs, ignored, Drawing::None, &undrawn);
            fs::remove(prefs);
            play(script, prefs, worst, drawing, &drawn);
            if (drawn.scenes != undrawn.scenes) sameScenes = 0;
            frames.insert(frames.end(), drawn.frameMs.begin(), drawn.frameMs.end());
            mostHeld = std::max(mostHeld, drawn.mostHeld);
        }
    }
    fs::remove(prefs);
    Worst all;
    for (const auto& [scene, w] : worst) {
        state.counters[scene + "_cpu_ms"] = w.cpuMs;
        state.counters[scene + "_wall_ms"] = w.wallMs;
        if (w.mInstr > 0) state.counters[scene + "_Minstr"] = w.mInstr;
        const Phases& p = w.phases;
        const std::pair<const char*, double> parts[] = {{"step", p.step},     {"list", p.list},    {"draw", p.draw},
                                                        {"upload", p.upload}, {"load", p.load},    {"glyphs", p.glyphs},
                                                        {"flush", p.flush},   {"finish", p.finish}};
        for (const auto& [part, ms] : parts) state.counters[scene + "_ph_" + part] = ms;
        state.counters[scene + "_held"] = w.held;
        if (scene.rfind("start_", 0) == 0) continue;
        all.cpuMs = std::max(all.cpuMs, w.cpuMs);
        all.wallMs = std::max(all.wallMs, w.wallMs);
    }
    if (!frames.empty()) {
        std::nth_element(frames.begin(), frames.begin() + std::ptrdiff_t(frames.size() / 2), frames.end());
        state.counters["median_frame_ms"] = frames[frames.size() / 2];
    }
    state.counters["any_cpu_ms"] = all.cpuMs;
    state.counters["any_wall_ms"] = all.wallMs;
    state.counters["most_held_frames"] = mostHeld;
    state.counters["scenes_as_undrawn"] = sameScenes;
    state.counters["budget_ms"] = 1000.0 / 120.0;
}
BENCHMARK(BM_SceneEntry_WorstFrameDrawn)->ArgName("ahead")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace soothe
