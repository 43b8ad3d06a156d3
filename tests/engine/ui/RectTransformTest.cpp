/*
 * Checks how a RectTransform turns anchors, pivot, offsets and size into corners on the screen,
 * and that its answers stay right as things around it change. Most tests build rectangles on the
 * fixture's canvas, call a setter and compare world corners with pixels worked out by hand for a
 * 1280 x 720 screen. Tables cover anchor layouts, poses of an object above the canvas, and changes
 * made after rect() was already asked. Where the screen or the canvas's parent changes, a frame
 * step comes before the corners are read.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "UiFixture.h"

namespace {

// Corners carry a z, which is left out of the comparison.
void ExpectNear(Vector3 got, Vector2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

struct AnchorCase {
    const char* name;
    // The size is a size delta: it is added to the span between the anchors, so it is the full
    // size only where both anchors meet, and a negative value insets a stretched rectangle.
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Vector2 lowerLeft, upperRight;  // screen pixels on a 1280x720 screen at scale 1
};

class Anchors : public UiFixture, public testing::WithParamInterface<AnchorCase> {};

TEST_P(Anchors, placeTheRectangleInTheParent) {
    const AnchorCase& c = GetParam();
    GameObject* go = MakeRect("r", {}, c.pivot, {}, {});
    auto* rt = go->GetComponent<RectTransform>();
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetSizeDelta(c.size);
    rt->SetAnchoredPosition(c.position);
    // Corners run from the lower left by way of the upper left to the upper right and end at the
    // lower right, so 0 and 2 fix the whole box.
    const auto corners = rt->GetWorldCorners();
    ExpectNear(corners[0], c.lowerLeft, "lower left");
    ExpectNear(corners[2], c.upperRight, "upper right");
}

// In the stretched row the anchors span 1280 x 720 and the delta of -40, -20 leaves 1240 x 700,
// centred: 20 to 1260 and 10 to 710. In the top band row the pivot is on the top edge, so an
// offset of -5 puts the top at 715 and the height of 60 puts the bottom at 655.
const AnchorCase kAnchors[] = {
    {"centredPivotSitsOnTheCentre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {}, {100, 50},
     {590, 335}, {690, 385}},
    {"bottomRightCornerInsetByTheOffset", {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {120, 80},
     {1140, 20}, {1260, 100}},
    {"topLeftPivotHangsDown", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {200, 30}, {10, 680},
     {210, 710}},
    {"stretchedFillsTheParentLessTheSizeDelta", {0, 0}, {1, 1}, {.5f, .5f}, {}, {-40, -20},
     {20, 10}, {1260, 710}},
    {"stretchedAcrossTheTopBand", {0, 1}, {1, 1}, {.5f, 1}, {0, -5}, {0, 60}, {0, 655},
     {1280, 715}},
};

INSTANTIATE_TEST_SUITE_P(Table, Anchors, testing::ValuesIn(kAnchors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, anchorsKeepABottomRightButtonInTheCornerAcrossTwoScreenSizes) {
    canvas->uiScaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1280, 720};
    // A match of 1 scales by height alone: 1080 / 720 = 1.5, although the width grew by 2400 /
    // 1280 = 1.875. The button's corner is then expected at 2370, 30.
    canvas->matchWidthOrHeight = 1.f;
    auto* button = MakeImage("fire", {1, 0}, {1, 0}, {-20, 20}, {120, 120});
    struct Size {
        int w, h;
        float scale;
    };
    for (const Size s : {Size{1280, 720, 1.f}, Size{2400, 1080, 1.5f}}) {
        Screen::SetResolution(s.w, s.h, true);
        Step();
        const auto corners = button->rectTransform()->GetWorldCorners();
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        // The button's own bottom-right corner stays 20 units in from the screen's.
        EXPECT_NEAR(corners[3].x, s.w - 20 * s.scale, 1e-2f);
        EXPECT_NEAR(corners[3].y, 20 * s.scale, 1e-2f);
        EXPECT_NEAR(corners[2].y - corners[3].y, 120 * s.scale, 1e-2f) << "scaled with the screen";
        // The touch is 30 units in from both screen edges, so 10 units inside the button's own
        // corner.
        EXPECT_TRUE(events().RaycastAll({s.w - 30 * s.scale, 30 * s.scale}).size() == 1)
            << "and a touch there finds it";
    }
}

TEST_F(UiFixture, writingTheTransformMovesTheAnchoredPosition) {
    GameObject* go = MakeRect("marker", {0, 0}, {.5f, .5f}, {}, {10, 10});
    auto* rt = go->GetComponent<RectTransform>();
    // With the anchor at the screen's lower left and one pixel per unit, the anchored position
    // must read the same as the point written here.
    go->transform()->SetPosition({300, 200, 0});  // a marker put on a screen point
    EXPECT_EQ(rt->anchoredPosition(), Vector2(300, 200));
    rt->SetSizeDelta({20, 20});  // later edits keep the new place
    const auto corners = rt->GetWorldCorners();
    ExpectNear(corners[0], {290, 190}, "moved by the transform, resized by the rect");
}

TEST_F(UiFixture, aRectangleAddedToAPlacedObjectKeepsItsPlace) {
    // The object has no parent and no rectangle yet. Adding one must take x and y over as the
    // anchored position, and z must survive both that and later moves in the plane.
    GameObject* sign = GameObject::Create("sign");
    sign->transform()->SetPosition({3.f, 2.f, 5.f});
    auto* rt = sign->AddComponent<RectTransform>();
    rt->SetSizeDelta({170, 44});
    Step();
    EXPECT_EQ(sign->transform()->position(), Vector3(3.f, 2.f, 5.f));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(3.f, 2.f));
    rt->SetAnchoredPosition({1.f, 1.f});
    EXPECT_EQ(sign->transform()->position(), Vector3(1.f, 1.f, 5.f));
}

TEST_F(UiFixture, offsetsMoveOneCornerAndKeepTheOther) {
    GameObject* go = MakeRect("panel", {}, {.5f, .5f}, {}, {});
    auto* rt = go->GetComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    // Each setter moves one corner only; the second call would spoil the first if it shifted the
    // whole rectangle. The far corner ends at 1280 - 30, 720 - 40.
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    const auto corners = rt->GetWorldCorners();
    ExpectNear(corners[0], {10, 20}, "lower left");
    ExpectNear(corners[2], {1250, 680}, "upper right");
    EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));
}

TEST_F(UiFixture, insetFromAnEdgeAnchorsToThatEdge) {
    GameObject* go = MakeRect("bar", {}, {.5f, .5f}, {}, {50, 50});
    auto* rt = go->GetComponent<RectTransform>();
    // Each call settles one axis and must leave the other alone. The top inset gives y from 720 -
    // 10 - 40 = 670 to 710, the right one x from 1280 - 5 - 100 = 1175 to 1275.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 40);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 5, 100);
    const auto corners = rt->GetWorldCorners();
    ExpectNear(corners[0], {1175, 670}, "lower left");
    ExpectNear(corners[2], {1275, 710}, "upper right");
}

TEST_F(UiFixture, childrenFollowTheirParentsRectangle) {
    GameObject* panel = MakeRect("panel", {.5f, .5f}, {.5f, .5f}, {}, {400, 200});
    GameObject* label = MakeRect("label", {1, 1}, {1, 1}, {-10, -10}, {100, 20}, panel);
    // No step follows: the label must see its parent's new size when its corners are next asked
    // for.
    panel->GetComponent<RectTransform>()->SetSizeDelta({600, 300});
    const auto corners = label->GetComponent<RectTransform>()->GetWorldCorners();
    ExpectNear(corners[2], {640 + 300 - 10, 360 + 150 - 10}, "upper right follows the panel");
}

TEST_F(UiFixture, screenPointToLocalPointUndoesRotationAndScale) {
    // The centre is at 740, 360. Turned by 90 degrees and doubled, the 200 x 100 dial covers x 640
    // to 840 and y 160 to 560. The point 40 pixels above the centre is therefore 20 units along
    // local x, and the two containment checks would both flip if the rotation were ignored.
    GameObject* go = MakeRect("dial", {.5f, .5f}, {.5f, .5f}, {100, 0}, {200, 100});
    go->transform()->SetLocalEulerAngles({0, 0, 90});
    go->transform()->SetLocalScale({2, 2, 1});
    auto* rt = go->GetComponent<RectTransform>();
    // Local +x now points up the screen, two pixels per unit.
    const auto local =
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {740, 400}, nullptr);
    ASSERT_TRUE(local.has_value());
    EXPECT_NEAR(local->x, 20.f, 1e-3f);
    EXPECT_NEAR(local->y, 0.f, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {740, 550}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {900, 360}, nullptr));
}

// An overlay canvas is the screen wherever its object hangs in the scene: a mini-game keeps
// its controls under the venue it belongs to, far from the world's origin.
struct ParentPose {
    const char* name;
    Vector3 position, euler, scale;
};

class OverlayUnderAParent : public UiFixture, public testing::WithParamInterface<ParentPose> {};

TEST_P(OverlayUnderAParent, stillCoversTheScreen) {
    const ParentPose& c = GetParam();
    GameObject* venue = GameObject::Create("venue");
    venue->transform()->SetPosition(c.position);
    venue->transform()->SetEulerAngles(c.euler);
    venue->transform()->SetLocalScale(c.scale);
    // From here the canvas hangs under the venue, so the venue's position, turn and scale would
    // all show in the corners if the overlay took them on.
    canvasObject->transform()->SetParent(venue->transform(), false);
    auto* button = MakeImage("exit", {1, 1}, {1, 1}, {-20, -20}, {100, 60});
    Step();
    const auto corners = button->rectTransform()->GetWorldCorners();
    ExpectNear(corners[2], {1260, 700}, "top right, 20 in from the screen's corner");
    ExpectNear(corners[0], {1160, 640}, "its own size");
    EXPECT_EQ(events().RaycastAll({1200, 670}).size(), 1u) << "a touch there finds it";
    // Moving the venue afterwards leaves the overlay where it is.
    venue->transform()->SetPosition(c.position + Vector3(40, -7, 300));
    Step();
    ExpectNear(button->rectTransform()->GetWorldCorners()[2], {1260, 700}, "after the venue moved");
}

// The first row is the plain case; the others add distance, then a turn, then scale, so a failing
// row hints at which part of the pose leaks through.
const ParentPose kParentPoses[] = {
    {"atTheOrigin", {}, {}, {1, 1, 1}},
    {"movedOutOnAHillside", {-120, 37.5f, 420}, {}, {1, 1, 1}},
    {"turnedToFaceTheHole", {10, 2, -5}, {0, 183, 0}, {1, 1, 1}},
    {"scaledUp", {5, 0, 5}, {0, 30, 0}, {2, 2, 2}},
};

INSTANTIATE_TEST_SUITE_P(Table, OverlayUnderAParent, testing::ValuesIn(kParentPoses),
                         [](const auto& info) { return std::string(info.param.name); });

// A rectangle keeps what rect() worked out until some rectangle changes shape or some
// transform changes parent. After each change below, a rectangle that was asked before must
// answer what the same tree built with that change from the start answers.
struct KeptTree {
    GameObject* frame;   // on the canvas
    GameObject* panel;   // stretched inside the frame, 20 in from each edge
    GameObject* plain;   // a plain object inside the panel, no rectangle of its own
    GameObject* fill;    // stretched inside the panel
    GameObject* loose;   // stretched, under the plain object
    GameObject* other;   // another frame, of another size
};

// Called once for the tree that gets changed late and once for the one changed at the start, so
// both begin alike. The frame of 400 x 300 gives a panel of 360 x 260 and a fill of 350 x 254.
KeptTree BuildKeptTree(UiFixture& f) {
    KeptTree k{};
    k.frame = f.MakeRect("frame", {.5f, .5f}, {.5f, .5f}, {}, {400, 300});
    k.panel = f.MakeRect("panel", {}, {.5f, .5f}, {}, {-40, -40}, k.frame);
    k.panel->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    k.fill = f.MakeRect("fill", {}, {.25f, .75f}, {}, {-10, -6}, k.panel);
    k.fill->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    k.plain = GameObject::Create("plain");
    k.plain->transform()->SetParent(k.panel->transform(), false);
    k.loose = f.MakeRect("loose", {}, {.5f, .5f}, {}, {8, 8}, k.plain);
    k.loose->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    k.other = f.MakeRect("other", {.5f, .5f}, {.5f, .5f}, {}, {90, 70});
    return k;
}

struct KeptRectChange {
    // Must alter the rectangle of fill or loose; the test fails a row that alters neither, unless
    // it is the one named "nothing".
    const char* name;
    void (*change)(KeptTree& k);
};

RectTransform* RectOf(GameObject* go) { return go->GetComponent<RectTransform>(); }

const KeptRectChange kKeptRectChanges[] = {
    {"nothing", [](KeptTree&) {}},
    {"frameResized", [](KeptTree& k) { RectOf(k.frame)->SetSizeDelta({520, 180}); }},
    {"panelAnchorsMoved", [](KeptTree& k) { RectOf(k.panel)->SetAnchors({.5f, 0}, {1, .5f}); }},
    {"panelOffsetsMoved", [](KeptTree& k) { RectOf(k.panel)->SetOffsetMax({-5, -60}); }},
    {"panelInsetFromAnEdge", [](KeptTree& k) { RectOf(k.panel)->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 4, 70); }},
    {"panelSizedAlongOneAxis", [](KeptTree& k) { RectOf(k.panel)->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 33); }},
    {"fillPivotMoved", [](KeptTree& k) { RectOf(k.fill)->SetPivot({1, 0}); }},
    {"fillMovedUnderAnotherFrame", [](KeptTree& k) { k.fill->transform()->SetParent(k.other->transform(), false); }},
    {"plainObjectGivenARectangle", [](KeptTree& k) {
         // The loose rectangle's direct parent becomes a rectangle here, so an answer kept from
         // before has the wrong parent behind it although nobody touched loose itself.
         auto* rt = k.plain->AddComponent<RectTransform>();
         rt->SetAnchors({0, 0}, {.5f, 1});
         rt->SetSizeDelta({0, 0});
     }},
};

class KeptRects : public UiFixture, public testing::WithParamInterface<KeptRectChange> {};

TEST_P(KeptRects, answerEveryChangeAsAFreshlyBuiltTreeWould) {
    KeptTree kept = BuildKeptTree(*this);
    Step();
    // Asking now is what makes the rectangles keep an answer; without it the later reads would be
    // worked out for the first time and could not be stale.
    const Rect before[] = {RectOf(kept.fill)->rect(), RectOf(kept.loose)->rect()};
    GetParam().change(kept);
    // Read before any step, so the change itself has to make the kept answers void; the read after
    // the step checks that a frame does not bring old ones back.
    const Rect got[] = {RectOf(kept.fill)->rect(), RectOf(kept.loose)->rect()};
    Step();
    const Rect afterFrame[] = {RectOf(kept.fill)->rect(), RectOf(kept.loose)->rect()};

    // Built on the same canvas and changed before its rectangles are asked here, to give the
    // reference answers.
    KeptTree fresh = BuildKeptTree(*this);
    GetParam().change(fresh);
    const Rect want[] = {RectOf(fresh.fill)->rect(), RectOf(fresh.loose)->rect()};
    const bool nothing = std::string(GetParam().name) == "nothing";
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "fill" : "loose");
        EXPECT_EQ(got[i], want[i]);
        EXPECT_EQ(afterFrame[i], want[i]);
    }
    // Each change reaches at least one of the two.
    EXPECT_EQ(before[0] == want[0] && before[1] == want[1], nothing);
}

INSTANTIATE_TEST_SUITE_P(Table, KeptRects, testing::ValuesIn(kKeptRectChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, aKeptRectangleFollowsTheScreenItsCanvasCovers) {
    GameObject* bar = MakeRect("bar", {}, {.5f, .5f}, {}, {-100, -50});
    auto* rt = bar->GetComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    // Nothing on the bar is written from here on; only the screen changes. Its size is the screen
    // less 100 x 50, so 1180 x 670 and then 700 x 550.
    Screen::SetResolution(1280, 720, true);
    Step();
    EXPECT_EQ(rt->rect().size(), Vector2(1180, 670));
    Screen::SetResolution(800, 600, true);
    Step();
    EXPECT_EQ(rt->rect().size(), Vector2(700, 550));
}

}  // namespace
