#include "render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/ScreenFit.h"
#include "render/Affine2.h"
#include "render/AtlasPages.h"
#include "render/Gl.h"
#include "render/Image.h"
#include "render/QuadShape.h"
#include "render/SpriteBatch.h"
#include "render/SpriteCache.h"
#include "render/TextRenderer.h"

namespace soothe {

using namespace render;

namespace {

// This thread's CPU time where the system keeps it (a busy machine then
// does not count against the frame), else the wall clock.
struct Clock {
    static double now() {
#if defined(CLOCK_THREAD_CPUTIME_ID)
        timespec ts{};
        if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) == 0) return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
#endif
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

uint8_t unorm(float v) { return uint8_t(clamp01(v) * 255.0f + 0.5f); }

StencilUse stencilFor(MaskMode mode) {
    switch (mode) {
        case MaskMode::VisibleInside:
            return StencilUse::Inside;
        case MaskMode::VisibleOutside:
            return StencilUse::Outside;
        case MaskMode::None:
            break;
    }
    return StencilUse::Off;
}

}  // namespace

struct Renderer::Impl {
    explicit Impl(RenderOptions o) : options(o) {}

    // What the first pass over a list finds for each item.
    struct Prepared {
        Affine2 toClip;
        const SpriteCache::Entry* picture = nullptr;  // sprites and masks with a picture
        float screenW = 0, screenH = 0;               // the quad's size in framebuffer pixels
    };

    RenderOptions options;
    RenderLog log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    int fbWidth = 1920, fbHeight = 1080;
    RenderStats stats;
    std::unique_ptr<AtlasPages> atlas;
    std::unique_ptr<SpriteCache> sprites;
    std::unique_ptr<TextRenderer> text;
    SpriteBatch batch;
    std::string fontPath;
    int fontFace = 0;
    bool ready = false;
    std::vector<Prepared> prepared;   // one per item of the list being drawn
    std::vector<uint32_t> passes[2];  // the world's items, then the interface's, in list order
    double prepareSeconds = 0;        // the last prepare(), pictures loaded not counted
    bool warmedUp = false;

    void pickTier();
    void setDrawState() const;
    void warmUp();
    void prepare(const DrawList& list, const Affine2 (&views)[2]);
    void addSprite(const DrawItem& item, const Prepared& at, StencilUse stencil);
    void clearFrame(const Color& background) const;
};

// The art is made for a 1080p view; a view with over a quarter more pixels
// per world unit (1440p phones, 4K) would blur it, and takes the 2x tier.
void Renderer::Impl::pickTier() {
    if (!sprites) return;
    const float perUnit = float(fbHeight) / (2.0f * fitView(5.0f, fbWidth, fbHeight).halfHeight);
    const int tier = perUnit > 1.25f * kPixelsPerUnit ? 2 : 1;
    if (tier == sprites->tier()) return;
    sprites->setTier(tier);
    atlas->clear();
    text->releaseGlyphs();
}

// Finds every picture the list draws and how big, then loads the missing
// ones together before drawing starts.
void Renderer::Impl::prepare(const DrawList& list, const Affine2 (&views)[2]) {
    const double start = Clock::now();
    prepared.resize(list.items.size());
    for (auto& pass : passes) pass.clear();
    const float halfW = float(fbWidth) * 0.5f, halfH = float(fbHeight) * 0.5f;
    for (size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        passes[item.ui ? 1 : 0].push_back(uint32_t(i));
        Prepared& p = prepared[i];
        p.toClip = views[item.ui ? 1 : 0] * Affine2::from(item.transform);
        p.picture = nullptr;
        if (item.kind == DrawKind::Text || !item.sprite) continue;
        if (item.kind != DrawKind::Mask && item.color.a <= 0) continue;
        // Squares and a root: hypot's overflow care costs more than the rest of an item.
        const float ax = p.toClip.a * halfW, bx = p.toClip.b * halfH, cy = p.toClip.c * halfW, dy = p.toClip.d * halfH;
        p.screenW = std::sqrt(ax * ax + bx * bx);
        p.screenH = std::sqrt(cy * cy + dy * dy);
        p.picture = &sprites->request(*item.sprite, p.screenW, p.screenH);
    }
    prepareSeconds = Clock::now() - start;
    sprites->load([this] {
        if (!warmedUp) warmUp();
    });
}

void Renderer::Impl::setDrawState() const {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied alpha
}

// Software GL compiles a shader for each texture kind and state on first
// use: 10 ms with its disk cache, 80 without. The first frame's decoding
// hides it when a point-sized triangle on stand-ins for a page and for a
// picture of its own (power-of-two sides or not) compiles it meanwhile.
void Renderer::Impl::warmUp() {
    warmedUp = true;
    GLuint stand[2] = {0, 0};
    glGenTextures(2, stand);
    // Generous: some drivers read whole aligned rows past a small picture.
    static const uint8_t clear[16 * 16 * 4] = {};
    for (int i = 0; i < 2; ++i) {
        const int side = i == 0 ? 4 : 3;
        glBindTexture(GL_TEXTURE_2D, stand[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
    }
    setDrawState();
    const Vertex point[3] = {};
    batch.begin();
    for (GLuint t : stand) batch.addFan(t, StencilUse::Off, point, 3);
    batch.flush();
    batch.begin();
    glDeleteTextures(2, stand);
}

void Renderer::Impl::addSprite(const DrawItem& item, const Prepared& at, StencilUse stencil) {
    const bool mask = stencil == StencilUse::Write;
    if (!mask && item.color.a <= 0) return;
    if (item.sprite && !at.picture) return;
    const AtlasRegion& uv = at.picture ? at.picture->region : atlas->white();
    if (!uv) return;
    const Affine2& toClip = at.toClip;
    // Most items are whole quads: no fill shape to work out.
    static const QuadShape kWhole = quadShape(FillMethod::None, 1, 0, false);
    const QuadShape partial = item.fill == FillMethod::None
                                  ? QuadShape{}
                                  : quadShape(item.fill, item.fillAmount, item.fillOrigin, item.fillClockwise);
    const QuadShape& shape = item.fill == FillMethod::None ? kWhole : partial;
    const Color c = mask ? Color{} : item.color;
    const float alpha = clamp01(c.a);
    const uint8_t r = unorm(c.r * alpha), g = unorm(c.g * alpha), b = unorm(c.b * alpha), a = unorm(alpha);
    // Local +y is the picture's top row (v0).
    const float du = uv.u1 - uv.u0, dv = uv.v1 - uv.v0;
    const float u0 = item.flipX ? uv.u1 : uv.u0, su = item.flipX ? -du : du;
    const float v0 = item.flipY ? uv.v0 : uv.v1, sv = item.flipY ? dv : -dv;
    if (shape.count < 3) return;
    Vertex* out = batch.beginFan(shape.count);
    for (int i = 0; i < shape.count; ++i) {
        const Vec2 p = shape.points[i];
        const Vec2 clip = toClip.apply(p);
        out[i] = {clip.x, clip.y, u0 + su * (p.x + 0.5f), v0 + sv * (p.y + 0.5f), r, g, b, a};
    }
    batch.endFan(uv.texture, stencil, shape.count);
}

void Renderer::Impl::clearFrame(const Color& background) const {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, fbWidth, fbHeight);  // the view fills any shape, no bars
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClearColor(background.r, background.g, background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

Renderer::Renderer(RenderOptions options) : impl_(std::make_unique<Impl>(options)) {}
Renderer::~Renderer() = default;

bool Renderer::init(std::string& err) {
    Impl& m = *impl_;
    if (m.ready) return true;
    if (!glGetString(GL_VERSION)) {
        err = "renderer: no current GL context";
        return false;
    }
    if (!m.batch.init(err)) return false;
    m.atlas = std::make_unique<AtlasPages>(m.options.atlasPageSize, m.options.atlasPadding);
    m.sprites = std::make_unique<SpriteCache>(*m.atlas, m.log);
    m.text = std::make_unique<TextRenderer>(*m.atlas, m.log);
    if (!m.fontPath.empty()) m.text->setFontFile(m.fontPath, m.fontFace);
    m.ready = true;
    m.pickTier();
    return true;
}

void Renderer::setLog(RenderLog log) { impl_->log = std::move(log); }

void Renderer::setScreen(int fbW, int fbH) {
    impl_->fbWidth = std::max(fbW, 1);
    impl_->fbHeight = std::max(fbH, 1);
    impl_->pickTier();
}

void Renderer::setFontFile(const std::string& path, int faceIndex) {
    impl_->fontPath = path;
    impl_->fontFace = faceIndex;
    if (impl_->text) impl_->text->setFontFile(path, faceIndex);
}

void Renderer::preload(const std::vector<const Sprite*>& sprites) {
    if (impl_->ready) impl_->sprites->preload(sprites);
}

void Renderer::draw(const DrawList& list) {
    Impl& m = *impl_;
    if (!m.ready) return;
    // The camera's size covers the 16:9 design area; other shapes show more around it.
    CameraView fitted = list.camera;
    fitted.orthographicSize = fitView(list.camera.orthographicSize, m.fbWidth, m.fbHeight).halfHeight;
    const float aspect = float(m.fbWidth) / float(m.fbHeight);
    const Affine2 views[2] = {Affine2::view(fitted, aspect, true), Affine2::view(fitted, aspect, false)};
    m.prepare(list, views);

    m.clearFrame(list.camera.background);
    m.setDrawState();

    const double building = Clock::now();
    m.batch.begin();
    bool maskWritten = false;
    for (int pass = 0; pass < 2; ++pass) {
        const bool ui = pass == 1;
        if (ui && maskWritten) m.batch.clearStencil();
        bool afterMask = false;
        for (const uint32_t i : m.passes[pass]) {
            const DrawItem& item = list.items[i];
            const Impl::Prepared& at = m.prepared[i];
            const bool isMask = item.kind == DrawKind::Mask;
            if (isMask) {
                if (!afterMask) m.batch.clearStencil();
                m.addSprite(item, at, StencilUse::Write);
                maskWritten = true;
            } else if (item.kind == DrawKind::Sprite) {
                m.addSprite(item, at, stencilFor(item.mask));
            } else {
                m.text->draw(item, at.toClip, float(m.fbHeight), stencilFor(item.mask), m.batch);
            }
            afterMask = isMask;
        }
    }
    m.stats.buildSeconds = m.prepareSeconds + (Clock::now() - building);
    m.stats.drawCalls = m.batch.flush();
    m.stats.vertices = m.batch.vertexCount();
    m.stats.textures = m.atlas->textureCount();
    m.stats.textureBytes = m.atlas->textureBytes();
    m.text->endFrame();
    glDisable(GL_SCISSOR_TEST);
    glFlush();
}

int Renderer::drawCalls() const { return impl_->stats.drawCalls; }
const RenderStats& Renderer::stats() const { return impl_->stats; }

bool Renderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    width = impl_->fbWidth;
    height = impl_->fbHeight;
    return readRows(0, height, rgba);
}

bool Renderer::readRows(int top, int count, std::vector<uint8_t>& rgba) const {
    const int fbWidth = impl_->fbWidth, fbHeight = impl_->fbHeight;
    if (top < 0 || count <= 0 || top + count > fbHeight) return false;
    rgba.resize(size_t(fbWidth) * size_t(count) * 4);
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }  // drop errors left by earlier calls
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, fbHeight - top - count, fbWidth, count, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL's rows run bottom to top; turned in place, as a frame is megabytes.
    const size_t row = size_t(fbWidth) * 4;
    for (int y = 0; y < count / 2; ++y) {
        uint8_t* upper = &rgba[size_t(y) * row];
        std::swap_ranges(upper, upper + row, &rgba[size_t(count - 1 - y) * row]);
    }
    return true;
}

void Renderer::releaseTextures() {
    Impl& m = *impl_;
    if (!m.ready) return;
    m.text->releaseGlyphs();
    m.sprites->clear();
    m.atlas->clear();
}

}  // namespace soothe
