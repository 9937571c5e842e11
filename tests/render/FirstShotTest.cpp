// The driver's first shot decodes its large pictures while the GL context is
// being made, at the size the frame shows them. Its shots must look as they
// do without that, and a later shot that shows such a picture larger must
// show it at its own size again.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/Screenshot.h"
#include "core/Camera.h"
#include "render/Image.h"
#include "support/Fixture.h"

namespace soothe::test {
namespace {

using Shooter = std::function<bool(const std::string&, std::string&)>;

class FirstShotTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The start-up's backdrop: 2520 x 1440, a texture of its own.
        loadScene("Backdrop",
                  {{"nodes",
                    {cameraNode(),
                     {{"name", "Back"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", "bg_health"}}}}}}}});
        frames(1);
    }

    // Shots as the driver takes them: with the context begun while the data
    // loads (the pictures then decode ahead) or made at the first shot. The
    // shooters live to the end of the run: software GL taken down early
    // upsets the leak checker's exit.
    Shooter& shooter(int w, int h, bool ahead) {
        static std::vector<std::unique_ptr<Shooter>> kept;
        const std::string script = ::testing::TempDir() + "first_shot_script.txt";
        std::ofstream(script) << "shot x.png\n";
        kept.push_back(std::make_unique<Shooter>(
            makeScreenshotter(engine(), w, h, ahead ? beginScreenshots(script, w, h) : nullptr)));
        return *kept.back();
    }

    render::Image shoot(Shooter& shot, const std::string& name) {
        const std::string file = ::testing::TempDir() + name + ".png";
        std::string err;
        render::Image image;
        if (!shot(file, err)) {
            ADD_FAILURE() << err;
            return image;
        }
        EXPECT_TRUE(render::loadPng(file, image, err)) << err;
        std::remove(file.c_str());
        return image;
    }

    static int largestDifference(const render::Image& a, const render::Image& b) {
        if (a.rgba.size() != b.rgba.size()) return 256;
        int most = 0;
        for (size_t i = 0; i < a.rgba.size(); ++i) most = std::max(most, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
        return most;
    }

    void zoom(float orthographicSize) { node("Cam")->getComponent<Camera>()->orthographicSize = orthographicSize; }
};

TEST_F(FirstShotTest, LooksAsAShotOfPicturesDecodedWhole) {
    struct Case {
        int w, h;
        int most;  // largest channel difference allowed
    } cases[] = {
        {1920, 1080, 0},  // shown at its own size: the same picture, the same pixels
        {2400, 1080, 0},
        {1280, 720, 8},  // shown at two thirds: averaged where the GPU samples, a level or two apart
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const render::Image ahead = shoot(shooter(c.w, c.h, true), "ahead");
        const render::Image whole = shoot(shooter(c.w, c.h, false), "whole");
        ASSERT_EQ(ahead.width, c.w);
        ASSERT_EQ(ahead.height, c.h);
        EXPECT_LE(largestDifference(ahead, whole), c.most);
    }
}

TEST_F(FirstShotTest, AShotAfterAZoomShowsThePictureAtItsOwnSize) {
    Shooter& run = shooter(1280, 720, true);
    shoot(run, "before_zoom");
    zoom(2.5f);  // the backdrop now shows larger than its file
    const render::Image zoomed = shoot(run, "zoomed");
    const render::Image whole = shoot(shooter(1280, 720, false), "zoomed_whole");
    EXPECT_EQ(largestDifference(zoomed, whole), 0);
    zoom(5);  // and back: the picture read whole stays as good
    EXPECT_EQ(largestDifference(shoot(run, "back"), shoot(shooter(1280, 720, false), "back_whole")), 0);
}

}  // namespace
}  // namespace soothe::test
