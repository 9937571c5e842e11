// The sprite batch against SDL's own 2D renderer on the same GL: N moving
// 32x32 sprites of one picture at 1280x720 (in one tint, or each in its own
// tint and turned its own way), each frame timed until the GPU is
// done (frame_ms). cpu_ns_per_sprite is each renderer's own CPU work per
// sprite before the GL driver takes over: ours turning the draw list into
// vertex runs, SDL's queueing its copies. submit_ns_per_sprite is the whole
// submitting thread's CPU time, the driver's vertex work included. All are
// medians over the frames.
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
#include <string>
#include <vector>

#include "ThreadClock.h"
#include "render/Image.h"
#include "render/offscreen/OffscreenContext.h"

namespace {

using namespace soothe;

constexpr int kW = 1280, kH = 720, kSide = 32;
constexpr float kUnitPx = float(kH) / 10.0f;  // the view is 10 units tall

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

// Sprite i's own tint (bytes) and turn in frame f, for the varied runs.
void lookOf(int i, int f, uint8_t (&rgba)[4], float& degrees) {
    rgba[0] = uint8_t(155 + i * 37 % 100);
    rgba[1] = uint8_t(155 + i * 59 % 100);
    rgba[2] = uint8_t(155 + i * 83 % 100);
    rgba[3] = uint8_t(200 + i * 13 % 56);
    degrees = float((i * 7 + f) % 360);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// SDL's renderer on its own GL context, drawing the same sprites.
class SdlPeer {
public:
    SdlPeer(int n, bool varied) : rects_(size_t(n), SDL_FRect{0, 0, float(kSide), float(kSide)}), varied_(varied) {}
    ~SdlPeer() {
        if (tex_) SDL_DestroyTexture(tex_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool init(std::string& err) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        video_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        window_ = video_ ? SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN) : nullptr;
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!renderer_) {
            err = SDL_GetError();
            return false;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        name = info.name;
        const std::vector<uint8_t> px = discPixels();
        tex_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
        SDL_UpdateTexture(tex_, nullptr, px.data(), kSide * 4);
        SDL_SetTextureBlendMode(tex_, SDL_BLENDMODE_BLEND);
        glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
        return true;
    }
    void move(int f) {
        frame_ = f;
        for (size_t i = 0; i < rects_.size(); ++i) placeOf(int(i), f, rects_[i].x, rects_[i].y);
    }
    // One frame until the GPU is done; `own` is the time spent queueing the copies.
    void frame(double& own) {
        SDL_SetRenderDrawColor(renderer_, 30, 40, 60, 255);
        SDL_RenderClear(renderer_);
        const auto q0 = std::chrono::steady_clock::now();
        if (!varied_) {
            for (const SDL_FRect& dst : rects_) SDL_RenderCopyF(renderer_, tex_, nullptr, &dst);
        } else {
            for (size_t i = 0; i < rects_.size(); ++i) {
                uint8_t c[4];
                float degrees = 0;
                lookOf(int(i), frame_, c, degrees);
                SDL_SetTextureColorMod(tex_, c[0], c[1], c[2]);
                SDL_SetTextureAlphaMod(tex_, c[3]);
                SDL_RenderCopyExF(renderer_, tex_, nullptr, &rects_[i], degrees, nullptr, SDL_FLIP_NONE);
            }
        }
        own = std::chrono::duration<double>(std::chrono::steady_clock::now() - q0).count();
        SDL_RenderFlush(renderer_);
        if (glFinish_) glFinish_();
        // SDL makes its context current again only when it knows it is not.
        SDL_GL_MakeCurrent(window_, nullptr);
    }
    std::string name;

private:
    std::vector<SDL_FRect> rects_;
    bool varied_ = false;
    int frame_ = 0;
    bool video_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* tex_ = nullptr;
    void (*glFinish_)() = nullptr;
};

// Both renderers take turns frame by frame, so a machine that gets busier
// or quieter during the run weighs on both alike.
void BM_Sprites_OursVsSdl(benchmark::State& state) {
    const int n = int(state.range(0));
    const bool varied = state.range(1) != 0;
    const auto dir = std::filesystem::temp_directory_path() / ("soothe_sprite_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    Sprite disc{"disc", (dir / "disc.png").string(), kSide, kSide};
    std::string err;
    writePng(disc.file, discPixels(), kSide, kSide, err);
    SdlPeer peer(n, varied);
    if (!peer.init(err)) {
        state.SkipWithError(err.c_str());
        return;
    }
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
            float degrees = 0;
            if (varied) {
                uint8_t c[4];
                lookOf(i, f, c, degrees);
                it.color = {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
            }
            // SDL turns clockwise on screen, the world anticlockwise.
            it.transform = Mat4::trs({(x + kSide / 2.0f) / kUnitPx - halfW, halfH - (y + kSide / 2.0f) / kUnitPx, 0},
                                     {0, 0, -degrees}, {side, side, 1});
        }
        peer.move(f);
    };
    // The first frames load the picture and compile the shaders.
    double own = 0;
    move(0);
    ctx.draw(list);
    ctx.finish();
    peer.frame(own);
    std::vector<double> ourFrame, ourCpu, ourSubmit, sdlFrame, sdlCpu, sdlSubmit;
    int frame = 1;
    for (auto _ : state) {
        move(frame++);
        auto t0 = std::chrono::steady_clock::now();
        double c0 = threadSeconds();
        ctx.draw(list);
        ourSubmit.push_back(threadSeconds() - c0);
        ctx.finish();
        ourFrame.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        ourCpu.push_back(ctx.renderer().stats().buildSeconds);

        t0 = std::chrono::steady_clock::now();
        c0 = threadSeconds();
        peer.frame(own);
        sdlSubmit.push_back(threadSeconds() - c0);
        sdlFrame.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        sdlCpu.push_back(own);
    }
    const double perSprite = 1e9 / double(n);
    const double oursMs = median(ourFrame) * 1e3, sdlMs = median(sdlFrame) * 1e3;
    const double oursNs = median(ourCpu) * perSprite, sdlNs = median(sdlCpu) * perSprite;
    state.counters["ours_frame_ms"] = oursMs;
    state.counters["sdl_frame_ms"] = sdlMs;
    state.counters["frame_vs_sdl"] = oursMs / sdlMs;
    state.counters["ours_cpu_ns_per_sprite"] = oursNs;
    state.counters["sdl_cpu_ns_per_sprite"] = sdlNs;
    state.counters["cpu_vs_sdl"] = oursNs / sdlNs;
    state.counters["ours_submit_ns_per_sprite"] = median(ourSubmit) * perSprite;
    state.counters["sdl_submit_ns_per_sprite"] = median(sdlSubmit) * perSprite;
    state.SetLabel(peer.name);
    std::filesystem::remove_all(dir);
}

// Second argument: 1 for a tint and a turn per sprite.
BENCHMARK(BM_Sprites_OursVsSdl)
    ->ArgsProduct({{1000, 10000, 50000}, {0, 1}})
    ->ArgNames({"sprites", "varied"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
