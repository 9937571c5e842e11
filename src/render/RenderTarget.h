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
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void destroy();
    GLuint fbo_ = 0, color_ = 0, stencil_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace soothe::render
