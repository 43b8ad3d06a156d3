/*
 * Turns a label's string and settings into a laid-out glyph list and then into textured quads,
 * redoing each stage only when its inputs change. Setters bump version_; that number, with the
 * colour, rectangle size and canvas scale, keys the kept layout and preferred sizes. PopulateMesh
 * asks Generate for the layout, looks its glyphs up in the shared atlas and keeps the quads, keyed
 * on the layout's build count, the rectangle, the scale and the atlas generation. The const
 * getters refresh these mutable caches, so Generate must run before layoutKey_ or layoutBuilds_ is
 * relied on.
 */
#include "engine/ui/Text.h"

#include <utility>

#include "engine/anim/PropertyTable.h"
#include "engine/math/SameBits.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/KeptMeshVersions.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMesh.h"

namespace {
constexpr float kItalicSlant = 0.2f;  // horizontal shift per unit of height for <i>
}

float Text::PixelsPerUnit() const {
    // The nearest canvas's scale is its root's.
    const Canvas* root = rootCanvasKept();
    if (!root) return 1.f;
    // World-space canvases are usually scaled far down; bake their text at its design size.
    return root->effectiveScale();
}

template <class T, class V>
void Text::Write(T& field, V&& value) {
    if (field == value) return;
    field = std::forward<V>(value);
    ++version_;
    NoteDrawChange();
}

void Text::SetText(std::string_view value) {
    if (text_ == value) return;
    text_.assign(value);
    ++version_;
    NoteDrawChange();
}
void Text::SetFont(std::shared_ptr<const Font> value) { Write(font_, std::move(value)); }
void Text::SetFontSize(int value) { Write(fontSize_, value); }
void Text::SetFontStyle(FontStyle value) { Write(fontStyle_, value); }
void Text::SetLineSpacing(float value) { Write(lineSpacing_, value); }
void Text::SetSupportRichText(bool value) { Write(supportRichText_, value); }
void Text::SetAlignment(TextAnchor value) { Write(alignment_, value); }
void Text::SetHorizontalOverflow(HorizontalWrapMode value) { Write(horizontalOverflow_, value); }
void Text::SetVerticalOverflow(VerticalWrapMode value) { Write(verticalOverflow_, value); }
void Text::SetResizeTextForBestFit(bool value) { Write(resizeTextForBestFit_, value); }
void Text::SetResizeTextMinSize(int value) { Write(resizeTextMinSize_, value); }
void Text::SetResizeTextMaxSize(int value) { Write(resizeTextMaxSize_, value); }

TextGenerationSettings Text::Settings() const {
    TextGenerationSettings s;
    // A font that was set serves as both faces, so bold text then draws with that same face; only
    // the default comes with a separate bold.
    s.font = font_ ? font_ : Font::Default(false);
    s.boldFont = font_ ? font_ : Font::Default(true);
    s.fontSize = fontSize_;
    s.fontStyle = fontStyle_;
    s.lineSpacing = lineSpacing_;
    s.richText = supportRichText_;
    s.alignment = alignment_;
    s.horizontalOverflow = horizontalOverflow_;
    s.verticalOverflow = verticalOverflow_;
    s.resizeTextForBestFit = resizeTextForBestFit_;
    s.resizeTextMinSize = resizeTextMinSize_;
    s.resizeTextMaxSize = resizeTextMaxSize_;
    s.color = drawColor();
    s.extents = rectTransform()->rect().size();
    s.scale = PixelsPerUnit();
    return s;
}

// Must cover everything Settings() takes from outside the setters. An input missing here would
// leave an old layout in use after it changed, because version_ moves only in the setters.
Text::Cached Text::KeyNow(const Rect& r) const { return {version_, drawColor(), r.size(), PixelsPerUnit()}; }

bool Text::Reuse(Cached& key, const Cached& now) {
    // As TextGenerationSettings compares: colour and size within a hair, the scale exactly.
    if (key.version == now.version && key.color == now.color && key.extents == now.extents &&
        key.scale == now.scale) {
        return true;
    }
    // The key moves on before anything has been rebuilt, so a caller that gets false must
    // recompute its value at once. The first call misses because version_ starts at 1 and an empty
    // key holds 0.
    key = now;
    return false;
}

// `r` must be the label's current rectangle: the key is made from it, while Settings() reads the
// rectangle again for the layout itself.
const TextGenerator::Result& Text::Generate(const Rect& r) const {
    if (!Reuse(layoutKey_, KeyNow(r))) {
        layout_ = TextGenerator::Generate(text_, Settings());
        ++layoutBuilds_;
    }
    fontSizeUsed_ = layout_.fontSizeUsed;
    return layout_;
}

const TextGenerator::Result& Text::Generate() const { return Generate(rectTransform()->rect()); }

int Text::cachedFontSizeUsed() const { return fontSizeUsed_; }

float Text::preferredWidth() const {
    if (!Reuse(widthKey_, KeyNow(rectTransform()->rect()))) width_ = TextGenerator::PreferredWidth(text_, Settings());
    return width_;
}

float Text::preferredHeight() const {
    if (!Reuse(heightKey_, KeyNow(rectTransform()->rect())))
        height_ = TextGenerator::PreferredHeight(text_, Settings());
    return height_;
}

// The version stands for the string and every setting above.
void Text::AddLayoutInputs(LayoutInputHash& h) const { h(version_); }

const std::shared_ptr<Texture2D>& Text::mainTexture() const { return GlyphAtlas::Get().texture(); }

bool Text::MeshKeptFor(const Rect& r, float toUnits, const GlyphAtlas& atlas) const {
    // Glyph colours live in the layout, so layoutBuilds covers them. The rectangle is compared
    // whole because its origin is added to the vertices, while the layout key holds only its size.
    const KeptMesh& k = meshKey_;
    return k.valid && k.layoutBuilds == layoutBuilds_ && SameBits(k.rect, r) && SameBits(k.toUnits, toUnits) &&
           k.atlas == &atlas && k.generation == atlas.generation();
}

// Builds no quads: 0 says the kept ones do not match the label as it is now.
std::uint64_t Text::KeptMeshVersion() const {
    const Rect r = rectTransform()->rect();
    Generate(r);  // lays out again if the label, its colour, size or scale changed
    // The scale the key was just made with: the canvas's, worked out once.
    return MeshKeptFor(r, 1.f / layoutKey_.scale, GlyphAtlas::Get()) ? meshKey_.version : 0;
}

void Text::PopulateMesh(UIMesh& mesh) const {
    const Rect r = rectTransform()->rect();
    const TextGenerator::Result& layout = Generate(r);
    const float toUnits = 1.f / layoutKey_.scale;
    GlyphAtlas& atlas = GlyphAtlas::Get();
    KeptMesh& k = meshKey_;
    if (MeshKeptFor(r, toUnits, atlas)) {
        mesh.vertices() = meshVertices_;
        mesh.snapToPixels = true;
        return;
    }
    // Dropped before building, so if both attempts cross an atlas restart no out-of-date quads are
    // reused later.
    k.valid = false;
    // A full atlas starts over part way through; the glyphs before that point would show
    // stale pixels, so build once more from the fresh atlas.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Read before the Find calls, since a lookup can start the atlas over and move the
        // generation.
        const int generation = atlas.generation();
        mesh.Clear();
        mesh.snapToPixels = true;
        for (const TextGenerator::Glyph& g : layout.glyphs) {
            const GlyphAtlas::Glyph glyph = atlas.Find(*g.font, g.c, g.pixelSize);
            if (glyph.width == 0) continue;
            const float x0 = (g.pen.x + glyph.left) * toUnits + r.x;
            const float y1 = (g.pen.y + glyph.top) * toUnits + r.y;
            const float x1 = x0 + glyph.width * toUnits;
            const float y0 = y1 - glyph.height * toUnits;
            // Italics shear the quad about the baseline, which stays put; `base` is the part of
            // the quad's height below it. With toUnits 1 and a quad from 2 below the baseline to 8
            // above, slant is 2 and base 0.2, so the bottom edge shifts by -0.4 and the top by
            // 1.6.
            const float slant = g.italic ? kItalicSlant * glyph.height * toUnits : 0.f;
            const float base = (g.pen.y * toUnits + r.y - y0) / std::max(y1 - y0, 1e-6f);
            const float slantBottom = -slant * base;
            const float slantTop = slant * (1.f - base);
            const Rect& uv = glyph.uv;
            mesh.AddQuad({{x0 + slantBottom, y0, 0.f}, g.color, {uv.xMin(), uv.yMin()}},
                         {{x0 + slantTop, y1, 0.f}, g.color, {uv.xMin(), uv.yMax()}},
                         {{x1 + slantTop, y1, 0.f}, g.color, {uv.xMax(), uv.yMax()}},
                         {{x1 + slantBottom, y0, 0.f}, g.color, {uv.xMax(), uv.yMin()}});
        }
        if (atlas.generation() == generation) {
            // Every glyph in it now sits in this generation of the atlas.
            k = {true, layoutBuilds_, r, toUnits, &atlas, generation, NewKeptMeshVersion()};
            meshVertices_ = mesh.vertices();
            return;
        }
    }
}

void Text::Declare(Declarations<Text>& d) {
    d.Inherit<Graphic>();
    d.Property("fontSize", &Text::fontSize, &Text::SetFontSize);
}
