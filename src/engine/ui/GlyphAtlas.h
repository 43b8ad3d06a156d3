#pragma once

// One texture holding every glyph the texts of an engine context have drawn, each baked at
// the pixel size it is drawn at (so text is copied texel for pixel and stays sharp). Glyphs
// are packed in shelves; when the texture is full it is cleared and refilled with what is
// drawn from then on (generation() tells texts that their old coordinates are gone).

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/math/Rect.h"

class Font;
class Texture2D;

class GlyphAtlas {
public:
    static constexpr int kSize = 1024;  // pixels square

    struct Glyph {
        Rect uv;           // in the atlas, 0..1
        int width = 0;     // bitmap pixels
        int height = 0;
        int left = 0;      // bitmap corner from the pen, pixels, y up
        int top = 0;
    };

    GlyphAtlas();
    ~GlyphAtlas();

    static GlyphAtlas& Get();

    // The glyph, baked on first use; a glyph with no pixels (a space) has width 0.
    const Glyph& Find(const Font& font, char32_t c, int pixelSize);
    int generation() const { return generation_; }

    // Coverage of every texel (0..255), rows bottom first.
    const std::vector<std::uint8_t>& coverage() const { return coverage_; }
    // The texture: white, with the coverage in alpha; brought up to date on each call.
    const std::shared_ptr<Texture2D>& texture();

private:
    void Clear();
    bool Place(int w, int h, int& x, int& y);

    using Key = std::tuple<const Font*, char32_t, int>;
    std::map<Key, Glyph> glyphs_;
    std::vector<std::uint8_t> coverage_;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    int generation_ = 0;
    bool changed_ = true;
    // Rows written since the texture was last brought up to date (all of them after a clear):
    // only those are copied into the texture and sent to the GPU.
    int changedFirst_ = 0;
    int changedEnd_ = kSize;
    void MarkRows(int first, int end);
    std::shared_ptr<Texture2D> texture_;
};
