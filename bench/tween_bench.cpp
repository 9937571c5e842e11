// Float tweens against tweeny: 10,000 tweens with OutQuad, one frame a step,
// in one process. Prints our cost per tween-frame as a ratio of tweeny's.

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "core/Engine.h"

namespace soothe {
namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;
// Long enough that no tween ends inside a run.
constexpr float kSeconds = 3600.0f;

double gOursNs = 0, gPeerNs = 0;

void report(benchmark::State& state, double nsPerTween, double& keep) {
    keep = nsPerTween;
    state.counters["ns_per_tween"] = nsPerTween;
    if (gOursNs > 0 && gPeerNs > 0) state.counters["ours_vs_tweeny"] = gOursNs / gPeerNs;
}

double nsPerTweenFrame(benchmark::State& state, double seconds) {
    return seconds * 1e9 / double(state.iterations()) / double(kTweens);
}

void BM_FloatTweens_Ours(benchmark::State& state) {
    EngineConfig config;
    config.dataDir = SOOTHE_DATA_DIR;
    config.assetDir = SOOTHE_ASSET_DIR;
    Engine engine(config);
    SceneNode* owner = engine.createNode("Tweened");
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i)
        engine.tweens().value(owner, values[size_t(i)], 1.0f + float(i % 7), kSeconds).setEase(Ease::OutQuad);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        engine.tweens().update(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    report(state, nsPerTweenFrame(state, took.count()), gOursNs);
}

void BM_FloatTweens_Tweeny(benchmark::State& state) {
    using Peer = tweeny::tween<float>;
    std::vector<Peer> tweens;
    std::vector<float> values(kTweens, 0.0f);
    tweens.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        tweens.push_back(tweeny::from(0.0f)
                             .to(1.0f + float(i % 7))
                             .during(uint32_t(kSeconds * 1000))
                             .via(tweeny::easing::quadraticOut));
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (size_t i = 0; i < tweens.size(); ++i) values[i] = tweens[i].step(16);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    report(state, nsPerTweenFrame(state, took.count()), gPeerNs);
}

BENCHMARK(BM_FloatTweens_Tweeny)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloatTweens_Ours)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace soothe
