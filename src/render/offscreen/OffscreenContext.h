#pragma once
// Rendering without a window or display server, for screenshots, tests and
// benchmarks: a headless GL ES 2 context plus an offscreen framebuffer of a
// chosen size, and a Renderer drawing into it. Without any usable GL it fails
// with a readable error instead of crashing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/DrawList.h"
#include "render/Renderer.h"

namespace soothe {

enum class OffscreenBackend {
    Auto,  // plain EGL, then SDL's offscreen driver; SOOTHE_OFFSCREEN=sdl|egl picks one
    Sdl,
    Egl,
};

class OffscreenContext {
public:
    OffscreenContext();
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    bool init(int width, int height, std::string& err, OffscreenBackend backend = OffscreenBackend::Auto);
    // Starts making the context on a helper thread and returns at once, so
    // that loading the GL driver (some 60 ms of software GL) overlaps the
    // caller's own start-up; the next init() waits for it and reports how it
    // went. Plain EGL only (SDL's video belongs to the main thread): init()
    // falls back to SDL itself if that failed. Given the size init() will
    // ask for, the helper also compiles the shaders for a framebuffer of
    // its kind, and preload() can make the framebuffer and put pictures on
    // the GPU meanwhile.
    void beginInit(OffscreenBackend backend = OffscreenBackend::Auto, int width = 0, int height = 0);
    // After beginInit() with a size: waits for the context (not for the
    // shaders) and, from this thread through a second context sharing its
    // textures, makes the framebuffer and puts the pictures `list` shows on
    // the GPU, reporting unreadable ones to `log`; the helper compiles
    // beside it. Does nothing where that cannot be had: init() and the
    // first draw do it then.
    void preload(const DrawList& list, const RenderLog& log);
    bool resize(int width, int height, std::string& err);
    // Draws the list into the offscreen framebuffer.
    bool draw(const DrawList& list);
    // Draws the list and reads the frame back (RGBA rows, top row first).
    bool render(const DrawList& list, std::vector<uint8_t>& rgba, int& width, int& height);
    // Draws the list and writes it to a PNG file.
    bool shot(const DrawList& list, const std::string& pngFile, std::string& err);
    // Waits for the GPU to finish (for timing).
    void finish();

    Renderer& renderer();  // after a successful init
    // Which path made the context, e.g. "EGL surfaceless platform".
    std::string backendName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace soothe
