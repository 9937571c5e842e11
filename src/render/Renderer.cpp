#include "render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "render/Affine2.h"
#include "render/ArtTier.h"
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

// The wall clock: the thread CPU clock is a system call on some machines
// (a microsecond and a half, as much as building 70 sprites), and a frame's
// build is too short to be interrupted often.
struct Clock {
    static double now() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

// SOOTHE_TEXTURE_MB (whole mebibytes, 0: no limit) over the option.
size_t textureBudget(const RenderOptions& o) {
    const char* env = std::getenv("SOOTHE_TEXTURE_MB");
    if (!env || !*env) return o.textureBudgetBytes;
    char* end = nullptr;
    const unsigned long long mib = std::strtoull(env, &end, 10);
    if (*end || mib > (SIZE_MAX >> 20)) return o.textureBudgetBytes;
    return size_t(mib) << 20;
}

// What else the items of one run share: kind, layer, flips, mask use and
// fill, side by side in the item, so that one load compares them all (and
// one load of their own size: the CPU cannot hand on smaller stores to it).
uint64_t looksOf(const DrawItem& item) {
    constexpr size_t at = offsetof(DrawItem, kind);
    static_assert(offsetof(DrawItem, ui) == at + 1 && offsetof(DrawItem, flipX) == at + 2 &&
                  offsetof(DrawItem, flipY) == at + 3 && offsetof(DrawItem, mask) == at + 4 &&
                  offsetof(DrawItem, fill) == at + 5 && sizeof(FillMethod) == 1 &&
                  offsetof(DrawItem, sortingOrder) + sizeof(int32_t) >= at + sizeof(uint64_t));
    uint64_t word = 0;
    std::memcpy(&word, &item.kind, sizeof word);
    return word & 0xffffffffffffu;  // the two bytes after fill are the next field's or padding
}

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
    // What the last whole sprite quad was drawn with. Lists draw runs of one
    // sprite, and the next such item needs only its corners, its tint's bytes
    // when that differs (and, for a picture without mipmaps, a look at
    // whether it now wants them).
    struct Repeat {
        const Sprite* sprite = nullptr;  // nullptr: nothing to repeat
        uint64_t looks = 0;              // looksOf() a whole sprite quad's item
        Color color;
        const SpriteCache::Entry* entry = nullptr;
        StencilUse stencil = StencilUse::Off;
        QuadUv uv{};
        uint32_t rgba = 0;
        bool matches(const DrawItem& item) const { return item.sprite == sprite && sprite && looksOf(item) == looks; }
    } repeat;
    // Adds the items from `i` on that match `repeat`, on a copy of it the
    // compiler keeps in registers; returns the first item it did not add.
    size_t addRepeats(const DrawList& list, size_t i, const Affine2& view);
    bool warmedUp = false;

    void pickTier();
    void setDrawState() const;
    void warmUp();
    // Turns the list into vertex runs, asking the sprite cache for every
    // picture on the way; what it had to queue is loaded by the caller,
    // which then builds again.
    void build(const DrawList& list, const Affine2 (&views)[2]);
    float halfW = 960, halfH = 540;  // half the framebuffer, in pixels
    // A unit quad's sides in framebuffer pixels, squared, through `toClip`.
    struct Sides2 {
        float w2, h2;
    };
    Sides2 sides2(const Affine2& m) const {
        const float ax = m.a * halfW, bx = m.b * halfH, cy = m.c * halfW, dy = m.d * halfH;
        return {ax * ax + bx * bx, cy * cy + dy * dy};
    }
    // Inlined in build(): it runs once per item and a call costs as much as its quads.
    [[gnu::always_inline]] inline void addSprite(const DrawItem& item, const Affine2& toClip, StencilUse stencil);
    void addTiles(const DrawItem& item, const Affine2& toClip, StencilUse stencil, const std::vector<Tile>& tiles,
                  uint32_t rgba);
    void clearFrame(const Color& background) const;
};

void Renderer::Impl::pickTier() {
    if (!sprites) return;
    const int tier = artTier(fbWidth, fbHeight);
    if (tier == sprites->tier()) return;
    sprites->setTier(tier);
    atlas->clear();
    text->releaseGlyphs();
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

inline void Renderer::Impl::addSprite(const DrawItem& item, const Affine2& m, StencilUse stencil) {
    const bool mask = stencil == StencilUse::Write;
    if (!mask && item.color.a <= 0) return;
    const Sides2 sides = sides2(m);
    const SpriteCache::Entry* entry = item.sprite ? &sprites->request(*item.sprite, sides.w2, sides.h2) : nullptr;
    const AtlasRegion& uv = entry ? entry->region : atlas->white();
    if (!uv) return;
    const Color& tint = item.color;
    const uint32_t c = mask ? 0 : premultipliedRgba(tint.r, tint.g, tint.b, tint.a);
    if (entry && !entry->tiles.empty()) {
        addTiles(item, m, stencil, entry->tiles, c);
        return;
    }
    // Local +y is the picture's top row (v0).
    const float du = uv.u1 - uv.u0, dv = uv.v1 - uv.v0;
    const float u0 = item.flipX ? uv.u1 : uv.u0, su = item.flipX ? -du : du;
    const float v0 = item.flipY ? uv.v0 : uv.v1, sv = item.flipY ? dv : -dv;
    if (item.fill == FillMethod::None) {
        // Most items are whole quads: corners from the centre and half axes.
        const float qx = 0.5f * m.a, qy = 0.5f * m.b, rx = 0.5f * m.c, ry = 0.5f * m.d;
        const QuadUv corners = QuadUv::of(u0, v0, u0 + su, v0 + sv);
        batch.addQuad(uv.texture, stencil, m.e, m.f, qx, qy, rx, ry, corners, c);
        if (item.kind == DrawKind::Sprite && entry)
            repeat = {item.sprite, looksOf(item), item.color, entry, stencil, corners, c};
        return;
    }
    const QuadShape shape = quadShape(item.fill, item.fillAmount, item.fillOrigin, item.fillClockwise);
    if (shape.count < 3) return;
    Vertex fan[8];
    for (int i = 0; i < shape.count; ++i) {
        const Vec2 p = shape.points[i];
        const Vec2 clip = m.apply(p);
        fan[i] = {clip.x, clip.y, packUv(u0 + su * (p.x + 0.5f), v0 + sv * (p.y + 0.5f)), c};
    }
    batch.addFan(uv.texture, stencil, fan, shape.count);
}

namespace {

// The part of a convex polygon inside a rectangle (a triangle comes out with at most 7 points).
int clipToRect(const Vec2* in, int count, float x0, float y0, float x1, float y1, Vec2* out) {
    Vec2 a[8], b[8];
    std::copy_n(in, count, a);
    const auto side = [&](int edge, Vec2 p) {
        switch (edge) {
            case 0:
                return p.x - x0;
            case 1:
                return x1 - p.x;
            case 2:
                return p.y - y0;
            default:
                return y1 - p.y;
        }
    };
    Vec2 *from = a, *to = b;
    for (int edge = 0; edge < 4 && count > 0; ++edge) {
        int n = 0;
        for (int i = 0; i < count; ++i) {
            const Vec2 p = from[i], q = from[(i + 1) % count];
            const float dp = side(edge, p), dq = side(edge, q);
            if (dp >= 0) to[n++] = p;
            if ((dp >= 0) != (dq >= 0) && n < 8) {
                const float t = dp / (dp - dq);
                to[n++] = {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
            }
        }
        count = std::min(n, 8);
        std::swap(from, to);
    }
    std::copy_n(from, count, out);
    return count;
}

}  // namespace

// A picture over several textures, tile by tile. Whole, the grid's corners
// go through the transform once each, so neighbouring tiles share exact
// edges; filled, each triangle of the shape is cut to each tile.
void Renderer::Impl::addTiles(const DrawItem& item, const Affine2& m, StencilUse stencil,
                              const std::vector<Tile>& tiles, uint32_t rgba) {
    const float width = float(tiles.back().x1), height = float(tiles.back().y1);
    // Picture pixels to the unit quad's space (+y is the top row).
    const auto localX = [&](float px) { return item.flipX ? 0.5f - px / width : px / width - 0.5f; };
    const auto localY = [&](float py) { return item.flipY ? py / height - 0.5f : 0.5f - py / height; };
    const auto uvAt = [&](const Tile& t, Vec2 p) {
        const float px = (item.flipX ? 0.5f - p.x : p.x + 0.5f) * width;
        const float py = (item.flipY ? p.y + 0.5f : 0.5f - p.y) * height;
        const AtlasRegion& r = t.region;
        return packUv(r.u0 + (px - float(t.x0)) / float(t.x1 - t.x0) * (r.u1 - r.u0),
                      r.v0 + (py - float(t.y0)) / float(t.y1 - t.y0) * (r.v1 - r.v0));
    };
    const auto vertex = [&](const Tile& t, Vec2 p) {
        const Vec2 clip = m.apply(p);
        return Vertex{clip.x, clip.y, uvAt(t, p), rgba};
    };
    if (item.fill == FillMethod::None) {
        for (const Tile& t : tiles) {
            const float lx0 = localX(float(t.x0)), lx1 = localX(float(t.x1));
            const float ly0 = localY(float(t.y0)), ly1 = localY(float(t.y1));
            const Vertex quad[4] = {vertex(t, {lx0, ly0}), vertex(t, {lx1, ly0}), vertex(t, {lx1, ly1}),
                                    vertex(t, {lx0, ly1})};
            batch.addFan(t.region.texture, stencil, quad, 4);
        }
        return;
    }
    const QuadShape shape = quadShape(item.fill, item.fillAmount, item.fillOrigin, item.fillClockwise);
    for (const Tile& t : tiles) {
        const float ax = localX(float(t.x0)), bx = localX(float(t.x1));
        const float ay = localY(float(t.y0)), by = localY(float(t.y1));
        for (int i = 1; i + 1 < shape.count; ++i) {
            const Vec2 triangle[3] = {shape.points[0], shape.points[i], shape.points[i + 1]};
            Vec2 cut[8];
            const int n =
                clipToRect(triangle, 3, std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by), cut);
            if (n < 3) continue;
            Vertex fan[8];
            for (int k = 0; k < n; ++k) fan[k] = vertex(t, cut[k]);
            batch.addFan(t.region.texture, stencil, fan, n);
        }
    }
}

size_t Renderer::Impl::addRepeats(const DrawList& list, size_t i, const Affine2& view) {
    const Repeat r = repeat;
    const DrawItem* item = list.items.data() + i;
    const DrawItem* const last = list.items.data() + list.items.size();
    // Room for every item left; what is not drawn is given back. Nothing
    // below lives across a call, so the compiler keeps it all in registers.
    Vertex* out = batch.openQuads(r.entry->region.texture, r.stencil, size_t(last - item));
    // A copy, which the vertices written cannot overwrite as far as the compiler knows.
    const SpriteCache::Entry entry = *r.entry;
    const ViewLanes toClip(view);
    const Lanes toPixels{halfW, halfH, halfW, halfH};
    static_assert(sizeof(Color) == sizeof(Lanes));
    Lanes tint;
    std::memcpy(&tint, &r.color, sizeof tint);
    QuadLook look(r.uv, r.rgba);
    for (; item != last; ++item) {
        if (!r.matches(*item)) break;
        if (item->color.a <= 0) continue;  // shows nothing, as in addSprite
        Lanes abcd, centre;
        toClip.apply(item->transform, abcd, centre);
        if (!entry.mipmapped) {
            const Lanes px = abcd * toPixels, sq = px * px;  // as sides2()
            const Lanes sides = sq + __builtin_shufflevector(sq, sq, 1, 0, 3, 2);
            if (SpriteCache::wantsMipmaps(entry, sides[0], sides[2])) break;
        }
        Lanes colour;
        std::memcpy(&colour, &item->color, sizeof colour);
        if (laneMask(LaneBits(colour) != LaneBits(tint))) {  // the same bits: the same bytes
            tint = colour;
            look.setRgba(premultipliedRgba(tint));
        }
        const Lanes axes = abcd * 0.5f;
        if (outsideView(centre, axes)) continue;
        putQuad(out, centre, axes, look);
        out += 4;
    }
    batch.closeQuads(out);
    return size_t(item - list.items.data());
}

// World items first, then the interface's, each in list order.
void Renderer::Impl::build(const DrawList& list, const Affine2 (&views)[2]) {
    batch.begin();
    repeat = {};
    const size_t count = list.items.size();
    size_t firstUi = count;
    bool maskWritten = false;
    for (int pass = 0; pass < 2; ++pass) {
        const bool ui = pass == 1;
        if (ui && firstUi == count) break;
        if (ui && maskWritten) batch.clearStencil();
        const Affine2& view = views[pass];
        bool afterMask = false;
        for (size_t i = ui ? firstUi : 0; i < count; ++i) {
            const DrawItem& item = list.items[i];
            if (item.ui != ui) {
                if (item.ui && firstUi == count) firstUi = i;
                continue;
            }
            const Affine2 toClip = view * item.transform;
            if (repeat.matches(item)) {
                const size_t next = addRepeats(list, i, view);
                if (next > i) {
                    i = next - 1;
                    afterMask = false;
                    continue;
                }
            }
            const bool isMask = item.kind == DrawKind::Mask;
            if (isMask) {
                if (!afterMask) batch.clearStencil();
                addSprite(item, toClip, StencilUse::Write);
                maskWritten = true;
            } else if (item.kind == DrawKind::Sprite) {
                addSprite(item, toClip, stencilFor(item.mask));
            } else {
                text->draw(item, toClip, float(fbHeight), stencilFor(item.mask), batch);
            }
            afterMask = isMask;
        }
    }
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
    return initPictures(err) && initDrawing(err);
}

bool Renderer::initPictures(std::string& err) {
    Impl& m = *impl_;
    if (m.sprites) return true;
    if (!glGetString(GL_VERSION)) {
        err = "renderer: no current GL context";
        return false;
    }
    m.atlas = std::make_unique<AtlasPages>(m.options.atlasPageSize, m.options.atlasPadding);
    m.sprites = std::make_unique<SpriteCache>(*m.atlas, m.log);
    m.sprites->setBudget(textureBudget(m.options));
    m.text = std::make_unique<TextRenderer>(*m.atlas, m.log);
    if (!m.fontPath.empty()) m.text->setFontFile(m.fontPath, m.fontFace);
    m.pickTier();
    return true;
}

bool Renderer::initDrawing(std::string& err) {
    Impl& m = *impl_;
    if (m.ready) return true;
    if (!m.sprites) {
        err = "renderer: pictures not set up";
        return false;
    }
    if (!m.batch.init(err)) return false;
    m.ready = true;
    return true;
}

void Renderer::warmUp() {
    if (impl_->ready && !impl_->warmedUp) impl_->warmUp();
}

void Renderer::setLog(RenderLog log) { impl_->log = std::move(log); }

void Renderer::setScreen(int fbW, int fbH) {
    impl_->fbWidth = std::max(fbW, 1);
    impl_->fbHeight = std::max(fbH, 1);
    impl_->halfW = float(impl_->fbWidth) * 0.5f;
    impl_->halfH = float(impl_->fbHeight) * 0.5f;
    impl_->pickTier();
}

void Renderer::setFontFile(const std::string& path, int faceIndex) {
    impl_->fontPath = path;
    impl_->fontFace = faceIndex;
    if (impl_->text) impl_->text->setFontFile(path, faceIndex);
}

void Renderer::preload(const std::vector<const Sprite*>& sprites) {
    if (impl_->sprites) impl_->sprites->preload(sprites);
}

void Renderer::preload(const DrawList& list) {
    Impl& m = *impl_;
    if (!m.sprites) return;
    const Affine2 views[2] = {frameView(list.camera, m.fbWidth, m.fbHeight, false),
                              frameView(list.camera, m.fbWidth, m.fbHeight, true)};
    // As the build asks for them, so that the draw finds each one up.
    for (const DrawItem& item : list.items) {
        if (item.kind == DrawKind::Text || !item.sprite || (item.kind != DrawKind::Mask && item.color.a <= 0)) continue;
        const Impl::Sides2 sides = m.sides2(views[item.ui ? 1 : 0] * item.transform);
        m.sprites->request(*item.sprite, sides.w2, sides.h2);
    }
    m.sprites->load();
}

bool Renderer::prepare(const std::vector<const Sprite*>& sprites) {
    return !impl_->ready || impl_->sprites->prepare(sprites);
}

void Renderer::draw(const DrawList& list) {
    Impl& m = *impl_;
    if (!m.ready) return;
    double start = Clock::now();
    m.sprites->upload(m.options.uploadBytesPerFrame);
    m.stats.uploadSeconds = Clock::now() - start;
    const Affine2 views[2] = {frameView(list.camera, m.fbWidth, m.fbHeight, false),
                              frameView(list.camera, m.fbWidth, m.fbHeight, true)};
    start = Clock::now();
    m.build(list, views);
    m.stats.buildSeconds = Clock::now() - start;
    m.stats.loadSeconds = 0;
    // Pictures seen for the first time (or newly drawn small) load together,
    // and the list is built again with them.
    start = Clock::now();
    if (m.sprites->load([&m] {
            if (!m.warmedUp) m.warmUp();
        })) {
        const double built = Clock::now();
        m.stats.loadSeconds = built - start;
        m.build(list, views);
        m.stats.buildSeconds += Clock::now() - built;
    }
    m.stats.glyphSeconds = m.text->takeGlyphSeconds();
    m.clearFrame(list.camera.background);
    m.setDrawState();
    start = Clock::now();
    m.stats.drawCalls = m.batch.flush();
    m.stats.flushSeconds = Clock::now() - start;
    m.stats.vertices = m.batch.vertexCount();
    m.stats.textures = m.atlas->textureCount();
    m.stats.textureBytes = m.atlas->textureBytes();
    m.text->endFrame();
    m.sprites->endFrame();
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

size_t Renderer::releaseUnused() {
    Impl& m = *impl_;
    return m.ready ? m.sprites->releaseUnused() : 0;
}

void Renderer::retryMissingPictures() {
    Impl& m = *impl_;
    if (m.ready) m.sprites->retryFailed();
}

void Renderer::setTextureBudget(size_t bytes) {
    impl_->options.textureBudgetBytes = bytes;
    if (impl_->ready) impl_->sprites->setBudget(bytes);
}

void Renderer::releaseTextures() {
    Impl& m = *impl_;
    if (!m.ready) return;
    m.text->releaseGlyphs();
    m.sprites->clear();
    m.atlas->clear();
}

}  // namespace soothe
