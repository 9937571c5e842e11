/*
 * Allocates a colour texture and a stencil renderbuffer of one size and joins them in a
 * framebuffer object that can be dropped and remade over the same storage. create() makes the
 * storage, then hands over to makeFramebuffer(), which leaves the new framebuffer bound when it
 * succeeds. The GL names double as state, with zero meaning absent. These calls go straight to GL,
 * so a context must be current.
 */
#include "render/RenderTarget.h"

#include <cstdio>
#include <cstring>

namespace soothe::render {

RenderTarget::~RenderTarget() { destroy(); }

// Zeroed names make a repeated call harmless. Clearing packed_ lets the next create() start again
// from stencil-only storage.
void RenderTarget::destroy() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (stencil_) glDeleteRenderbuffers(1, &stencil_);
    fbo_ = color_ = stencil_ = 0;
    width_ = height_ = 0;
    packed_ = false;
}

bool RenderTarget::create(int width, int height, std::string& err) {
    destroy();
    if (width <= 0 || height <= 0) {
        err = "render target needs a positive size";
        return false;
    }
    width_ = width;
    height_ = height;
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    // The texture has level 0 only, while GL's default minifying filter expects mipmaps. ES 2 also
    // needs edge clamping to sample sides that are not powers of two, such as 1920x1080.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &stencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, stencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (makeFramebuffer(err)) return true;
    destroy();
    return false;
}

void RenderTarget::leaveFramebuffer() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    fbo_ = 0;
}

bool RenderTarget::makeFramebuffer(std::string& err) {
    leaveFramebuffer();
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    // Once packed_ is set the storage holds both parts, so a framebuffer remade later attaches it
    // at both points straight away.
    if (packed_) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, stencil_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Some GPUs only take stencil packed with depth.
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (status != GL_FRAMEBUFFER_COMPLETE && !packed_ && ext && std::strstr(ext, "GL_OES_packed_depth_stencil")) {
        packed_ = true;
        glBindRenderbuffer(GL_RENDERBUFFER, stencil_);
        // New storage under the same name, so stencil_ stays valid; packed_ keeps this retry to
        // one per create().
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width_, height_);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, stencil_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil_);
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    char msg[64];
    std::snprintf(msg, sizeof msg, "offscreen framebuffer incomplete (status 0x%04x)", unsigned(status));
    err = msg;
    // The texture and renderbuffer survive this; create() frees them itself on failure.
    leaveFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
}

void RenderTarget::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

}  // namespace soothe::render
