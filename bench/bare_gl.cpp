// The floor for start-up figures: a bare headless GL context that draws one
// triangle into a 1280x720 framebuffer and exits. The game's start-up time
// and peak memory are read against this program's, measured in the same run.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>

namespace {

// A null list counts as having no extensions: eglQueryString returns null for EGL_NO_DISPLAY where
// client extensions are not supported.
bool hasExtension(const char* list, const char* name) { return list && std::strstr(list, name) != nullptr; }

EGLDisplay openDisplay() {
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // The surfaceless platform needs no window system, so it is tried first. The default display
    // is the fallback when either the entry point or the extension is absent.
    if (getPlatformDisplay && hasExtension(client, "EGL_MESA_platform_surfaceless"))
        return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

GLuint shader(GLenum kind, const char* text) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    return s;
}

}  // namespace

int main() {
    constexpr int kW = 1280, kH = 720;
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        std::fprintf(stderr, "bare_gl: no EGL display\n");
        return 1;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    // EGL_SURFACE_TYPE defaults to EGL_WINDOW_BIT, so the explicit 0 is needed to match configs
    // that have no window support.
    const EGLint configAttrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config{};
    EGLint count = 0;
    const EGLint contextAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = EGL_NO_CONTEXT;
    if (eglChooseConfig(display, configAttrs, &config, 1, &count) && count > 0)
        context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttrs);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        std::fprintf(stderr, "bare_gl: no GL context\n");
        return 1;
    }
    GLuint fbo = 0, colour = 0;
    glGenFramebuffers(1, &fbo);
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    // Null pixels only reserve storage. The framebuffer needs it as its colour target, since the
    // context is current without any surface.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kW, kH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    const GLuint program = glCreateProgram();
    glAttachShader(program, shader(GL_VERTEX_SHADER, "attribute vec2 p; void main() { gl_Position = vec4(p, 0, 1); }"));
    glAttachShader(program, shader(GL_FRAGMENT_SHADER,
                                   "precision mediump float; void main() { gl_FragColor = vec4(1, 0.5, 0.2, 1); }"));
    // A bound location takes effect at the next link, so this must come before glLinkProgram. It
    // makes p match the index 0 used for the vertex array below.
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    glUseProgram(program);
    const float triangle[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.0f, 0.5f};
    glViewport(0, 0, kW, kH);
    glClear(GL_COLOR_BUFFER_BIT);
    // No buffer is bound, so GL reads the vertices straight from this array, which must stay alive
    // until glDrawArrays.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, triangle);
    glEnableVertexAttribArray(0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    unsigned char pixel[4] = {};
    // The centre pixel lies inside the triangle, which spans x from -0.25 to 0.25 at y = 0.
    // Reading it back also makes the CPU wait until the draw is done.
    glReadPixels(kW / 2, kH / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglTerminate(display);
    // Red is 255 where the shader wrote and 0 where only the clear did. Exit code 2 tells a failed
    // draw from the 1 of failed set-up.
    return pixel[0] > 200 ? 0 : 2;  // the triangle was drawn
}
