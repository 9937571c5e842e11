#include "render/offscreen/OffscreenContext.h"

#include <cstdlib>
#include <cstring>

#include "render/Gl.h"
#include "render/Image.h"
#include "render/RenderTarget.h"
#include "render/offscreen/HeadlessGl.h"

namespace soothe {

struct OffscreenContext::Impl {
    // Destroyed in reverse: GL objects go before the context that owns them.
    std::unique_ptr<render::HeadlessGl> gl;
    std::unique_ptr<render::RenderTarget> target;
    std::unique_ptr<Renderer> renderer;
};

OffscreenContext::OffscreenContext() : impl_(std::make_unique<Impl>()) {}

OffscreenContext::~OffscreenContext() {
    if (impl_->gl) impl_->gl->makeCurrent();  // its GL objects are deleted in its own context
    impl_->renderer.reset();
    impl_->target.reset();
    impl_->gl.reset();
}

namespace {

OffscreenBackend fromEnvironment() {
    const char* env = std::getenv("SOOTHE_OFFSCREEN");
    if (env && std::strcmp(env, "sdl") == 0) return OffscreenBackend::Sdl;
    if (env && std::strcmp(env, "egl") == 0) return OffscreenBackend::Egl;
    return OffscreenBackend::Auto;
}

}  // namespace

bool OffscreenContext::init(int width, int height, std::string& err, OffscreenBackend backend) {
    if (impl_->gl) return resize(width, height, err);
    if (width <= 0 || height <= 0) {
        err = "offscreen size must be positive";
        return false;
    }
    if (backend == OffscreenBackend::Auto) backend = fromEnvironment();
    std::string sdlErr, eglErr;
    if (backend != OffscreenBackend::Egl) impl_->gl = render::createSdlHeadless(sdlErr);
    if (!impl_->gl && backend != OffscreenBackend::Sdl) impl_->gl = render::createEglHeadless(eglErr);
    if (!impl_->gl) {
        err = "no offscreen GL context:";
        if (!sdlErr.empty()) err += " [SDL] " + sdlErr;
        if (!eglErr.empty()) err += " [EGL] " + eglErr;
        return false;
    }
    impl_->renderer = std::make_unique<Renderer>();
    if (!impl_->renderer->init(err)) {
        impl_->renderer.reset();
        impl_->gl.reset();
        return false;
    }
    return resize(width, height, err);
}

bool OffscreenContext::resize(int width, int height, std::string& err) {
    if (!impl_->gl) {
        err = "offscreen context not initialised";
        return false;
    }
    if (!impl_->gl->makeCurrent()) {
        err = "offscreen context cannot be made current";
        return false;
    }
    if (impl_->target && impl_->target->width() == width && impl_->target->height() == height) return true;
    auto target = std::make_unique<render::RenderTarget>();
    if (!target->create(width, height, err)) return false;
    impl_->target = std::move(target);
    impl_->renderer->setScreen(width, height);
    return true;
}

bool OffscreenContext::draw(const DrawList& list) {
    if (!impl_->target || !impl_->gl->makeCurrent()) return false;
    impl_->target->bind();
    impl_->renderer->setScreen(impl_->target->width(), impl_->target->height());
    impl_->renderer->draw(list);
    return true;
}

bool OffscreenContext::render(const DrawList& list, std::vector<uint8_t>& rgba, int& width, int& height) {
    return draw(list) && impl_->renderer->readPixels(rgba, width, height);
}

bool OffscreenContext::shot(const DrawList& list, const std::string& pngFile, std::string& err) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!render(list, rgba, w, h)) {
        err = impl_->target ? "reading the frame back failed" : "offscreen context not initialised";
        return false;
    }
    return writePng(pngFile, rgba, w, h, err);
}

void OffscreenContext::finish() {
    if (impl_->gl) glFinish();
}

Renderer& OffscreenContext::renderer() { return *impl_->renderer; }

std::string OffscreenContext::backendName() const { return impl_->gl ? impl_->gl->name() : "none"; }

}  // namespace soothe
