/*
 * Checks the quads an Image builds and the numbers by which it tells whether they are still
 * current. The geometry tests build a mesh with PopulateMesh and measure it with Area and Covers,
 * so they depend on the shape covered and not on how it is cut into quads. The later tests follow
 * KeptMeshVersion, which is 0 until a mesh is built and must move when an input changes, and
 * version, which the setters advance. Tables of changes and setters run the same body for each
 * input. A new image property that affects the quads belongs in both tables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/render/Texture2D.h"
#include "engine/math/SameBits.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/UIMesh.h"
#include "UiFixture.h"

namespace {

// Twice the signed area of the triangle o, a, b: positive when b lies to the left of the line from
// o to a, negative to the right, zero on it. For o (0,0), a (1,0), b (0,1) it is 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Sums the quads' areas by the shoelace formula. The absolute value is taken per quad, so winding
// does not matter, but overlapping quads count twice; an area that matches therefore also speaks
// against overlaps. A square from -50 to 50 gives edge terms adding up to 20000 in size, halved to
// 10000.
float Area(const UIMesh& m) {
    float total = 0.f;
    const auto& v = m.vertices();
    for (std::size_t q = 0; q + 3 < v.size(); q += 4) {
        float a = 0.f;
        for (int i = 0; i < 4; ++i) {
            const Vector3 p = v[q + i].position, n = v[q + (i + 1) % 4].position;
            a += p.x * n.y - n.x * p.y;
        }
        total += std::fabs(a) * 0.5f;
    }
    return total;
}

// Splits each quad into the triangles 0-1-2 and 0-2-3 and tests p against both. The point is
// inside when the three cross products do not have mixed signs, which works for either winding and
// counts points on an edge as covered.
bool Covers(const UIMesh& m, Vector2 p) {
    const auto& v = m.vertices();
    for (std::size_t q = 0; q + 3 < v.size(); q += 4) {
        for (int t = 0; t < 2; ++t) {
            const Vector2 a{v[q].position.x, v[q].position.y};
            const Vector2 b{v[q + 1 + t].position.x, v[q + 1 + t].position.y};
            const Vector2 c{v[q + 2 + t].position.x, v[q + 2 + t].position.y};
            const float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
            const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
            // A triangle collapsed to a point gives three zeros, which are not mixed signs, so
            // without the area check it would seem to cover every point.
            if (!(neg && pos) && std::fabs(Cross(a, b, c)) > 1e-6f) return true;
        }
    }
    return false;
}

struct FillCase {
    const char* name;
    Image::FillMethod method;
    // Its meaning depends on the method: in the table, 0 is the left for Horizontal but the bottom
    // for Vertical and Radial360.
    int origin;
    float amount;
    bool clockwise;
    // Kept apart from amount because the two can differ: an amount of 1.5 still covers a share of
    // 1.
    float areaShare;   // of the 100 x 100 rectangle
    Vector2 inside;    // local points, the rectangle runs -50..50 (inside unused when empty)
    Vector2 outside;
};

class Fills : public UiFixture, public testing::WithParamInterface<FillCase> {};

// The area alone would pass for a fill of the right size in the wrong place, so one point inside
// and one outside pin down the origin and the direction. The inside point is skipped for an empty
// fill, which covers nothing.
TEST_P(Fills, coverTheirShareFromTheirOrigin) {
    const FillCase& c = GetParam();
    Image* img = MakeImage("bar", {.5f, .5f}, {.5f, .5f}, {}, {100, 100});
    img->SetType(Image::Type::Filled);
    img->SetFillMethod(c.method);
    img->SetFillOrigin(c.origin);
    img->SetFillAmount(c.amount);
    img->SetFillClockwise(c.clockwise);
    UIMesh mesh;
    img->PopulateMesh(mesh);
    EXPECT_NEAR(Area(mesh), c.areaShare * 100 * 100, 1.f);
    if (c.areaShare > 0.f) {
        EXPECT_TRUE(Covers(mesh, c.inside));
    }
    EXPECT_FALSE(Covers(mesh, c.outside));
}

using M = Image::FillMethod;
const FillCase kFills[] = {
    {"healthBarFromTheLeft", M::Horizontal, 0, 0.4f, true, 0.4f, {-45, 0}, {0, 0}},
    {"fromTheRight", M::Horizontal, 1, 0.25f, true, 0.25f, {40, 0}, {0, 0}},
    {"verticalFromTheBottom", M::Vertical, 0, 0.5f, true, 0.5f, {0, -25}, {0, 25}},
    {"emptyDrawsNothing", M::Horizontal, 0, 0.f, true, 0.f, {}, {-45, 0}},
    {"overfullIsFull", M::Vertical, 0, 1.5f, true, 1.f, {0, 45}, {60, 0}},
    {"ringQuarterClockwiseFromTheTop", M::Radial360, 2, 0.25f, true, 0.25f, {20, 20}, {-20, 20}},
    {"ringQuarterCounterClockwiseFromTheTop", M::Radial360, 2, 0.25f, false, 0.25f, {-20, 20},
     {20, 20}},
    {"ringThreeQuartersFromTheBottom", M::Radial360, 0, 0.75f, true, 0.75f, {20, 20},
     {20, -20}},
    {"ringEighthCutsThroughACorner", M::Radial360, 1, 0.125f, true, 0.125f, {40, -10}, {10, 40}},
    {"halfDialFromTheLeft", M::Radial180, 0, 0.5f, true, 0.5f, {-20, 10}, {20, 10}},
    {"quarterDialFromTheCorner", M::Radial90, 0, 0.5f, true, 0.5f, {-30, 30}, {30, -30}},
};

INSTANTIATE_TEST_SUITE_P(Table, Fills, testing::ValuesIn(kFills),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, aSlicedPanelKeepsItsCornersAndStretchesTheMiddle) {
    auto sprite = SpriteFactory::Get().RoundedRect(12);
    ASSERT_TRUE(sprite);
    Image* img = MakeImage("panel", {.5f, .5f}, {.5f, .5f}, {}, {300, 100});
    img->SetSprite(sprite);
    img->SetType(Image::Type::Sliced);
    UIMesh mesh;
    img->PopulateMesh(mesh);
    // Three columns by three rows: four corners, four edges and the middle.
    ASSERT_EQ(mesh.quadCount(), 9);
    const auto& v = mesh.vertices();
    // The lower-left corner part is the border's size whatever the panel's size.
    EXPECT_NEAR(v[2].position.x - v[0].position.x, sprite->border().x, 1e-4f);
    // Vertices 0 and 2 are opposite corners of the first quad, so their difference gives its width
    // and height.
    EXPECT_NEAR(v[2].position.y - v[0].position.y, sprite->border().y, 1e-4f);
    EXPECT_NEAR(Area(mesh), 300 * 100, 0.5f);
    img->SetFillCenter(false);
    // Empties the mesh so that the count below is for the second build alone.
    mesh.Clear();
    img->PopulateMesh(mesh);
    EXPECT_EQ(mesh.quadCount(), 8);
}

TEST_F(UiFixture, aRoundedBarIsCutStraightAtItsFill) {
    Image* img = MakeImage("health", {.5f, .5f}, {.5f, .5f}, {}, {200, 20});
    img->SetSprite(SpriteFactory::Get().RoundedRect(8));
    img->SetType(Image::Type::Filled);
    img->SetFillMethod(Image::FillMethod::Horizontal);
    img->SetFillAmount(0.3f);
    UIMesh mesh;
    img->PopulateMesh(mesh);
    // The bar runs from x -100 to 100, so 0.3 of it ends at -40: -95 is covered and -35 is not.
    EXPECT_NEAR(Area(mesh), 0.3f * 200 * 20, 0.5f);
    EXPECT_TRUE(Covers(mesh, {-95, 0}));
    EXPECT_FALSE(Covers(mesh, {-35, 0}));
    // The cut keeps the texture where it was: the left border's texels stay on the left end.
    float minU = 1.f;
    for (const UIVertex& v : mesh.vertices()) minU = std::min(minU, v.uv.x);
    // If the fill squeezed the sprite into the shorter bar or shifted it, the smallest u would not
    // need to stay at the sprite's own left edge.
    EXPECT_NEAR(minU, img->sprite()->uvRect().xMin(), 1e-6f);
}

TEST_F(UiFixture, preserveAspectFitsTheSpriteInsideTheRectangle) {
    auto tex = std::make_shared<Texture2D>(200, 100);
    Image* img = MakeImage("icon", {.5f, .5f}, {.5f, .5f}, {}, {100, 100});
    img->SetSprite(Sprite::FromTexture(tex));
    img->SetPreserveAspect(true);
    UIMesh mesh;
    img->PopulateMesh(mesh);
    // The 2:1 sprite is limited by the width, so it draws 100 x 50, from y -25 to 25. That leaves
    // y 20 covered and y 30 bare.
    EXPECT_NEAR(Area(mesh), 100 * 50, 0.5f);
    EXPECT_TRUE(Covers(mesh, {0, 20}));
    EXPECT_FALSE(Covers(mesh, {0, 30}));
}

TEST_F(UiFixture, shapeSpritesAreWhiteWithSoftEdgesAndShared) {
    auto star = SpriteFactory::Get().Star(64);
    ASSERT_TRUE(star);
    // Compares the pointers: the second call must return the same sprite, not an equal one.
    EXPECT_EQ(star, SpriteFactory::Get().Star(64)) << "made once";
    const Texture2D& t = *star->texture();
    EXPECT_EQ(t.GetPixel32(32, 32).a, 255) << "solid in the middle";
    EXPECT_EQ(t.GetPixel32(1, 1).a, 0) << "clear in the corner";
    EXPECT_EQ(t.GetPixel32(32, 62).a > 0, true) << "the top tip reaches up";
    int partial = 0;
    // A row across the star crosses its outline at least twice, so it must hold at least two
    // texels that are neither clear nor solid.
    for (int x = 0; x < 64; ++x) {
        const int a = t.GetPixel32(x, 40).a;
        partial += a > 0 && a < 255;
    }
    EXPECT_GE(partial, 2) << "edges are anti-aliased";
    EXPECT_EQ(t.GetPixel32(32, 32).r, 255);
}

// An image keeps naming the quads it built while nothing they come from changed; after any
// change its quads must be, to the bit, those of an image made with that change from the
// start, and its number must move (the renderer skips asking for the mesh while it stays).
struct KeptImageChange {
    const char* name;
    void (*change)(Image& img);
    // Holds for both the vertices and the mesh number: an unchanged input must not cost a rebuild.
    bool same = false;    // the quads stay as they were
    // Such a change is made once, through the first image, and reaches the second through the
    // sprite.
    bool shared = false;  // changes the sprite both images draw from
};

// Each row is applied to a 200 x 40 image filled to 0.6 from the left with a bordered sprite. A
// row not marked same must really alter the vertices, since the test also compares them with the
// mesh from before the change.
const KeptImageChange kKeptImageChanges[] = {
    {"nothing", [](Image&) {}, true},
    {"sameFillWrittenAgain", [](Image& i) { i.SetFillAmount(0.6f); }, true},
    {"filledFurther", [](Image& i) { i.SetFillAmount(0.61f); }},
    {"colourChanged", [](Image& i) { i.SetColor(Color(1, 0.5f, 0, 1)); }},
    {"fadedOut", [](Image& i) { Color c = i.color(); c.a = 0.25f; i.SetColor(c); }},
    {"tinted", [](Image& i) { i.CrossFadeColor(Color(0.5f, 0.5f, 0.5f, 1), 0.f); }},
    {"resized", [](Image& i) { i.rectTransform()->SetSizeDelta({90, 60}); }},
    {"pivotMoved", [](Image& i) { i.rectTransform()->SetPivot({0.f, 1.f}); }},
    {"typeChanged", [](Image& i) { i.SetType(Image::Type::Sliced); }},
    {"methodChanged", [](Image& i) { i.SetFillMethod(Image::FillMethod::Radial360); }},
    {"originChanged", [](Image& i) { i.SetFillOrigin(1); }},
    {"turnedTheOtherWay", [](Image& i) { i.SetFillMethod(Image::FillMethod::Radial90); i.SetFillClockwise(false); }},
    {"aspectKept", [](Image& i) { i.SetPreserveAspect(true); }},
    {"middleLeftOut", [](Image& i) { i.SetType(Image::Type::Sliced); i.SetFillCenter(false); }},
    {"bordersThinner", [](Image& i) { i.SetPixelsPerUnitMultiplier(2.f); }},
    {"canvasReferenceChanged", [](Image& i) { i.canvas()->rootCanvas()->referencePixelsPerUnit = 50.f; }},
    {"spriteSwapped", [](Image& i) {
         // The new sprite uses only 32 of its texture's 64 rows and has thinner borders, so the
         // vertices differ too and not just the texture.
         i.SetSprite(Sprite::Create(std::make_shared<Texture2D>(64, 64), {0, 0, 64, 32}, {.5f, .5f}, 100.f, {4, 4, 4, 4}));
     }},
    {"spriteBorderWidened", [](Image& i) { i.sprite()->SetBorder({12, 12, 12, 12}); }, false, true},
    {"spriteRectMoved", [](Image& i) { i.sprite()->SetRect({0, 0, 32, 64}); }, false, true},
    {"spriteTakenAway", [](Image& i) { i.SetSprite(nullptr); }},
    {"spritePixelsPerUnitHalved", [](Image& i) { i.sprite()->SetPixelsPerUnit(50.f); }, false, true},
    // The sprite's pivot places sprite renderers only: the image draws the same.
    {"spritePivotMoved", [](Image& i) { i.sprite()->SetPivot({0.f, 0.f}); }, true, true},
    {"stretchedOverTheCanvas", [](Image& i) { i.rectTransform()->SetAnchors({0, 0}, {1, 1}); }},
    {"sameColourWrittenAgain", [](Image& i) { i.SetColor(i.color()); }, true},
    {"sameSpriteSetAgain", [](Image& i) { i.SetSprite(i.sprite()); }, true},
    {"sameTypeWrittenAgain", [](Image& i) { i.SetType(i.type()); }, true},
};

class KeptImageMesh : public UiFixture, public testing::WithParamInterface<KeptImageChange> {};

// Compares raw bytes, so it is stricter than ==: 0.f and -0.f count as different. The sizes are
// compared first, which keeps memcmp from reading past the shorter mesh.
bool SameVertices(const UIMesh& a, const UIMesh& b) {
    return a.vertices().size() == b.vertices().size() &&
           std::memcmp(a.vertices().data(), b.vertices().data(), a.vertices().size() * sizeof(UIVertex)) == 0;
}

// Builds one image, changes it and builds it again, then compares the result with a second image
// that had the change before its first build. An input that the kept quads fail to watch shows up
// as an old number or as old vertices.
TEST_P(KeptImageMesh, matchesAnImageBuiltWithTheChange) {
    auto sprite = Sprite::Create(std::make_shared<Texture2D>(64, 64), {0, 0, 64, 64}, {.5f, .5f}, 100.f, {8, 8, 8, 8});
    ASSERT_TRUE(sprite);
    auto make = [&](const char* name) {
        Image* img = MakeImage(name, {.5f, .5f}, {.5f, .5f}, {}, {200, 40});
        img->SetSprite(sprite);
        img->SetType(Image::Type::Filled);
        img->SetFillMethod(Image::FillMethod::Horizontal);
        img->SetFillAmount(0.6f);
        return img;
    };
    Image* kept = make("kept");
    UIMesh before, got, want;
    EXPECT_EQ(kept->KeptMeshVersion(), 0u) << "nothing built yet";
    kept->PopulateMesh(before);
    const std::uint64_t keptVersion = kept->KeptMeshVersion();
    EXPECT_NE(keptVersion, 0u);
    GetParam().change(*kept);
    // Asked before the rebuild, because the number itself must already tell that the quads are out
    // of date; a caller that sees the old number would not ask for the mesh.
    EXPECT_EQ(kept->KeptMeshVersion() == keptVersion, GetParam().same);
    kept->PopulateMesh(got);
    EXPECT_NE(kept->KeptMeshVersion(), 0u);
    // After the rebuild an unchanged image still has its first number, and a changed one has a
    // number that is neither 0 nor the old one.
    EXPECT_EQ(kept->KeptMeshVersion() == keptVersion, GetParam().same);

    Image* fresh = make("fresh");
    // A shared change already reached this image through the sprite that both draw from.
    if (!GetParam().shared) GetParam().change(*fresh);
    fresh->PopulateMesh(want);
    EXPECT_TRUE(SameVertices(got, want)) << got.vertices().size() << " vertices against " << want.vertices().size();
    // Guards the table itself: a row that claims a change but leaves the vertices alike would
    // prove nothing.
    EXPECT_EQ(SameVertices(before, want), GetParam().same);
    // The number has to tell images apart as well, even when their vertices are equal.
    EXPECT_NE(fresh->KeptMeshVersion(), kept->KeptMeshVersion()) << "another image's number";
}

INSTANTIATE_TEST_SUITE_P(Table, KeptImageMesh, testing::ValuesIn(kKeptImageChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// Every input of an image goes through a setter that counts a change in version() and
// leaves it alone for the value already there: the kept quads trust that number.
struct ImageSetterCase {
    const char* name;
    // Reads the current value when called, so the same function serves both before and after
    // `other` has run.
    void (*again)(Image& img);  // writes the value it holds
    void (*other)(Image& img);  // writes another one
};

// The value in `other` must differ from the one the image starts with, or the version would
// rightly stay put. The tint row has nothing to write back, so its `again` does nothing. The
// negative zero row needs a sign change alone to count, although 0.f == -0.f.
const ImageSetterCase kImageSetters[] = {
    {"color", [](Image& i) { i.SetColor(i.color()); }, [](Image& i) { i.SetColor(Color(1, 0, 0, 1)); }},
    {"sprite", [](Image& i) { i.SetSprite(i.sprite()); }, [](Image& i) { i.SetSprite(nullptr); }},
    {"type", [](Image& i) { i.SetType(i.type()); }, [](Image& i) { i.SetType(Image::Type::Tiled); }},
    {"preserveAspect", [](Image& i) { i.SetPreserveAspect(i.preserveAspect()); },
     [](Image& i) { i.SetPreserveAspect(!i.preserveAspect()); }},
    {"fillCenter", [](Image& i) { i.SetFillCenter(i.fillCenter()); }, [](Image& i) { i.SetFillCenter(!i.fillCenter()); }},
    {"fillMethod", [](Image& i) { i.SetFillMethod(i.fillMethod()); },
     [](Image& i) { i.SetFillMethod(Image::FillMethod::Vertical); }},
    {"fillAmount", [](Image& i) { i.SetFillAmount(i.fillAmount()); }, [](Image& i) { i.SetFillAmount(0.3f); }},
    {"fillAmountNegativeZero", [](Image& i) { i.SetFillAmount(i.fillAmount()); }, [](Image& i) { i.SetFillAmount(-0.f); }},
    {"fillClockwise", [](Image& i) { i.SetFillClockwise(i.fillClockwise()); },
     [](Image& i) { i.SetFillClockwise(!i.fillClockwise()); }},
    {"fillOrigin", [](Image& i) { i.SetFillOrigin(i.fillOrigin()); }, [](Image& i) { i.SetFillOrigin(3); }},
    {"pixelsPerUnitMultiplier", [](Image& i) { i.SetPixelsPerUnitMultiplier(i.pixelsPerUnitMultiplier()); },
     [](Image& i) { i.SetPixelsPerUnitMultiplier(3.f); }},
    {"tint", [](Image&) {}, [](Image& i) { i.CrossFadeColor(Color(0.5f, 0.5f, 0.5f, 1), 0.f); }},
};

class ImageSetters : public UiFixture, public testing::WithParamInterface<ImageSetterCase> {};

TEST_P(ImageSetters, countAChangeButNotTheSameValueAgain) {
    Image* img = MakeImage("icon", {.5f, .5f}, {.5f, .5f}, {}, {50, 50});
    img->SetSprite(Sprite::Create(std::make_shared<Texture2D>(16, 16), {0, 0, 16, 16}));
    // Gives the negative zero row its starting point: from 0.f to -0.f only the sign bit changes.
    img->SetFillAmount(0.f);
    const std::uint64_t before = img->version();
    GetParam().again(*img);
    EXPECT_EQ(img->version(), before) << "the value it held";
    GetParam().other(*img);
    const std::uint64_t changed = img->version();
    EXPECT_NE(changed, before);
    // Repeats the check with the new value, so a setter that compares against a fixed default
    // instead of the held value is caught.
    GetParam().again(*img);
    EXPECT_EQ(img->version(), changed) << "the new value written again";
}

INSTANTIATE_TEST_SUITE_P(Table, ImageSetters, testing::ValuesIn(kImageSetters),
                         [](const auto& info) { return std::string(info.param.name); });

// A tint fading in changes the colour with time alone, no setter telling: the image names
// new quads every frame of the fade, each in the colour of that moment, and stands again
// once the fade is over.
TEST_F(UiFixture, aFadingImageNamesNewQuadsUntilItsFadeEnds) {
    Image* img = MakeImage("icon", {.5f, .5f}, {.5f, .5f}, {}, {50, 50});
    Step(2);
    // The frames just run have built the mesh, so the number is not 0 and gives the fade something
    // to move away from.
    const std::uint64_t standing = img->KeptMeshVersion();
    ASSERT_NE(standing, 0u);
    // At 60 frames a second 0.1 s is about 6 frames, so the 4 frames of the loop all fall within
    // the fade.
    img->CrossFadeColor(Color(0.5f, 0.5f, 0.5f, 1), 0.1f);
    std::uint64_t last = standing;
    for (int frame = 0; frame < 4; ++frame) {
        Step();
        const std::uint64_t now = img->KeptMeshVersion();
        EXPECT_NE(now, last) << "frame " << frame << " of the fade";
        UIMesh mesh;
        img->PopulateMesh(mesh);
        ASSERT_FALSE(mesh.vertices().empty());
        // The first vertex must carry the colour of this very frame, so a new number on quads with
        // an old colour fails here.
        EXPECT_TRUE(SameBits(mesh.vertices()[0].color, img->drawColor()));
        // Read again after PopulateMesh, so that the next frame is compared with the number of the
        // mesh just built.
        last = img->KeptMeshVersion();
    }
    // Takes the total to 14 frames, well past the end of the fade, so the last rebuild is behind
    // us before the number is read.
    Step(10);
    const std::uint64_t faded = img->KeptMeshVersion();
    ASSERT_NE(faded, 0u);
    Step(2);
    EXPECT_EQ(img->KeptMeshVersion(), faded) << "the fade is over";
    EXPECT_TRUE(SameBits(img->drawColor(), Color(0.5f, 0.5f, 0.5f, 1)));
}

// A copy names its quads with a number of its own.
TEST_F(UiFixture, aCopiedImageDoesNotShareTheOriginalsMeshNumber) {
    Image* img = MakeImage("icon", {.5f, .5f}, {.5f, .5f}, {}, {50, 50});
    UIMesh mesh;
    img->PopulateMesh(mesh);
    ASSERT_NE(img->KeptMeshVersion(), 0u);
    GameObject* copy = Object::Instantiate(img->gameObject());
    Image* copied = copy->GetComponent<Image>();
    ASSERT_TRUE(copied);
    // The copy starts with nothing built, although the original already has a mesh. Had it taken
    // over the number, two images would name their quads alike, and a change in one could not be
    // told from the other.
    EXPECT_EQ(copied->KeptMeshVersion(), 0u);
    mesh.Clear();
    copied->PopulateMesh(mesh);
    EXPECT_NE(copied->KeptMeshVersion(), img->KeptMeshVersion());
}

}  // namespace
