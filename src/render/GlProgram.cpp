/*
 * Compiles a vertex and a fragment shader and links them, putting the driver's log into `err` when
 * a step fails. It needs a current GL context, for the destructor as well as for build(). A failed
 * link sets id_ back to 0, so nothing is deleted twice.
 */
#include "render/GlProgram.h"

namespace soothe::render {
namespace {

GLuint compile(GLenum type, const char* src, std::string& err) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        err = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* vertexSrc, const char* fragmentSrc,
                      const std::vector<std::pair<GLuint, const char*>>& attributes, std::string& err) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSrc, err);
    if (!vs) return false;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSrc, err);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    // Bindings take effect only at the next link, so they must be made before glLinkProgram.
    for (const auto& [location, name] : attributes) glBindAttribLocation(id_, location, name);
    glLinkProgram(id_);
    // Attached shaders are merely marked here and go away with the program, so this serves both a
    // good and a failed link.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        err = std::string("shader link: ") + log;
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

}  // namespace soothe::render
