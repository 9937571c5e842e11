#pragma once
// A linked GLSL ES 1.00 program, deleted with its owner.

#include <string>
#include <utility>
#include <vector>

#include "render/Gl.h"

namespace soothe::render {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Attributes are bound to fixed locations so programs share one vertex layout.
    bool build(const char* vertexSrc, const char* fragmentSrc,
               const std::vector<std::pair<GLuint, const char*>>& attributes, std::string& err);
    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

}  // namespace soothe::render
