/*
 * Caches rendered glyphs and packs their coverage into one square page, left to right on shelves
 * that stack upwards. Find bakes a missing glyph into coverage_ and marks its rows; texture()
 * later copies just the marked span to the texture. A full page is wiped inside Find, so a Glyph
 * reference lasts only until a later Find does that.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"

namespace {
constexpr int kPad = 1;  // empty texels around each glyph so filtering never bleeds
}

GlyphAtlas::GlyphAtlas() : coverage_(static_cast<std::size_t>(kSize) * kSize, 0) {}

GlyphAtlas::~GlyphAtlas() = default;

namespace {
// The context's atlas as its service map holds it, found by index: every label asks for it
// several times a frame, and a lookup by type costs more than the rest of the check.
ContextLocal<GlyphAtlas*> gAtlas;
}  // namespace

GlyphAtlas& GlyphAtlas::Get() {
    GlyphAtlas*& atlas = gAtlas.get();
    if (!atlas) atlas = &Engine::Get().Service<GlyphAtlas>();
    return *atlas;
}

void GlyphAtlas::Clear() {
    glyphs_.clear();
    // Zeroing matters because new glyphs write only their own texels, and old coverage would show
    // in the padding around them.
    std::fill(coverage_.begin(), coverage_.end(), 0);
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    ++generation_;
    MarkRows(0, kSize);
}

void GlyphAtlas::MarkRows(int first, int end) {
    if (!changed_) {
        changedFirst_ = first;
        changedEnd_ = end;
    } else {
        // One span covers everything: rows 10 to 20 and then 50 to 60 become 10 to 60, with the
        // untouched rows between sent too.
        changedFirst_ = std::min(changedFirst_, first);
        changedEnd_ = std::max(changedEnd_, end);
    }
    changed_ = true;
}

// Reserves a padded cell; on failure x and y are left alone. In an empty atlas a 10 by 12 glyph
// lands at (1, 1), moves shelfX_ to 12 and makes the shelf 14 high. A shelf may still grow with a
// taller glyph, since nothing sits above it until it is closed.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    if (w + 2 * kPad > kSize || h + 2 * kPad > kSize) return false;
    if (shelfX_ + w + 2 * kPad > kSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 2 * kPad > kSize) return false;
    x = shelfX_ + kPad;
    y = shelfY_ + kPad;
    shelfX_ += w + 2 * kPad;
    shelfHeight_ = std::max(shelfHeight_, h + 2 * kPad);
    return true;
}

const GlyphAtlas::Glyph& GlyphAtlas::Find(const Font& font, char32_t c, int pixelSize) {
    // Faces are told apart by address, not by name.
    const Key key{&font, c, pixelSize};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    const Font::Bitmap bitmap = font.Render(c, static_cast<float>(pixelSize));
    Glyph g;
    g.width = bitmap.width;
    g.height = bitmap.height;
    g.left = bitmap.left;
    g.top = bitmap.top;
    if (g.width > 0 && g.height > 0) {
        int x = 0, y = 0;
        if (!Place(g.width, g.height, x, y)) {
            Clear();
            // On a cleared page this fails only for a glyph too big to fit; storing it with no
            // size spares later calls another render and clear.
            if (!Place(g.width, g.height, x, y)) {
                g.width = g.height = 0;  // bigger than the whole atlas: not drawn
                return glyphs_[key] = g;
            }
        }
        // Bitmap rows come top first; the atlas keeps rows bottom first like the textures.
        for (int row = 0; row < g.height; ++row) {
            // With y = 1 and height 12, bitmap row 0 goes to atlas row 12 and row 11 to atlas row
            // 1.
            const int atlasRow = y + (g.height - 1 - row);
            for (int col = 0; col < g.width; ++col) {
                coverage_[static_cast<std::size_t>(atlasRow) * kSize + x + col] =
                    bitmap.coverage[static_cast<std::size_t>(row) * g.width + col];
            }
        }
        const float k = 1.f / kSize;
        g.uv = {x * k, y * k, g.width * k, g.height * k};
        MarkRows(y, y + g.height);
    }
    // Glyphs without pixels are stored too, so a space is not rendered again on each lookup.
    return glyphs_[key] = g;
}

const std::shared_ptr<Texture2D>& GlyphAtlas::texture() {
    if (!texture_) {
        texture_ = std::make_shared<Texture2D>(kSize, kSize);
        texture_->name = "glyph atlas";
        texture_->wrapMode = TextureWrapMode::Clamp;
    }
    // changed_ starts true over all rows, so the first call fills the whole new texture.
    if (changed_) {
        const int rows = changedEnd_ - changedFirst_;
        std::vector<Color32> pixels(static_cast<std::size_t>(rows) * kSize);
        const std::size_t from = static_cast<std::size_t>(changedFirst_) * kSize;
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = {255, 255, 255, coverage_[from + i]};
        texture_->SetPixels32(0, changedFirst_, kSize, rows, pixels);
        texture_->ApplyRows(changedFirst_, rows);
        changed_ = false;
    }
    return texture_;
}
