/*
 * Builds small UI trees, runs frames with Step and checks what was drawn. Most tests read the
 * quads in OverlayBatch::lastFrame, so they check order, position, colour, texture and clip
 * without looking at pixels; the last group reads rendered pixels through GlTestScene. The
 * table-driven tests apply one change to a tree that has already been drawn and the same change to
 * a tree that has just been built, and require equal quads from both. The screen, the fixture's
 * canvas and the camera outlive the first tree, so builders and changes must write absolute values
 * that give the same result the second time.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <iterator>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestScene.h"
#include "engine/render/OverlayBatch.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/UIRenderer.h"
#include "UiFixture.h"

namespace {

// ---- what is sent to the batch (headless) ----------------------------------------------

TEST_F(UiFixture, treesDrawParentsFirstSiblingsInOrderAndOverlaysByOrder) {
    // The fixture's screen centre is (640, 360), so this centred 300 x 300 panel spans x 490..790
    // and y 210..510. Most expected positions in the headless tests come from the same sum: the
    // centre, plus the offset, minus half the size.
    Image* panel = MakeImage("panel", {.5f, .5f}, {.5f, .5f}, {}, {300, 300});
    panel->SetColor(Color::red);
    MakeImage("a", {.5f, .5f}, {.5f, .5f}, {}, {50, 50}, panel->gameObject())->SetColor(Color::green);
    MakeImage("b", {.5f, .5f}, {.5f, .5f}, {}, {50, 50}, panel->gameObject())->SetColor(Color::blue);
    auto* topCanvas = GameObject::Create("top");
    topCanvas->AddComponent<Canvas>()->sortingOrder = 1;
    // This image is smaller than the others and sits in the same place. Only its canvas's higher
    // sortingOrder puts it last in the frame, after the whole panel tree.
    Image* top = MakeImage("top", {.5f, .5f}, {.5f, .5f}, {}, {10, 10}, topCanvas);
    top->SetColor(Color::white);
    canvasObject->GetComponent<Canvas>()->sortingOrder = 0;
    Step();
    const auto& quads = OverlayBatch::lastFrame();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].corners[0].color, Color32(255, 0, 0, 255));
    EXPECT_EQ(quads[1].corners[0].color, Color32(0, 255, 0, 255));
    EXPECT_EQ(quads[2].corners[0].color, Color32(0, 0, 255, 255));
    EXPECT_EQ(quads[3].corners[0].color, Color32(255, 255, 255, 255));
    // Corner 0 is the lower left and corner 2 the one diagonally opposite, so these two alone fix
    // the whole rectangle.
    EXPECT_EQ(quads[0].corners[0].position, Vector2(490, 210));
    EXPECT_EQ(quads[0].corners[2].position, Vector2(790, 510));
}

TEST_F(UiFixture, canvasGroupsFadeAndHideTheirBranch) {
    Image* panel = MakeImage("panel", {.5f, .5f}, {.5f, .5f}, {}, {100, 100});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    Step();
    ASSERT_EQ(OverlayBatch::lastFrame().size(), 1u);
    // Half of 255 is 127.5, so the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(OverlayBatch::lastFrame()[0].corners[0].color.a, 128, 1);
    group->alpha = 0.f;
    Step();
    // At zero alpha the branch sends no quads at all, rather than transparent ones.
    EXPECT_TRUE(OverlayBatch::lastFrame().empty());
    // Alpha goes back to full before the canvas is switched off, so that the second empty frame
    // can only come from the canvas.
    group->alpha = 1.f;
    canvas->SetEnabled(false);
    Step();
    EXPECT_TRUE(OverlayBatch::lastFrame().empty()) << "a disabled canvas draws nothing";
}

TEST_F(UiFixture, shadowsAndOutlinesDrawOffsetCopiesUnderneathInTheirColour) {
    Image* label = MakeImage("label", {.5f, .5f}, {.5f, .5f}, {}, {100, 20});
    label->SetColor(Color(1, 1, 1, 0.5f));
    auto* shadow = label->gameObject()->AddComponent<Shadow>([](Shadow& s) {
        s.effectColor = Color(0, 0, 0, 0.8f);
        s.effectDistance = {2, -3};
    });
    Step();
    // This is a copy, not a reference, because the variable is filled again from a later frame
    // below.
    auto quads = OverlayBatch::lastFrame();
    ASSERT_EQ(quads.size(), 2u);
    // The 100 x 20 label has its lower left at (590, 350). Adding the effect distance (2, -3)
    // gives (592, 347).
    EXPECT_EQ(quads[0].corners[0].position, Vector2(592, 347)) << "the shadow comes first";
    // The alphas multiply: 0.8 * 0.5 = 0.4, and 0.4 * 255 = 102.
    EXPECT_EQ(quads[0].corners[0].color, Color32(0, 0, 0, 102)) << "0.8 of the graphic's 0.5";
    EXPECT_EQ(quads[1].corners[0].position, Vector2(590, 350));

    // The shadow is switched off first so that its copy does not add to the count: four outline
    // copies plus the graphic make five quads.
    shadow->SetEnabled(false);
    label->gameObject()->AddComponent<Outline>();
    Step();
    quads = OverlayBatch::lastFrame();
    ASSERT_EQ(quads.size(), 5u) << "four rim copies and the graphic";
    std::vector<Vector2> rim;
    // Subtracting the label's own corner leaves just the offset of each copy. The comparison below
    // also fixes their order: right and down, left and down, right and up, left and up.
    for (int i = 0; i < 4; ++i) rim.push_back(quads[i].corners[0].position - Vector2(590, 350));
    EXPECT_EQ(rim, (std::vector<Vector2>{{1, -1}, {-1, -1}, {1, 1}, {-1, 1}}));
}

TEST_F(UiFixture, aMaskClipsItsChildrenAndDropsThoseOutside) {
    Image* view = MakeImage("view", {.5f, .5f}, {.5f, .5f}, {}, {200, 100});
    view->gameObject()->AddComponent<RectMask2D>();
    // The view covers y 310..410 and this child y 375..425, so the child crosses the mask's upper
    // edge. It is sent with a clip rectangle, while its sibling at y 635..685 misses the mask
    // entirely and is dropped.
    MakeImage("inside", {.5f, .5f}, {.5f, .5f}, {0, 40}, {50, 50}, view->gameObject());
    MakeImage("outside", {.5f, .5f}, {.5f, .5f}, {0, 300}, {50, 50}, view->gameObject());
    Step();
    const auto& quads = OverlayBatch::lastFrame();
    ASSERT_EQ(quads.size(), 2u) << "the view and the child that shows";
    EXPECT_FALSE(quads[0].clip.has_value()) << "the mask's own graphic is not clipped";
    ASSERT_TRUE(quads[1].clip.has_value());
    // The clip is the mask's rectangle in screen pixels: (640 - 100, 360 - 50) with the view's
    // full size of 200 x 100.
    EXPECT_EQ(*quads[1].clip, Rect(540, 310, 200, 100));
}

TEST_F(UiFixture, aRoundMaskMarksItsChildrensQuadsAndTheNearestMaskDecides) {
    Image* window = MakeImage("window", {.5f, .5f}, {.5f, .5f}, {}, {200, 200});
    window->gameObject()->AddComponent<RectMask2D>()->round = true;
    Image* inner = MakeImage("inner", {.5f, .5f}, {.5f, .5f}, {}, {100, 100}, window->gameObject());
    MakeImage("picture", {.5f, .5f}, {.5f, .5f}, {}, {150, 150}, inner->gameObject());
    Step();
    {
        const auto& quads = OverlayBatch::lastFrame();
        ASSERT_EQ(quads.size(), 3u);
        EXPECT_FALSE(quads[0].clipRound) << "the mask's own graphic is not clipped";
        EXPECT_TRUE(quads[1].clipRound);
        EXPECT_TRUE(quads[2].clipRound);
        // The grandchild has no mask on its direct parent yet, so it takes the window's rectangle:
        // 640 - 100 = 540 and 360 - 100 = 260.
        EXPECT_EQ(*quads[2].clip, Rect(540, 260, 200, 200));
    }
    inner->gameObject()->AddComponent<RectMask2D>();  // a square mask nearer the picture
    Step();
    const auto& quads = OverlayBatch::lastFrame();
    ASSERT_EQ(quads.size(), 3u);
    // The inner image now carries a mask, but that mask acts on its children only. Its own quad
    // still has the round clip of the window.
    EXPECT_TRUE(quads[1].clipRound);
    EXPECT_FALSE(quads[2].clipRound);
    // The picture is now held to the inner image's 100 x 100 rectangle, whose lower left is (640 -
    // 50, 360 - 50). Both the rectangle and the square shape come from the nearer mask.
    EXPECT_EQ(*quads[2].clip, Rect(590, 310, 100, 100));
}

TEST_F(UiFixture, aWorldSpaceCanvasIsDrawnWhereTheCameraSeesIt) {
    GameObject* cam = GameObject::Create("cam");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    GameObject* tagRoot = GameObject::Create("name tag");
    auto* tag = tagRoot->AddComponent<Canvas>([](Canvas& c) {
        c.renderMode = Canvas::RenderMode::WorldSpace;
    });
    tag->rectTransform()->SetSizeDelta({100, 20});
    tagRoot->transform()->SetPosition({0, 0, 10});
    // At this scale the 100 x 20 canvas is 1 x 0.2 world units, ten units in front of a camera
    // left at its default pose.
    tagRoot->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    MakeImage("bg", {.5f, .5f}, {.5f, .5f}, {}, {100, 20}, tagRoot);
    Step();
    ASSERT_EQ(OverlayBatch::lastFrame().size(), 1u);
    const auto& q = OverlayBatch::lastFrame()[0];
    // The mean of two opposite corners is the middle of the quad, which must land on the screen
    // centre because the tag lies straight ahead.
    const Vector2 centre = (q.corners[0].position + q.corners[2].position) * 0.5f;
    EXPECT_NEAR(centre.x, 640, 0.5f);
    EXPECT_NEAR(centre.y, 360, 0.5f);
    EXPECT_LT(q.corners[2].position.x - q.corners[0].position.x, 100.f) << "a metre away it is small";
    tagRoot->transform()->SetPosition({0, 0, -10});
    Step();
    EXPECT_TRUE(OverlayBatch::lastFrame().empty()) << "behind the camera";
    // Turned round it faces away: seen from its back it would read mirrored.
    tagRoot->transform()->SetPosition({0, 0, 10});
    tagRoot->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
    Step();
    EXPECT_TRUE(OverlayBatch::lastFrame().empty()) << "seen from the back";
    // Turned by 150 degrees, the tag's x axis points left on screen, which alone would show its
    // back. The negative x scale turns that axis to the right again, so facing has to be judged
    // from the final projected axes and not from the rotation alone.
    tagRoot->transform()->SetRotation(Quaternion::Euler(0, 150, 0));
    tagRoot->transform()->SetLocalScale({-0.01f, 0.01f, 0.01f});
    Step();
    EXPECT_EQ(OverlayBatch::lastFrame().size(), 1u) << "a sign flipped to face this way reads the right way round";
}

// A world-space canvas takes its camera's mapping once a frame: each corner must land where
// the camera's own WorldToScreenPoint puts it, to the bit, frame after frame while the camera
// moves, turns, changes its viewport and lens and the screen is resized.
TEST_F(UiFixture, aWorldSpaceCanvasProjectsEachCornerAsTheCameraDoes) {
    GameObject* camObject = GameObject::Create("cam");
    camObject->SetTag("MainCamera");
    Camera* cam = camObject->AddComponent<Camera>();
    camObject->transform()->SetPosition({0.3f, 0.2f, -1.f});
    GameObject* tagRoot = GameObject::Create("name tag");
    tagRoot->AddComponent<Canvas>([](Canvas& c) { c.renderMode = Canvas::RenderMode::WorldSpace; });
    tagRoot->GetComponent<Canvas>()->rectTransform()->SetSizeDelta({100, 20});
    tagRoot->transform()->SetPosition({0.5f, 0.25f, 9});
    tagRoot->transform()->SetEulerAngles({0, 25, 5});
    tagRoot->transform()->SetLocalScale({0.013f, 0.011f, 0.01f});
    Image* bg = MakeImage("bg", {.5f, .5f}, {.5f, .5f}, {7, -3}, {100, 20}, tagRoot);
    // The changes pile up: each runs on top of the ones before it, so the last frame has a moved
    // and turned orthographic camera with a partial viewport on a resized screen. The first entry
    // does nothing and checks the starting pose.
    const std::function<void()> changes[] = {
        [] {},
        [&] { camObject->transform()->SetPosition({-0.4f, 0.6f, -2.f}); },
        [&] { camObject->transform()->SetEulerAngles({4, -6, 2}); },
        [&] { cam->rect = Rect(0.1f, 0.2f, 0.6f, 0.7f); },
        [&] { cam->fieldOfView = 41; },
        [&] { Screen::ReportSize(1000, 640); },
        [&] { cam->orthographic = true; cam->orthographicSize = 3; },
    };
    for (std::size_t k = 0; k < std::size(changes); ++k) {
        changes[k]();
        Step();
        ASSERT_EQ(OverlayBatch::lastFrame().size(), 1u) << k;
        const auto& q = OverlayBatch::lastFrame()[0];
        // The expected corners are worked out again for each change from the image's current
        // rectangle and world matrix, because a quad is compared with what the camera says now.
        const Rect r = bg->rectTransform()->rect();
        const Matrix4x4 toWorld = bg->transform()->localToWorldMatrix();
        // This is the corner order of a quad: lower left, upper left, upper right, lower right. It
        // has to match the order of q.corners, since the loop compares them index by index.
        const Vector3 local[4] = {{r.xMin(), r.yMin(), 0.f}, {r.xMin(), r.yMax(), 0.f},
                                  {r.xMax(), r.yMax(), 0.f}, {r.xMax(), r.yMin(), 0.f}};
        for (int i = 0; i < 4; ++i) {
            const Vector3 s = cam->WorldToScreenPoint(toWorld.MultiplyPoint3x4(local[i]));
            // x and y are compared as plain floats with no tolerance, so the renderer's shortcut
            // has to round exactly as WorldToScreenPoint does.
            EXPECT_EQ(q.corners[i].position.x, s.x) << "change " << k << " corner " << i;
            EXPECT_EQ(q.corners[i].position.y, s.y) << "change " << k << " corner " << i;
        }
    }
}

// A graphic whose inputs stay the same sends the quads it sent last frame; after any change
// the frame must hold exactly what a HUD built with that change from the start draws.
struct KeptHud {
    GameObject* root;
    Image* panel;
    Image* icon;      // inside the panel, with a shadow
    Shadow* shadow;
    Text* label;
    GameObject* mask;
    Image* clipped;   // inside the mask
    Image* fill;      // stretched inside the panel, 4 in from each edge
    CanvasGroup* group;  // on the mask, letting everything through
    CanvasGroup* outer;  // on the root, the same
    Image* bar;       // a sliced rounded bar
    Canvas* canvas;   // scaling with the screen, matched to its width
    GameObject* inset;  // a nested canvas drawn as part of the root's tree
    Text* insetLabel;   // stretched over the inset, so it takes the inset's size
    RawImage* picture;  // plain fields, no setters
};

// A new plain image under `parent`, as the HUD's own code makes one at run time.
Image* AddImageUnder(GameObject* parent, Vector2 pos, Color color) {
    GameObject* go = GameObject::Create("added");
    // Passing false keeps the local pose instead of the world pose, so the position set below is
    // measured within the new parent.
    go->transform()->SetParent(parent->transform(), false);
    go->AddComponent<RectTransform>([pos](RectTransform& rt) {
        rt.SetSizeDelta({30, 30});
        rt.SetAnchoredPosition(pos);
    });
    Image* image = go->AddComponent<Image>();
    image->SetColor(color);
    return image;
}

// Builds the same HUD on every call, which is what makes a kept HUD and a fresh one comparable. It
// covers the drawing paths that the change tables poke at: a filled sprite with a shadow, text, a
// mask, a stretched child, a sliced bar, a nested canvas and a raw image.
KeptHud BuildKeptHud(UiFixture& f) {
    KeptHud h{};
    h.root = f.MakeRect("hud", {.5f, .5f}, {.5f, .5f}, {}, {600, 400});
    h.panel = f.MakeImage("panel", {.5f, .5f}, {.5f, .5f}, {-100, 0}, {200, 200}, h.root);
    h.panel->SetColor(Color(0.2f, 0.3f, 0.4f, 0.9f));
    h.icon = f.MakeImage("icon", {.5f, .5f}, {.5f, .5f}, {10, 20}, {48, 32}, h.panel->gameObject());
    h.icon->SetSprite(SpriteFactory::Get().Circle(32));
    h.icon->SetType(Image::Type::Filled);
    h.icon->SetFillAmount(0.6f);
    h.shadow = h.icon->gameObject()->AddComponent<Shadow>([](Shadow& s) { s.effectDistance = {2, -2}; });
    GameObject* labelObject = f.MakeRect("label", {.5f, .5f}, {.5f, .5f}, {150, 100}, {200, 40}, h.root);
    h.label = labelObject->AddComponent<Text>([](Text& t) {
        t.SetText("CASH 120");
        t.SetFontSize(20);
    });
    h.mask = f.MakeRect("mask", {.5f, .5f}, {.5f, .5f}, {150, -100}, {100, 60}, h.root);
    h.mask->AddComponent<RectMask2D>();
    h.clipped = f.MakeImage("clipped", {.5f, .5f}, {.5f, .5f}, {30, 0}, {80, 80}, h.mask);
    // With the anchors stretched on the next line, the negative size is what is taken off the
    // parent's. In the 200 x 200 panel the image is 192 x 192; under the 100 x 60 mask it becomes
    // 92 x 52 though its own fields stay the same.
    h.fill = f.MakeImage("fill", {.5f, .5f}, {.5f, .5f}, {}, {-8, -8}, h.panel->gameObject());
    h.fill->rectTransform()->SetAnchors({0, 0}, {1, 1});
    h.fill->SetColor(Color(1, 1, 1, 0.2f));
    // Both groups are left as they come, so they change nothing until a table entry lowers an
    // alpha. Having them in place from the start tests a change to a group, apart from the case
    // where a group is added.
    h.group = h.mask->AddComponent<CanvasGroup>();
    h.outer = h.root->AddComponent<CanvasGroup>();
    h.bar = f.MakeImage("bar", {.5f, .5f}, {.5f, .5f}, {-100, -160}, {120, 30}, h.root);
    h.bar->SetSprite(SpriteFactory::Get().RoundedRect(12));
    h.bar->SetType(Image::Type::Sliced);
    h.inset = f.MakeRect("inset", {.5f, .5f}, {.5f, .5f}, {-200, 150}, {160, 50}, h.root);
    h.inset->AddComponent<Canvas>();
    GameObject* insetLabel = f.MakeRect("inset label", {.5f, .5f}, {.5f, .5f}, {}, {}, h.inset);
    // With stretched anchors and a zero size the label is exactly as large as the inset, 160 x 50.
    // Resizing the inset to 220 x 40 therefore moves the centred text without anything being
    // written to the label.
    insetLabel->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    h.insetLabel = insetLabel->AddComponent<Text>([](Text& t) {
        t.SetText("WANTED");
        t.SetFontSize(18);
        t.SetAlignment(TextAnchor::MiddleCenter);
    });
    GameObject* picture = f.MakeRect("picture", {.5f, .5f}, {.5f, .5f}, {200, 150}, {64, 64}, h.root);
    h.picture = picture->AddComponent<RawImage>([](RawImage& r) {
        // The texture is static so that every HUD built in the process shows the same one.
        // SameQuads compares textures, and a new texture per build would make the kept and the
        // fresh HUD differ in every case.
        static const std::shared_ptr<Texture2D> photo = std::make_shared<Texture2D>(8, 8);
        r.texture = photo;
        r.uvRect = Rect(0.25f, 0.25f, 0.5f, 0.5f);
    });
    // The canvas belongs to the fixture and survives the destruction of the HUD's root. The
    // settings below are written on every build, so that a change made to the canvas for the kept
    // HUD does not leak into the fresh one.
    h.canvas = f.canvas;
    h.canvas->uiScaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    // On a 1280 x 720 screen the widths give a scale of 1280 / 1000 = 1.28 and the heights 720 /
    // 720 = 1. The two must differ, or matching the height instead of the width would draw the
    // same picture and that case would prove nothing.
    h.canvas->referenceResolution = {1000, 720};
    h.canvas->matchWidthOrHeight = 0.f;
    h.canvas->referencePixelsPerUnit = 100.f;
    return h;
}

struct KeptChange {
    // The name becomes part of the generated test's name, so it must be unique in its table and
    // hold only letters, digits and underscores.
    const char* name;
    // A plain function pointer, so the lambdas capture nothing and reach everything through the
    // HUD they are given. Each one runs twice in a test, on a HUD that has been drawn and on one
    // that has not. It may destroy parts of the HUD but not the root, which the test still
    // destroys afterwards.
    void (*change)(KeptHud& h);
    // KeptQuads checks this in both directions. A case left at false has to change the picture, so
    // an entry that turns out to have no visible effect fails instead of passing unnoticed.
    bool same = false;  // draws what it drew before
};

// Each entry changes one thing a drawn quad depends on, or writes a value that is already there. A
// new input to the drawing needs an entry here; both KeptQuads and KeptQuadsBesideASpinner then
// run it.
const KeptChange kKeptChanges[] = {
    {"nothing", [](KeptHud&) {}, true},
    {"colourField", [](KeptHud& h) { h.icon->SetColor(Color(1, 0, 0, 1)); }},
    {"fillAmount", [](KeptHud& h) { h.icon->SetFillAmount(0.25f); }},
    {"spriteSwapped", [](KeptHud& h) { h.icon->SetSprite(SpriteFactory::Get().RoundedRect(32, 8)); }},
    {"iconMoved", [](KeptHud& h) { h.icon->rectTransform()->SetAnchoredPosition({-30, 5}); }},
    {"parentMoved", [](KeptHud& h) { h.panel->rectTransform()->SetAnchoredPosition({-120, 40}); }},
    {"rootScaled", [](KeptHud& h) { h.root->transform()->SetLocalScale({1.5f, 1.5f, 1}); }},
    {"rootTurned", [](KeptHud& h) { h.root->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 30)); }},
    {"panelResizedUnderItsFill", [](KeptHud& h) { h.panel->rectTransform()->SetSizeDelta({240, 150}); }},
    {"iconMovedUnderTheMask", [](KeptHud& h) { h.icon->transform()->SetParent(h.mask->transform(), false); }},
    // The stretched fill takes its size from another parent: no rectangle changed shape.
    {"fillMovedUnderTheMask", [](KeptHud& h) { h.fill->transform()->SetParent(h.mask->transform(), false); }},
    {"groupFaded", [](KeptHud& h) { h.panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.4f; }},
    {"shadowRecoloured", [](KeptHud& h) { h.shadow->effectColor = Color(0, 0, 1, 0.7f); }},
    {"shadowMoved", [](KeptHud& h) { h.shadow->effectDistance = {4, 4}; }},
    {"shadowNoLongerFadesWithTheIcon", [](KeptHud& h) { h.shadow->useGraphicAlpha = false; Color c = h.icon->color(); c.a = 0.5f; h.icon->SetColor(c); }},
    {"shadowSwitchedOff", [](KeptHud& h) { h.shadow->SetEnabled(false); }},
    {"outlineAdded", [](KeptHud& h) { h.icon->gameObject()->AddComponent<Outline>(); }},
    {"textChanged", [](KeptHud& h) { h.label->SetText("CASH 9120"); }},
    {"labelRecoloured", [](KeptHud& h) { h.label->SetColor(Color(1, 0.8f, 0, 1)); }},
    {"labelMoved", [](KeptHud& h) { h.label->rectTransform()->SetAnchoredPosition({120, 90}); }},
    {"labelFaded", [](KeptHud& h) { h.label->CrossFadeAlpha(0.3f, 0.f); }},
    // Someone else asks the label for its mesh between frames: the renderer must not take
    // the label's new kept mesh for the one it kept itself.
    {"textChangedAndItsMeshReadBetweenFrames", [](KeptHud& h) {
         h.label->SetText("CASH 9120");
         UIMesh scratch;
         h.label->PopulateMesh(scratch);
     }},
    {"maskMoved", [](KeptHud& h) { h.mask->GetComponent<RectTransform>()->SetAnchoredPosition({140, -90}); }},
    {"iconSwitchedOffAndOn", [](KeptHud& h) {
         // No frame runs between the two calls, so the icon ends as it began and must be drawn
         // exactly as before.
         h.icon->SetEnabled(false);
         h.icon->SetEnabled(true);
     }, true},
    {"iconSwitchedOff", [](KeptHud& h) { h.icon->SetEnabled(false); }},
    {"labelHidden", [](KeptHud& h) { h.label->gameObject()->SetActive(false); }},
    {"panelHiddenWithWhatIsInIt", [](KeptHud& h) { h.panel->gameObject()->SetActive(false); }},
    {"panelBroughtToTheFront", [](KeptHud& h) { h.panel->transform()->SetAsLastSibling(); }},
    {"maskSentToTheBack", [](KeptHud& h) { h.mask->transform()->SetSiblingIndex(0); }},
    {"iconTakenFromThePanel", [](KeptHud& h) { h.icon->transform()->SetParent(h.root->transform(), false); }},
    {"imageAddedInThePanel", [](KeptHud& h) { AddImageUnder(h.panel->gameObject(), {-40, -40}, Color(0, 1, 0, 1)); }},
    {"imageAddedUnderTheMask", [](KeptHud& h) { AddImageUnder(h.mask, {-20, 0}, Color(1, 1, 0, 1)); }},
    {"iconDestroyed", [](KeptHud& h) { Object::Destroy(h.icon->gameObject()); }},
    {"iconDestroyedAtOnce", [](KeptHud& h) { Object::DestroyImmediate(h.icon->gameObject()); }},
    {"fillImageComponentDestroyed", [](KeptHud& h) { Object::Destroy(h.fill); }},
    {"groupAlphaLowered", [](KeptHud& h) { h.group->alpha = 0.5f; }},
    {"groupAlphaToNothing", [](KeptHud& h) { h.group->alpha = 0.f; }},
    {"outerGroupFaded", [](KeptHud& h) { h.outer->alpha = 0.5f; }},
    {"groupIgnoresTheFadedOuterGroup", [](KeptHud& h) {
         // The outer group fades the rest of the HUD to half, while the mask's branch stays at
         // full strength because its group no longer multiplies in its parents' alpha.
         h.outer->alpha = 0.5f;
         h.group->ignoreParentGroups = true;
     }},
    {"maskPadded", [](KeptHud& h) { h.mask->GetComponent<RectMask2D>()->padding = {20, 0, 0, 10}; }},
    {"maskMadeRound", [](KeptHud& h) { h.mask->GetComponent<RectMask2D>()->round = true; }},
    {"maskSwitchedOff", [](KeptHud& h) { h.mask->GetComponent<RectMask2D>()->SetEnabled(false); }},
    {"maskResized", [](KeptHud& h) { h.mask->GetComponent<RectTransform>()->SetSizeDelta({40, 60}); }},
    // Each field a graphic's kept mesh is checked against, one at a time.
    {"fillTurnedAnticlockwise", [](KeptHud& h) { h.icon->SetFillClockwise(false); }},
    {"fillStartsElsewhere", [](KeptHud& h) { h.icon->SetFillOrigin(2); }},
    {"fillMadeHorizontal", [](KeptHud& h) { h.icon->SetFillMethod(Image::FillMethod::Horizontal); }},
    {"iconKeepsItsSpritesShape", [](KeptHud& h) { h.icon->SetPreserveAspect(true); }},
    {"barTiled", [](KeptHud& h) { h.bar->SetType(Image::Type::Tiled); }},
    {"barHollow", [](KeptHud& h) { h.bar->SetFillCenter(false); }},
    {"barBorderHalved", [](KeptHud& h) { h.bar->SetPixelsPerUnitMultiplier(2.f); }},
    {"canvasSpritePixelsHalved", [](KeptHud& h) { h.canvas->referencePixelsPerUnit = 50.f; }},
    {"iconFadedByATintAtOnce", [](KeptHud& h) { h.icon->CrossFadeAlpha(0.4f, 0.f); }},
    {"fillTypeTakenAway", [](KeptHud& h) { h.icon->SetType(Image::Type::Simple); }},
    // The same values written again draw the same.
    {"sameColourWrittenAgain", [](KeptHud& h) { h.icon->SetColor(h.icon->color()); }, true},
    {"sameFillWrittenAgain", [](KeptHud& h) { h.icon->SetFillAmount(h.icon->fillAmount()); }, true},
    {"sameSpriteSetAgain", [](KeptHud& h) { h.bar->SetSprite(h.bar->sprite()); }, true},
    // The same rectangle and border cut from another texture: the same vertices, other pixels.
    {"barGivenALookAlikeOnAnotherTexture", [](KeptHud& h) {
         // The lambda runs only the first time this entry is used, so its reference to h is needed
         // just for that call. Later HUDs get the same sprite, and with it the same texture, which
         // the comparison of kept and fresh quads relies on.
         static const std::shared_ptr<Sprite> lookAlike = [&h] {
             const Sprite& was = *h.bar->sprite();
             // The new texture has the old one's width and height, so the copied rectangle and
             // border give the same texture coordinates. The texture is then the only thing that
             // tells the new quads from the old ones.
             auto texture = std::make_shared<Texture2D>(was.texture()->width(), was.texture()->height());
             return Sprite::Create(texture, was.rect(), was.pivot(), was.pixelsPerUnit(), was.border());
         }();
         h.bar->SetSprite(lookAlike);
     }},
    // What a standing tree is drawn from, each reaching it by its own road.
    {"iconTransformWrittenDirectly", [](KeptHud& h) { h.icon->transform()->SetLocalPosition({-12, 9, 0}); }},
    {"panelTransformTurnedDirectly", [](KeptHud& h) { h.panel->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 10)); }},
    {"barSpriteBorderWidened", [](KeptHud& h) { h.bar->sprite()->SetBorder({10, 10, 10, 10}); }},
    {"canvasScaleFactorAtConstantSize", [](KeptHud& h) {
         // The scale moves from 1.28, taken from the screen's width, to a fixed 1.5.
         h.canvas->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
         h.canvas->scaleFactor = 1.5f;
     }},
    {"screenResized", [](KeptHud&) { Screen::ReportSize(1000, 600); }},
    {"insetLabelChanged", [](KeptHud& h) { h.insetLabel->SetText("WANTED 2"); }},
    {"insetLabelRecoloured", [](KeptHud& h) { h.insetLabel->SetColor(Color(1, 0, 0, 1)); }},
    {"insetMoved", [](KeptHud& h) { h.inset->GetComponent<RectTransform>()->SetAnchoredPosition({-180, 120}); }},
    {"insetResizedUnderItsLabel", [](KeptHud& h) { h.inset->GetComponent<RectTransform>()->SetSizeDelta({220, 40}); }},
    {"insetCanvasSwitchedOff", [](KeptHud& h) { h.inset->GetComponent<Canvas>()->SetEnabled(false); }},
    {"pictureUvPanned", [](KeptHud& h) { h.picture->uvRect = Rect(0.3f, 0.25f, 0.5f, 0.5f); }},
    {"pictureTextureSwapped", [](KeptHud& h) {
         // Static for the same reason as the HUD's own photo: the kept and the fresh HUD must end
         // up with one and the same texture. Its size matches the first one, so only the texture
         // differs.
         static const std::shared_ptr<Texture2D> other = std::make_shared<Texture2D>(8, 8);
         h.picture->texture = other;
     }},
    {"pictureRecoloured", [](KeptHud& h) { h.picture->SetColor(Color(0.5f, 0.5f, 1, 1)); }},
    {"sameTextWrittenAgain", [](KeptHud& h) { h.label->SetText(h.label->text()); }, true},
    {"sameSizeWrittenAgain", [](KeptHud& h) { h.icon->rectTransform()->SetSizeDelta(h.icon->rectTransform()->sizeDelta()); }, true},
    {"labelEnlarged", [](KeptHud& h) { h.label->SetFontSize(26); }},
    {"labelBold", [](KeptHud& h) { h.label->SetFontStyle(FontStyle::Bold); }},
    {"labelAlignedRight", [](KeptHud& h) { h.label->SetAlignment(TextAnchor::MiddleRight); }},
    {"labelFitsItsBox", [](KeptHud& h) { h.label->SetResizeTextForBestFit(true); }},
    {"labelInTheBoldFace", [](KeptHud& h) { h.label->SetFont(Font::Default(true)); }},
    // The canvas's scale, which labels are baked at, from each of its inputs.
    {"canvasReferenceResized", [](KeptHud& h) { h.canvas->referenceResolution = {1280, 720}; }},
    {"canvasMatchesHeight", [](KeptHud& h) { h.canvas->matchWidthOrHeight = 1.f; }},
    {"canvasAtConstantSize", [](KeptHud& h) { h.canvas->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize; }},
    // A canvas added switched off to a branch cuts the branch out of its root's drawing.
    {"panelGivenASwitchedOffCanvas", [](KeptHud& h) {
         h.panel->gameObject()->AddComponent<Canvas>([](Canvas& c) { c.SetEnabled(false); });
     }},
};

class KeptQuads : public UiFixture, public testing::WithParamInterface<KeptChange> {};

// Compares two frames quad by quad in drawing order, so the same quads in another order count as
// different. Clips are optional: two missing clips are equal, and a missing one differs from any
// rectangle.
bool SameQuads(const std::vector<OverlayQuad>& a, const std::vector<OverlayQuad>& b) {
    // Besides being a quick answer, this keeps the index into b within range in the loop below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].texture != b[i].texture || a[i].clip != b[i].clip || a[i].clipRound != b[i].clipRound) return false;
        for (int k = 0; k < 4; ++k) {
            const OverlayVertex &x = a[i].corners[k], &y = b[i].corners[k];
            if (x.position != y.position || x.uv != y.uv || !(x.color == y.color)) return false;
        }
    }
    return true;
}

// Draws the HUD until its quads are kept, changes it, and compares the result with a HUD that had
// the change before its first frame. Anything kept too long shows up as a difference between got
// and want.
TEST_P(KeptQuads, showEveryChangeAsAFreshlyBuiltHudWould) {
    KeptHud kept = BuildKeptHud(*this);
    Step(3);  // drawn and kept
    // The frames are copied because lastFrame gives the newest frame after every Step, and three
    // different ones are compared further down.
    const std::vector<OverlayQuad> before = OverlayBatch::lastFrame();
    GetParam().change(kept);
    Step();
    const std::vector<OverlayQuad> got = OverlayBatch::lastFrame();
    Step();  // and the frame after, from what was kept
    EXPECT_TRUE(SameQuads(OverlayBatch::lastFrame(), got));

    // The old HUD has to be gone before the new one is drawn, so a frame runs after the
    // destruction. Otherwise the frame taken as want could hold the quads of both.
    Object::Destroy(kept.root);
    Step();
    KeptHud fresh = BuildKeptHud(*this);
    // The change comes before any Step, so the fresh HUD has never been drawn in its unchanged
    // form and has nothing old to reuse.
    GetParam().change(fresh);
    Step();
    const std::vector<OverlayQuad> want = OverlayBatch::lastFrame();
    // Two empty frames would compare as equal, so a HUD that draws nothing must stop the test
    // here.
    ASSERT_FALSE(want.empty());
    EXPECT_TRUE(SameQuads(got, want)) << got.size() << " quads against " << want.size();
    // For most entries this demands a visible difference from the frame before the change; for
    // those marked same it demands none.
    EXPECT_EQ(SameQuads(before, want), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(Table, KeptQuads, testing::ValuesIn(kKeptChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// The same changes while another graphic of the tree turns every frame, so the tree never
// stands whole and its other graphics are sent from what they kept, one by one.
class KeptQuadsBesideASpinner : public UiFixture, public testing::WithParamInterface<KeptChange> {
protected:
    Image* Spinner(const KeptHud& h) {
        // The spinner hangs under the HUD's root so that it belongs to the same tree. It is 40 x
        // 10 rather than square, so a quarter turn shows as well.
        Image* spinner = MakeImage("spinner", {.5f, .5f}, {.5f, .5f}, {-250, -150}, {40, 10}, h.root);
        spinner->SetColor(Color(1, 0.5f, 0, 1));
        return spinner;
    }
    static void Turn(Image* spinner, float degrees) {
        // The angle is absolute, not added to the last one. Going from 90 to 100 and back to 90
        // therefore restores the same pose, which the test needs when it compares two frames.
        spinner->transform()->SetLocalRotation(Quaternion::Euler(0, 0, degrees));
    }
};

TEST_P(KeptQuadsBesideASpinner, showEveryChangeAsAFreshlyBuiltHudWould) {
    KeptHud kept = BuildKeptHud(*this);
    Image* spinner = Spinner(kept);
    // The angles are 0, 10, 20 and 30 degrees, so the tree has something new in each frame while
    // the other graphics settle into what they keep.
    for (int frame = 0; frame < 4; ++frame) {
        Turn(spinner, 10.f * static_cast<float>(frame));
        Step();
    }
    GetParam().change(kept);
    Turn(spinner, 90.f);
    Step();
    const std::vector<OverlayQuad> got = OverlayBatch::lastFrame();
    // The turn to 100 degrees and back forces two more passes over the changed tree. The final
    // frame must equal got, with the spinner drawn anew and its neighbours sent from what they
    // kept.
    Turn(spinner, 100.f);
    Step();
    Turn(spinner, 90.f);
    Step();
    EXPECT_TRUE(SameQuads(OverlayBatch::lastFrame(), got)) << "the spinner back where it was, the rest as kept";

    Object::Destroy(kept.root);
    Step();
    KeptHud fresh = BuildKeptHud(*this);
    // The spinner is added before the change, just as for the kept HUD. Entries that reorder
    // siblings, such as panelBroughtToTheFront, then start from the same order in both.
    Image* freshSpinner = Spinner(fresh);
    GetParam().change(fresh);
    Turn(freshSpinner, 90.f);
    Step();
    const std::vector<OverlayQuad> want = OverlayBatch::lastFrame();
    EXPECT_TRUE(SameQuads(got, want)) << got.size() << " quads against " << want.size();
}

INSTANTIATE_TEST_SUITE_P(Table, KeptQuadsBesideASpinner, testing::ValuesIn(kKeptChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// A tree none of whose drawing inputs moved is sent whole; a change makes it look at its
// graphics again until a pass finds them all standing, and the same values written again
// change nothing.
struct WholeCase {
    const char* name;
    void (*change)(KeptHud& h);
    // One flag answers two questions: whether the root is still sent whole in the frame after the
    // change, and whether that frame's quads are the same as before.
    bool staysWhole;
};

// The entries that write the same value repeat constants from BuildKeptHud, such as the text
// WANTED, the stretched anchors and the picture's uvRect. If a constant changes there, it has to
// change here too, or the entry becomes a real change.
const WholeCase kWholeCases[] = {
    {"nothing", [](KeptHud&) {}, true},
    {"sameColour", [](KeptHud& h) { h.icon->SetColor(h.icon->color()); }, true},
    {"sameText", [](KeptHud& h) { h.insetLabel->SetText("WANTED"); }, true},
    {"sameAnchors", [](KeptHud& h) { h.fill->rectTransform()->SetAnchors({0, 0}, {1, 1}); }, true},
    {"sameSpriteBorder", [](KeptHud& h) { h.bar->sprite()->SetBorder(h.bar->sprite()->border()); }, true},
    {"colour", [](KeptHud& h) { h.icon->SetColor(Color(0, 1, 0, 1)); }, false},
    {"text", [](KeptHud& h) { h.insetLabel->SetText("WANTED 3"); }, false},
    {"size", [](KeptHud& h) { h.panel->rectTransform()->SetSizeDelta({180, 180}); }, false},
    {"pose", [](KeptHud& h) { h.icon->transform()->SetLocalPosition({1, 2, 0}); }, false},
    {"shadow", [](KeptHud& h) { h.shadow->effectDistance = {5, -5}; }, false},
    {"spriteBorder", [](KeptHud& h) { h.bar->sprite()->SetBorder({9, 9, 9, 9}); }, false},
    {"pictureUv", [](KeptHud& h) { h.picture->uvRect = Rect(0, 0, 1, 1); }, false},
    {"samePictureUv", [](KeptHud& h) { h.picture->uvRect = Rect(0.25f, 0.25f, 0.5f, 0.5f); }, true},
};

class WholeRoots : public UiFixture, public testing::WithParamInterface<WholeCase> {};

TEST_P(WholeRoots, aStandingTreeIsSentWholeUntilSomethingItIsDrawnFromChanges) {
    KeptHud h = BuildKeptHud(*this);
    Step(3);  // built, found standing, sent whole
    // The HUD holds two canvases but counts as one root, because the inset is drawn as part of the
    // outer canvas's tree.
    EXPECT_EQ(UIRenderer::Get().wholeRoots(), 1);
    const std::vector<OverlayQuad> before = OverlayBatch::lastFrame();
    GetParam().change(h);
    Step();
    // The count describes the latest frame only: a real change brings it down to 0 for this frame,
    // and it is expected back at 1 two frames later.
    EXPECT_EQ(UIRenderer::Get().wholeRoots(), GetParam().staysWhole ? 1 : 0);
    EXPECT_EQ(SameQuads(OverlayBatch::lastFrame(), before), GetParam().staysWhole);
    const std::vector<OverlayQuad> changed = OverlayBatch::lastFrame();
    Step(2);  // found standing again, then sent whole
    EXPECT_EQ(UIRenderer::Get().wholeRoots(), 1);
    // The quads sent whole must be those of the changed frame and not the ones kept before the
    // change.
    EXPECT_TRUE(SameQuads(OverlayBatch::lastFrame(), changed));
}

INSTANTIATE_TEST_SUITE_P(Table, WholeRoots, testing::ValuesIn(kWholeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A tint fading over time has no setter to tell: its tree is looked at every frame, and every
// frame shows the fade where it stands.
TEST_F(UiFixture, aFadingTintShowsEveryFrameOnAStandingCanvas) {
    // Without the font the label has no glyphs, and the test reads the colour of the first glyph's
    // quad.
    if (!Font::Default()) GTEST_SKIP() << "DejaVu Sans is not installed";
    GameObject* go = MakeRect("label", {.5f, .5f}, {.5f, .5f}, {}, {200, 40});
    Text* label = go->AddComponent<Text>([](Text& t) { t.SetText("FADING"); });
    Step(3);
    ASSERT_EQ(UIRenderer::Get().wholeRoots(), 1);
    label->CrossFadeAlpha(0.f, 0.5f, false);
    // Starting at 255 makes the very first frame of the fade prove itself: its alpha must already
    // be below full.
    std::uint8_t last = 255;
    // The ten frames have to fit inside the half-second fade. Once the fade is over the alpha
    // stops falling and the strict comparison below would fail.
    for (int frame = 0; frame < 10; ++frame) {
        Step();
        const std::vector<OverlayQuad>& quads = OverlayBatch::lastFrame();
        ASSERT_FALSE(quads.empty());
        const std::uint8_t alpha = quads.front().corners[0].color.a;
        EXPECT_LT(alpha, last) << "frame " << frame;
        // The label's current colour is rounded to bytes in the same way as the quad's, so the two
        // can be compared exactly. A quad that lagged one frame behind would show here.
        EXPECT_EQ(alpha, Color32(label->drawColor()).a) << "frame " << frame;
        last = alpha;
    }
    EXPECT_EQ(UIRenderer::Get().wholeRoots(), 0);
    Step(60);  // the fade is over: the tree stands again, still at the fade's end
    EXPECT_EQ(UIRenderer::Get().wholeRoots(), 1);
    // The label still sends quads at zero alpha, so there is a front quad to read. This differs
    // from a CanvasGroup at zero, which drops its branch from the frame.
    EXPECT_EQ(OverlayBatch::lastFrame().front().corners[0].color.a, 0);
}

// World-space canvases keep their quads too while the camera's mapping is unchanged, and
// drop a quad by the depth of its corners before projecting the rest. After each change the
// frame must hold what a sign built with that change from the start draws, and each of the
// label's quads must be the camera's own projection of its corners, dropped exactly when a
// corner lies behind the camera.
struct KeptSign {
    GameObject* root;
    Image* plate;  // with a shadow
    Shadow* shadow;
    Text* letters;
};

KeptSign BuildKeptSign(UiFixture& f) {
    KeptSign s{};
    s.root = GameObject::Create("sign");
    s.root->AddComponent<Canvas>([](Canvas& c) { c.renderMode = Canvas::RenderMode::WorldSpace; });
    s.root->GetComponent<Canvas>()->rectTransform()->SetSizeDelta({400, 100});
    s.root->transform()->SetPosition({0.2f, 0.1f, 10});
    // The 400 x 100 canvas measures 4 x 1 world units at this scale. The cameraAmongTheLetters
    // case depends on that size and on the sign's position.
    s.root->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    s.plate = f.MakeImage("plate", {.5f, .5f}, {.5f, .5f}, {}, {400, 100}, s.root);
    s.plate->SetColor(Color(0.1f, 0.2f, 0.5f, 1));
    s.shadow = s.plate->gameObject()->AddComponent<Shadow>([](Shadow& sh) { sh.effectDistance = {3, -3}; });
    GameObject* letters = f.MakeRect("letters", {.5f, .5f}, {.5f, .5f}, {}, {380, 80}, s.root);
    s.letters = letters->AddComponent<Text>([](Text& t) {
        t.SetText("DOWNTOWN GARAGE");
        t.SetFontSize(40);
        t.SetAlignment(TextAnchor::MiddleCenter);
    });
    return s;
}

Camera* SignCamera() {
    // An existing main camera is reused, so the scene does not end up with two candidates for the
    // one the sign follows.
    if (Camera* cam = Camera::main()) return cam;
    GameObject* go = GameObject::Create("cam");
    go->SetTag("MainCamera");
    return go->AddComponent<Camera>();
}

struct SignChange {
    const char* name;
    // The sign is rebuilt between the two runs of a change but the camera is not. Changes to the
    // camera must therefore set absolute values, so that the second run leaves it as the first
    // did.
    void (*change)(KeptSign& s, Camera& cam);
    bool partly = false;  // some of the letters behind the camera
};

const SignChange kSignChanges[] = {
    {"nothing", [](KeptSign&, Camera&) {}},
    {"cameraMoved", [](KeptSign&, Camera& c) { c.transform()->SetPosition({0.4f, -0.2f, 1.5f}); }},
    {"cameraTurned", [](KeptSign&, Camera& c) { c.transform()->SetEulerAngles({3, -4, 1}); }},
    {"lensChanged", [](KeptSign&, Camera& c) { c.fieldOfView = 45; }},
    {"viewportChanged", [](KeptSign&, Camera& c) { c.rect = Rect(0.1f, 0.1f, 0.7f, 0.8f); }},
    {"screenResized", [](KeptSign&, Camera&) { Screen::ReportSize(1000, 600); }},
    {"signMoved", [](KeptSign& s, Camera&) { s.root->transform()->SetPosition({-0.5f, 0.3f, 8}); }},
    {"signFacesAway", [](KeptSign& s, Camera&) { s.root->transform()->SetEulerAngles({0, 180, 0}); }},
    {"signBehindTheCamera", [](KeptSign& s, Camera&) { s.root->transform()->SetPosition({0, 0, -10}); }},
    {"cameraAmongTheLetters",
     [](KeptSign&, Camera& c) {
         // The camera stands 0.05 in front of the sign's centre and looks almost along it to the
         // right. A point dx to the right of the centre has a depth proportional to dx + 0.05 *
         // 0.25, so everything further left than about 0.0125 lies behind. The plate and its
         // shadow start two units to the left and are dropped whole, while the letters on the
         // right remain.
         c.transform()->SetPosition({0.2f, 0.1f, 9.95f});
         c.transform()->SetRotation(Quaternion::LookRotation({1.f, 0.f, 0.25f}));
     },
     true},
    {"lettersChanged", [](KeptSign& s, Camera&) { s.letters->SetText("UPTOWN GARAGE"); }},
    {"lettersBoxNarrowed", [](KeptSign& s, Camera&) { s.letters->rectTransform()->SetSizeDelta({200, 80}); }},
    {"plateTurnedOnItsOwn", [](KeptSign& s, Camera&) { s.plate->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 5)); }},
    {"signPivotMoved", [](KeptSign& s, Camera&) { s.root->GetComponent<RectTransform>()->SetPivot({0, 0}); }},
    {"shadowRecoloured", [](KeptSign& s, Camera&) { s.shadow->effectColor = Color(1, 0, 0, 0.5f); }},
    {"faded", [](KeptSign& s, Camera&) { s.root->AddComponent<CanvasGroup>()->alpha = 0.5f; }},
    {"plateRecoloured", [](KeptSign& s, Camera&) { s.plate->SetColor(Color(0.6f, 0.1f, 0.1f, 1)); }},
    // The sign follows whichever camera is the main one at the time it is drawn.
    {"mainCameraReplaced", [](KeptSign&, Camera& c) {
         // On its second run this switches off a camera that is already off and adds another new
         // one. Both new cameras get the same pose and lens, so it makes no difference to the
         // picture which of them is the main one.
         c.gameObject()->SetActive(false);
         GameObject* go = GameObject::Create("second cam");
         go->SetTag("MainCamera");
         go->AddComponent<Camera>()->transform()->SetPosition({0.3f, 0.f, 2.f});
     }},
};

class KeptSignQuads : public UiFixture, public testing::WithParamInterface<SignChange> {
protected:
    void SetUp() override {
        // The base runs first because it creates the canvasObject that is switched off below.
        UiFixture::SetUp();
        if (!Font::Default()) GTEST_SKIP() << "DejaVu Sans is not installed";
        canvasObject->SetActive(false);  // only the sign is drawn
    }
};

// A graphic's quads as the camera projects them, corner by corner: the slow form. Nothing
// from a graphic seen from its back; a quad with any corner behind the camera is dropped.
using ScreenQuads = std::vector<std::array<Vector2, 4>>;
// The offset is in the graphic's own units and moves its whole mesh, which is how a shadow's copy
// is worked out. Results are appended to out, so several graphics can be collected in drawing
// order.
void ThroughCamera(const Graphic& g, const Camera& cam, Vector3 offset, ScreenQuads& out) {
    UIMesh mesh;
    g.PopulateMesh(mesh);
    const Matrix4x4 toWorld = g.transform()->localToWorldMatrix();
    // The graphic's origin and the ends of its unit x and y axes are projected to find out which
    // way it faces on screen.
    const Vector3 o = cam.WorldToScreenPoint(toWorld.MultiplyPoint3x4(Vector3::zero));
    const Vector3 x = cam.WorldToScreenPoint(toWorld.MultiplyPoint3x4({1, 0, 0}));
    const Vector3 y = cam.WorldToScreenPoint(toWorld.MultiplyPoint3x4({0, 1, 0}));
    // Points behind the camera do not project to usable screen positions, so facing is judged only
    // when all three lie in front. Otherwise the quads are left to the depth check on each corner.
    if (o.z > 0 && x.z > 0 && y.z > 0) {
        const Vector2 a{x.x - o.x, x.y - o.y}, b{y.x - o.x, y.y - o.y};
        // The sign of the cross product tells the side. Axes (1, 0) and (0, 1) give 1 and are seen
        // from the front; turned by 180 degrees the x axis becomes (-1, 0), which gives -1 and
        // ends here. A graphic seen exactly edge-on gives 0 and is kept.
        if (a.x * b.y - a.y * b.x < 0.f) return;
    }
    const auto& v = mesh.vertices();
    // The mesh holds four vertices per quad. Writing the test as q + 3 < size also covers an empty
    // mesh, where size - 3 would wrap round because the type is unsigned.
    for (std::size_t q = 0; q + 3 < v.size(); q += 4) {
        std::array<Vector2, 4> p;
        bool inFront = true;
        for (int i = 0; i < 4; ++i) {
            // The offset is added before the world matrix is applied, so a shadow slides within
            // the sign's plane and is scaled and turned with it.
            const Vector3 s = cam.WorldToScreenPoint(toWorld.MultiplyPoint3x4(v[q + i].position + offset));
            p[i] = {s.x, s.y};
            inFront = inFront && s.z > 0.f;
        }
        if (inFront) out.push_back(p);
    }
}

ScreenQuads SignThroughCamera(const KeptSign& s, const Camera& cam) {
    ScreenQuads out;
    // The order here has to be the order of drawing, shadow, plate and then letters, because the
    // test pairs these quads with the renderer's by index.
    ThroughCamera(*s.plate, cam, {s.shadow->effectDistance.x, s.shadow->effectDistance.y, 0.f}, out);
    ThroughCamera(*s.plate, cam, Vector3::zero, out);
    ThroughCamera(*s.letters, cam, Vector3::zero, out);
    return out;
}

TEST_P(KeptSignQuads, showEveryChangeAsAFreshSignWouldAndAsTheCameraProjects) {
    Camera* cam = SignCamera();
    KeptSign kept = BuildKeptSign(*this);
    Step(3);
    const std::vector<OverlayQuad> before = OverlayBatch::lastFrame();
    ASSERT_FALSE(before.empty());
    GetParam().change(kept, *cam);
    Step();
    const std::vector<OverlayQuad> got = OverlayBatch::lastFrame();
    Step();
    EXPECT_TRUE(SameQuads(OverlayBatch::lastFrame(), got)) << "the next frame, from what was kept";

    // Every quad where the camera's own projection puts it, and only those wholly in front.
    const Camera* seen = Camera::main();
    // The camera is looked up again after the change, since mainCameraReplaced switches off the
    // one that cam points to.
    ASSERT_NE(seen, nullptr);
    const ScreenQuads slow = SignThroughCamera(kept, *seen);
    const std::size_t letters = kept.letters->Generate().glyphs.size();
    // This makes sure the case does what it is for: at least one quad survives, and fewer than
    // there are glyphs. If all or none were left, the dropping of single quads would go untested.
    if (GetParam().partly) {
        EXPECT_GT(slow.size(), 0u);
        EXPECT_LT(slow.size(), letters) << "some letters lie behind the camera";
    }
    // Besides checking how many quads were dropped, this stops the test before the loop could read
    // past the end of got.
    ASSERT_EQ(got.size(), slow.size());
    for (std::size_t i = 0; i < slow.size(); ++i) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(got[i].corners[k].position.x, slow[i][k].x) << "quad " << i << " corner " << k;
            EXPECT_EQ(got[i].corners[k].position.y, slow[i][k].y) << "quad " << i << " corner " << k;
        }
    }

    Object::Destroy(kept.root);
    Step();
    KeptSign fresh = BuildKeptSign(*this);
    GetParam().change(fresh, *cam);
    Step();
    const std::vector<OverlayQuad> want = OverlayBatch::lastFrame();
    // There is no check for an empty frame here, because a sign behind the camera or facing away
    // rightly draws nothing.
    EXPECT_TRUE(SameQuads(got, want)) << got.size() << " quads against " << want.size();
    // Every entry but the first has to alter the picture, so a change without visible effect fails
    // here.
    EXPECT_EQ(SameQuads(before, want), std::string(GetParam().name) == "nothing");
}

INSTANTIATE_TEST_SUITE_P(Table, KeptSignQuads, testing::ValuesIn(kSignChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- pixels ----------------------------------------------------------------------------

class UiPixels : public GlTestScene {
protected:
    void SetUp() override {
        GlTestScene::SetUp();
        // A skip inside the base's SetUp only returns from that function, so it has to be asked
        // for here before the scene is built any further.
        if (IsSkipped()) return;
        if (!Font::Default()) GTEST_SKIP() << "DejaVu Sans is not installed";
        GameObject* c = GameObject::Create("cam");
        c->AddComponent<Camera>([](Camera& k) {
            // Clearing to solid black gives the tests a known background: uncovered pixels are
            // black, and the soft edges of glyphs blend towards it.
            k.clearFlags = CameraClearFlags::SolidColor;
            k.backgroundColor = Color::black;
        });
        canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<Canvas>();
    }
    GameObject* canvasObject = nullptr;
};

TEST_F(UiPixels, textWithAColourTagDrawsInTwoColours) {
    GameObject* go = GameObject::Create("label");
    go->transform()->SetParent(canvasObject->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    // Full anchors with a zero size delta make the label fill the whole canvas, so the line of
    // text starts at the left edge.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    go->AddComponent<Text>([](Text& t) {
        t.SetText("WWWW<color=#ff0000>WWWW</color>");
        t.SetFontSize(40);
        t.SetAlignment(TextAnchor::MiddleLeft);
        t.SetColor(Color::white);
    });
    Step();
    // Sort the frame's pixels by colour; rows come top first.
    const std::vector<std::uint8_t> frame = Frame();
    // There are four bytes per pixel. The size is asserted first because the loop below indexes
    // the buffer by the screen's dimensions.
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(kWidth) * kHeight * 4);
    int white = 0, red = 0, other = 0;
    // Both start at the far end from where they will move: the last white column grows from 0 and
    // the first red one shrinks from the screen's width. The counts checked below show that each
    // was really set.
    int lastWhiteX = 0, firstRedX = kWidth;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const int r = frame[i * 4], g = frame[i * 4 + 1], b = frame[i * 4 + 2];
        const int x = i % kWidth;
        // The thresholds leave room for rounding, so only pixels well inside a glyph count as
        // white or red. Softer ones fall to the blend rule.
        const bool isWhite = r > 200 && g > 200 && b > 200;
        const bool isRed = r > 200 && g < 40 && b < 40;
        // Edge pixels blend a glyph's colour with the black behind: grey or dark red.
        const bool blend = (r == g && g == b) || (g < 40 && b < 40);
        if (isWhite) {
            ++white;
            lastWhiteX = std::max(lastWhiteX, x);
        } else if (isRed) {
            ++red;
            firstRedX = std::min(firstRedX, x);
        } else if (!blend && r + g + b > 30) {
            // Counts colours that neither white nor red over black can give. A pink such as (255,
            // 128, 128) lands here, being neither grey nor low in green and blue; pixels whose
            // channels add up to 30 or less are ignored as nearly black.
            ++other;
        }
    }
    EXPECT_GT(white, 150) << "the untagged part is white";
    EXPECT_GT(red, 150) << "the tagged part is red";
    EXPECT_EQ(other, 0) << "no third colour";
    // The red glyphs come after the white ones.
    EXPECT_LT(lastWhiteX, firstRedX);
}

TEST_F(UiPixels, aRoundedPanelIsSolidInsideAndClearAtItsCorners) {
    GameObject* go = GameObject::Create("panel");
    go->transform()->SetParent(canvasObject->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta({200, 100});
    auto* img = go->AddComponent<Image>();
    img->SetSprite(SpriteFactory::Get().RoundedRect(20));
    img->SetType(Image::Type::Sliced);
    img->SetColor(Color::green);
    Step();
    // The panel spans x 60..260, y 40..140 on the 320 x 180 test screen.
    EXPECT_EQ(Pixel(160, 90), Color32(0, 255, 0, 255));
    // Two pixels in from the left edge and halfway up, this lies on the straight part between two
    // corners, where the panel must already be at full strength.
    EXPECT_EQ(Pixel(62, 90).g, 255) << "the straight edge is solid";
    // One pixel in from both edges, this is inside the panel's rectangle but outside the curve, so
    // the camera's black background shows through.
    EXPECT_EQ(Pixel(61, 41), Color32(0, 0, 0, 255)) << "the corner is cut round";
}

}  // namespace
