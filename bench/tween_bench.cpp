// Float tweens against tweeny: 10,000 tweens of one ease, one frame a step,
// in one process, for every ease both have. The two take turns frame by
// frame, so a busy machine slows both alike; prints each one's cost per
// tween-frame and ours / tweeny's.

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/Engine.h"

namespace soothe {
namespace {

constexpr int kTweens = 10000;
// Our tweens advance by this much a frame, so kSeconds lasts 3600 * 60 = 216,000 frames before any
// tween could end and stop costing its full share.
constexpr float kFrame = 1.0f / 60.0f;
// Long enough that no tween ends inside a run.
constexpr float kSeconds = 3600.0f;

// Takes its samples by value because nth_element reorders them. Needs at least one sample, since
// an empty vector has no middle to read. With an even count it gives the upper middle: of 4
// samples, index 2, the third smallest.
double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Each tweeny easing has a type of its own, so the peer's ease is a template parameter while ours
// is a plain Ease value.
template <class PeerEase>
void BM_Ease_OursVsTweeny(benchmark::State& state, Ease ease, PeerEase peerEase) {
    EngineConfig config;
    config.dataDir = SOOTHE_DATA_DIR;
    config.assetDir = SOOTHE_ASSET_DIR;
    Engine engine(config);
    SceneNode* owner = engine.createNode("Tweened");
    std::vector<float> ours(kTweens, 0.0f), theirs(kTweens, 0.0f);
    // Targets cycle from 1 to 7 (i = 6 gives 7, i = 7 gives 1 again), and the peer's loop below
    // uses the same formula, so both sides interpolate the same ranges.
    for (int i = 0; i < kTweens; ++i)
        engine.tweens().value(owner, ours[size_t(i)], 1.0f + float(i % 7), kSeconds).setEase(ease);

    std::vector<tweeny::tween<float>> peer;
    peer.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i)
        peer.push_back(tweeny::from(0.0f).to(1.0f + float(i % 7)).during(uint32_t(kSeconds * 1000)).via(peerEase));

    using Clock = std::chrono::steady_clock;
    std::vector<double> oursNs, peerNs;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine.tweens().update(kFrame, kFrame);
        benchmark::DoNotOptimize(ours.data());
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        // The unsigned 16u picks tweeny's step by whole milliseconds; a float would be taken as a
        // share of the whole tween.
        for (size_t i = 0; i < peer.size(); ++i) theirs[i] = peer[i].step(16u);
        // Nothing reads theirs afterwards, so without these two barriers the compiler could drop
        // the writes. They stand before t2 so that the stores fall inside the timed span, as for
        // ours before t1.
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
// The first argument names the case and also picks the Ease enumerator, so it must be spelled as
// in Ease.
#define SOOTHE_EASE_PAIR(ours, theirs) \
    BENCHMARK_CAPTURE(BM_Ease_OursVsTweeny, ours, Ease::ours, tweeny::easing::theirs)->Unit(benchmark::kMicrosecond)
SOOTHE_EASE_PAIR(Linear, linear);
SOOTHE_EASE_PAIR(InSine, sinusoidalIn);
SOOTHE_EASE_PAIR(OutSine, sinusoidalOut);
SOOTHE_EASE_PAIR(InOutSine, sinusoidalInOut);
SOOTHE_EASE_PAIR(InQuad, quadraticIn);
SOOTHE_EASE_PAIR(OutQuad, quadraticOut);
SOOTHE_EASE_PAIR(InOutQuad, quadraticInOut);
SOOTHE_EASE_PAIR(InCubic, cubicIn);
SOOTHE_EASE_PAIR(OutCubic, cubicOut);
SOOTHE_EASE_PAIR(InOutCubic, cubicInOut);
SOOTHE_EASE_PAIR(InQuart, quarticIn);
SOOTHE_EASE_PAIR(OutQuart, quarticOut);
SOOTHE_EASE_PAIR(InOutQuart, quarticInOut);
SOOTHE_EASE_PAIR(InQuint, quinticIn);
SOOTHE_EASE_PAIR(OutQuint, quinticOut);
SOOTHE_EASE_PAIR(InOutQuint, quinticInOut);
SOOTHE_EASE_PAIR(InExpo, exponentialIn);
SOOTHE_EASE_PAIR(OutExpo, exponentialOut);
SOOTHE_EASE_PAIR(InOutExpo, exponentialInOut);
SOOTHE_EASE_PAIR(InCirc, circularIn);
SOOTHE_EASE_PAIR(OutCirc, circularOut);
SOOTHE_EASE_PAIR(InOutCirc, circularInOut);
SOOTHE_EASE_PAIR(InElastic, elasticIn);
SOOTHE_EASE_PAIR(OutElastic, elasticOut);
SOOTHE_EASE_PAIR(InOutElastic, elasticInOut);
SOOTHE_EASE_PAIR(InBack, backIn);
SOOTHE_EASE_PAIR(OutBack, backOut);
SOOTHE_EASE_PAIR(InOutBack, backInOut);
SOOTHE_EASE_PAIR(InBounce, bounceIn);
SOOTHE_EASE_PAIR(OutBounce, bounceOut);
SOOTHE_EASE_PAIR(InOutBounce, bounceInOut);
#undef SOOTHE_EASE_PAIR

}  // namespace
}  // namespace soothe
