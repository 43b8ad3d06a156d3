#pragma once

// A label: a string in DejaVu Sans at a font size in canvas units, coloured, aligned in its
// rectangle, wrapped or not, shrunk to fit if asked (best fit), with colour, bold, italic
// and size markup unless supportRichText is off (turn it off for anything a player typed,
// so a name like "<color=red>" shows as typed). Drawn from the context's glyph atlas.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/UIMesh.h"

class Font;
class GlyphAtlas;

class Text : public Graphic, public ILayoutElement {
public:

    Text() { SetRaycastTarget(false); }

    // What the label shows and how. Each setter that changes a value moves labelVersion();
    // writing the value already there costs a compare and nothing else, so a HUD may write
    // its labels every frame.
    const std::string& text() const { return text_; }
    void SetText(std::string_view value);
    // Null: DejaVu Sans (and its bold for bold styles).
    const std::shared_ptr<const Font>& font() const { return font_; }
    void SetFont(std::shared_ptr<const Font> value);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int value);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle value);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float value);
    bool supportRichText() const { return supportRichText_; }
    void SetSupportRichText(bool value);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor value);
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode value);
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void SetVerticalOverflow(VerticalWrapMode value);
    bool resizeTextForBestFit() const { return resizeTextForBestFit_; }
    void SetResizeTextForBestFit(bool value);
    int resizeTextMinSize() const { return resizeTextMinSize_; }
    void SetResizeTextMinSize(int value);
    int resizeTextMaxSize() const { return resizeTextMaxSize_; }
    void SetResizeTextMaxSize(int value);
    // Moves whenever one of the values above changes (never on a write of the same value):
    // the layout pass and the kept layout and mesh compare it instead of the values.
    std::uint64_t labelVersion() const { return version_; }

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
    std::string text_;
    std::shared_ptr<const Font> font_;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    float lineSpacing_ = 1.f;
    bool supportRichText_ = true;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit_ = false;
    int resizeTextMinSize_ = 10;
    int resizeTextMaxSize_ = 40;
    std::uint64_t version_ = 1;

    // Stores `value` in `field` and moves the version when it differs.
    template <class T, class V>
    void Write(T& field, V&& value);

    TextGenerationSettings Settings() const;
    float PixelsPerUnit() const;
    mutable int fontSizeUsed_ = 0;

    // Layout and drawing ask for the same text several times a frame; the last answers are
    // kept for as long as the label's version and what the settings take from elsewhere
    // (the colour, the rectangle's size, the canvas scale) stay the same, compared as the
    // settings compare.
    struct Cached {
        std::uint64_t version = 0;  // 0: nothing kept
        Color color;
        Vector2 extents;
        float scale = 0.f;
    };
    Cached KeyNow(const Rect& r) const;
    mutable Cached layoutKey_, widthKey_, heightKey_;
    // True when `key` equals `now`; otherwise makes it so.
    static bool Reuse(Cached& key, const Cached& now);
    const TextGenerator::Result& Generate(const Rect& r) const;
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
