/*
 * Places characters into lines in pixels, then turns the lines that are shown into positioned
 * glyphs. Arrange does the breaking and measuring for Generate and for both preferred-size
 * functions, so they share one set of line-breaking rules. Generate picks a size (by trial layouts
 * under best fit), drops lines that do not fit when truncating, and aligns the block. Positions
 * inside a line run from its start; only Generate adds the offsets within the rectangle. Nothing
 * is kept between calls.
 */
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"

namespace {

struct Placed {
    RichText::Char ch;
    const Font* font = nullptr;
    int px = 0;
    float x = 0.f;        // pen from the line start, pixels
    float advance = 0.f;
};

struct Line {
    std::vector<Placed> chars;
    float width = 0.f;
    float ascent = 0.f;
    float height = 0.f;   // line height, before spacing
};

struct Layout {
    std::vector<Line> lines;
    float width = 0.f;
    float height = 0.f;
};

int PixelSize(float units, float scale) {
    return std::max(1, static_cast<int>(std::lround(units * scale)));
}

// Breaks the characters into lines at newlines and, when `maxWidth` > 0, at the last space
// before the width runs out (a word longer than the line is cut where it overflows).
Layout Arrange(const std::vector<RichText::Char>& chars, const TextGenerationSettings& s,
               int fontSize, float maxWidth) {
    const Font* regular = s.font.get();
    const Font* bold = s.boldFont ? s.boldFont.get() : regular;
    const bool styleBold = s.fontStyle == FontStyle::Bold || s.fontStyle == FontStyle::BoldAndItalic;
    const bool styleItalic =
        s.fontStyle == FontStyle::Italic || s.fontStyle == FontStyle::BoldAndItalic;
    const int basePx = PixelSize(static_cast<float>(fontSize), s.scale);
    const Font::LineMetrics baseMetrics = regular->Metrics(static_cast<float>(basePx));

    Layout layout;
    Line line;
    // A line starts with the base font's metrics, so an empty line still has height, and larger
    // marked-up characters can only raise it.
    auto startLine = [&] {
        line = Line{};
        line.ascent = baseMetrics.ascent;
        line.height = baseMetrics.lineHeight();
    };
    auto finishLine = [&] {
        // Trailing spaces take no room at the end of a line.
        while (!line.chars.empty() && line.chars.back().ch.c == ' ') line.chars.pop_back();
        line.width = line.chars.empty() ? 0.f : line.chars.back().x + line.chars.back().advance;
        layout.width = std::max(layout.width, line.width);
        layout.lines.push_back(std::move(line));
        startLine();
    };
    startLine();

    float pen = 0.f;
    char32_t previous = 0;
    for (const RichText::Char& c : chars) {
        if (c.c == '\n') {
            finishLine();
            pen = 0.f;
            previous = 0;
            continue;
        }
        if (c.c == '\r') continue;
        Placed p;
        p.ch = c;
        p.ch.italic = c.italic || styleItalic;
        p.font = (c.bold || styleBold) ? bold : regular;
        p.px = c.size > 0.f ? PixelSize(c.size, s.scale) : basePx;
        // Tabs become plain spaces here, so they can break a line and are trimmed at its end.
        const char32_t shown = c.c == '\t' ? U' ' : c.c;
        p.ch.c = shown;
        const float kern = previous ? p.font->Kerning(previous, shown, static_cast<float>(p.px)) : 0.f;
        p.advance = p.font->Advance(shown, static_cast<float>(p.px));
        p.x = pen + kern;
        // A space never triggers a wrap; it may hang past the edge, and finishLine trims it if the
        // line ends there. An empty line takes its first character whatever the width, so the text
        // always advances. The half pixel is tolerance for rounding.
        if (maxWidth > 0.f && shown != ' ' && p.x + p.advance > maxWidth + 0.5f &&
            !line.chars.empty()) {
            // Wrap: move the current word down, or cut it if it started the line.
            std::size_t breakAt = line.chars.size();
            // Scans back for the last space. With "ab cd" on the line and the next character
            // overflowing, the space is at index 2, so breakAt is 3 and "cd" moves down. With no
            // space breakAt stays at the line's end, nothing is carried and the word is cut here.
            for (std::size_t i = line.chars.size(); i-- > 0;) {
                if (line.chars[i].ch.c == ' ') {
                    breakAt = i + 1;
                    break;
                }
                if (i == 0) breakAt = line.chars.size();
            }
            std::vector<Placed> carried(line.chars.begin() + static_cast<long>(breakAt),
                                        line.chars.end());
            line.chars.resize(breakAt);
            finishLine();
            pen = 0.f;
            // Positions are rebuilt from the advances, starting at 0, and the metrics are taken
            // again because finishLine reset the line.
            for (Placed& q : carried) {
                q.x = pen;
                pen += q.advance;
                line.chars.push_back(q);
                const Font::LineMetrics m = q.font->Metrics(static_cast<float>(q.px));
                line.ascent = std::max(line.ascent, m.ascent);
                line.height = std::max(line.height, m.lineHeight());
            }
            p.x = pen;
        }
        const Font::LineMetrics m = p.font->Metrics(static_cast<float>(p.px));
        line.ascent = std::max(line.ascent, m.ascent);
        line.height = std::max(line.height, m.lineHeight());
        line.chars.push_back(p);
        pen = p.x + p.advance;
        previous = shown;
    }
    // Runs even for an empty last line, so there is at least one line and a trailing newline adds
    // height.
    finishLine();

    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const float h = layout.lines[i].height;
        // Spacing stretches the step from one line to the next but not the last line: two lines of
        // 20 at spacing 1.5 take 30 + 20 = 50.
        layout.height += i + 1 < layout.lines.size() ? h * s.lineSpacing : h;
    }
    return layout;
}

bool Fits(const Layout& l, const TextGenerationSettings& s, float widthPx, float heightPx) {
    if (l.height > heightPx + 0.5f) return false;
    // Width is tested only for Overflow; in Wrap mode Arrange has already broken the lines at it.
    if (s.horizontalOverflow == HorizontalWrapMode::Overflow && l.width > widthPx + 0.5f) {
        return false;
    }
    return true;
}

}  // namespace

TextGenerator::Result TextGenerator::Generate(std::string_view text,
                                              const TextGenerationSettings& s) {
    Result result;
    if (!s.font || text.empty()) return result;
    const std::vector<RichText::Char> chars = RichText::Parse(text, s.richText);
    const float widthPx = s.extents.x * s.scale;
    const float heightPx = s.extents.y * s.scale;
    const float wrapWidth = s.horizontalOverflow == HorizontalWrapMode::Wrap ? widthPx : 0.f;

    int size = s.fontSize;
    Layout layout;
    if (s.resizeTextForBestFit) {
        // The largest size from min to max that fits; the smallest when none does.
        int lo = std::max(1, s.resizeTextMinSize), hi = std::max(lo, s.resizeTextMaxSize);
        size = lo;
        layout = Arrange(chars, s, lo, wrapWidth);
        while (lo < hi) {
            // Rounds up so the range shrinks when mid fits: with lo 10 and hi 11 mid is 11,
            // whereas rounding down would give 10 again and loop for ever. The search relies on
            // smaller sizes fitting whenever a larger one does.
            const int mid = (lo + hi + 1) / 2;
            Layout trial = Arrange(chars, s, mid, wrapWidth);
            if (Fits(trial, s, widthPx, heightPx)) {
                lo = mid;
                size = mid;
                layout = std::move(trial);
            } else {
                hi = mid - 1;
            }
        }
    } else {
        layout = Arrange(chars, s, size, wrapWidth);
    }
    result.fontSizeUsed = size;

    // Truncation drops every line that does not fit whole.
    std::size_t shown = layout.lines.size();
    if (s.verticalOverflow == VerticalWrapMode::Truncate) {
        float used = 0.f;
        shown = 0;
        for (std::size_t i = 0; i < layout.lines.size(); ++i) {
            // A line's own spacing does not count against it. With lines of 20, spacing 1.5 and a
            // height of 50, the bottoms fall at 20, 50 and 80, so two lines are shown.
            const float bottom = used + layout.lines[i].height;
            if (bottom > heightPx + 0.5f) break;
            used += layout.lines[i].height * s.lineSpacing;
            ++shown;
        }
    }
    float blockHeight = 0.f;
    for (std::size_t i = 0; i < shown; ++i) {
        const float h = layout.lines[i].height;
        blockHeight += i + 1 < shown ? h * s.lineSpacing : h;
    }
    // Here y runs up from the lower edge: a height of 100 and a block of 40, centred, give 100 -
    // 60 * 0.5 = 70.
    const float top = heightPx - (heightPx - blockHeight) * VerticalFractionFromTop(s.alignment);
    float lineTop = top;
    for (std::size_t i = 0; i < shown; ++i) {
        const Line& line = layout.lines[i];
        const float baseline = std::round(lineTop - line.ascent);
        const float left = std::round((widthPx - line.width) * HorizontalFraction(s.alignment));
        for (const Placed& p : line.chars) {
            if (p.ch.c == ' ') continue;
            Glyph g;
            g.c = p.ch.c;
            // A plain pointer that owns nothing: the glyphs are usable only while the font lives.
            g.font = p.font;
            g.pixelSize = p.px;
            g.pen = {left + std::round(p.x), baseline};
            // A tag sets the colour; the text's own alpha (fades, canvas groups) still applies.
            g.color = s.color;
            if (p.ch.hasColor) {
                g.color = p.ch.color;
                g.color.a *= s.color.a;
            }
            g.italic = p.ch.italic;
            result.glyphs.push_back(g);
        }
        lineTop -= line.height * s.lineSpacing;
    }
    result.lineCount = static_cast<int>(shown);
    result.size = {layout.width, blockHeight};
    return result;
}

float TextGenerator::PreferredWidth(std::string_view text, const TextGenerationSettings& s) {
    if (!s.font || text.empty() || s.scale <= 0.f) return 0.f;
    // A width of 0 turns wrapping off, so only newlines break lines. The plain font size is used,
    // not the best-fit one.
    const Layout l = Arrange(RichText::Parse(text, s.richText), s, s.fontSize, 0.f);
    return l.width / s.scale;
}

float TextGenerator::PreferredHeight(std::string_view text, const TextGenerationSettings& s) {
    if (!s.font || text.empty() || s.scale <= 0.f) return 0.f;
    const float wrap =
        s.horizontalOverflow == HorizontalWrapMode::Wrap ? s.extents.x * s.scale : 0.f;
    const Layout l = Arrange(RichText::Parse(text, s.richText), s, s.fontSize, wrap);
    return l.height / s.scale;
}
