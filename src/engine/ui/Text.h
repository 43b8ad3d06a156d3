#pragma once

// A label: a string in DejaVu Sans at a font size in canvas units, coloured, aligned in its
// rectangle, wrapped or not, shrunk to fit if asked (best fit), with colour, bold, italic
// and size markup unless supportRichText is off (turn it off for anything a player typed,
// so a name like "<color=red>" shows as typed). Drawn from the context's glyph atlas.

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextGenerator.h"

class Font;
template <class T>
class PropertyTable;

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

    Text() { raycastTarget = false; }

    // The size best fit chose the last time the text was laid out.
    int cachedFontSizeUsed() const;

    static void RegisterProperties(PropertyTable<Text>& p);  // graphic's, "fontSize"
    // The layout as it would be drawn now (pens in pixels from the lower-left corner).
    TextGenerator::Result Generate() const;

    float preferredWidth() const override;
    float preferredHeight() const override;

    void PopulateMesh(UIMesh& mesh) const override;
    std::shared_ptr<Texture2D> mainTexture() const override;

private:
    TextGenerationSettings Settings() const;
    float PixelsPerUnit() const;
    mutable int fontSizeUsed_ = 0;
};
