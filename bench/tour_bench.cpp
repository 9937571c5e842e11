// A tour of every toy from the menu and back, twice, drawn every frame at
// 1280x720 offscreen as a window would show it (software GL keeps textures
// in the process, so its resident memory stands for a phone's GPU memory).
// Counters: the menu's resident MiB; after each toy, back in the menu, the
// resident MiB and its ratio to the menu's (first tour; "again" the second);
// the sprites' texture MiB; and the worst frame of entering each toy the
// first time and again (its pictures decoded anew: the cost of coming back),
// in wall time and in the frame thread's CPU time.
// "ahead:1" plays it as the window does: a requested scene is held while its
// pictures decode on workers and go up a few a frame (ScenePictures), the
// held frames paced to a 60 Hz display and counted in the entry; "ahead:0"
// decodes them in the frame that first draws them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ThreadClock.h"
#include "app/ScenePictures.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "render/offscreen/OffscreenContext.h"

namespace soothe {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kMenu = "ZUPScene1";
struct Toy {
    const char* name;
    const char* scene;
};
constexpr Toy kToys[] = {{"press", "ZUPScene5"},   {"squish", "ZUPScene6"},     {"crayon", "ZUPScene3"},
                         {"jelly", "ZUPScene4"},   {"spinner", "ZuplyScreen9"}, {"dessert", "DessertStudio"},
                         {"slime", "ZuplyScreen7"}};
// Long enough in the menu for a toy's idle pictures to be let go.
constexpr int kMenuFrames = 130, kToyFrames = 60;

double residentMiB() {
    std::ifstream in("/proc/self/status");
    std::string key;
    double kb = 0;
    while (in >> key)
        if (key == "VmRSS:") {
            in >> kb;
            break;
        }
    return kb / 1024.0;
}

class Tour {
public:
    bool init(std::string& err, bool ahead) {
        EngineConfig config;
        config.dataDir = SOOTHE_DATA_DIR;
        config.assetDir = SOOTHE_ASSET_DIR;
        config.width = 1280;
        config.height = 720;
        engine_ = std::make_unique<Engine>(config);
        if (!ctx_.init(1280, 720, err)) return false;
        ctx_.renderer().setLog([](const std::string&) {});
        if (!engine_->start(kMenu, false)) return false;
        if (ahead) ahead_ = std::make_unique<ScenePictures>(*engine_, ctx_.renderer());
        return true;
    }
    struct Worst {
        double wallMs = 0, cpuMs = 0;  // cpu: this thread's, without waits for the GPU driver's threads
    };
    // Steps and draws `n` frames after any held ones; the worst one's milliseconds.
    Worst frames(int n) {
        Worst worst;
        for (int i = 0; i < n; ++i) {
            const auto t0 = Clock::now();
            const double c0 = threadSeconds() * 1e3;
            engine_->step(1.0f / 60.0f);
            engine_->buildDrawList(list_);
            ctx_.draw(list_);
            ctx_.finish();
            worst.wallMs = std::max(worst.wallMs, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            worst.cpuMs = std::max(worst.cpuMs, threadSeconds() * 1e3 - c0);
            if (ahead_ && !ahead_->holding().empty()) {
                --i;
                ++held_;
                std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
            }
        }
        return worst;
    }
    int takeHeld() { return std::exchange(held_, 0); }
    void go(const char* scene) { engine_->loadScene(scene); }
    double textureMiB() { return double(ctx_.renderer().stats().textureBytes) / double(1 << 20); }

private:
    std::unique_ptr<Engine> engine_;
    OffscreenContext ctx_;
    std::unique_ptr<ScenePictures> ahead_;
    DrawList list_;
    int held_ = 0;
};

void BM_Tour_MemoryPerToy(benchmark::State& state) {
    const int quiet = Log::addSink([](LogLevel, const std::string&) {});
    for (auto _ : state) {
        Tour tour;
        std::string err;
        if (!tour.init(err, state.range(0) != 0)) {
            state.SkipWithError(err.c_str());
            break;
        }
        tour.frames(kMenuFrames);
        const double menu = residentMiB();
        state.counters["menu_MiB"] = menu;
        state.counters["menu_tex_MiB"] = tour.textureMiB();
        double worstRatio = 0, firstTourEnd = 0;
        for (int round = 0; round < 2; ++round) {
            const std::string suffix = round == 0 ? "" : "_again";
            for (const Toy& toy : kToys) {
                tour.go(toy.scene);
                tour.takeHeld();
                const Tour::Worst entry = tour.frames(kToyFrames);
                state.counters[std::string(toy.name) + "_held" + suffix] = tour.takeHeld();
                const double inToy = residentMiB();
                state.counters[std::string(toy.name) + "_in_MiB" + suffix] = inToy;
                state.counters[std::string(toy.name) + "_tex_MiB" + suffix] = tour.textureMiB();
                state.counters[std::string(toy.name) + "_entry_ms" + suffix] = entry.wallMs;
                state.counters[std::string(toy.name) + "_entry_cpu_ms" + suffix] = entry.cpuMs;
                tour.go(kMenu);
                tour.frames(kMenuFrames);
                const double back = residentMiB();
                state.counters[std::string(toy.name) + "_back_MiB" + suffix] = back;
                state.counters[std::string(toy.name) + "_back_vs_menu" + suffix] = back / menu;
                state.counters[std::string(toy.name) + "_back_tex_MiB" + suffix] = tour.textureMiB();
                worstRatio = std::max(worstRatio, back / menu);
            }
            if (round == 0) firstTourEnd = residentMiB();
        }
        state.counters["worst_back_vs_menu"] = worstRatio;
        state.counters["second_tour_growth_MiB"] = residentMiB() - firstTourEnd;
        state.counters["budget_MiB"] = double(RenderOptions::kPhoneTextureBudget >> 20);
    }
    Log::removeSink(quiet);
}
BENCHMARK(BM_Tour_MemoryPerToy)->ArgName("ahead")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace soothe
