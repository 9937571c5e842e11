/*
 * Makes an OpenGL ES 2 context through EGL without a window. open() walks the candidate displays
 * in order and keeps the first on which a context can be created and made current, gathering the
 * reasons the others failed into one message. A further context for another thread comes from
 * shared(), on the same display and config. Each object destroys its own context and surface in
 * release(), while the display stays initialised for whoever else uses it.
 */
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "render/offscreen/HeadlessGl.h"

namespace soothe::render {
namespace {

// Call it right after the failing call: eglGetError() reports on the latest EGL call of this
// thread and resets the error as it does.
std::string eglError(const char* what) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04x)", what, unsigned(eglGetError()));
    return buf;
}

// Matches whole names in a space-separated list: EGL_KHR_image is not found in
// "EGL_KHR_image_base", because an underscore follows it. A null list counts as empty.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

class EglHeadless final : public HeadlessGl {
public:
    ~EglHeadless() override { release(); }
    const char* name() const override { return name_; }
    // Without a pbuffer, surface_ is EGL_NO_SURFACE, which EGL accepts here only on displays with
    // EGL_KHR_surfaceless_context; createContext() makes a pbuffer on the others.
    bool makeCurrent() override { return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE; }
    void releaseCurrent() override { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }

    std::unique_ptr<HeadlessGl> shared(std::string& err) override {
        auto other = std::make_unique<EglHeadless>();
        other->display_ = display_;
        other->config_ = config_;
        other->name_ = name_;
        // The pbuffer follows this object's own case, so the display's extensions need not be
        // asked again. If a step fails, destroying `other` frees what it had already made.
        if (!other->makeContext(context_, surface_ != EGL_NO_SURFACE, err)) return nullptr;
        return other;
    }

    bool open(std::string& err) {
        std::string tried;
        for (const Candidate& c : candidates()) {
            if (c.display == EGL_NO_DISPLAY) {
                tried += std::string(tried.empty() ? "" : "; ") + c.name + ": no display";
                continue;
            }
            EGLint major = 0, minor = 0;
            if (!eglInitialize(c.display, &major, &minor)) {
                tried += std::string(tried.empty() ? "" : "; ") + c.name + ": " + eglError("eglInitialize");
                continue;
            }
            display_ = c.display;
            name_ = c.name;
            std::string why;
            if (createContext(why)) return true;
            tried += std::string(tried.empty() ? "" : "; ") + c.name + ": " + why;
            // Frees a context or surface made before the failing step and resets the handles, so
            // the next candidate starts from nothing.
            release();
        }
        err = tried + " (is a GL driver such as Mesa installed?)";
        return false;
    }

private:
    struct Candidate {
        EGLDisplay display;
        const char* name;
    };

    static std::vector<Candidate> candidates() {
        std::vector<Candidate> out;
        // Extensions of EGL itself rather than of a display. The result is null where EGL cannot
        // list them, and then just the default display is left to try.
        const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay && hasExtension(client, "EGL_MESA_platform_surfaceless"))
            out.push_back({getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr),
                           "EGL surfaceless platform"});
        auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
        if (getPlatformDisplay && queryDevices && hasExtension(client, "EGL_EXT_platform_device")) {
            EGLDeviceEXT devices[8];
            EGLint count = 0;
            // Up to eight devices are listed, but the first one is the only one tried.
            if (queryDevices(8, devices, &count) && count > 0)
                out.push_back(
                    {getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[0], nullptr), "EGL device platform"});
        }
        // Added unconditionally, so the list is never empty; open() passes over it when it is
        // EGL_NO_DISPLAY.
        out.push_back({eglGetDisplay(EGL_DEFAULT_DISPLAY), "EGL default display"});
        return out;
    }

    bool createContext(std::string& err) {
        // The bound API is a per-thread setting that decides which kind of context
        // eglCreateContext() makes.
        if (!eglBindAPI(EGL_OPENGL_ES_API)) return (err = eglError("eglBindAPI"), false);
        const bool surfaceless = hasExtension(eglQueryString(display_, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
        // The surface type is a mask of required bits, and 0 requires none. Leaving the attribute
        // out would ask for window support, its default, which a display without windows may not
        // offer. The colour sizes are minimums.
        const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                        surfaceless ? 0 : EGL_PBUFFER_BIT,
                                        EGL_RENDERABLE_TYPE,
                                        EGL_OPENGL_ES2_BIT,
                                        EGL_RED_SIZE,
                                        8,
                                        EGL_GREEN_SIZE,
                                        8,
                                        EGL_BLUE_SIZE,
                                        8,
                                        EGL_ALPHA_SIZE,
                                        8,
                                        EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        // eglChooseConfig() also succeeds when nothing matches, so the count has to be checked as
        // well.
        if (!eglChooseConfig(display_, configAttribs, &config, 1, &count) || count == 0)
            return (err = "no EGL config for GL ES 2", false);
        config_ = config;
        // config_ must be set by now, as makeContext() creates both the context and the pbuffer
        // from it.
        if (!makeContext(EGL_NO_CONTEXT, !surfaceless, err)) return false;
        if (!makeCurrent()) return (err = eglError("eglMakeCurrent"), false);
        return true;
    }

    // The context (sharing `share`'s objects unless none) and, where the
    // display has no surfaceless contexts, a small pbuffer to make it current on.
    bool makeContext(EGLContext share, bool pbuffer, std::string& err) {
        const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        context_ = eglCreateContext(display_, config_, share, contextAttribs);
        if (context_ == EGL_NO_CONTEXT) return (err = eglError("eglCreateContext"), false);
        if (pbuffer) {
            // The surface is there just so the context can be made current; OffscreenContext draws
            // into a RenderTarget of its own, so 16 by 16 is enough.
            const EGLint pbufferAttribs[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
            surface_ = eglCreatePbufferSurface(display_, config_, pbufferAttribs);
            // The context stays in context_ on this path, and release() destroys it.
            if (surface_ == EGL_NO_SURFACE) return (err = eglError("eglCreatePbufferSurface"), false);
        }
        return true;
    }

    // The display is never terminated: EGL hands every caller the same display
    // for a platform, and terminating it would break other live contexts.
    void release() {
        // Makes a second call harmless: open() releases after a failed candidate, and the
        // destructor releases again.
        if (display_ == EGL_NO_DISPLAY) return;
        // EGL puts off destroying a context that is still current, so it is unbound first. Another
        // context current on this thread is left alone.
        if (context_ != EGL_NO_CONTEXT && eglGetCurrentContext() == context_)
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
        if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
        context_ = EGL_NO_CONTEXT;
        surface_ = EGL_NO_SURFACE;
        display_ = EGL_NO_DISPLAY;
    }

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    EGLConfig config_ = nullptr;
    // Points at a string literal from candidates() once open() has picked a display, so nothing
    // has to own it.
    const char* name_ = "EGL";
};

}  // namespace

// On success the context is already current on the calling thread, which has to call
// releaseCurrent() before another thread can take it. On null, `err` names each display tried and
// why it failed.
std::unique_ptr<HeadlessGl> createEglHeadless(std::string& err) {
    auto gl = std::make_unique<EglHeadless>();
    if (!gl->open(err)) return nullptr;
    return gl;
}

}  // namespace soothe::render
