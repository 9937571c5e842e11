#include "render/SpriteBatch.h"

#include <algorithm>
#include <cstddef>

namespace soothe::render {
namespace {

// No #version line: these compile as GLSL ES 1.00 and as desktop GLSL 1.10,
// so a desktop compatibility context runs them unchanged.
constexpr const char* kVertex = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_pos, 0.0, 1.0);
}
)";

// Atlas coordinates need more than mediump's ten bits on a 2048 page.
#define SOOTHE_PRECISION                  \
    "#ifdef GL_ES\n"                      \
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n" \
    "precision highp float;\n"            \
    "#else\n"                             \
    "precision mediump float;\n"          \
    "#endif\n"                            \
    "#endif\n"

// One program for pictures and masks: a program is compiled per blend and
// stencil state by software GL, so a second one only adds compiles. Masks
// drop texels at or below the cutoff; pictures pass -1 and keep all.
constexpr const char* kFragment = SOOTHE_PRECISION R"(
uniform sampler2D u_tex;
uniform float u_cutoff;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    vec4 c = texture2D(u_tex, v_uv);
    if (c.a <= u_cutoff) discard;
    gl_FragColor = c * v_color;
}
)";

constexpr float kMaskCutoff = 0.1f;

enum Attribute : GLuint { kPos = 0, kUv = 1, kColor = 2 };
constexpr uint32_t kMaxRunVertices = 65535;

bool outside(const Vertex* p, int n) {
    bool left = true, right = true, below = true, above = true;
    for (int i = 0; i < n; ++i) {
        left = left && p[i].x < -1;
        right = right && p[i].x > 1;
        below = below && p[i].y < -1;
        above = above && p[i].y > 1;
    }
    return left || right || below || above;
}

}  // namespace

SpriteBatch::~SpriteBatch() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

bool SpriteBatch::init(std::string& err) {
    const std::vector<std::pair<GLuint, const char*>> attrs = {{kPos, "a_pos"}, {kUv, "a_uv"}, {kColor, "a_color"}};
    if (!program_.build(kVertex, kFragment, attrs, err)) return false;
    textureLoc_ = program_.uniform("u_tex");
    cutoffLoc_ = program_.uniform("u_cutoff");
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    return true;
}

void SpriteBatch::begin() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    baseVertex_ = 0;
}

void SpriteBatch::clearStencil() { commands_.push_back({Command::Type::ClearStencil}); }

void SpriteBatch::addFan(GLuint texture, StencilUse stencil, const Vertex* points, int count) {
    if (count < 3) return;
    std::copy_n(points, count, beginFan(count));
    endFan(texture, stencil, count);
}

Vertex* SpriteBatch::beginFan(int count) {
    const size_t at = vertices_.size();
    vertices_.resize(at + size_t(count));
    return &vertices_[at];
}

void SpriteBatch::endFan(GLuint texture, StencilUse stencil, int count) {
    const uint32_t first = uint32_t(vertices_.size()) - uint32_t(count);
    if (outside(&vertices_[first], count)) {
        vertices_.resize(first);
        return;
    }
    Command* run = commands_.empty() ? nullptr : &commands_.back();
    const bool fits = first + uint32_t(count) - baseVertex_ <= kMaxRunVertices;
    if (!run || run->type != Command::Type::Draw || run->texture != texture || run->stencil != stencil || !fits) {
        if (!fits) baseVertex_ = first;
        commands_.push_back({Command::Type::Draw, texture, stencil, uint32_t(indices_.size()), 0, baseVertex_});
        run = &commands_.back();
    }
    const uint16_t base = uint16_t(first - baseVertex_);
    const size_t at = indices_.size();
    indices_.resize(at + size_t(count - 2) * 3);
    uint16_t* index = &indices_[at];
    for (int i = 1; i + 1 < count; ++i, index += 3) {
        index[0] = base;
        index[1] = uint16_t(base + i);
        index[2] = uint16_t(base + i + 1);
    }
    run->indexCount += uint32_t(count - 2) * 3;
}

void SpriteBatch::applyStencil(StencilUse use) {
    if (use == StencilUse::Off) {
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    if (use == StencilUse::Write) {
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        return;
    }
    // Outside is where no mask wrote (0): the same test as inside with
    // another reference, so software GL compiles one shader for both.
    glStencilFunc(GL_EQUAL, use == StencilUse::Inside ? 1 : 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

int SpriteBatch::flush() {
    if (commands_.empty()) return 0;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(uint16_t)), indices_.data(),
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(kPos);
    glEnableVertexAttribArray(kUv);
    glEnableVertexAttribArray(kColor);
    glActiveTexture(GL_TEXTURE0);

    int calls = 0;
    GLuint texture = 0;
    int64_t boundBase = -1;
    StencilUse stencil = StencilUse::Off;
    glUseProgram(program_.id());
    glUniform1i(textureLoc_, 0);
    float cutoff = -1.0f;
    glUniform1f(cutoffLoc_, cutoff);
    applyStencil(stencil);
    for (const Command& c : commands_) {
        if (c.type == Command::Type::ClearStencil) {
            glStencilMask(0xFF);
            glClear(GL_STENCIL_BUFFER_BIT);
            continue;
        }
        if (c.indexCount == 0) continue;
        if (const float want = c.stencil == StencilUse::Write ? kMaskCutoff : -1.0f; want != cutoff)
            glUniform1f(cutoffLoc_, cutoff = want);
        if (c.texture != texture) glBindTexture(GL_TEXTURE_2D, texture = c.texture);
        if (c.stencil != stencil) applyStencil(stencil = c.stencil);
        if (int64_t(c.baseVertex) != boundBase) {
            boundBase = c.baseVertex;
            const size_t base = size_t(c.baseVertex) * sizeof(Vertex);
            glVertexAttribPointer(kPos, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(base + offsetof(Vertex, x)));
            glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(base + offsetof(Vertex, u)));
            glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(base + offsetof(Vertex, r)));
        }
        glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(size_t(c.firstIndex) * sizeof(uint16_t)));
        ++calls;
    }
    applyStencil(StencilUse::Off);
    return calls;
}

}  // namespace soothe::render
