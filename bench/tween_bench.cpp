// Float tweens against tweeny: 10,000 tweens with OutQuad each, one frame a
// step, in one process. The two take turns frame by frame, so a busy machine
// slows both alike; prints each one's cost per tween-frame and ours / tweeny's.

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/Engine.h"

namespace soothe {
namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;
// Long enough that no tween ends inside a run.
constexpr float kSeconds = 3600.0f;

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_FloatTweens_OursVsTweeny(benchmark::State& state) {
    EngineConfig config;
    config.dataDir = SOOTHE_DATA_DIR;
    config.assetDir = SOOTHE_ASSET_DIR;
    Engine engine(config);
    SceneNode* owner = engine.createNode("Tweened");
    std::vector<float> ours(kTweens, 0.0f), theirs(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i)
        engine.tweens().value(owner, ours[size_t(i)], 1.0f + float(i % 7), kSeconds).setEase(Ease::OutQuad);

    std::vector<tweeny::tween<float>> peer;
    peer.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i)
        peer.push_back(tweeny::from(0.0f)
                           .to(1.0f + float(i % 7))
                           .during(uint32_t(kSeconds * 1000))
                           .via(tweeny::easing::quadraticOut));

    using Clock = std::chrono::steady_clock;
    std::vector<double> oursNs, peerNs;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine.tweens().update(kFrame, kFrame);
        benchmark::DoNotOptimize(ours.data());
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        for (size_t i = 0; i < peer.size(); ++i) theirs[i] = peer[i].step(16u);
        benchmark::DoNotOptimize(theirs.data());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        oursNs.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() / kTweens);
        peerNs.push_back(std::chrono::duration<double, std::nano>(t2 - t1).count() / kTweens);
    }
    const double o = median(oursNs), p = median(peerNs);
    state.counters["ours_ns_per_tween"] = o;
    state.counters["tweeny_ns_per_tween"] = p;
    state.counters["ours_vs_tweeny"] = o / p;
}
BENCHMARK(BM_FloatTweens_OursVsTweeny)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace soothe
