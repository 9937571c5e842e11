// Linked only where SDL is: the tests and benchmarks' offscreen library and
// the game's window module. Linking it makes createSdlHeadless() work.

#include <SDL.h>

#include "render/offscreen/HeadlessGl.h"

namespace soothe::render {
namespace {

// Makes a GL ES 2 context through SDL's offscreen video driver and offers it as a HeadlessGl.
// makeSdlHeadless() builds the object and runs open(), which brings up video, window and context
// in that order. Each success is kept in a member, so after a failure at any step the destructor
// undoes just what was made, in reverse order. The factory itself is registered during static
// initialization.
class SdlHeadless final : public HeadlessGl {
public:
    ~SdlHeadless() override {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    const char* name() const override { return "SDL offscreen video driver (EGL)"; }
    bool makeCurrent() override { return SDL_GL_MakeCurrent(window_, context_) == 0; }
    void releaseCurrent() override { SDL_GL_MakeCurrent(window_, nullptr); }

    bool open(std::string& err) {
        // SDL picks its driver when video starts, so a second init here would only join the
        // running one. videoUp_ stays false, and the destructor leaves that video alone.
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            err = "SDL video is already running with another driver";
            return false;
        }
        // Only this init should pick the offscreen driver; a later desktop window must not.
        const char* previous = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        // Copied because setting the hint below can free the string SDL_GetHint() returned.
        const std::string saved = previous ? previous : "";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        videoUp_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (previous)
            SDL_SetHint(SDL_HINT_VIDEODRIVER, saved.c_str());
        else
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        if (!videoUp_) return fail(err, "SDL offscreen video");

        // Clears attributes left by earlier GL windows; the ES 2 request must be in place before
        // the window and context are created.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window_ = SDL_CreateWindow("Soothe offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) return fail(err, "SDL offscreen window");
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) return fail(err, "SDL GL ES 2 context");
        if (!makeCurrent()) return fail(err, "SDL make current");
        return true;
    }

private:
    static bool fail(std::string& err, const char* what) {
        // The SDL error is copied now, before the destructor's SDL calls can replace it.
        err = std::string(what) + ": " + SDL_GetError();
        return false;
    }
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool videoUp_ = false;
};

}  // namespace

std::unique_ptr<HeadlessGl> makeSdlHeadless(std::string& err) {
    auto gl = std::make_unique<SdlHeadless>();
    if (!gl->open(err)) return nullptr;
    return gl;
}

namespace {
[[maybe_unused]] const bool linked = (setSdlHeadless(&makeSdlHeadless), true);
}  // namespace

}  // namespace soothe::render
