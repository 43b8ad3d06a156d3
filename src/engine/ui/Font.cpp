/*
 * Reads a whole font file into memory and answers size, spacing and bitmap questions from it
 * through stb_truetype. The parsed stbtt_fontinfo points into data_, so those bytes must stay
 * unchanged and in place while the face lives. Queries pick a glyph index, get values in font
 * units and multiply by Scale.
 */
#include "engine/ui/Font.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/app/Debug.h"

namespace {
constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace

// Defined here because the unique_ptr needs the full stbtt_fontinfo, which the header only
// declares.
Font::~Font() = default;

std::shared_ptr<const Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogErrorF("font not found: ", path);
        return nullptr;
    }
    std::shared_ptr<Font> f(new Font());
    f->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    f->info_ = std::make_unique<stbtt_fontinfo>();
    // An empty file skips the stb call, which would read header bytes that are not there.
    const int offset = f->data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(f->data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(f->info_.get(), f->data_.data(), offset)) {
        Debug::LogErrorF("not a TrueType font: ", path);
        return nullptr;
    }
    const auto slash = path.find_last_of('/');
    f->name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    return f;
}

const std::shared_ptr<const Font>& Font::Default(bool bold) {
    // Loaded once per process; the face is read-only afterwards, so threads may share it.
    static std::once_flag once;
    static std::shared_ptr<const Font> regular, boldFace;
    std::call_once(once, [] {
        regular = Load(kRegularPath);
        boldFace = Load(kBoldPath);
        // Without the bold file, labels asking for bold get the regular face; both stay null if
        // neither loads.
        if (!boldFace) boldFace = regular;
    });
    return bold ? boldFace : regular;
}

float Font::Scale(float pixelSize) const {
    return stbtt_ScaleForMappingEmToPixels(info_.get(), pixelSize);
}

int Font::GlyphIndex(char32_t c) const {
    const int g = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(c));
    // Index 0 means the face lacks the character. If '?' is missing too, the result is 0, the
    // face's missing-glyph shape.
    return g != 0 ? g : stbtt_FindGlyphIndex(info_.get(), '?');
}

bool Font::HasGlyph(char32_t c) const {
    return stbtt_FindGlyphIndex(info_.get(), static_cast<int>(c)) != 0;
}

Font::LineMetrics Font::Metrics(float pixelSize) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &gap);
    const float s = Scale(pixelSize);
    // stb gives descent as negative below the baseline, so -500 at a scale of 0.01 becomes 5
    // pixels.
    return {ascent * s, -descent * s, gap * s};
}

float Font::Advance(char32_t c, float pixelSize) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info_.get(), GlyphIndex(c), &advance, &bearing);
    return advance * Scale(pixelSize);
}

float Font::Kerning(char32_t left, char32_t right, float pixelSize) const {
    return stbtt_GetGlyphKernAdvance(info_.get(), GlyphIndex(left), GlyphIndex(right)) *
           Scale(pixelSize);
}

Font::Bitmap Font::Render(char32_t c, float pixelSize) const {
    Bitmap b;
    const int glyph = GlyphIndex(c);
    const float s = Scale(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(info_.get(), glyph, s, s, &x0, &y0, &x1, &y1);
    b.width = x1 - x0;
    b.height = y1 - y0;
    b.left = x0;
    // stb boxes have y pointing down: y0 = -15 means 15 pixels above the baseline, so top is 15.
    b.top = -y0;
    // A space has an empty box and ends here, with no coverage.
    if (b.width <= 0 || b.height <= 0) return Bitmap{0, 0, 0, 0, {}};
    b.coverage.assign(static_cast<std::size_t>(b.width) * b.height, 0);
    stbtt_MakeGlyphBitmap(info_.get(), b.coverage.data(), b.width, b.height, b.width, s, s, glyph);
    return b;
}
