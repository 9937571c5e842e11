// Headless context creation on each path, PNG shots, and failing cleanly without GL.

#include <cstdlib>
#include <string>

#include "RenderFixture.h"
#include "render/Image.h"

namespace soothe::testing {
namespace {

using Offscreen = RenderTest;

TEST_F(Offscreen, EveryBackendDrawsAFrame) {
    struct Case {
        OffscreenBackend backend;
        const char* name;
    };
    const Case cases[] = {{OffscreenBackend::Sdl, "SDL"}, {OffscreenBackend::Egl, "EGL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
#if !SOOTHE_TEST_OFFSCREEN_SDL
        if (c.backend == OffscreenBackend::Sdl) continue;  // built without SDL
#endif
        OffscreenContext own;
        std::string err;
        ASSERT_TRUE(own.init(64, 36, err, c.backend)) << err;
        EXPECT_NE(own.backendName().find(c.name), std::string::npos) << own.backendName();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(own.render(listOf({quad(testSprite("red"), {0, 0}, {4, 4})}), rgba, w, h));
        ASSERT_EQ(w, 64);
        ASSERT_EQ(h, 36);
        const Frame f{rgba, w, h};
        EXPECT_TRUE(near(f.at(32, 18), kRed));
        EXPECT_TRUE(near(f.at(1, 1), kBackground));
    }
    // The shared context still works after the others came and went.
    const Frame f = render(listOf({quad(testSprite("green"), {0, 0}, {4, 4})}));
    EXPECT_COLOR(f, Vec2(0, 0), kGreen);
}

TEST_F(Offscreen, ShotWritesTheFrameAsPng) {
    const std::string file = testDir() + "/shot.png";
    std::string err;
    ASSERT_TRUE(ctx().shot(listOf({quad(testSprite("red"), {-3, 2}, {2, 2})}), file, err)) << err;
    render::Image image;
    ASSERT_TRUE(render::loadPng(file, image, err)) << err;
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    const Frame f{image.rgba, image.width, image.height};
    EXPECT_COLOR(f, Vec2(-3, 2), kRed);  // top-left quarter: rows run top to bottom
    EXPECT_COLOR(f, Vec2(3, -2), kBackground);
}

TEST(OffscreenWithoutGl, FailsWithAClearError) {
    // No GL vendor at all: the child must report and exit, not crash.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* old = std::getenv("__EGL_VENDOR_LIBRARY_FILENAMES");
    const std::string saved = old ? old : "";
    setenv("__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/none.json", 1);
    EXPECT_EXIT(
        {
            OffscreenContext c;
            std::string err;
            const bool ok = c.init(64, 36, err);
            std::fprintf(stderr, "%s\n", err.c_str());
            std::exit(ok ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "no offscreen GL context");
    if (old)
        setenv("__EGL_VENDOR_LIBRARY_FILENAMES", saved.c_str(), 1);
    else
        unsetenv("__EGL_VENDOR_LIBRARY_FILENAMES");
}

}  // namespace
}  // namespace soothe::testing
