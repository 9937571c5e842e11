#pragma once
// Shared set-up for renderer tests: one offscreen context for the binary,
// test pictures written as PNG files, and pixel probes in world units.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Assets.h"
#include "core/DrawList.h"
#include "render/offscreen/OffscreenContext.h"

namespace soothe::test {

constexpr int kWidth = 320, kHeight = 180;  // 16:9, 18 px per world unit
constexpr Color kBackground{0.2f, 0.2f, 0.2f, 1};
constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

struct Frame {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    Color at(int x, int y) const;  // top-left origin
};

using Painter = std::function<Color(float u, float v)>;  // u, v in 0..1 from top-left

// Test pictures (64x64), written once into a temporary folder: "red",
// "green", "white", "circle" (white disc on transparent), "halves" (left red,
// right green), "updown" (top red, bottom green).
const Sprite* testSprite(const std::string& name);
// A picture of any size, written once under `name` (sized like the art: its
// widthPx / heightPx are the file's).
const Sprite* paintedSprite(const std::string& name, int width, int height, const Painter& paint);
// A solid picture of its own colour, one per index.
const Sprite* solidSprite(int index);
Color solidColor(int index);
std::string testDir();

DrawItem quad(const Sprite* sprite, Vec2 centre, Vec2 size, Color color = kWhite);
// Its text is kept for the rest of the test binary.
DrawItem label(const std::string& text, Vec2 centre, float fontSize, Color color = kWhite, float wrapWidth = 0);
DrawList listOf(std::vector<DrawItem> items);

class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    OffscreenContext& ctx();
    Frame render(const DrawList& list);
    // Pixel under a world point for the default camera.
    static Color probe(const Frame& frame, Vec2 world);
};

std::string describe(Color c);

// True when every channel is within `tol` (0..1 scale).
::testing::AssertionResult near(Color actual, Color expected, float tol = 0.03f);

#define EXPECT_COLOR(frame, world, expected)                         \
    EXPECT_TRUE(::soothe::test::near(probe(frame, world), expected)) \
        << "at world (" << (world).x << ", " << (world).y << ")"

}  // namespace soothe::test
