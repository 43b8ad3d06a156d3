#pragma once

// A TrueType face (the game uses DejaVu Sans and its bold cut): metrics and glyph bitmaps at
// any pixel size, through stb_truetype. Read-only once loaded, so one copy serves every
// engine context; the glyph atlas bakes what texts need.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stbtt_fontinfo;

class Font {
public:
    // A face from a .ttf file; null and one logged error when it cannot be read.
    static std::shared_ptr<const Font> Load(const std::string& path);
    // DejaVu Sans (or its bold), loaded on first use; null when the font is not installed.
    // Every label asks for both each frame, so they are handed out by reference.
    static const std::shared_ptr<const Font>& Default(bool bold = false);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }

    // Pixel sizes are em sizes: a font size of 20 draws a 20 pixel em square.
    struct LineMetrics {
        float ascent = 0.f;   // above the baseline, pixels
        float descent = 0.f;  // below the baseline, pixels (positive)
        float lineGap = 0.f;
        float lineHeight() const { return ascent + descent + lineGap; }
    };
    LineMetrics Metrics(float pixelSize) const;
    // Pen advance of a character, pixels; characters the face lacks advance like '?'.
    float Advance(char32_t c, float pixelSize) const;
    float Kerning(char32_t left, char32_t right, float pixelSize) const;
    bool HasGlyph(char32_t c) const;

    // A glyph's coverage bitmap: one byte a pixel, rows top first; (left, top) is its
    // top-left corner relative to the pen on the baseline, y up.
    struct Bitmap {
        int width = 0;
        int height = 0;
        int left = 0;
        int top = 0;
        std::vector<std::uint8_t> coverage;
    };
    Bitmap Render(char32_t c, float pixelSize) const;

private:
    Font() = default;
    int GlyphIndex(char32_t c) const;
    float Scale(float pixelSize) const;

    std::string name_;
    std::vector<unsigned char> data_;
    std::unique_ptr<stbtt_fontinfo> info_;
};
