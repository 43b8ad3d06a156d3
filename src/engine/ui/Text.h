#pragma once

// A label: a string in DejaVu Sans at a font size in canvas units, coloured, aligned in its
// rectangle, wrapped or not, shrunk to fit if asked (best fit), with colour, bold, italic
// and size markup unless supportRichText is off (turn it off for anything a player typed,
// so a name like "<color=red>" shows as typed). Drawn from the context's glyph atlas.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/UIMesh.h"

class Font;
class GlyphAtlas;

class Text : public Graphic, public ILayoutElement {
public:
    std::string text;
    std::shared_ptr<const Font> font;  // null: DejaVu Sans (and its bold for bold styles)
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.f;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    Text() { SetRaycastTarget(false); }

    // The size best fit chose the last time the text was laid out.
    int cachedFontSizeUsed() const;

    static void Declare(Declarations<Text>& d);  // graphic's, "fontSize"
    // The layout as it would be drawn now (pens in pixels from the lower-left corner).
    const TextGenerator::Result& Generate() const;

    float preferredWidth() const override;
    float preferredHeight() const override;
    void AddLayoutInputs(LayoutInputHash& h) const override;

    void PopulateMesh(UIMesh& mesh) const override;
    std::uint64_t KeptMeshVersion() const override;
    const std::shared_ptr<Texture2D>& mainTexture() const override;

private:
    TextGenerationSettings Settings() const;
    float PixelsPerUnit() const;
    mutable int fontSizeUsed_ = 0;

    // Layout and drawing ask for the same text several times a frame; the last answers are
    // kept for as long as the string and the settings stay the same.
    struct Cached {
        std::string text;
        TextGenerationSettings settings;
        bool valid = false;
    };
    mutable Cached layoutKey_, widthKey_, heightKey_;
    // True when `key` still holds `text` under `settings`; otherwise makes it hold them.
    static bool Reuse(Cached& key, const std::string& text, const TextGenerationSettings& settings);
    mutable TextGenerator::Result layout_;
    mutable std::uint64_t layoutBuilds_ = 0;  // bumped each time layout_ is made anew
    mutable float width_ = 0.f, height_ = 0.f;

    // The quads last built from layout_, kept while the layout, the rectangle, the canvas
    // scale and the atlas's generation are the same (to the bit): a label that shows the
    // same string frame after frame is not converted glyph by glyph again.
    struct KeptMesh {
        bool valid = false;
        std::uint64_t layoutBuilds = 0;
        Rect rect;
        float toUnits = 0.f;
        const GlyphAtlas* atlas = nullptr;
        int generation = 0;
        std::uint64_t version = 0;  // from one counter for every label
    };
    // Whether meshKey_ holds for the layout, rectangle and scale as they are now.
    bool MeshKeptFor(const Rect& r, float toUnits, const GlyphAtlas& atlas) const;
    mutable KeptMesh meshKey_;
    mutable std::vector<UIVertex> meshVertices_;
};
