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
    // A framebuffer object belongs to the context that made it, the texture
    // and stencil it draws into to every context sharing that one: one
    // context can make the target and leave its framebuffer, and another
    // make its own over the same storage.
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
