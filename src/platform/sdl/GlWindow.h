#pragma once
// The desktop window with its GL context: GL ES 2 where the desktop offers
// it, else a compatibility desktop GL context (the renderer's shaders and
// calls are valid on both).

#include <SDL.h>

#include <string>

namespace soothe::sdl {

class GlWindow {
public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    bool open(const std::string& title, int width, int height, bool fullscreen, std::string& err);
    // Tries vsync; false when the swap cannot be synchronised.
    bool setVsync(bool on);
    void toggleFullscreen();
    void swap() { SDL_GL_SwapWindow(window_); }
    bool minimized() const { return SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED; }

    void drawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }
    void windowSize(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }
    const std::string& contextKind() const { return kind_; }

private:
    bool tryContext(const std::string& title, int width, int height, Uint32 flags, bool es);
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string kind_;
};

}  // namespace soothe::sdl
