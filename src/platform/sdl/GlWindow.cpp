/*
 * Creates an SDL window together with a GL context and owns both. open makes up to two tries
 * through tryContext, first GL ES 2 and then desktop GL, and a failed try leaves nothing behind.
 * The other methods act on the window, so they need a successful open first.
 */
#include "platform/sdl/GlWindow.h"

namespace soothe::sdl {

GlWindow::~GlWindow() {
    // The context goes first, while the window it was made for still exists.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

bool GlWindow::tryContext(const std::string& title, int width, int height, Uint32 flags, bool es) {
    // The profile decides how SDL loads GL (EGL or GLX), so each try needs a new window.
    SDL_GL_ResetAttributes();
    // With 0 no profile is requested, and the desktop try asks for version 2.1.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // sprite masks
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (context_ && SDL_GL_MakeCurrent(window_, context_) == 0) {
        kind_ = es ? "GL ES 2" : "desktop GL (compatibility)";
        return true;
    }
    // Both pointers return to null, so the next try cannot mistake an old context for its own and
    // the destructor frees nothing twice.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    return false;
}

bool GlWindow::open(const std::string& title, int width, int height, bool fullscreen, std::string& err) {
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (tryContext(title, width, height, flags, true)) return true;
    // Copied now, because the second try can replace SDL's error text.
    const std::string esError = SDL_GetError();
    if (tryContext(title, width, height, flags, false)) return true;
    err = "no GL context for the window: GL ES 2: " + esError + "; desktop GL: " + SDL_GetError();
    return false;
}

bool GlWindow::setVsync(bool on) {
    if (!on) return SDL_GL_SetSwapInterval(0) == 0;
    // -1 asks for adaptive sync, where a late frame is swapped at once; if that is refused, 1 asks
    // for ordinary vsync.
    return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;  // adaptive if offered
}

void GlWindow::toggleFullscreen() {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace soothe::sdl
