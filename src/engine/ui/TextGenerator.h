#pragma once

// Lays a text out in its rectangle: markup, line breaks, word wrap, alignment, line spacing,
// truncation and best fit. Works in screen pixels (canvas units times the canvas scale) so
// glyphs are placed on whole pixels and baked at the size they are drawn.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/TextAnchor.h"

class Font;

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextGenerationSettings {
    std::shared_ptr<const Font> font;      // regular face
    std::shared_ptr<const Font> boldFont;  // for bold styles and <b>
    int fontSize = 14;                     // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.f;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    Color color = Color::white;
    Vector2 extents;     // the rectangle, canvas units
    float scale = 1.f;   // pixels per canvas unit

    bool operator==(const TextGenerationSettings&) const = default;
};

class TextGenerator {
public:
    // One glyph to draw: the pen on its baseline in pixels from the rectangle's lower-left
    // corner (whole pixels), in its face and pixel size.
    struct Glyph {
        char32_t c = 0;
        const Font* font = nullptr;
        int pixelSize = 0;
        Vector2 pen;
        Color color;
        bool italic = false;
    };
    struct Result {
        std::vector<Glyph> glyphs;
        int fontSizeUsed = 0;    // canvas units, after best fit
        int lineCount = 0;
        Vector2 size;            // of the laid-out block, pixels
    };

    static Result Generate(std::string_view text, const TextGenerationSettings& s);
    // Width of the longest line unwrapped, and height wrapped to s.extents.x, canvas units.
    static float PreferredWidth(std::string_view text, const TextGenerationSettings& s);
    static float PreferredHeight(std::string_view text, const TextGenerationSettings& s);
};
