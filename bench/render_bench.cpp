// Offscreen frame time of a busy scene: 500 sprites from 20 pictures at
// 1280x720, timed until the GPU is done, with median and p99 frame times and
// the draw calls of one frame; and the first shot of a fresh context over a
// full-screen picture, as a scripted screenshot starts; and what a mipmapped
// atlas page and a picture placed on one cost the GL thread.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "render/AtlasPages.h"
#include "render/Image.h"
#include "render/PictureLoader.h"
#include "render/offscreen/OffscreenContext.h"

namespace {

using namespace soothe;

// Soft discs and rounded tiles of different colours, like the game's toys.
std::vector<Sprite> writePictures(const std::filesystem::path& dir, int count) {
    std::vector<Sprite> sprites;
    for (int i = 0; i < count; ++i) {
        // The side cycles through 96, 128, 160 and 192 pixels, so the pictures differ in size as
        // well as colour.
        const int n = 96 + (i % 4) * 32;
        std::vector<uint8_t> px(size_t(n) * size_t(n) * 4);
        const bool disc = i % 2 == 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Offsets of the pixel's centre from the picture's centre, as a fraction of the
                // side, so between -0.5 and 0.5.
                const float u = (float(x) + 0.5f) / float(n) - 0.5f, v = (float(y) + 0.5f) / float(n) - 0.5f;
                // The straight distance makes a disc; the larger of the two axis distances makes a
                // square.
                const float d = disc ? std::hypot(u, v) : std::max(std::fabs(u), std::fabs(v));
                // Multiplying by n turns the distance to the edge into pixels, giving an edge one
                // pixel wide. At n = 96 a pixel is opaque up to 45.08 pixels from the centre and
                // clear from 46.08.
                const float a = std::clamp((0.48f - d) * float(n), 0.0f, 1.0f);
                uint8_t* p = &px[(size_t(y) * size_t(n) + size_t(x)) * 4];
                p[0] = uint8_t((i * 53) % 256);
                p[1] = uint8_t((i * 97 + 80) % 256);
                // Stays within a byte for the 20 pictures used here: the lowest value is at i =
                // 19, where 255 - 189 - 59 = 7.
                p[2] = uint8_t(255 - (i * 31) % 200 - int(60 * (v + 0.5f)));
                p[3] = uint8_t(a * 255);
            }
        Sprite s;
        s.name = "pic" + std::to_string(i);
        s.file = (dir / (s.name + ".png")).string();
        s.widthPx = s.heightPx = n;
        std::string err;
        writePng(s.file, px, n, n, err);
        sprites.push_back(s);
    }
    return sprites;
}

// A full-screen 3840x2160 background like the art's (art is made at twice 1080p).
Sprite writeBackground(const std::filesystem::path& dir) {
    constexpr int w = 3840, h = 2160;
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * w + size_t(x)) * 4];
            // Multiplying before the integer division keeps the gradient: the last row gives 150 +
            // 79 = 229, whereas y / h alone would be 0 in every row.
            p[0] = uint8_t(150 + 80 * y / h);
            p[1] = uint8_t(190 + 40 * x / w);
            p[2] = 255;
            p[3] = 255;
        }
    Sprite s;
    s.name = "background";
    s.file = (dir / "background.png").string();
    s.widthPx = w;
    s.heightPx = h;
    std::string err;
    writePng(s.file, px, w, h, err);
    return s;
}

// The fixed seed repeats the same random draws in each run, so timings can be compared. The items
// point into sprites, which must therefore outlive the list and not be resized meanwhile.
DrawList busyScene(const std::vector<Sprite>& sprites, int count) {
    DrawList list;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-8.5f, 8.5f), y(-4.6f, 4.6f), size(0.6f, 2.0f), turn(0, 360),
        alpha(0.6f, 1);
    for (int i = 0; i < count; ++i) {
        DrawItem it;
        it.sprite = &sprites[size_t(rng()) % sprites.size()];
        const float s = size(rng);
        it.transform = Mat4::trs({x(rng), y(rng), 0}, {0, 0, turn(rng)}, {s, s, 1});
        it.color = {1, 1, 1, alpha(rng)};
        list.items.push_back(it);
    }
    return list;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// Ends a manually timed iteration begun at `t0`; its milliseconds join `ms`.
void endIteration(benchmark::State& state, std::chrono::steady_clock::time_point t0, std::vector<double>& ms) {
    const std::chrono::duration<double> dt = std::chrono::steady_clock::now() - t0;
    state.SetIterationTime(dt.count());
    ms.push_back(dt.count() * 1000.0);
}

// A small context for work that draws nothing; false (the benchmark skipped) when there is none.
bool smallContext(OffscreenContext& ctx, benchmark::State& state) {
    std::string err;
    if (ctx.init(64, 64, err)) return true;
    state.SkipWithError(err.c_str());
    return false;
}

// One opaque 4x4 picture, to make a page with.
std::vector<render::Image> dot() {
    std::vector<render::Image> one(1);
    one[0].width = one[0].height = 4;
    one[0].rgba.assign(64, 255);
    return one;
}

void BM_Frame500Sprites(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("soothe_render_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::vector<Sprite> sprites = writePictures(dir, 20);
    const DrawList list = busyScene(sprites, int(state.range(0)));

    OffscreenContext ctx;
    std::string err;
    if (!ctx.init(1280, 720, err)) {
        state.SkipWithError(err.c_str());
        std::filesystem::remove_all(dir);
        return;
    }
    std::vector<const Sprite*> all;
    for (const Sprite& s : sprites) all.push_back(&s);
    ctx.renderer().preload(all);
    ctx.draw(list);  // warm-up: mipmaps, buffers
    ctx.finish();

    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ctx.draw(list);
        ctx.finish();
        endIteration(state, t0, ms);
    }
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["draw_calls"] = ctx.renderer().drawCalls();
    state.SetLabel(ctx.backendName());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Frame500Sprites)->Arg(500)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);

// Context, first frame (the pictures decoded at the size the view needs) and
// the PNG, from scratch each time; the GL driver is loaded after the first.
void BM_FirstShot(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("soothe_render_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::vector<Sprite> sprites = writePictures(dir, 20);
    const Sprite background = writeBackground(dir);
    DrawList list = busyScene(sprites, 40);
    DrawItem bg;
    bg.sprite = &background;
    bg.transform = Mat4::trs({0, 0, 0}, {0, 0, 0}, {background.sizeUnits().x, background.sizeUnits().y, 1});
    list.items.insert(list.items.begin(), bg);
    const std::string shot = (dir / "shot.png").string();

    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        {
            OffscreenContext ctx;
            std::string err;
            if (!ctx.init(1280, 720, err) || !ctx.shot(list, shot, err)) {
                state.SkipWithError(err.c_str());
                break;
            }
        }
        endIteration(state, t0, ms);
    }
    if (!ms.empty()) {
        state.counters["median_ms"] = percentile(ms, 0.5);
        state.counters["p99_ms"] = percentile(ms, 0.99);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FirstShot)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// A GL step timed 60 times each way: without (0) and with (1) what `name` says.
void bothWays(benchmark::internal::Benchmark* b, const char* name) {
    b->ArgName(name)->Arg(0)->Arg(1)->Iterations(60)->UseManualTime()->Unit(benchmark::kMillisecond);
}

// A fresh 1024x1024 page (arg 1: with mipmaps), until the GPU is done with it.
void BM_NewAtlasPage(benchmark::State& state) {
    OffscreenContext ctx;
    if (!smallContext(ctx, state)) return;
    const bool mipmapped = state.range(0) == 1;
    const std::vector<std::pair<int, int>> fill(4, {500, 500});  // sizes the page for them
    // The game's loader maps big blocks each for itself (textures on software GL among them).
    const render::PictureLoader loader;
    std::vector<double> ms;
    for (auto _ : state) {
        render::AtlasPages atlas(2048, 2);
        const auto t0 = std::chrono::steady_clock::now();
        atlas.add(dot(), true, mipmapped, fill);
        ctx.finish();
        endIteration(state, t0, ms);
    }
    state.counters["median_ms"] = percentile(ms, 0.5);
}
BENCHMARK(BM_NewAtlasPage)->Apply([](benchmark::internal::Benchmark* b) { bothWays(b, "mipmapped"); });

// An 864x594 picture onto a mipmapped page that is already there: its levels
// made on this thread (arg 0) or given made, as the loader's workers hand them.
void BM_MipmappedPicture(benchmark::State& state) {
    OffscreenContext ctx;
    if (!smallContext(ctx, state)) return;
    const bool ahead = state.range(0) == 1;
    render::Image picture;
    picture.width = 864;
    picture.height = 594;
    picture.rgba.resize(size_t(picture.width) * size_t(picture.height) * 4);
    std::mt19937 rng(7);
    for (uint8_t& b : picture.rgba) b = uint8_t(rng());
    std::vector<double> ms;
    for (auto _ : state) {
        render::AtlasPages atlas(2048, 2);
        atlas.add(dot(), true, true, {{picture.width, picture.height}});
        std::vector<render::Image> one(1);
        std::vector<std::vector<render::Image>> levels;
        if (ahead) {
            one[0].width = picture.width;
            one[0].height = picture.height;
            levels.push_back(render::AtlasPages::mipLevels(picture, 2));
        } else {
            one[0] = picture;
        }
        ctx.finish();
        const auto t0 = std::chrono::steady_clock::now();
        atlas.add(std::move(one), true, true, {}, 0, std::move(levels));
        ctx.finish();
        endIteration(state, t0, ms);
    }
    state.counters["median_ms"] = percentile(ms, 0.5);
}
BENCHMARK(BM_MipmappedPicture)->Apply([](benchmark::internal::Benchmark* b) { bothWays(b, "ahead"); });

}  // namespace
