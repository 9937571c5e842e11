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

// Compared with the texel's own alpha before the tint is multiplied in, so a mask's tint cannot
// change its shape.
constexpr float kMaskCutoff = 0.1f;

// init() binds the shader's attributes to these slots and flush() points the vertex data at them,
// so both must use the same numbers.
enum Attribute : GLuint { kPos = 0, kUv = 1, kColor = 2 };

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
    // Two triangles per quad, the same for every frame.
    std::vector<uint16_t> indices(size_t(kRunQuads) * 6);
    // Quad 1 gets indices 4, 5, 6, 4, 6, 7. The last quad, 16383, ends at vertex 65535, the
    // highest a 16-bit index can name.
    for (uint32_t q = 0; q < kRunQuads; ++q) {
        const auto v = uint16_t(q * 4);
        const uint16_t six[6] = {v, uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2), uint16_t(v + 3)};
        std::copy_n(six, 6, &indices[size_t(q) * 6]);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    return true;
}

void SpriteBatch::begin() {
    vertices_.clear();
    commands_.clear();
    runOpen_ = false;
}

// The clear is queued to keep its place between draws, and its vertex position also ends the run
// before it. Closing the run makes the next quad start a new command even if texture and stencil
// use are unchanged.
void SpriteBatch::clearStencil() {
    commands_.push_back({Command::Type::ClearStencil, 0, StencilUse::Off, uint32_t(vertices_.size())});
    runOpen_ = false;
}

void SpriteBatch::addFan(GLuint texture, StencilUse stencil, const Vertex* p, int count) {
    if (count < 3 || count > 8) return;
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, p[i].x);
        maxX = std::max(maxX, p[i].x);
        minY = std::min(minY, p[i].y);
        maxY = std::max(maxY, p[i].y);
    }
    // Drops the fan only when its bounding box lies wholly past one edge of clip space; a box that
    // just touches the edge is kept.
    if (maxX < -1 || minX > 1 || maxY < -1 || minY > 1) return;
    // Quad k holds the fan's triangles (0, 2k+1, 2k+2) and (0, 2k+2, 2k+3);
    // an odd last triangle repeats its last point, so its second is empty.
    for (int i = 1; i + 1 < count; i += 2) {
        // Five points give quads (0, 1, 2, 3) and (0, 3, 4, 4). The pointer is fetched anew each
        // time because growing the buffer may move it.
        Vertex* out = quadFor(texture, stencil);
        out[0] = p[0];
        out[1] = p[i];
        out[2] = p[i + 1];
        out[3] = p[std::min(i + 2, count - 1)];
    }
}

Vertex* SpriteBatch::openQuads(GLuint texture, StencilUse stencil, size_t quads) {
    opened_ = {texture, stencil, uint32_t(vertices_.size())};
    return vertices_.grow(4 * quads);
}

void SpriteBatch::closeQuads(const Vertex* end) {
    const auto size = uint32_t(end - vertices_.data());
    vertices_.shrink(size);
    // As quadFor() would have for the first of them.
    if (size > opened_.first && (!runOpen_ || opened_.texture != runTexture_ || opened_.stencil != runStencil_))
        startRun(opened_.texture, opened_.stencil, opened_.first);
}

void SpriteBatch::startRun(GLuint texture, StencilUse stencil, uint32_t first) {
    commands_.push_back({Command::Type::Draw, texture, stencil, first});
    runOpen_ = true;
    runTexture_ = texture;
    runStencil_ = stencil;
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
        // Every fragment that survives the cutoff sets the stencil to 1, so overlapping masks
        // merge into one shape; colour writes are off, which keeps the mask itself invisible.
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        return;
    }
    // Outside is where no mask wrote (0): the same test as inside with
    // another reference, so software GL compiles one shader for both.
    glStencilFunc(GL_EQUAL, use == StencilUse::Inside ? 1 : 0, 0xFF);
    // Testing leaves the stencil untouched, so many items can be drawn against the same shape.
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

int SpriteBatch::flush() {
    if (commands_.empty()) return 0;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(kPos);
    glEnableVertexAttribArray(kUv);
    glEnableVertexAttribArray(kColor);
    glActiveTexture(GL_TEXTURE0);

    int calls = 0;
    GLuint texture = 0;
    // Where the bound attribute pointers start: 16-bit indices count from it.
    int64_t boundBase = -1;
    uint32_t base = 0;
    StencilUse stencil = StencilUse::Off;
    glUseProgram(program_.id());
    glUniform1i(textureLoc_, 0);
    float cutoff = -1.0f;
    glUniform1f(cutoffLoc_, cutoff);
    applyStencil(stencil);
    for (size_t k = 0; k < commands_.size(); ++k) {
        const Command& c = commands_[k];
        if (c.type == Command::Type::ClearStencil) {
            glStencilMask(0xFF);
            glClear(GL_STENCIL_BUFFER_BIT);
            continue;
        }
        const uint32_t end = k + 1 < commands_.size() ? commands_[k + 1].firstVertex : uint32_t(vertices_.size());
        if (end == c.firstVertex) continue;
        if (const float want = c.stencil == StencilUse::Write ? kMaskCutoff : -1.0f; want != cutoff)
            glUniform1f(cutoffLoc_, cutoff = want);
        if (c.texture != texture) glBindTexture(GL_TEXTURE_2D, texture = c.texture);
        if (c.stencil != stencil) applyStencil(stencil = c.stencil);
        // The indices count again from where they stop reaching.
        for (uint32_t first = c.firstVertex; first < end;) {
            if (first - base >= 4 * kRunQuads) base = first;
            const uint32_t last = std::min(end, base + 4 * kRunQuads);
            if (int64_t(base) != boundBase) {
                boundBase = base;
                const size_t at = size_t(base) * sizeof(Vertex);
                glVertexAttribPointer(kPos, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                      reinterpret_cast<const void*>(at + offsetof(Vertex, x)));
                glVertexAttribPointer(kUv, 2, GL_UNSIGNED_SHORT, GL_TRUE, sizeof(Vertex),
                                      reinterpret_cast<const void*>(at + offsetof(Vertex, uv)));
                glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                      reinterpret_cast<const void*>(at + offsetof(Vertex, rgba)));
            }
            glDrawElements(GL_TRIANGLES, GLsizei((last - first) / 4 * 6), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(size_t(first - base) / 4 * 6 * sizeof(uint16_t)));
            ++calls;
            first = last;
        }
    }
    applyStencil(StencilUse::Off);
    return calls;
}

}  // namespace soothe::render
