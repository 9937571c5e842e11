// What shrinking a picture as it decodes costs, against the upload it saves:
// the start-up's 2520x1440 backdrop to the 1680x960 a 720p frame shows, and
// to half. The first shot does it on the main thread while the GL context is
// being made.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "render/Image.h"

namespace {

void BM_ShrinkBackdrop(benchmark::State& state) {
    constexpr int kW = 2520, kH = 1440, kBand = 64;
    const int toW = int(state.range(0)), toH = int(state.range(1));
    // Soft gradients, as the backdrops are: the cost does not depend on the pixels.
    std::vector<uint8_t> band(size_t(kW) * kBand * 4);
    for (int y = 0; y < kBand; ++y)
        for (int x = 0; x < kW; ++x) {
            uint8_t* p = &band[(size_t(y) * kW + size_t(x)) * 4];
            p[0] = uint8_t(x / 10), p[1] = uint8_t(y * 3), p[2] = uint8_t(200 - x / 20), p[3] = 255;
        }
    std::vector<uint8_t> out;
    out.reserve(size_t(toW) * size_t(toH) * 4);
    for (auto _ : state) {
        out.clear();
        soothe::render::Shrinker shrink(kW, kH, toW, toH);
        for (int y = 0; y < kH; y += kBand) shrink.add(band.data(), kBand, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["source_MiB"] = double(kW) * kH * 4 / (1 << 20);
    state.counters["shrunk_MiB"] = double(out.size()) / (1 << 20);
}
BENCHMARK(BM_ShrinkBackdrop)->Args({1680, 960})->Args({1260, 720})->Unit(benchmark::kMillisecond);

}  // namespace
