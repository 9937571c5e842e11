// Engine layer costs: tweens, timed sequences, a frame of a busy scene, and
// loading a large scene file. Allocations in the timed loops are counted.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <nlohmann/json.hpp>

#include "core/Engine.h"
#include "core/SceneLoader.h"

namespace {
// Counts calls to the replaced operator new from any thread, set-up included, so a benchmark reads
// it before and after its loop and uses the difference. Relaxed order is enough: the number guards
// no other data.
std::atomic<long> gAllocs{0};
}  // namespace

void* operator new(size_t n) {
    gAllocs.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failed allocation; asking for one byte
    // avoids that.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// GCC 12 sees the inlined replaced new and delete as a mismatched pair
// (-Wmismatched-new-delete); they are the matching replacements.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace soothe {
namespace {

constexpr int kCount = 10000;
constexpr float kFrame = 1.0f / 60.0f;

EngineConfig benchConfig() {
    EngineConfig c;
    c.dataDir = SOOTHE_DATA_DIR;
    c.assetDir = SOOTHE_ASSET_DIR;
    return c;
}

void perItem(benchmark::State& state, double items, long allocs) {
    state.counters["per_item"] =
        benchmark::Counter(items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = double(allocs) / double(state.iterations());
}

void BM_TweenUpdate(benchmark::State& state) {
    Engine engine(benchConfig());
    std::vector<SceneNode*> nodes;
    for (int i = 0; i < kCount; ++i) {
        SceneNode* n = engine.createNode("N");
        // Loops without end, so no tween finishes and drops out however many iterations run.
        engine.tweens().moveLocal(n, {float(i % 7), 1, 0}, 2.0f).setLoops(-1, LoopType::Yoyo).setEase(Ease::InOutSine);
    }
    for (int i = 0; i < 10; ++i) engine.tweens().update(kFrame, kFrame);  // warm up
    // Read after set-up and warm-up, so their allocations stay out of allocs_per_frame.
    const long before = gAllocs.load();
    for (auto _ : state) engine.tweens().update(kFrame, kFrame);
    perItem(state, kCount, gAllocs.load() - before);
}
BENCHMARK(BM_TweenUpdate)->Repetitions(5)->ReportAggregatesOnly(true);

class Waiter : public Behaviour {};

// Never finishes: each resume adds one to the counter and suspends again until the next frame. The
// counter is the caller's and must outlive the last resume.
Sequence everyFrame(int* counter) {
    for (;;) {
        ++*counter;
        co_await nextFrame();
    }
}

void BM_SequenceResume(benchmark::State& state) {
    Engine engine(benchConfig());
    SceneNode* n = engine.createNode("Owner");
    auto* owner = n->addComponent<Waiter>();
    int counter = 0;
    for (int i = 0; i < kCount; ++i) engine.startSequence(owner, everyFrame(&counter));
    int64_t frame = 1;
    const long before = gAllocs.load();
    for (auto _ : state) engine.sequences().resume(0, 0, frame++);
    perItem(state, kCount, gAllocs.load() - before);
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_SequenceResume)->Repetitions(5)->ReportAggregatesOnly(true);

class Spin : public Behaviour {
public:
    float speed = 30;
    void onFrame() override { node()->localEuler.z += speed * engine().time().deltaTime; }
    // Lets a scene file set speed by name: bigScene gives its children 10 to 18 and leaves it out
    // for the groups, which keep 30.
    static void describe(Describer<Spin>& d) { d.field("speed", &Spin::speed); }
};
SOOTHE_REGISTER(Spin)

Json bigScene(int count) {
    // Each group is one parent with nine children, so count is rounded down to a multiple of ten:
    // 1000 gives 100 groups and 1000 nodes, 900 of them with a sprite; 1005 gives the same.
    Json nodes = Json::array();
    for (int g = 0; g < count / 10; ++g) {
        Json children = Json::array();
        for (int i = 0; i < 9; ++i)
            children.push_back({{"name", "Child" + std::to_string(i)},
                                {"position", {i * 0.1, g * 0.01, 0}},
                                {"components",
                                 {{{"type", "Spin"}, {"speed", 10 + i}},
                                  {{"type", "SpriteRenderer"}, {"sprite", "coin"}, {"sortingOrder", i}}}}});
        nodes.push_back(
            {{"name", "Group" + std::to_string(g)}, {"components", {{{"type", "Spin"}}}}, {"children", children}});
    }
    return {{"nodes", nodes}};
}

void BM_HeadlessFrame1000(benchmark::State& state) {
    Engine engine(benchConfig());
    engine.resources().addScene("big", bigScene(1000));
    engine.loadSceneNow("big");
    engine.step(kFrame);
    for (auto _ : state) engine.step(kFrame);
}
BENCHMARK(BM_HeadlessFrame1000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadSceneFile1000(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "soothe-bench";
    std::filesystem::create_directories(dir / "scenes");
    const auto file = dir / "scenes" / "big.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // loop reads it.
    std::ofstream(file) << bigScene(1000).dump(1);
    Engine engine(benchConfig());
    for (auto _ : state) {
        // The engine's own path, uncached: read, parse, build the nodes.
        SceneLoader loader(engine.resources(), engine.registry(), file.string());
        auto roots = loader.buildScene(Resources::readJsonFile(file));
        benchmark::DoNotOptimize(roots.data());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadSceneFile1000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace soothe

// ---------------------------------------------------------------- engine: draw list and scene teardown

namespace soothe {
namespace {

void BM_BuildDrawList1000(benchmark::State& state) {
    Engine engine(benchConfig());
    engine.resources().addScene("big", bigScene(1000));
    engine.loadSceneNow("big");
    engine.step(kFrame);
    // Kept across iterations so its storage can be reused; a list made inside the loop would start
    // empty each time and blur allocs_per_frame.
    DrawList list;
    for (int i = 0; i < 3; ++i) engine.buildDrawList(list);  // warm up: buffers reach their size
    const long before = gAllocs.load();
    for (auto _ : state) {
        engine.buildDrawList(list);
        benchmark::DoNotOptimize(list.items.data());
    }
    perItem(state, double(list.items.size()), gAllocs.load() - before);
}
BENCHMARK(BM_BuildDrawList1000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A scene of the game: masks, overlay images, texts.
void BM_BuildDrawListPressScene(benchmark::State& state) {
    Engine engine(benchConfig());
    engine.start("ZUPScene5", false);
    // One second of game time, 60 steps of 1/60 s, passes before measuring; the timed loop itself
    // doesn't step the scene.
    for (int i = 0; i < 60; ++i) engine.step(kFrame);
    DrawList list;
    for (int i = 0; i < 3; ++i) engine.buildDrawList(list);
    const long before = gAllocs.load();
    for (auto _ : state) {
        engine.buildDrawList(list);
        benchmark::DoNotOptimize(list.items.data());
    }
    perItem(state, double(list.items.size()), gAllocs.load() - before);
    state.counters["items"] = double(list.items.size());
}
BENCHMARK(BM_BuildDrawListPressScene)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Leaving a scene of many top-level nodes.
void BM_DestroyFlatScene(benchmark::State& state) {
    const int count = int(state.range(0));
    for (auto _ : state) {
        // Each iteration needs a fresh engine, as the load uses up its nodes. Building and
        // destroying it run with the clock stopped; only the load of the empty scene is timed,
        // which is mostly the cost of clearing the old nodes.
        state.PauseTiming();
        auto engine = std::make_unique<Engine>(benchConfig());
        engine->resources().addScene("empty", Json{{"nodes", Json::array()}});
        for (int i = 0; i < count; ++i) engine->createNode("N")->addComponent<Spin>();
        state.ResumeTiming();
        engine->loadSceneNow("empty");
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["nodes"] = double(count);
}
// The two sizes show how teardown grows: linear work takes about ten times as long for 200000
// nodes as for 20000, quadratic work about a hundred times.
BENCHMARK(BM_DestroyFlatScene)->Arg(20000)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace soothe
