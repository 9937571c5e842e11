// Pictures on pages with mipmaps: levels made on a loader's worker land as
// those made on the GL thread, and what a small draw reads stays inside what
// the pictures wrote on the levels that are not cleared.

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "render/AtlasPages.h"
#include "render/GlProgram.h"
#include "render/PictureLoader.h"

namespace soothe::test {
namespace {

using render::AtlasPages;
using render::AtlasRegion;
using render::Image;

// Pages of the smallest size only, so that a page's side is known: 512.
constexpr int kPage = 512, kPadding = 2, kLevels = 10;

// Colour and coverage that change from pixel to pixel, so a level off by one texel shows.
Color noise(float u, float v) {
    // A cheap hash: the sine is scaled up so far that its fraction jumps between neighbouring
    // pixels, yet the same u and v give the same value on each run. The other channels come from
    // that one fraction f, and where f is below 0.2 the pixel is fully transparent, so the levels
    // are also tested on pixels without coverage.
    const float h = std::sin(u * 157.3f + v * 311.7f) * 43758.5f;
    const float f = h - std::floor(h);
    return {f, std::fmod(f * 7.0f, 1.0f), std::fmod(f * 13.0f, 1.0f), f < 0.2f ? 0.0f : std::fmod(f * 3.0f, 1.0f)};
}

// Odd sizes, one a line, one a dot, one as wide as a page takes.
struct Size {
    int w, h;
};
// The widest, 252, plus 2 pixels of padding on both sides makes 256, which is the kPage / 2 the
// tests ask the loader with.
const Size kSizes[] = {{61, 45}, {130, 7}, {3, 3}, {252, 128}, {17, 250}, {64, 64}, {1, 9}};

// The files come in the order of kSizes, so the first is the 61x45 picture whose level sizes a
// later test spells out.
std::vector<std::string> pictureFiles() {
    std::vector<std::string> files;
    for (const Size& s : kSizes)
        files.push_back(paintedSprite("mip_" + std::to_string(s.w) + "x" + std::to_string(s.h), s.w, s.h, noise)->file);
    return files;
}

// Decodes on the calling thread, as the reference for what the workers make. An entry is pushed
// even when a load fails, so the index of an image stays that of its file.
std::vector<Image> decodedHere(const std::vector<std::string>& files) {
    std::vector<Image> images;
    for (const std::string& f : files) {
        render::Picture p;
        std::string err;
        EXPECT_TRUE(render::loadPicture(f, p, err)) << err;
        images.push_back(std::move(p.image));
    }
    return images;
}

// Both vectors run in the order of the files: levels[i] belongs to sizes[i], and the two are
// handed to the atlas together.
struct Made {
    std::vector<Image> sizes;  // without pixels
    std::vector<std::vector<Image>> levels;
};

Made decodedOnWorkers(const std::vector<std::string>& files, const render::PictureUse& use) {
    render::PictureLoader loader;
    std::vector<render::PictureLoader::Ticket> tickets;
    // All requests go out before the first wait, so the workers can have several pictures at once.
    // Waiting in ticket order then gives the results the order of the files, whichever is finished
    // first.
    for (const std::string& f : files) tickets.push_back(loader.request(f, use));
    Made made;
    for (const auto t : tickets) {
        render::PictureLoader::Decoded d = loader.wait(t);
        EXPECT_TRUE(d.ok()) << d.error;
        EXPECT_TRUE(d.picture.image.rgba.empty()) << "the pixels are level 0's; no second copy waits";
        made.sizes.push_back(std::move(d.picture.image));
        made.levels.push_back(std::move(d.levels));
    }
    return made;
}

// The GL state a test changes, put back for the renderer.
struct KeepBinding {
    // The constructor reads the bindings and the destructor sets them again, so an instance has to
    // be declared before the code that binds anything.
    GLint framebuffer = 0, texture = 0, program = 0, buffer = 0, viewport[4] = {};
    KeepBinding() {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
        glGetIntegerv(GL_VIEWPORT, viewport);
    }
    ~KeepBinding() {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
        glBindTexture(GL_TEXTURE_2D, GLuint(texture));
        glUseProgram(GLuint(program));
        glBindBuffer(GL_ARRAY_BUFFER, GLuint(buffer));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }
};

bool levelsReadable() {
    // Plain OpenGL ES 2 attaches only level 0 of a texture to a framebuffer; this extension lifts
    // that, and readLevel depends on it. The string is null when GL cannot answer, which counts as
    // not readable.
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return ext && std::strstr(ext, "GL_OES_fbo_render_mipmap");
}

// One level of a page as it is on the GPU.
std::vector<uint8_t> readLevel(GLuint texture, int level) {
    const KeepBinding keep;
    // The side halves with each level and stops at 1: level 3 of a 512 page is 64 texels wide,
    // level 9 is 1.
    const int side = std::max(kPage >> level, 1);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
    std::vector<uint8_t> rgba(size_t(side) * size_t(side) * 4);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Deleting the bound framebuffer leaves the default one bound; the destructor of `keep` runs
    // after this and binds the earlier one again.
    glDeleteFramebuffers(1, &fbo);
    return rgba;
}

class MipmapPages : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the GL
        // calls below would run after it.
        if (IsSkipped()) return;
        ctx().finish();
        if (!levelsReadable()) GTEST_SKIP() << "this GL cannot read levels below the first back";
    }
    void expectSamePages(const std::vector<AtlasRegion>& here, const std::vector<AtlasRegion>& made, int levels) {
        // The loops below index both lists alike, so a difference in length has to end the
        // comparison here.
        ASSERT_EQ(here.size(), made.size());
        for (size_t i = 0; i < here.size(); ++i) {
            SCOPED_TRACE("picture " + std::to_string(i));
            ASSERT_TRUE(here[i] && made[i]);
            EXPECT_EQ(here[i].u0, made[i].u0);
            EXPECT_EQ(here[i].v0, made[i].v0);
            EXPECT_EQ(here[i].u1, made[i].u1);
            EXPECT_EQ(here[i].v1, made[i].v1);
            // Texture names differ between two atlases, so what is compared is the grouping: a
            // picture shares the first one's page in both or in neither.
            EXPECT_EQ(here[i].texture == here[0].texture, made[i].texture == made[0].texture);
        }
        // Reads back the page that holds the first picture. The vectors are compared inside
        // EXPECT_TRUE because a failed EXPECT_EQ would try to print them, and level 0 alone is 512
        // * 512 * 4 = 1048576 bytes.
        for (int l = 0; l < levels; ++l)
            EXPECT_TRUE(readLevel(here[0].texture, l) == readLevel(made[0].texture, l)) << "level " << l << " differs";
    }
};

TEST_F(MipmapPages, LevelsMadeOnAWorkerLandAsThoseMadeHere) {
    const std::vector<std::string> files = pictureFiles();
    // Both cases ask the workers for mipmaps; only what the atlas is told afterwards differs.
    const render::PictureUse use{true, kPadding, kPage / 2};
    struct Case {
        const char* what;
        bool mipmapped;
        int levels;
    };
    // The second: a picture that no longer wants mipmaps when it is taken goes on as one that never did.
    for (const Case c : {Case{"with mipmaps", true, kLevels}, Case{"made, then placed without", false, 1}}) {
        SCOPED_TRACE(c.what);
        // Two atlases of equal settings, given the same pictures in the same order, so placement
        // as well as pixels can be compared one to one.
        AtlasPages here(kPage, kPadding), worker(kPage, kPadding);
        const std::vector<AtlasRegion> a = here.add(decodedHere(files), true, c.mipmapped);
        // Decoded anew for each case, since the sizes and levels are moved into the atlas below.
        Made made = decodedOnWorkers(files, use);
        const std::vector<AtlasRegion> b =
            worker.add(std::move(made.sizes), true, c.mipmapped, {}, 0, std::move(made.levels));
        expectSamePages(a, b, c.levels);
        EXPECT_EQ(here.textureBytes(), worker.textureBytes());
    }
}

TEST_F(MipmapPages, APictureGoingAloneOrWithoutMipmapsKeepsItsPixels) {
    const std::string wide = paintedSprite("mip_alone", 300, 20, noise)->file;
    const std::string small = pictureFiles().front();
    render::PictureLoader loader;
    // 300 pixels across is more than the 256 given as the limit, so no levels are made for this
    // one and its pixels must stay in the image.
    const auto alone = loader.request(wide, {true, kPadding, kPage / 2});
    const auto plain = loader.request(small, {false, kPadding, kPage / 2});
    // The same file as `plain` with another use: each ticket must be answered by its own use, not
    // by the other's result.
    const auto mipped = loader.request(small, {true, kPadding, kPage / 2});
    for (const auto t : {alone, plain}) {
        const render::PictureLoader::Decoded d = loader.wait(t);
        EXPECT_TRUE(d.levels.empty());
        EXPECT_EQ(d.picture.image.rgba.size(), size_t(d.picture.image.width) * size_t(d.picture.image.height) * 4);
    }
    // 61x45 with 2 pixels around: 68x52 on whole blocks, then halves down to 1x1.
    const render::PictureLoader::Decoded d = loader.wait(mipped);
    // 61 + 4 = 65 goes up to 68 and 45 + 4 = 49 up to 52. Halves round up, so the widths run 68,
    // 34, 17, 9, 5, 3, 2, 1: eight levels.
    ASSERT_EQ(d.levels.size(), 8u);
    EXPECT_EQ(d.levels[0].width, 68);
    EXPECT_EQ(d.levels[0].height, 52);
    // An odd side shows the rounding: 17x13 on level 2 becomes 9x7 here, where rounding down would
    // give 8x6.
    EXPECT_EQ(d.levels[3].width, 9);
    EXPECT_EQ(d.levels[3].height, 7);
    EXPECT_EQ(d.levels.back().width * d.levels.back().height, 1);
    // The last two terms are the 2x1 and 1x1 levels. The sum is 4733 texels, or 18932 bytes at
    // four bytes each.
    EXPECT_EQ(AtlasPages::levelBytes(d.levels),
              size_t(68 * 52 + 34 * 26 + 17 * 13 + 9 * 7 + 5 * 4 + 3 * 2 + 2 + 1) * 4);
}

// Draws a texture's region with trilinear filtering into a small frame of its own.
class SmallDraws {
public:
    static constexpr int kSide = 64;
    // Leaves its texture and framebuffer bound, so whoever makes one holds a KeepBinding around
    // it.
    SmallDraws() {
        const char* vs =
            "attribute vec2 a_pos; attribute vec2 a_uv; varying vec2 v_uv;\n"
            "void main() { v_uv = a_uv; gl_Position = vec4(a_pos, 0.0, 1.0); }\n";
        const char* fs =
            "precision mediump float; uniform sampler2D u_tex; varying vec2 v_uv;\n"
            "void main() { gl_FragColor = texture2D(u_tex, v_uv); }\n";
        std::string err;
        EXPECT_TRUE(program_.build(vs, fs, {{0, "a_pos"}, {1, "a_uv"}}, err)) << err;
        glGenTextures(1, &target_);
        glBindTexture(GL_TEXTURE_2D, target_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_, 0);
        glGenBuffers(1, &buffer_);
    }
    ~SmallDraws() {
        glDeleteBuffers(1, &buffer_);
        glDeleteFramebuffers(1, &fbo_);
        glDeleteTextures(1, &target_);
    }
    // The region drawn `scale` times its size, moved by `shift` pixels; the frame's pixels.
    std::vector<uint8_t> draw(const AtlasRegion& r, float scale, float shift) {
        // Texture coordinates span the whole page, so their difference times 512 is the picture's
        // size in pixels, before scaling.
        const float w = (r.u1 - r.u0) * kPage * scale, h = (r.v1 - r.v0) * kPage * scale;
        // The corner lies 1 + shift pixels into the frame, turned into clip space: with no shift,
        // 1 / 64 * 2 - 1 = -0.96875. A fractional shift moves the sample points between texels, so
        // different neighbours get blended in.
        const float x0 = (1 + shift) / kSide * 2 - 1, y0 = (1 + shift) / kSide * 2 - 1;
        const float x1 = x0 + w / kSide * 2, y1 = y0 + h / kSide * 2;
        // Four corners in strip order, each as x, y, u, v: 16 bytes a vertex, with the texture
        // coordinates at byte 8.
        const float v[] = {x0, y0, r.u0, r.v0, x1, y0, r.u1, r.v0, x0, y1, r.u0, r.v1, x1, y1, r.u1, r.v1};
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glViewport(0, 0, kSide, kSide);
        // Without blending the frame holds the sampled values themselves, so a stray colour shows
        // even where coverage is zero.
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program_.id());
        glUniform1i(program_.uniform("u_tex"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, r.texture);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        std::vector<uint8_t> rgba(size_t(kSide) * kSide * 4);
        glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

private:
    render::GlProgram program_;
    GLuint target_ = 0, fbo_ = 0, buffer_ = 0;
};

// Every picture drawn from its own size down to a tenth, at a few sub-pixel shifts.
std::vector<std::vector<uint8_t>> drawnSmall(const std::vector<AtlasRegion>& regions) {
    // Declared before `draws`, so it is destroyed after it: the bindings are put back once the
    // objects of SmallDraws are gone.
    const KeepBinding keep;
    SmallDraws draws;
    std::vector<std::vector<uint8_t>> frames;
    // Sizes that would not fit the 64 pixel frame with its margin are left out: the 252 wide
    // picture is 65.5 at 0.26 and first drawn at 0.19, 47.9 wide. Trilinear filtering blends the
    // two levels around log2(1 / scale), so 0.26 reads levels 1 and 2, 0.19 levels 2 and 3, and
    // 0.1 levels 3 and 4. The order is fixed, so two calls with the same regions compare frame by
    // frame.
    for (const AtlasRegion& r : regions)
        for (const float scale : {1.0f, 0.7f, 0.5f, 0.37f, 0.26f, 0.19f, 0.13f, 0.1f})
            for (const float shift : {0.0f, 0.3f, 0.5f, 0.8f})
                if ((r.u1 - r.u0) * kPage * scale < SmallDraws::kSide - 2 &&
                    (r.v1 - r.v0) * kPage * scale < SmallDraws::kSide - 2)
                    frames.push_back(draws.draw(r, scale, shift));
    return frames;
}

// Magenta wherever a level holds none of the pictures; with `bare`, level 0
// keeps only the pictures themselves (a check that the draws reach their edges).
void poisonGaps(const std::vector<Image>& placed, const std::vector<AtlasRegion>& regions,
                const std::vector<int>& which, bool bare = false) {
    const KeepBinding keep;
    // Only the first region's texture is painted, so the pictures must all lie on one page; the
    // test asserts that before it calls this.
    glBindTexture(GL_TEXTURE_2D, regions.front().texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (const int l : which) {
        const int side = std::max(kPage >> l, 1);
        std::vector<bool> written(size_t(side) * size_t(side), false);
        for (size_t i = 0; i < regions.size(); ++i) {
            const std::vector<Image> levels = AtlasPages::mipLevels(placed[i], kPadding);
            const Image& level = levels[size_t(l)];
            // Rounded, since u0 * 512 may come out a hair below the whole pixel and a plain cast
            // would then lose one.
            const int px = int(std::lround(regions[i].u0 * kPage)), py = int(std::lround(regions[i].v0 * kPage));
            const bool inner = bare && l == 0;
            // A region starts at the picture itself, its levels at the padding around it. A
            // picture at 70 has its padding at 68, which is texel 17 on level 2.
            const int x = inner ? px : (px - kPadding) >> l, y = inner ? py : (py - kPadding) >> l;
            const int w = inner ? placed[i].width : level.width, h = inner ? placed[i].height : level.height;
            for (int ty = y; ty < std::min(y + h, side); ++ty)
                for (int tx = x; tx < std::min(x + w, side); ++tx)
                    written[size_t(ty) * size_t(side) + size_t(tx)] = true;
        }
        std::vector<uint8_t> magenta;
        for (int ty = 0; ty < side; ++ty)
            for (int tx = 0; tx < side;) {
                // Finds the run of unwritten texels from tx on. With texels 3 to 5 written in a
                // row of 8, the runs are 0 to 2 and 6 to 7.
                int end = tx;
                while (end < side && !written[size_t(ty) * size_t(side) + size_t(end)]) ++end;
                if (end > tx) {
                    magenta.resize(size_t(end - tx) * 4);
                    // The second byte is zero, so the colour is copied by length and not as a
                    // string.
                    for (size_t k = 0; k < magenta.size(); k += 4) std::memcpy(&magenta[k], "\xff\x00\xff\xff", 4);
                    glTexSubImage2D(GL_TEXTURE_2D, l, tx, ty, end - tx, 1, GL_RGBA, GL_UNSIGNED_BYTE, magenta.data());
                }
                // The texel at `end` is written or past the row, so the next search can start one
                // beyond it.
                tx = end + 1;
            }
    }
}

TEST_F(MipmapPages, SmallDrawsReadBesideThePicturesOnlyOnLevelsThePageClears) {
    // Levels a new page does not clear hold what the GPU gave (any bytes on
    // some): a draw that read them beside the pictures would show it.
    const std::vector<std::string> files = pictureFiles();
    const std::vector<Image> images = decodedHere(files);
    AtlasPages atlas(kPage, kPadding);
    std::vector<int> kept, cleared;
    // The atlas itself says which levels it clears; the check below pins the answer, so a change
    // there has to be weighed against the draws in this test.
    for (int l = 0; l < kLevels; ++l) (atlas.clearsLevel(l) ? cleared : kept).push_back(l);
    EXPECT_EQ(kept, (std::vector<int>{0, 1, 2}));
    struct Case {
        const char* what;
        std::vector<int> levels;
        // `shows` is whether the painted texels must change the frames. The cases that expect a
        // change keep the first from passing merely because no draw came near a gap.
        bool bare, shows;
    };
    const Case cases[] = {
        {"the levels a new page leaves as they come", kept, false, false},
        // Checks that the draws reach where they would show.
        {"the padding on level 0", {0}, true, true},
        {"the levels a new page clears", cleared, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before painted over the page, so the pictures are placed afresh and the clean
        // frames drawn before this case paints its own levels.
        atlas.clear();
        const std::vector<AtlasRegion> regions = atlas.add(images, true, true);
        for (const AtlasRegion& r : regions) ASSERT_EQ(r.texture, regions.front().texture) << "all on one page";
        const auto clean = drawnSmall(regions);
        poisonGaps(images, regions, c.levels, c.bare);
        EXPECT_EQ(clean != drawnSmall(regions), c.shows);
    }
}

}  // namespace
}  // namespace soothe::test
