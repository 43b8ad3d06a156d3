/*
 * Checks text from markup to finished quads. The markup tests need no engine: they parse strings
 * into characters with colours and encode them back. The layout tests put a label on the fixture's
 * canvas and read lines, pens and sizes from Generate, or vertices from PopulateMesh. The last
 * group changes a label that has already built its quads and compares it with a new label given
 * the same change, while watching the version numbers that tell whether kept quads still stand.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIMesh.h"
#include "UiFixture.h"

namespace {

// ---- markup --------------------------------------------------------------------------

struct MarkupCase {
    const char* name;
    const char* source;
    bool markup;
    const char* shown;       // the characters that are drawn
    int colouredCount;       // how many of them carry a tag colour
    // Not looked at when the coloured count is 0, so those rows leave it empty.
    Color firstColour;       // of the first coloured one
};

class Markup : public testing::TestWithParam<MarkupCase> {};

TEST_P(Markup, readsTagsIntoStyledCharacters) {
    const auto chars = RichText::Parse(GetParam().source, GetParam().markup);
    std::vector<char32_t> shown;
    int coloured = 0;
    Color first;
    for (const auto& c : chars) {
        shown.push_back(c.c);
        // The counter moves only for characters with a tag colour, so the first of them sets the
        // colour to compare.
        if (c.hasColor && coloured++ == 0) first = c.color;
    }
    EXPECT_EQ(RichText::Encode(shown), GetParam().shown);
    EXPECT_EQ(coloured, GetParam().colouredCount);
    if (coloured > 0) {
        EXPECT_EQ(first, GetParam().firstColour);
    }
}

// In the nested row a and c are red and b is blue, which makes three coloured characters with red
// first. The alpha 80 is hexadecimal, hence 128 / 255. The bad colour has five digits. The UTF-8
// row counts three characters, not its five bytes.
const MarkupCase kMarkup[] = {
    {"plainTextIsAsTyped", "Wanted!", true, "Wanted!", 0, {}},
    {"hexColourTagColoursItsPart", "Got <color=#ff0000>$500</color>!", true, "Got $500!", 4,
     Color::red},
    {"hexWithAlpha", "<color=#00ff0080>ok</color>", true, "ok", 2, Color(0, 1, 0, 128 / 255.f)},
    {"namedColour", "<color=yellow>x</color>", true, "x", 1, Color(1, 1, 0, 1)},
    {"nestedTagsTakeTheInnerColour", "<color=red>a<color=blue>b</color>c</color>", true, "abc",
     3, Color::red},
    {"boldAndSizeTagsVanish", "<b>big</b> <size=30>huge</size>", true, "big huge", 0, {}},
    {"unknownTagShowsAsTyped", "<blink>x</blink>", true, "<blink>x</blink>", 0, {}},
    {"badColourShowsAsTyped", "<color=#12345>x</color>", true, "<color=#12345>x</color>", 0, {}},
    {"closingWithNothingOpenShowsAsTyped", "a</color>", true, "a</color>", 0, {}},
    {"unclosedTagColoursToTheEnd", "<color=red>all", true, "all", 3, Color::red},
    {"markupOffShowsEverything", "<color=red>name</color>", false, "<color=red>name</color>", 0,
     {}},
    {"utf8Survives", "<color=red>\xc3\xa9t\xc3\xa9</color>", true, "\xc3\xa9t\xc3\xa9", 3,
     Color::red},
};

INSTANTIATE_TEST_SUITE_P(Table, Markup, testing::ValuesIn(kMarkup),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8, brokenBytesBecomeReplacementCharacters) {
    // The literal is split because b is a hex digit and would otherwise join the escape before it.
    // The lone bad byte gives one replacement, and the three-byte sequence cut off after two bytes
    // gives one as well, not two: a, replacement, b, replacement.
    const auto chars = RichText::Decode("a\xff" "b\xe2\x82");
    ASSERT_EQ(chars.size(), 4u);
    EXPECT_EQ(chars[1], 0xfffdu);
    EXPECT_EQ(chars[3], 0xfffdu);
}

// ---- layout --------------------------------------------------------------------------

class Texts : public UiFixture {
public:
    void SetUp() override {
        UiFixture::SetUp();
        // A skip in SetUp keeps the test body from running, so the bodies can use the default font
        // without checking for it.
        if (!Font::Default()) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    Text* MakeText(const std::string& s, Vector2 size, int fontSize = 20) {
        GameObject* go = MakeRect("text", {.5f, .5f}, {.5f, .5f}, {}, size);
        return go->AddComponent<Text>([&](Text& t) {
            t.SetText(s);
            t.SetFontSize(fontSize);
        });
    }
};

TEST_F(Texts, longTextWrapsAtSpacesAndShortTextStaysOnOneLine) {
    Text* t = MakeText("Mission complete", {400, 100});
    EXPECT_EQ(t->Generate().lineCount, 1);
    t->rectTransform()->SetSizeDelta({100, 100});
    const auto r = t->Generate();
    EXPECT_EQ(r.lineCount, 2);
    EXPECT_LT(r.glyphs.back().pen.y, r.glyphs.front().pen.y) << "the second word is lower";
    // "Mission" fills glyphs 0 to 6, so the space the line broke at has left no glyph behind.
    EXPECT_EQ(r.glyphs[7].c, U'c') << "it starts with the second word";
    EXPECT_FLOAT_EQ(r.glyphs[7].pen.x, 0.f);
}

TEST_F(Texts, aChangedStringColourOrSizeIsLaidOutAgain) {
    Text* t = MakeText("$100", {400, 100});
    // Measured before the string changes, so a width kept from the old string would fail the
    // comparison below.
    const float narrow = t->preferredWidth();
    EXPECT_EQ(t->Generate().glyphs.size(), 4u);
    t->SetText("$12,450");
    EXPECT_EQ(t->Generate().glyphs.size(), 7u);
    EXPECT_GT(t->preferredWidth(), narrow);
    t->SetColor(Color::red);
    EXPECT_EQ(t->Generate().glyphs.front().color, Color::red);
    const float before = t->preferredHeight();
    t->SetFontSize(40);
    EXPECT_GT(t->preferredHeight(), before * 1.5f);
}

TEST_F(Texts, alignmentPlacesTheLineInTheRectangle) {
    Text* t = MakeText("Go", {300, 100});
    t->SetAlignment(TextAnchor::UpperLeft);
    const auto left = t->Generate();
    t->SetAlignment(TextAnchor::LowerRight);
    const auto right = t->Generate();
    const float width = t->preferredWidth();
    // Pens are measured from the rectangle's lower left corner: a left-aligned line starts at 0, a
    // right-aligned one at 300 less its width, and the upper line has the larger y.
    EXPECT_FLOAT_EQ(left.glyphs[0].pen.x, 0.f);
    EXPECT_NEAR(right.glyphs[0].pen.x, 300 - width, 1.f);
    EXPECT_GT(left.glyphs[0].pen.y, 60.f);
    EXPECT_LT(right.glyphs[0].pen.y, 20.f);
}

TEST_F(Texts, truncationDropsLinesThatDoNotFitAndOverflowKeepsThem) {
    Text* t = MakeText("one\ntwo\nthree\nfour", {200, 50});
    // A height of 50 has room for two of the four lines at size 20.
    EXPECT_EQ(t->Generate().lineCount, 2);
    t->SetVerticalOverflow(VerticalWrapMode::Overflow);
    EXPECT_EQ(t->Generate().lineCount, 4);
}

TEST_F(Texts, bestFitPicksTheLargestSizeThatFits) {
    Text* t = MakeText("Speed 120 kmh", {150, 40});
    t->SetResizeTextForBestFit(true);
    t->SetResizeTextMinSize(8);
    t->SetResizeTextMaxSize(60);
    // Without wrapping the string stays on one line, so its preferred width can be held against
    // the box below.
    t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    const int chosen = t->Generate().fontSizeUsed;
    // Strictly between the limits, so the size was found by fitting and is not just one of the
    // bounds.
    EXPECT_GT(chosen, 8);
    EXPECT_LT(chosen, 60);
    // Best fit goes off so that the font size written next is the one measured. The chosen size
    // must fit and the next one up must not, each with half a unit to spare.
    t->SetResizeTextForBestFit(false);
    t->SetFontSize(chosen);
    EXPECT_LE(t->preferredWidth(), 150.5f);
    t->SetFontSize(chosen + 1);
    EXPECT_TRUE(t->preferredWidth() > 150.5f || t->preferredHeight() > 40.5f)
        << "one size up no longer fits";
}

TEST_F(Texts, aColourTagGivesItsGlyphsTheirOwnColour) {
    Text* t = MakeText("ab<color=#ff0000>cd</color>", {300, 50});
    t->SetColor(Color(1, 1, 1, 0.5f));
    UIMesh mesh;
    t->PopulateMesh(mesh);
    ASSERT_EQ(mesh.quadCount(), 4);
    EXPECT_EQ(mesh.vertices()[0].color, Color(1, 1, 1, 0.5f));
    // Four vertices make a quad, so vertex 8 opens the third glyph, the first one inside the tag.
    // The tag's opaque red is multiplied by the label's alpha of 0.5.
    EXPECT_EQ(mesh.vertices()[8].color, Color(1, 0, 0, 0.5f)) << "the text's alpha still applies";
    EXPECT_TRUE(mesh.snapToPixels);
}

TEST_F(Texts, glyphsAreBakedAtTheSizeTheyAreDrawn) {
    // Set before the label exists, so its first layout already sees the scale: 20 units at 2
    // pixels each ask for 40 pixel glyphs.
    canvas->scaleFactor = 2.f;
    Text* t = MakeText("H", {200, 100}, 20);
    const auto r = t->Generate();
    ASSERT_EQ(r.glyphs.size(), 1u);
    EXPECT_EQ(r.glyphs[0].pixelSize, 40) << "20 units on a canvas drawn two pixels a unit";
}

// A label keeps the quads it built while nothing they came from changed; after any change
// its quads must be, to the bit, those of a label made with that change from the start.
struct KeptTextChange {
    const char* name;
    void (*change)(Text& t);
    bool shared = false;  // changes what every label draws from: the fresh one sees it already
    void (*setUp)(Text& t) = nullptr;  // made to both labels first, where the change needs it
};

// Set-ups that let each of the settings show.
void TwoLines(Text& t) {
    t.SetText("CASH 120\nBANK 40");
    t.SetVerticalOverflow(VerticalWrapMode::Overflow);  // the box holds one line
}
// Has tags in it, so that turning rich text off makes them appear as characters.
void Marked(Text& t) { t.SetText("CASH <b>120</b>"); }
void TooLongForTheBox(Text& t) { t.SetText("CASH 120 IN THE BANK AND 40 IN HAND"); }
void Fitted(Text& t) { t.SetResizeTextForBestFit(true); }
void FittedTooLong(Text& t) {
    TooLongForTheBox(t);
    t.SetResizeTextForBestFit(true);
    // Holds the fitted size up at 18, so that lowering the minimum to 12 later lets the long
    // string shrink further.
    t.SetResizeTextMinSize(18);
}

// Every setting written with the value it already holds.
void SameSettingsWrittenAgain(Text& t) {
    // The string is passed as a separate copy, so the setter has to compare characters to notice
    // that nothing changed.
    t.SetText(std::string(t.text()));
    t.SetFont(t.font());
    t.SetFontSize(t.fontSize());
    t.SetFontStyle(t.fontStyle());
    t.SetLineSpacing(t.lineSpacing());
    t.SetSupportRichText(t.supportRichText());
    t.SetAlignment(t.alignment());
    t.SetHorizontalOverflow(t.horizontalOverflow());
    t.SetVerticalOverflow(t.verticalOverflow());
    t.SetResizeTextForBestFit(t.resizeTextForBestFit());
    t.SetResizeTextMinSize(t.resizeTextMinSize());
    t.SetResizeTextMaxSize(t.resizeTextMaxSize());
}

void FillAtlasUntilItStartsOver() {
    GlyphAtlas& atlas = GlyphAtlas::Get();
    const int generation = atlas.generation();
    // Large glyphs at sizes 7 apart use the atlas up quickly. Both loops stop at the first new
    // generation, so it starts over once, and the limit of 400 ends the search if it never does,
    // in which case the row fails on its unchanged version.
    for (int size = 100; atlas.generation() == generation && size < 400; size += 7) {
        for (char32_t c = U'A'; c <= U'Z' && atlas.generation() == generation; ++c)
            atlas.Find(*Font::Default(), c, size);
    }
}

// The test picks out the rows that change nothing by name, so renaming one of those means changing
// the test too. Any other row has to alter the quads, and a setting that would not show on the
// plain "CASH 120" label brings a set-up that makes it show.
const KeptTextChange kKeptTextChanges[] = {
    {"nothing", [](Text&) {}},
    {"sameStringWrittenAgain", [](Text& t) { t.SetText(std::string("CASH 120")); }},
    {"stringChanged", [](Text& t) { t.SetText("CASH 9120"); }},
    {"colourChanged", [](Text& t) { t.SetColor(Color(1, 0.5f, 0, 1)); }},
    {"fadedOut", [](Text& t) { Color c = t.color(); c.a = 0.25f; t.SetColor(c); }},
    {"resized", [](Text& t) { t.rectTransform()->SetSizeDelta({90, 60}); }},
    {"pivotMoved", [](Text& t) { t.rectTransform()->SetPivot({0.f, 1.f}); }},
    {"canvasScaled", [](Text& t) { t.canvas()->scaleFactor = 1.5f; }},
    {"fontSize", [](Text& t) { t.SetFontSize(27); }},
    {"alignment", [](Text& t) { t.SetAlignment(TextAnchor::LowerRight); }},
    {"italicMarkup", [](Text& t) { t.SetText("CASH <i>120</i>"); }},
    {"sameSettingsWrittenAgain", SameSettingsWrittenAgain},
    {"fontStyle", [](Text& t) { t.SetFontStyle(FontStyle::Italic); }},
    {"font", [](Text& t) { t.SetFont(Font::Default(true)); }},
    {"lineSpacing", [](Text& t) { t.SetLineSpacing(1.6f); }, false, TwoLines},
    {"richTextOff", [](Text& t) { t.SetSupportRichText(false); }, false, Marked},
    {"horizontalOverflow", [](Text& t) { t.SetHorizontalOverflow(HorizontalWrapMode::Overflow); }, false,
     TooLongForTheBox},
    {"verticalOverflow", [](Text& t) { t.SetVerticalOverflow(VerticalWrapMode::Overflow); }, false,
     TooLongForTheBox},
    {"bestFit", [](Text& t) { t.SetResizeTextForBestFit(true); }},
    {"bestFitMaxSize", [](Text& t) { t.SetResizeTextMaxSize(24); }, false, Fitted},
    {"bestFitMinSize", [](Text& t) { t.SetResizeTextMinSize(12); }, false, FittedTooLong},
    {"atlasStartedOver", [](Text&) { FillAtlasUntilItStartsOver(); }, true},
};

class KeptTextMesh : public Texts, public testing::WithParamInterface<KeptTextChange> {};

bool SameVertices(const UIMesh& a, const UIMesh& b) {
    // Sizes are compared first because memcmp reads the same length from both arrays. Comparing
    // bytes leaves no tolerance for floats that are merely close.
    return a.vertices().size() == b.vertices().size() && a.snapToPixels == b.snapToPixels &&
           std::memcmp(a.vertices().data(), b.vertices().data(), a.vertices().size() * sizeof(UIVertex)) == 0;
}

TEST_P(KeptTextMesh, matchesALabelBuiltWithTheChange) {
    Text* kept = MakeText("CASH 120", {200, 40});
    if (GetParam().setUp) GetParam().setUp(*kept);
    UIMesh before, got, again, want;
    // Filled twice into the same mesh, which must still match a label built once in the rows that
    // change nothing, so PopulateMesh has to replace what the mesh held.
    kept->PopulateMesh(before);
    kept->PopulateMesh(before);  // the second from what was kept
    const std::uint64_t keptVersion = kept->KeptMeshVersion();
    // A label that has built its quads must give a number other than 0.
    EXPECT_NE(keptVersion, 0u);
    const std::uint64_t labelVersion = kept->labelVersion();
    GetParam().change(*kept);
    const std::string name = GetParam().name;
    const bool same = name == "nothing" || name == "sameStringWrittenAgain" || name == "sameSettingsWrittenAgain";
    // A HUD writes the same values frame after frame: that must leave the label standing.
    if (same) {
        EXPECT_EQ(kept->labelVersion(), labelVersion);
    }
    // The renderer skips asking for the mesh while this number stays: it must move with
    // every change that changes the quads.
    EXPECT_EQ(kept->KeptMeshVersion() == keptVersion, same);
    // The version was compared before this call, so it has to move with the change itself and not
    // only when the mesh is next built. It is compared again below, as building must not move it
    // in the unchanged rows.
    kept->PopulateMesh(got);
    kept->PopulateMesh(again);
    EXPECT_TRUE(SameVertices(got, again));
    EXPECT_NE(kept->KeptMeshVersion(), 0u);
    EXPECT_EQ(kept->KeptMeshVersion() == keptVersion, same);

    Text* fresh = MakeText("CASH 120", {200, 40});
    if (GetParam().setUp) GetParam().setUp(*fresh);
    // A shared change is not repeated: starting the atlas over again could move the glyphs that
    // the kept label's quads were just built from.
    if (!GetParam().shared) GetParam().change(*fresh);
    fresh->PopulateMesh(want);
    // Two empty meshes would compare equal and prove nothing.
    ASSERT_FALSE(want.empty());
    EXPECT_TRUE(SameVertices(got, want)) << got.quadCount() << " quads against " << want.quadCount();
    // Guards the table: a row meant to change something fails if its quads come out as they were.
    EXPECT_EQ(SameVertices(before, want), same);
    EXPECT_NE(fresh->KeptMeshVersion(), kept->KeptMeshVersion()) << "another label's number";
}

INSTANTIATE_TEST_SUITE_P(Table, KeptTextMesh, testing::ValuesIn(kKeptTextChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
