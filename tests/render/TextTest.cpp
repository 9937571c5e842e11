// Text: line breaking and placement (with fixed metrics), and drawing with the real font.

#include <string>
#include <vector>

#include "RenderFixture.h"
#include "render/TextLayout.h"

namespace soothe::test {
namespace {

using render::layoutText;
using render::TextBlock;

// Latin letters half a line height wide, everything else one; no kerning.
class FixedMetrics : public render::TextMetrics {
public:
    int glyphIndex(uint32_t cp) const override { return int(cp); }
    float advance(int glyph) const override { return glyph < 0x2E80 ? 0.5f : 1.0f; }
    float kerning(int, int) const override { return 0; }
    float ascent() const override { return 0.8f; }
};

std::string encode(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    return s;
}

std::vector<std::string> linesOf(const TextBlock& block) {
    std::vector<std::string> lines(size_t(block.lines));
    for (const auto& g : block.glyphs) lines[size_t(g.line)] += encode(g.codepoint);
    return lines;
}

TEST(TextLayout, BreaksAtSpacesAndAroundChineseCharacters) {
    struct Case {
        const char* text;
        float wrap;  // in line heights (font size 1)
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"hello world", 4, {"hello ", "world"}},
        {"hello world", 0, {"hello world"}},
        {"一二三四五", 3, {"一二三", "四五"}},
        {"一二，三", 2, {"一", "二，", "三"}},      // a comma never starts a line
        {"一（二", 2, {"一", "（二"}},              // nor does an opening bracket end one
        {"（一）", 2, {"（一", "）"}},              // unless nothing else can break
        {"Soothe你好", 3.5f, {"Soothe", "你好"}},   // Latin next to Chinese may break
        {"abcdefghij", 2, {"abcd", "efgh", "ij"}},  // a word too long for a line
        {"a\n\nb", 0, {"a", "", "b"}},
        {"go  far", 1.5f, {"go  ", "far"}},  // spaces hang at the line end
    };
    const FixedMetrics m;
    for (const Case& c : cases) {
        const TextBlock b = layoutText(c.text, m, 1, TextAlign::Left, c.wrap);
        EXPECT_EQ(linesOf(b), c.lines) << c.text << " wrapped at " << c.wrap;
    }
}

TEST(TextLayout, AlignsInsideTheWrapBoxOrAroundTheOrigin) {
    struct Case {
        TextAlign align;
        float wrap;
        float firstX, lastEnd;  // first pen position, end of the last glyph of the line
    };
    const Case cases[] = {
        {TextAlign::Left, 6, -3, -1}, {TextAlign::Center, 6, -1, 1}, {TextAlign::Right, 6, 1, 3},
        {TextAlign::Left, 0, 0, 2},   {TextAlign::Center, 0, -1, 1}, {TextAlign::Right, 0, -2, 0},
    };
    const FixedMetrics m;
    for (const Case& c : cases) {
        // Font size 2: "ab" is 2 units wide; the trailing space does not count.
        const TextBlock b = layoutText("ab ", m, 2, c.align, c.wrap);
        ASSERT_EQ(b.glyphs.size(), 3u);
        EXPECT_FLOAT_EQ(b.glyphs[0].x, c.firstX) << int(c.align) << " wrap " << c.wrap;
        EXPECT_FLOAT_EQ(b.glyphs[1].x + 1, c.lastEnd) << int(c.align) << " wrap " << c.wrap;
    }
    // Lines stack downwards, the block centred on the origin.
    const TextBlock two = layoutText("a\nb", m, 2, TextAlign::Left, 0);
    EXPECT_FLOAT_EQ(two.height, 4);
    EXPECT_FLOAT_EQ(two.glyphs[0].baseline, 2 - 0.8f * 2);
    EXPECT_FLOAT_EQ(two.glyphs[1].baseline, -0.8f * 2);
}

TEST(TextLayout, DecodesUtf8AndReplacesBrokenBytes) {
    EXPECT_EQ(render::decodeUtf8("a你\xF0\x9F\x98\x80"), (std::vector<uint32_t>{'a', 0x4F60, 0x1F600}));
    EXPECT_EQ(render::decodeUtf8("x\xE4\xBDy\x80"), (std::vector<uint32_t>{'x', 0xFFFD, 0xFFFD, 'y', 0xFFFD}));
    EXPECT_EQ(render::decodeUtf8("a\r\nb"), (std::vector<uint32_t>{'a', '\n', 'b'}));
}

class TextDraw : public RenderTest {
protected:
    void TearDown() override {
        if (!IsSkipped()) ctx().renderer().setFontFile("");  // back to the system font
    }

    // Pixels differing from the background inside / outside a world rectangle.
    static void countInk(const Frame& f, Vec2 lo, Vec2 hi, int& inside, int& outside) {
        inside = outside = 0;
        const float unit = float(f.height) / 10.0f;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                const Vec2 w{(float(x) + 0.5f - f.width * 0.5f) / unit, (f.height * 0.5f - float(y) - 0.5f) / unit};
                if (near(f.at(x, y), kBackground, 0.02f)) continue;
                const bool in = w.x >= lo.x && w.x <= hi.x && w.y >= lo.y && w.y <= hi.y;
                ++(in ? inside : outside);
            }
    }
};

TEST_F(TextDraw, ChineseAndEnglishInkStaysInTheirBox) {
    // The font size is the line height: one line of height 1 spans y -0.5..0.5.
    struct Case {
        const char* text;
        int minInk;
    };
    const Case cases[] = {{"你好", 60}, {"Soothe", 60}, {"你好 Soothe", 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Frame f = render(listOf({label(c.text, {0, 0}, 1)}));
        int inside = 0, outside = 0;
        countInk(f, {-8, -0.5f}, {8, 0.5f}, inside, outside);
        EXPECT_GE(inside, c.minInk);
        EXPECT_EQ(outside, 0);
    }
}

TEST_F(TextDraw, WrappedChineseFillsTwoLinesInsideTheWrapWidth) {
    const DrawItem it = label("一二三四五六七八", {0, 0}, 1, kWhite, 4.2f);
    const Frame f = render(listOf({it}));
    int top = 0, bottom = 0, outside = 0, rest = 0;
    countInk(f, {-2.1f, 0}, {2.1f, 1}, top, rest);
    countInk(f, {-2.1f, -1}, {2.1f, 0}, bottom, rest);
    countInk(f, {-2.1f, -1}, {2.1f, 1}, rest, outside);
    EXPECT_GT(top, 100);
    EXPECT_GT(bottom, 100);
    EXPECT_EQ(outside, 0);
}

TEST_F(TextDraw, TextTakesItsColourAndMask) {
    DrawItem it = label("国国国", {0, 0}, 2, kRed);
    it.mask = MaskMode::VisibleInside;
    DrawItem m = quad(nullptr, {-1.5f, 0}, {3, 3});  // a square mask over the left half
    m.kind = DrawKind::Mask;
    const Frame f = render(listOf({m, it}));
    int left = 0, right = 0, other = 0;
    countInk(f, {-3.5f, -1}, {0, 1}, left, other);
    countInk(f, {0, -1}, {3.5f, 1}, right, other);
    EXPECT_GT(left, 50);
    EXPECT_EQ(right, 0);
    // Solid strokes of the glyphs come out in the label's colour.
    bool sawRed = false;
    for (int y = 0; y < f.height && !sawRed; ++y)
        for (int x = 0; x < f.width && !sawRed; ++x) sawRed = near(f.at(x, y), kRed, 0.05f);
    EXPECT_TRUE(sawRed);
}

TEST_F(TextDraw, MissingFontIsReportedOnceAndTextSkipped) {
    std::vector<std::string> lines;
    ctx().renderer().setLog([&](const std::string& line) { lines.push_back(line); });
    ctx().renderer().setFontFile(testDir() + "/no-font.ttf");
    const DrawList list = listOf({label("你好", {0, 0}, 2), quad(testSprite("red"), {4, 0}, {1, 1})});
    render(list);
    const Frame f = render(list);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no-font.ttf"), std::string::npos) << lines[0];
    int ink = 0, outside = 0;
    countInk(f, {-3, -1}, {3, 1}, ink, outside);
    EXPECT_EQ(ink, 0);
    EXPECT_COLOR(f, Vec2(4, 0), kRed);
}

}  // namespace
}  // namespace soothe::test
