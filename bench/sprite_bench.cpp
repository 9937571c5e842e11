// The sprite batch against SDL's own 2D renderer on the same GL: N moving
// 32x32 sprites of one picture at 1280x720, each frame timed until the GPU is
// done (frame_ms). cpu_ns_per_sprite is each renderer's own CPU work per
// sprite before the GL driver takes over: ours turning the draw list into
// vertex runs, SDL's queueing its copies (median frame). submit_ns_per_sprite
// is the whole submitting thread's CPU time, the driver's vertex work included.
// Both filter linearly, as the game draws its art (SDL's default is nearest,
// which software GL samples for much less).

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "render/Image.h"
#include "render/offscreen/OffscreenContext.h"

namespace {

using namespace soothe;

constexpr int kW = 1280, kH = 720, kSide = 32;
constexpr float kUnitPx = float(kH) / 10.0f;  // the view is 10 units tall

double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

std::vector<uint8_t> discPixels() {
    std::vector<uint8_t> px(size_t(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const float u = (float(x) + 0.5f) / kSide - 0.5f, v = (float(y) + 0.5f) / kSide - 0.5f;
            const float a = std::clamp((0.48f - std::sqrt(u * u + v * v)) * kSide, 0.0f, 1.0f);
            uint8_t* p = &px[(size_t(y) * kSide + size_t(x)) * 4];
            p[0] = 240, p[1] = 140, p[2] = 90, p[3] = uint8_t(a * 255);
        }
    return px;
}

// Where sprite i is in frame f, in screen pixels (top-left origin), the same for both.
void placeOf(int i, int f, float& x, float& y) {
    const float t = float(f) * 0.016f;
    x = std::fmod(float(i * 37 % kW) + 60.0f * t * float(1 + i % 5), float(kW - kSide));
    y = std::fmod(float(i * 53 % kH) + 45.0f * t * float(1 + i % 3), float(kH - kSide));
}

struct Result {
    double frameMs = 0, cpuNsPerSprite = 0;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
std::map<int64_t, Result> gOurs, gPeer;

void report(benchmark::State& state, std::map<int64_t, Result>& keep, double wall, double submit,
            const std::vector<double>& own) {
    const double frames = double(state.iterations()), n = double(state.range(0));
    Result r{wall / frames * 1e3, median(own) / n * 1e9};
    state.counters["submit_ns_per_sprite"] = submit / frames / n * 1e9;
    keep[state.range(0)] = r;
    state.counters["frame_ms"] = r.frameMs;
    state.counters["cpu_ns_per_sprite"] = r.cpuNsPerSprite;
    const auto o = gOurs.find(state.range(0)), p = gPeer.find(state.range(0));
    if (o != gOurs.end() && p != gPeer.end()) {
        state.counters["frame_vs_sdl"] = o->second.frameMs / p->second.frameMs;
        state.counters["cpu_vs_sdl"] = o->second.cpuNsPerSprite / p->second.cpuNsPerSprite;
    }
}

void BM_Sprites_Ours(benchmark::State& state) {
    const int n = int(state.range(0));
    const auto dir = std::filesystem::temp_directory_path() / ("soothe_sprite_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    Sprite disc{"disc", (dir / "disc.png").string(), kSide, kSide};
    std::string err;
    writePng(disc.file, discPixels(), kSide, kSide, err);
    OffscreenContext ctx;
    if (!ctx.init(kW, kH, err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    DrawList list;
    list.items.resize(size_t(n));
    const float side = float(kSide) / kUnitPx, halfW = float(kW) / 2 / kUnitPx, halfH = 5.0f;
    auto move = [&](int f) {
        for (int i = 0; i < n; ++i) {
            float x, y;
            placeOf(i, f, x, y);
            DrawItem& it = list.items[size_t(i)];
            it.sprite = &disc;
            it.transform = Mat4::trs({(x + kSide / 2.0f) / kUnitPx - halfW, halfH - (y + kSide / 2.0f) / kUnitPx, 0},
                                     {0, 0, 0}, {side, side, 1});
        }
    };
    move(0);
    ctx.draw(list);  // loads the picture, compiles the shaders
    ctx.finish();
    double wall = 0, cpu = 0;
    std::vector<double> own;
    int frame = 1;
    for (auto _ : state) {
        move(frame++);
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = threadSeconds();
        ctx.draw(list);
        cpu += threadSeconds() - c0;
        own.push_back(ctx.renderer().stats().buildSeconds);
        ctx.finish();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    report(state, gOurs, wall, cpu, own);
    std::filesystem::remove_all(dir);
}

void BM_Sprites_SdlRenderer(benchmark::State& state) {
    const int n = int(state.range(0));
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    state.SetLabel(info.name);
    const std::vector<uint8_t> px = discPixels();
    SDL_Texture* tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    SDL_UpdateTexture(tex, nullptr, px.data(), kSide * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    auto glFinishFn = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    std::vector<SDL_FRect> rects(size_t(n), SDL_FRect{0, 0, float(kSide), float(kSide)});
    auto move = [&](int f) {
        for (int i = 0; i < n; ++i) placeOf(i, f, rects[size_t(i)].x, rects[size_t(i)].y);
    };
    std::vector<double> own;
    auto drawFrame = [&] {
        SDL_SetRenderDrawColor(renderer, 30, 40, 60, 255);
        SDL_RenderClear(renderer);
        const auto q0 = std::chrono::steady_clock::now();
        for (const SDL_FRect& dst : rects) SDL_RenderCopyF(renderer, tex, nullptr, &dst);
        own.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - q0).count());
        SDL_RenderFlush(renderer);
    };
    move(0);
    drawFrame();
    if (glFinishFn) glFinishFn();
    own.clear();
    double wall = 0, cpu = 0;
    int frame = 1;
    for (auto _ : state) {
        move(frame++);
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = threadSeconds();
        drawFrame();
        cpu += threadSeconds() - c0;
        if (glFinishFn) glFinishFn();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    report(state, gPeer, wall, cpu, own);
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

BENCHMARK(BM_Sprites_SdlRenderer)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sprites_Ours)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
