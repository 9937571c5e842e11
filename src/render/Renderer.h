#pragma once
// Draws a DrawList with GL ES 2 (WebGL 1 feature set) into the bound framebuffer.
//
// - The view fills the framebuffer: the camera's 16:9 design area is shown
//   whole and a wider or taller framebuffer shows more around it (ScreenFit.h).
// - World items are drawn first, in list order, then ui items in list order,
//   with the same camera but without its rotation, so shake moves the world
//   and never the interface. Masks do not carry over from world to ui.
// - A Mask item writes its sprite's shape (alpha > 0.1) to the stencil;
//   consecutive Mask items add up to one shape, and the next Mask after any
//   other item starts a new shape. Items with VisibleInside / VisibleOutside
//   draw inside / outside the current shape (inside nothing when none exists).
// - A Sprite item with no sprite draws a solid quad in its colour.
// - Text: the transform places the label's space (world units, the text
//   block centred on its origin); see TextLayout.h for alignment and wrap.
// - Pictures are packed into shared atlases on first use or in preload(),
//   from the art tier that suits the framebuffer (see SpriteCache.h), or
//   ahead of time with prepare(): decoded off the frame and put on the GPU
//   a few a frame;
//   a file that cannot be read, and a missing font, are each reported once
//   through the log and then skipped.
// - Textures of pictures no longer drawn are let go (SpriteCache.h), within
//   a memory budget (RenderOptions).
// - Every frame ends with a flush: a window whose swap does not flush (an
//   offscreen pbuffer) would otherwise pile up frames in the driver.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Assets.h"
#include "core/DrawList.h"
#include "render/RenderLog.h"

namespace soothe {

struct RenderOptions {
    // The largest atlas page, clamped to the GPU's limit: software GL takes 1.5 ms to make a
    // 1024x1024 texture, 6 to make one of 2048.
    int atlasPageSize = 1024;
    int atlasPadding = 2;
    // GPU memory the sprites' textures may keep (least recently drawn go
    // first); 0: no limit. SOOTHE_TEXTURE_MB overrides it.
    size_t textureBudgetBytes = kPhoneTextureBudget;
    static constexpr size_t kPhoneTextureBudget = size_t(96) << 20;
    // Pixels of prepared pictures each frame puts on the GPU, about 2 ms of
    // software GL: it sends a mebibyte into a texture in 0.1-0.2 ms, and
    // makes a texture in 0.35 a mebibyte (counted three times its bytes).
    size_t uploadBytesPerFrame = size_t(12) << 20;
};

struct RenderStats {
    int drawCalls = 0;
    int vertices = 0;
    int textures = 0;         // atlas pages and stand-alone textures alive
    size_t textureBytes = 0;  // their GPU memory, mipmaps included
    // The last frame's own CPU work: the list turned into vertex runs, up to
    // the upload (pictures loaded during it excluded).
    double buildSeconds = 0;
    // Where else the last frame's time went, for finding a slow frame's cause:
    // prepared pictures put on the GPU, pictures loaded in the frame, new
    // glyphs made (inside the build), the batch sent to GL.
    double uploadSeconds = 0, loadSeconds = 0, glyphSeconds = 0, flushSeconds = 0;
};

class Renderer {
public:
    explicit Renderer(RenderOptions options = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current GL context; builds shaders and buffers.
    bool init(std::string& err);
    // init() in two halves, for a context made on a helper thread: first
    // what holds pictures (atlas, sprite cache, text), then what draws
    // (shaders, buffers). Once the first is done, another thread may
    // preload() through a context that shares this one's textures while
    // the helper runs the second and warmUp(): they touch separate parts.
    bool initPictures(std::string& err);
    bool initDrawing(std::string& err);
    // Compiles what the first draw into the bound framebuffer needs (software
    // GL compiles per texture kind and state), which the first frame does
    // otherwise while its pictures decode.
    void warmUp();
    // Error lines go here; by default to stderr.
    void setLog(RenderLog log);

    void setScreen(int framebufferWidth, int framebufferHeight);
    // Font file instead of SOOTHE_FONT and the system lookup.
    void setFontFile(const std::string& path, int faceIndex = 0);

    void preload(const std::vector<const Sprite*>& sprites);
    // The pictures `list` shows, on the GPU at the sizes it shows them, without drawing.
    void preload(const DrawList& list);
    // Pictures about to be drawn (the next scene's): decoded on worker
    // threads from now on, and put on the GPU by the next draws within
    // uploadBytesPerFrame. True once every one is there (or cannot be
    // read); call it each frame until then, which also keeps them from
    // being let go. A draw that needs one sooner waits for that one only.
    bool prepare(const std::vector<const Sprite*>& sprites);
    void draw(const DrawList& list);
    int drawCalls() const;
    const RenderStats& stats() const;
    // The whole framebuffer as RGBA rows, top row first.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    // `count` full-width rows from row `top` down (0: the top row), top row first.
    bool readRows(int top, int count, std::vector<uint8_t>& rgba) const;
    // Drops every texture (say, between scenes); sprites load again on use.
    void releaseTextures();
    // Memory is short: drops the sprite textures the last frame did not
    // draw; returns the bytes freed. Pictures not drawn for a while and the
    // least recently drawn ones over the budget go by themselves.
    size_t releaseUnused();
    // Pictures whose files could not be read are read again when next drawn.
    void retryMissingPictures();
    void setTextureBudget(size_t bytes);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace soothe
