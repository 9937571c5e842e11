#pragma once
// An offscreen framebuffer (colour texture + stencil) for screenshots and
// headless rendering, in the GL ES 2 feature set.

#include <string>

#include "render/Gl.h"

namespace soothe::render {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    bool create(int width, int height, std::string& err);
    void bind() const;
    // A framebuffer belongs to the context that made it, what it draws into
    // to all that share it: one context makes the target and leaves its
    // framebuffer, and another (sharing) makes its own over the same storage.
    void leaveFramebuffer();
    bool makeFramebuffer(std::string& err);
    bool framed() const { return fbo_ != 0; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void destroy();
    GLuint fbo_ = 0, color_ = 0, stencil_ = 0;
    int width_ = 0, height_ = 0;
    bool packed_ = false;  // stencil packed with depth
};

}  // namespace soothe::render
