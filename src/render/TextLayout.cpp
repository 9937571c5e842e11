/*
 * Turns a label's UTF-8 text into positioned glyphs. The text is decoded to code points, which a
 * breaker collects into lines, measuring in units of the line height, so the wrap width is divided
 * by the font size first. The finished lines are then measured, aligned and walked once more with
 * a pen that adds up advances and kerning, scaled to world units. Breaker and pen have to sum
 * widths the same way, or placed lines would overrun the width they were broken for.
 */
#include "render/TextLayout.h"

#include <algorithm>
#include <string_view>

namespace soothe::render {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

bool inList(uint32_t cp, std::u32string_view list) { return list.find(char32_t(cp)) != std::u32string_view::npos; }

// Closing marks never start a line; opening marks never end one.
bool noLineStart(uint32_t cp) { return inList(cp, U",.!?;:)]}%，。！？、；：）》」』】〉〕”’…—·％～"); }
bool noLineEnd(uint32_t cp) { return inList(cp, U"([{（《「『【〈〔“‘"); }

// The space rule comes first: a run of spaces breaks only after its last one, so a wrapped line
// starts with the next word.
bool breakBetween(uint32_t a, uint32_t b) {
    if (a == ' ') return b != ' ';
    if (noLineStart(b) || noLineEnd(a)) return false;
    return isCjk(a) || isCjk(b);
}

struct Item {
    uint32_t cp;
    int glyph;
    float adv;
};

// cur_ is the open line and breakAt_ an index into it. finish() moves the lines out, so it is
// called once, after the last add().
class LineBreaker {
public:
    LineBreaker(const TextMetrics& m, float wrap) : m_(m), wrap_(wrap) {}

    void add(uint32_t cp) {
        if (cp == '\n') {
            endLine(cur_.size());
            return;
        }
        if (cp == '\t') cp = ' ';
        const int g = m_.glyphIndex(cp);
        const Item it{cp, g, m_.advance(g)};
        // The break falls before the item about to be added. With a wrap of 5 and advances of 1,
        // "ab cde" records 3 at 'c'; 'e' would make 6, so "ab " is cut off and "cd" stays open.
        if (!cur_.empty() && breakBetween(cur_.back().cp, cp)) breakAt_ = cur_.size();
        // Spaces may hang past the edge; anything else wraps.
        while (wrap_ > 0 && cp != ' ' && !cur_.empty() && widthWith(it) > wrap_ * 1.0001f) {
            // With no break recorded the word is cut before the new item. Each pass removes at
            // least one item, so the loop ends.
            endLine(breakAt_ > 0 ? breakAt_ : cur_.size());
        }
        cur_.push_back(it);
    }

    std::vector<std::vector<Item>> finish() {
        // Text ending in '\n' gets an empty last line; empty text gets no line at all.
        if (!cur_.empty() || !lines_.empty()) endLine(cur_.size());
        return std::move(lines_);
    }

private:
    float widthWith(const Item& next) const {
        float w = 0;
        for (size_t i = 0; i < cur_.size(); ++i)
            w += cur_[i].adv + (i > 0 ? m_.kerning(cur_[i - 1].glyph, cur_[i].glyph) : 0.0f);
        // Needs a non-empty line, which the loop in add() checks first.
        return w + m_.kerning(cur_.back().glyph, next.glyph) + next.adv;
    }
    // Ends the current line before item `at`; the rest starts the next line.
    void endLine(size_t at) {
        lines_.emplace_back(cur_.begin(), cur_.begin() + long(at));
        cur_.erase(cur_.begin(), cur_.begin() + long(at));
        // The old index means nothing in the shortened line, and what is left holds no earlier
        // break place.
        breakAt_ = 0;
    }

    const TextMetrics& m_;
    float wrap_;
    std::vector<std::vector<Item>> lines_;
    std::vector<Item> cur_;
    size_t breakAt_ = 0;  // last place the current line may break (0: none yet)
};

}  // namespace

bool isCjk(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned c = s[i];
        size_t extra = 0;
        uint32_t cp = c;
        if (c >= 0x80) {
            if ((c >> 5) == 0x6)
                extra = 1, cp = c & 0x1F;
            else if ((c >> 4) == 0xE)
                extra = 2, cp = c & 0x0F;
            else if ((c >> 3) == 0x1E)
                extra = 3, cp = c & 0x07;
            else
                extra = 4;  // stray continuation or invalid lead byte
        }
        // The whole sequence must lie inside the text. E4 B8 AD gives U+4E2D; cut off after B8, it
        // gives two replacement characters, one for each byte.
        bool ok = extra < 4 && i + extra < n;
        for (size_t k = 1; ok && k <= extra; ++k) {
            ok = (s[i + k] & 0xC0) == 0x80;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (!ok) {
            out.push_back(kReplacement);
            // Skips one byte only, so a valid character right after a bad byte is still read.
            ++i;
            continue;
        }
        i += extra + 1;
        // Dropped so that "\r\n" counts as one line break.
        if (cp == '\r') continue;
        // Four-byte forms can encode values up to 0x1FFFFF, past the end of Unicode.
        out.push_back(cp > 0x10FFFF ? kReplacement : cp);
    }
    return out;
}

TextBlock layoutText(const std::string& utf8, const TextMetrics& m, float fontSize, TextAlign align, float wrapWidth) {
    TextBlock block;
    if (fontSize <= 0) return block;
    // A width of 300 at size 20 is 15 line heights; 0 turns wrapping off.
    const float wrap = wrapWidth > 0 ? wrapWidth / fontSize : 0.0f;  // in line heights
    LineBreaker breaker(m, wrap);
    for (uint32_t cp : decodeUtf8(utf8)) breaker.add(cp);
    const auto lines = breaker.finish();

    block.lines = int(lines.size());
    block.height = float(block.lines) * fontSize;
    std::vector<float> widths;
    float widest = 0;
    for (const auto& line : lines) {
        size_t end = line.size();
        while (end > 0 && line[end - 1].cp == ' ') --end;  // trailing spaces do not count for alignment
        float w = 0;
        for (size_t i = 0; i < end; ++i)
            w += line[i].adv + (i > 0 ? m.kerning(line[i - 1].glyph, line[i].glyph) : 0.0f);
        widths.push_back(w * fontSize);
        widest = std::max(widest, w * fontSize);
    }
    block.width = wrapWidth > 0 ? wrapWidth : widest;

    const float top = block.height * 0.5f;
    for (size_t li = 0; li < lines.size(); ++li) {
        const float w = widths[li];
        // In a box 100 wide, a line of 40 starts at -50 (left), 10 (right) or -20 (centred);
        // without a box at 0, -40 or -20.
        float x = 0;
        if (wrapWidth > 0)
            x = align == TextAlign::Left    ? -wrapWidth * 0.5f
                : align == TextAlign::Right ? wrapWidth * 0.5f - w
                                            : -w * 0.5f;
        else
            x = align == TextAlign::Left ? 0.0f : align == TextAlign::Right ? -w : -w * 0.5f;
        // y points up. Two lines at size 10 with an ascent of 0.8 have their baselines at 2 and
        // -8.
        const float baseline = top - float(li) * fontSize - m.ascent() * fontSize;
        for (size_t i = 0; i < lines[li].size(); ++i) {
            const Item& it = lines[li][i];
            if (i > 0) x += m.kerning(lines[li][i - 1].glyph, it.glyph) * fontSize;
            block.glyphs.push_back({it.cp, it.glyph, int(li), x, baseline});
            x += it.adv * fontSize;
        }
    }
    return block;
}

}  // namespace soothe::render
