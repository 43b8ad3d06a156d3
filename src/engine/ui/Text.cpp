#include "engine/ui/Text.h"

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

TextGenerationSettings Text::Settings() const {
    TextGenerationSettings s;
    s.font = font ? font : Font::Default(false);
    s.boldFont = font ? font : Font::Default(true);
    s.fontSize = fontSize;
    s.fontStyle = fontStyle;
    s.lineSpacing = lineSpacing;
    s.richText = supportRichText;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.resizeTextForBestFit = resizeTextForBestFit;
    s.resizeTextMinSize = resizeTextMinSize;
    s.resizeTextMaxSize = resizeTextMaxSize;
    s.color = drawColor();
    s.extents = rectTransform()->rect().size();
    s.scale = PixelsPerUnit();
    return s;
}

bool Text::Reuse(Cached& key, const std::string& text, const TextGenerationSettings& settings) {
    if (key.valid && key.text == text && key.settings == settings) return true;
    key.text = text;
    key.settings = settings;
    key.valid = true;
    return false;
}

const TextGenerator::Result& Text::Generate() const {
    const TextGenerationSettings s = Settings();
    if (!Reuse(layoutKey_, text, s)) {
        layout_ = TextGenerator::Generate(text, s);
        ++layoutBuilds_;
    }
    fontSizeUsed_ = layout_.fontSizeUsed;
    return layout_;
}

int Text::cachedFontSizeUsed() const { return fontSizeUsed_; }

float Text::preferredWidth() const {
    const TextGenerationSettings s = Settings();
    if (!Reuse(widthKey_, text, s)) width_ = TextGenerator::PreferredWidth(text, s);
    return width_;
}

float Text::preferredHeight() const {
    const TextGenerationSettings s = Settings();
    if (!Reuse(heightKey_, text, s)) height_ = TextGenerator::PreferredHeight(text, s);
    return height_;
}

void Text::AddLayoutInputs(LayoutInputHash& h) const {
    h(std::string_view(text))(font.get())(fontSize)(fontStyle)(lineSpacing)(supportRichText);
    h(horizontalOverflow)(verticalOverflow)(resizeTextForBestFit)(resizeTextMinSize)(resizeTextMaxSize);
}

const std::shared_ptr<Texture2D>& Text::mainTexture() const { return GlyphAtlas::Get().texture(); }

bool Text::MeshKeptFor(const Rect& r, float toUnits, const GlyphAtlas& atlas) const {
    const KeptMesh& k = meshKey_;
    return k.valid && k.layoutBuilds == layoutBuilds_ && SameBits(k.rect, r) && SameBits(k.toUnits, toUnits) &&
           k.atlas == &atlas && k.generation == atlas.generation();
}

std::uint64_t Text::KeptMeshVersion() const {
    Generate();  // lays out again if the string or the settings changed
    const Rect r = rectTransform()->rect();
    // The scale the settings were just made with: the canvas's, worked out once.
    return MeshKeptFor(r, 1.f / layoutKey_.settings.scale, GlyphAtlas::Get()) ? meshKey_.version : 0;
}

void Text::PopulateMesh(UIMesh& mesh) const {
    const TextGenerator::Result& layout = Generate();
    const Rect r = rectTransform()->rect();
    const float toUnits = 1.f / PixelsPerUnit();
    GlyphAtlas& atlas = GlyphAtlas::Get();
    KeptMesh& k = meshKey_;
    if (MeshKeptFor(r, toUnits, atlas)) {
        mesh.vertices() = meshVertices_;
        mesh.snapToPixels = true;
        return;
    }
    k.valid = false;
    // A full atlas starts over part way through; the glyphs before that point would show
    // stale pixels, so build once more from the fresh atlas.
    for (int attempt = 0; attempt < 2; ++attempt) {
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
    d.Property("fontSize", &Text::fontSize);
}
