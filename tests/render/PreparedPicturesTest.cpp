// Pictures prepared ahead decode off the frame and go to the GPU a few a
// frame; a frame that draws one sooner shows it whole all the same.

#include <chrono>
#include <filesystem>
#include <thread>

#include "RenderFixture.h"
#include "render/PictureLoader.h"
#include "render/SpriteCache.h"

namespace soothe::test {
namespace {

class PreparedPictures : public RenderTest {
protected:
    Renderer& renderer() { return ctx().renderer(); }
    const Sprite* solid(const std::string& name, int side, Color c) {
        return paintedSprite(name, side, side, [c](float, float) { return c; });
    }
    // Draws `list` until `sprites` are all on the GPU; the draws it took (0: never within the bound).
    int drawUntilPrepared(const std::vector<const Sprite*>& sprites, const DrawList& list) {
        for (int draws = 1; draws <= 5000; ++draws) {
            render(list);
            if (renderer().prepare(sprites)) return draws;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the workers decode meanwhile
        }
        return 0;
    }
};

TEST_F(PreparedPictures, GoUpAFewAFrameAndShowOnceThere) {
    // Each a texture of its own, whose making and sending together cost over
    // the frame's upload allowance: one a draw at most, however soon they decode.
    const Sprite* a = solid("prep_a", 1000, kRed);
    const Sprite* b = solid("prep_b", 1000, kGreen);
    const Sprite* c = solid("prep_c", 1000, kBlue);
    const DrawList other = listOf({quad(testSprite("white"), {6, 3}, {1, 1})});
    EXPECT_FALSE(renderer().prepare({a, b, c}));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the likeliest all decoded, waiting to go up
    EXPECT_GE(drawUntilPrepared({a, b, c}, other), 3);
    const Frame f = render(listOf({quad(a, {-4, 0}, {3, 3}), quad(b, {0, 0}, {3, 3}), quad(c, {4, 0}, {3, 3})}));
    EXPECT_COLOR(f, Vec2(-4, 0), kRed);
    EXPECT_COLOR(f, Vec2(0, 0), kGreen);
    EXPECT_COLOR(f, Vec2(4, 0), kBlue);
}

TEST_F(PreparedPictures, ABigPictureAloneGoesOnRisingUntilItIsUp) {
    // Over the frame's allowance, with nothing else on its way: it still gets there,
    // and no half-risen texture is left beside it.
    const Sprite* big = solid("prep_alone_big", 1100, kBlue);
    const DrawList other = listOf({quad(testSprite("white"), {6, 3}, {1, 1})});
    renderer().releaseTextures();  // no reload asked by an earlier test lands in the count
    render(other);
    const size_t before = renderer().stats().textureBytes;
    EXPECT_FALSE(renderer().prepare({big}));
    EXPECT_GE(drawUntilPrepared({big}, other), 2);
    // Two tiles a side, each holding a texel of the other.
    EXPECT_EQ(renderer().stats().textureBytes - before, size_t(1100 + 2) * (1100 + 2) * 4);
    EXPECT_COLOR(render(listOf({quad(big, {0, 0}, {8, 8})})), Vec2(0, 0), kBlue);
}

TEST_F(PreparedPictures, AFrameMakesOneAtlasPageAtMost) {
    // Making a page costs software GL as much as sending it three times over:
    // eight pictures a quarter of a page each need two pages, made in two frames.
    std::vector<const Sprite*> sprites;
    for (int i = 0; i < 8; ++i)
        sprites.push_back(
            paintedSprite("prep_quarter" + std::to_string(i), 500, 500, [i](float, float) { return solidColor(i); }));
    const DrawList other = listOf({quad(testSprite("white"), {6, 3}, {1, 1})});
    renderer().releaseTextures();
    render(other);
    renderer().prepare(sprites);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // every one decoded, waiting to go up
    int textures = renderer().stats().textures, frames = 0;
    while (!renderer().prepare(sprites) && ++frames < 100) {
        render(other);
        EXPECT_LE(renderer().stats().textures - textures, 1) << "after frame " << frames;
        textures = renderer().stats().textures;
    }
    EXPECT_GE(frames, 2);
    std::vector<DrawItem> items;
    for (int i = 0; i < 8; ++i) items.push_back(quad(sprites[size_t(i)], {float(i) * 2 - 7, 0}, {1.5f, 1.5f}));
    const Frame f = render(listOf(items));
    for (int i = 0; i < 8; ++i) EXPECT_COLOR(f, Vec2(float(i) * 2 - 7, 0), solidColor(i));
}

TEST_F(PreparedPictures, ADrawThatComesFirstWaitsForItsOwnPicturesAndShowsThemWhole) {
    // Drawn at once, after a frame or a few: decoding, half on the GPU (the
    // big one goes up a band of rows a frame) or there, never missing or cut.
    const Color top{1, 0, 0, 1}, bottom{0, 0, 1, 1};
    const auto halves = [&](float, float v) { return v < 0.5f ? top : bottom; };
    for (int early = 0; early < 4; ++early) {
        const Sprite* big = paintedSprite("prep_big" + std::to_string(early), 1100, 1100, halves);
        const Sprite* small = solid("prep_small" + std::to_string(early), 64, kGreen);
        renderer().prepare({big, small});
        for (int i = 0; i < early; ++i) {
            render(listOf({}));
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        const Frame f = render(listOf({quad(big, {0, 0}, {8, 8}), quad(small, {6, 3}, {1, 1})}));
        SCOPED_TRACE("drawn after " + std::to_string(early) + " frames");
        EXPECT_COLOR(f, Vec2(0, 3), top);
        EXPECT_COLOR(f, Vec2(0, -3), bottom);
        EXPECT_COLOR(f, Vec2(6, 3), kGreen);
    }
}

TEST_F(PreparedPictures, APictureWhoseFileCameLateShowsOnceTriedAgain) {
    // The web page's second package: the sprite is known, its file arrives later.
    const Sprite* painted = solid("late_source", 64, kRed);
    static Sprite late{"late_picture", testDir() + "/late_picture.png", 64, 64};
    std::filesystem::remove(late.file);
    const DrawList list = listOf({quad(&late, {0, 0}, {3, 3})});
    EXPECT_COLOR(render(list), Vec2(0, 0), kBackground);
    std::filesystem::copy_file(painted->file, late.file, std::filesystem::copy_options::overwrite_existing);
    EXPECT_COLOR(render(list), Vec2(0, 0), kBackground) << "a failed read is not retried every frame";
    renderer().retryMissingPictures();
    EXPECT_COLOR(render(list), Vec2(0, 0), kRed);
}

TEST_F(PreparedPictures, APictureLaterDrawnSmallComesBackWithItsLevelsMadeOffTheFrame) {
    // One-pixel stripes: at a third of their size only mipmaps average them to grey.
    const Sprite* art = paintedSprite("prep_stripes", 216, 216, [](float u, float) {
        return int(u * 216) % 2 ? kWhite : Color{0, 0, 0, 1};
    });
    const DrawList large = listOf({quad(art, {0, 0}, {12, 9})});
    ASSERT_GT(drawUntilPrepared({art}, large), 0);
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    const DrawList small = listOf({quad(art, {0, 0}, {4, 4})});
    // Shown as it was until the loader has made its levels and they are up.
    Frame f = render(small);
    for (int draws = 0; draws < 2000 && !near(probe(f, Vec2(0, 0)), grey); ++draws) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        f = render(small);
    }
    for (float x = -1.5f; x < 1.5f; x += 0.13f) EXPECT_COLOR(f, Vec2(x, 0.5f), grey);
    // Drawn large again from the mipmapped copy: the stripes are still there.
    const Frame again = render(large);
    EXPECT_FALSE(near(probe(again, Vec2(0, 0)), grey, 0.2f));
}

TEST(PictureLoader, GivesEachPictureOnceWaitsForOneOnlyAndDropsCancelledOnes) {
    render::PictureLoader loader;
    const std::string wide = paintedSprite("loader_wide", 40, 20, [](float, float) { return kRed; })->file;
    const std::string tall = paintedSprite("loader_tall", 10, 30, [](float, float) { return kGreen; })->file;
    const auto a = loader.request(wide), b = loader.request(tall), c = loader.request(wide),
               missing = loader.request(testDir() + "/no_such_picture.png");
    loader.cancel(c);
    // Taken before its turn, or after a worker had it: the same picture.
    const render::PictureLoader::Decoded last = loader.wait(b);
    EXPECT_EQ(last.picture.image.width, 10);
    EXPECT_EQ(last.picture.image.height, 30);
    const render::PictureLoader::Decoded first = loader.wait(a);
    EXPECT_EQ(first.picture.sourceWidth, 40);
    EXPECT_EQ(first.picture.image.rgba.size(), size_t(40) * 20 * 4);
    const render::PictureLoader::Decoded none = loader.wait(missing);
    EXPECT_FALSE(none.ok());
    EXPECT_NE(none.error.find("no_such_picture.png"), std::string::npos);
    // Each is given once; a cancelled one and an unknown one never.
    EXPECT_FALSE(loader.wait(a).ok());
    EXPECT_FALSE(loader.wait(c).ok());
    render::PictureLoader::Decoded polled;
    EXPECT_FALSE(loader.poll(c, polled));
    EXPECT_EQ(loader.outstanding(), 0u);
}

}  // namespace
}  // namespace soothe::test
