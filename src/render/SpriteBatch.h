#pragma once
// Collects a frame's textured polygons (already in clip space) into runs that
// share a texture and stencil use, uploads them once and draws each run with
// one call. Masks write the stencil with the same program and an alpha cutoff.

#include <cstdint>
#include <string>
#include <vector>

#include "render/GlProgram.h"

namespace soothe::render {

struct Vertex {
    float x, y;  // clip space
    float u, v;
    uint8_t r, g, b, a;  // premultiplied tint
};

enum class StencilUse : uint8_t { Off, Inside, Outside, Write };

class SpriteBatch {
public:
    SpriteBatch() = default;
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    bool init(std::string& err);
    void begin();
    // Adds a convex (or centre-star-shaped) polygon drawn as a fan from point 0;
    // polygons wholly outside the view are dropped.
    void addFan(GLuint texture, StencilUse stencil, const Vertex* points, int count);
    // The same in two steps, for callers that write the points in place:
    // room for `count` points (3 to 8), then the fan kept (or dropped).
    Vertex* beginFan(int count);
    void endFan(GLuint texture, StencilUse stencil, int count);
    void clearStencil();
    // Uploads and draws everything added since begin(); returns the draw calls made.
    int flush();
    int vertexCount() const { return int(vertices_.size()); }

private:
    struct Command {
        enum class Type : uint8_t { Draw, ClearStencil } type;
        GLuint texture = 0;
        StencilUse stencil = StencilUse::Off;
        uint32_t firstIndex = 0, indexCount = 0;
        uint32_t baseVertex = 0;
    };
    void applyStencil(StencilUse use);

    GlProgram program_;
    GLint textureLoc_ = -1, cutoffLoc_ = -1;
    GLuint vbo_ = 0, ibo_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<Command> commands_;
    uint32_t baseVertex_ = 0;  // first vertex that 16-bit indices of the current run count from
};

}  // namespace soothe::render
