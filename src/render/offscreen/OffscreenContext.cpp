#include "render/offscreen/OffscreenContext.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <future>
#include <system_error>
#include <thread>

#include "render/Gl.h"
#include "render/Image.h"
#include "render/RenderTarget.h"
#include "render/offscreen/HeadlessGl.h"

namespace soothe {

namespace render {
namespace {
HeadlessMaker sdlMaker = nullptr;
}  // namespace

void setSdlHeadless(HeadlessMaker make) { sdlMaker = make; }

std::unique_ptr<HeadlessGl> createSdlHeadless(std::string& err) {
    if (sdlMaker) return sdlMaker(err);
    err = "this program has no SDL";
    return nullptr;
}
}  // namespace render

struct OffscreenContext::Impl {
    // Destroyed in reverse: GL objects go before the context that owns them.
    std::unique_ptr<render::HeadlessGl> gl;
    std::unique_ptr<render::RenderTarget> target;
    std::unique_ptr<Renderer> renderer;
    // beginInit(): the helper making the context, and what did not work.
    std::thread starting;
    std::string eglErr, rendererErr;
    // Kept once the helper has the context and the renderer's pictures side
    // (or has given up): preload() may go on from there.
    std::promise<void> picturesUp;
    std::future<void> picturesUpSeen = picturesUp.get_future();
    bool picturesOk = false;              // what preload() reads once that is kept
    int aheadWidth = 0, aheadHeight = 0;  // of the first frame

    bool start(std::unique_ptr<render::HeadlessGl> made);
    void startAhead(int width, int height);
    void finishStart();
};

// Takes a context just made current on this thread and builds the renderer in it.
bool OffscreenContext::Impl::start(std::unique_ptr<render::HeadlessGl> made) {
    if (!made) return false;
    gl = std::move(made);
    renderer = std::make_unique<Renderer>();
    if (renderer->init(rendererErr)) return true;
    // The renderer goes while its context is still there, and gl ends up null, which the other
    // methods read as "no context".
    renderer.reset();
    gl.reset();
    return false;
}

// On the helper, with the size the first shot takes. What fails is only
// recorded: the caller may be preloading through the renderer meanwhile,
// and finishStart() lets go of it.
void OffscreenContext::Impl::startAhead(int width, int height) {
    gl = render::createEglHeadless(eglErr);
    if (gl) {
        renderer = std::make_unique<Renderer>();
        if (renderer->initPictures(rendererErr)) renderer->setScreen(width, height);
    }
    picturesOk = gl && rendererErr.empty();
    aheadWidth = width;
    aheadHeight = height;
    picturesUp.set_value();
    if (!picturesOk) return;
    {
        // Shaders compile for the kind of framebuffer, not its size: a small
        // one of the same kind stands in for the target preload() makes.
        render::RenderTarget standIn;
        std::string err;
        const bool bound = standIn.create(16, 16, err);
        if (renderer->initDrawing(rendererErr) && bound) renderer->warmUp();
        glFinish();  // what the helper began ends here, before the context moves
    }
    gl->releaseCurrent();
}

void OffscreenContext::Impl::finishStart() {
    if (!starting.joinable()) return;
    starting.join();
    if (gl) gl->makeCurrent();
    std::string err;  // resize() makes the target again and says why
    if (target && !target->framed() && !target->makeFramebuffer(err)) target.reset();
    if (!rendererErr.empty()) {  // what startAhead() could not finish
        target.reset();
        renderer.reset();
        gl.reset();
    }
}

OffscreenContext::OffscreenContext() : impl_(std::make_unique<Impl>()) {}

OffscreenContext::~OffscreenContext() {
    // A running helper still uses Impl, and destroying a joinable std::thread ends the program, so
    // the join comes first.
    impl_->finishStart();
    if (impl_->gl) impl_->gl->makeCurrent();  // its GL objects are deleted in its own context
    impl_->renderer.reset();
    impl_->target.reset();
    impl_->gl.reset();
}

namespace {

// The match is exact: unset, "SDL" or any other text gives Auto.
OffscreenBackend fromEnvironment() {
    const char* env = std::getenv("SOOTHE_OFFSCREEN");
    if (env && std::strcmp(env, "sdl") == 0) return OffscreenBackend::Sdl;
    if (env && std::strcmp(env, "egl") == 0) return OffscreenBackend::Egl;
    return OffscreenBackend::Auto;
}

}  // namespace

void OffscreenContext::beginInit(OffscreenBackend backend, int width, int height) {
    if (impl_->gl || impl_->starting.joinable()) return;
    if (backend == OffscreenBackend::Auto) backend = fromEnvironment();
    if (backend == OffscreenBackend::Sdl) return;
    try {
        impl_->starting = std::thread([impl = impl_.get(), width, height] {
            if (width > 0 && height > 0) return impl->startAhead(width, height);
            if (impl->start(render::createEglHeadless(impl->eglErr))) impl->gl->releaseCurrent();
            impl->picturesUp.set_value();
        });
    } catch (const std::system_error&) {
        // no thread to be had: init() makes the context itself
    }
}

void OffscreenContext::preload(const DrawList& list, const RenderLog& log) {
    if (!impl_->starting.joinable()) return;
    impl_->picturesUpSeen.wait();
    if (!impl_->picturesOk) return;
    std::string err;  // none to be had: the first draw loads them
    const std::unique_ptr<render::HeadlessGl> side = impl_->gl->shared(err);
    if (!side || !side->makeCurrent()) return;
    // The framebuffer's storage too; the helper's context frames it at init().
    auto target = std::make_unique<render::RenderTarget>();
    if (target->create(impl_->aheadWidth, impl_->aheadHeight, err)) {
        target->leaveFramebuffer();
        impl_->target = std::move(target);
    }
    impl_->renderer->setLog(log);
    impl_->renderer->preload(list);
    glFinish();  // the helper's context samples them next
    side->releaseCurrent();
}

bool OffscreenContext::init(int width, int height, std::string& err, OffscreenBackend backend) {
    // Read before finishStart(), since a joined thread is no longer joinable.
    const bool started = impl_->starting.joinable();
    impl_->finishStart();
    // Already made, by the helper or an earlier init(): only the size counts now and the backend
    // argument is ignored.
    if (impl_->gl) return resize(width, height, err);
    if (width <= 0 || height <= 0) {
        err = "offscreen size must be positive";
        return false;
    }
    if (backend == OffscreenBackend::Auto) backend = fromEnvironment();
    // Plain EGL first: it is what SDL's offscreen driver uses underneath,
    // without starting SDL's video (some 15 ms) or taking it from a window.
    if (!started) {
        // Texts from an earlier failed init() are dropped; an old rendererErr would rule out SDL
        // below and be reported again.
        impl_->eglErr.clear();
        impl_->rendererErr.clear();
        if (backend != OffscreenBackend::Sdl) impl_->start(render::createEglHeadless(impl_->eglErr));
    }
    std::string sdlErr;
    // SDL gets its turn only when EGL gave no context at all and the caller or the environment did
    // not insist on EGL.
    if (!impl_->gl && impl_->rendererErr.empty() && backend != OffscreenBackend::Egl)
        impl_->start(render::createSdlHeadless(sdlErr));
    if (!impl_->rendererErr.empty()) {
        err = impl_->rendererErr;
        return false;
    }
    if (!impl_->gl) {
        err = "no offscreen GL context:";
        if (!sdlErr.empty()) err += " [SDL] " + sdlErr;
        if (!impl_->eglErr.empty()) err += " [EGL] " + impl_->eglErr;
        return false;
    }
    return resize(width, height, err);
}

bool OffscreenContext::resize(int width, int height, std::string& err) {
    impl_->finishStart();
    if (!impl_->gl) {
        err = "offscreen context not initialised";
        return false;
    }
    if (!impl_->gl->makeCurrent()) {
        err = "offscreen context cannot be made current";
        return false;
    }
    // An unchanged size keeps the framebuffer, so repeated init() or resize() calls cost little.
    if (impl_->target && impl_->target->width() == width && impl_->target->height() == height) return true;
    // Built beside the old target, which stays in place if create() fails.
    auto target = std::make_unique<render::RenderTarget>();
    if (!target->create(width, height, err)) return false;
    impl_->target = std::move(target);
    impl_->renderer->setScreen(width, height);
    return true;
}

bool OffscreenContext::draw(const DrawList& list) {
    impl_->finishStart();
    // A target is set only after resize() has checked gl, so testing it first also covers a null
    // gl.
    if (!impl_->target || !impl_->gl->makeCurrent()) return false;
    impl_->target->bind();
    // renderer() hands out this same renderer, so the screen size is set anew before each draw.
    impl_->renderer->setScreen(impl_->target->width(), impl_->target->height());
    impl_->renderer->draw(list);
    return true;
}

bool OffscreenContext::render(const DrawList& list, std::vector<uint8_t>& rgba, int& width, int& height) {
    return draw(list) && impl_->renderer->readPixels(rgba, width, height);
}

bool OffscreenContext::shot(const DrawList& list, const std::string& pngFile, std::string& err) {
    if (!draw(list)) {
        err = "offscreen context not initialised";
        return false;
    }
    // Read back a band of rows at a time while writing, rather than the whole frame at once.
    constexpr int kBand = 32;
    const int w = impl_->target->width(), h = impl_->target->height();
    std::vector<uint8_t> band;
    // Makes row 0 load the first band, as 0 >= -32 + 32. With h = 70, rows 0, 32 and 64 trigger a
    // read, the last of only 6 rows. This relies on rows being asked for from the top down.
    int bandTop = -kBand;
    bool readOk = true;
    const bool written = render::writePngRows(
        pngFile, w, h,
        [&](int y) -> const uint8_t* {
            if (y >= bandTop + kBand) {
                bandTop = y;
                readOk = impl_->renderer->readRows(y, std::min(kBand, h - y), band);
                if (!readOk) return nullptr;
            }
            // Four bytes a pixel: row 40 in the band from 32, at w = 100, starts at byte 8 * 100 *
            // 4 = 3200.
            return &band[size_t(y - bandTop) * size_t(w) * 4];
        },
        err);
    // Replaces what the writer may have put in err, since the failed read was the cause.
    if (!readOk) err = "reading the frame back failed";
    return written && readOk;
}

void OffscreenContext::finish() {
    impl_->finishStart();
    if (impl_->gl) glFinish();
}

Renderer& OffscreenContext::renderer() {
    impl_->finishStart();
    return *impl_->renderer;
}

std::string OffscreenContext::backendName() const {
    impl_->finishStart();
    return impl_->gl ? impl_->gl->name() : "none";
}

}  // namespace soothe
