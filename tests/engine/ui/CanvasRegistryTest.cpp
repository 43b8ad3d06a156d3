/*
 * Checks what the UI keeps from frame to frame: laid-out trees, the draw order of root canvases,
 * the list of drawn elements and each canvas's root. The tests settle a scene, record a count or a
 * result, make a change and look again, some at once and some after a frame. Layout work is
 * measured by the pass counts of a changed canvas and an untouched one; draw order and roots are
 * compared with a plain recomputation done in the test. Most changes are table rows that receive
 * the running scene, so another input is covered by adding a row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Font.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "UiFixture.h"

namespace {

// Two overlay canvases. The fixture's canvas holds a 400 x 300 panel whose vertical group
// stacks a label, a sized element, a hidden element and a last one; the second canvas holds
// a group of its own. A frame lays out only the trees whose layout inputs changed.
class CanvasLayouts : public UiFixture {
public:
    // The base SetUp comes first because MakeRect and `canvas` depend on it. The three frames at
    // the end let the first layouts happen here, so the counts a test records start from a settled
    // scene.
    void SetUp() override {
        UiFixture::SetUp();
        panel = MakeRect("panel", {.5f, .5f}, {.5f, .5f}, {}, {400, 300});
        group = panel->AddComponent<VerticalLayoutGroup>([](VerticalLayoutGroup& g) {
            // Spare height is not shared out, so the children stack at the heights they ask for
            // and a change in one shows in where `last` ends up.
            g.childForceExpandHeight = false;
        });
        label = MakeRect("label", {.5f, .5f}, {.5f, .5f}, {}, {10, 10}, panel)->AddComponent<Text>(
            [](Text& t) { t.SetText("one line"); });
        sized = Element("sized", 40);
        hidden = Element("hidden", 40)->gameObject();
        // Kept in the tree but inactive, so one of the rows can bring it into the stack above
        // `last`.
        hidden->SetActive(false);
        last = Element("last", 40)->gameObject();

        GameObject* otherObject = GameObject::Create("Other canvas");
        other = otherObject->AddComponent<Canvas>();
        GameObject* otherPanel = GameObject::Create("other panel");
        otherPanel->transform()->SetParent(otherObject->transform(), false);
        otherPanel->AddComponent<RectTransform>()->SetSizeDelta({200, 200});
        otherPanel->AddComponent<VerticalLayoutGroup>();
        GameObject* item = GameObject::Create("other item");
        item->transform()->SetParent(otherPanel->transform(), false);
        item->AddComponent<RectTransform>();
        item->AddComponent<LayoutElement>()->preferredHeightValue = 20;
        Step(3);
    }
    // Adds a child to the panel that asks for the given height. Its own 10 x 10 size does not set
    // its height while the group controls heights; the rectangleSetter row is the one that turns
    // this control off.
    LayoutElement* Element(const std::string& name, float height) {
        GameObject* go = MakeRect(name, {.5f, .5f}, {.5f, .5f}, {}, {10, 10}, panel);
        return go->AddComponent<LayoutElement>([&](LayoutElement& e) { e.preferredHeightValue = height; });
    }
    // Corner 1 is the top left one. Its y shifts when something stacked above `last` grows,
    // shrinks, appears or goes away, so one number stands for the whole column.
    float LastTop() const { return last->GetComponent<RectTransform>()->GetWorldCorners()[1].y; }
    // The second measure, for changes that widen the label but may leave the column's height as it
    // was.
    float LabelWidth() const { return label->rectTransform()->rect().width; }

    GameObject* panel = nullptr;
    VerticalLayoutGroup* group = nullptr;
    Text* label = nullptr;
    LayoutElement* sized = nullptr;
    GameObject* hidden = nullptr;
    GameObject* last = nullptr;
    // The control tree. A change on the fixture's canvas must leave its pass count alone; the
    // screen resize is the one test that expects it to move.
    Canvas* other = nullptr;
};

TEST_F(CanvasLayouts, steadyFramesLayOutNothing) {
    const int mine = canvas->layoutPasses(), theirs = other->layoutPasses();
    Step(10);
    EXPECT_EQ(canvas->layoutPasses(), mine);
    EXPECT_EQ(other->layoutPasses(), theirs);
}

// A HUD writes its labels every frame, mostly with what they already show.
TEST_F(CanvasLayouts, labelsWrittenWithWhatTheyHoldLayOutNothing) {
    const int mine = canvas->layoutPasses();
    // Every setter gets the value it already holds. One that marked the tree without comparing
    // first would add a pass in each of the five frames.
    for (int i = 0; i < 5; ++i) {
        label->SetText("one line");
        label->SetFontSize(label->fontSize());
        label->SetHorizontalOverflow(label->horizontalOverflow());
        Step();
    }
    EXPECT_EQ(canvas->layoutPasses(), mine);
}

// A label no group or fitter reads (a clock in a plain corner of a tree that has groups
// elsewhere) changes no rectangle: its text lays out nothing. Given a size fitter, it does.
TEST_F(CanvasLayouts, aLabelNoGroupOrFitterReadsLaysOutNothing) {
    // Hangs from the canvas itself, outside the panel, so no group has the clock among its
    // children although the same tree does contain a group.
    GameObject* corner = MakeRect("corner", {0, 1}, {0, 1}, {10, -10}, {120, 30});
    Text* clock = MakeRect("clock", {.5f, .5f}, {.5f, .5f}, {}, {100, 20}, corner)->AddComponent<Text>(
        [](Text& t) { t.SetText("12:00"); });
    Step(2);
    const int before = canvas->layoutPasses();
    const float top = LastTop();
    clock->SetText("12:01");
    Step();
    // The first write keeps the number of characters, this one asks for a clearly different width.
    // Neither may cost a pass, since nothing turns the clock's wishes into a rectangle.
    clock->SetText("a much longer clock label");
    Step();
    EXPECT_EQ(canvas->layoutPasses(), before);
    // Exact equality is right here: without a pass the corner is not computed again, so not even
    // rounding may differ.
    EXPECT_EQ(LastTop(), top);

    clock->gameObject()->AddComponent<ContentSizeFitter>(
        [](ContentSizeFitter& c) { c.horizontalFit = ContentSizeFitter::FitMode::PreferredSize; });
    Step();
    // The count is read after the frame that lays out the new fitter, so that pass is not charged
    // to the next text write. The width is now the long text's, which "short" has to undercut by
    // more than 1 unit.
    const int fitted = canvas->layoutPasses();
    const float width = clock->rectTransform()->rect().width;
    clock->SetText("short");
    Step();
    EXPECT_EQ(canvas->layoutPasses(), fitted + 1);
    EXPECT_LT(clock->rectTransform()->rect().width, width - 1.f) << "the fitter reads its label";
}

// One change that must cost the fixture's canvas a single pass. It must also move `last` or alter
// the label's width by more than 1 unit, since the test checks the effect as well as the count.
struct InputCase {
    const char* name;
    std::function<void(CanvasLayouts&)> change;
    // Made and laid out before the change, where the change needs it to show.
    std::function<void(CanvasLayouts&)> setUp = nullptr;
};

// The label as wide as it asks to be, so a setting that widens it moves its corners.
void LabelAtItsOwnWidth(CanvasLayouts& f) { f.group->childForceExpandWidth = false; }

// The table is built before any fixture exists, so rows hold no scene pointers; each callback gets
// the running fixture and reads its fields then.
const InputCase kInputs[] = {
    {"labelTextWritten", [](CanvasLayouts& f) { f.label->SetText("one line\nand a second\nand a third"); }},
    {"labelFontSizeWritten", [](CanvasLayouts& f) { f.label->SetFontSize(40); }},
    {"labelFontWritten", [](CanvasLayouts& f) { f.label->SetFont(Font::Default(true)); }, LabelAtItsOwnWidth},
    {"labelFontStyleWritten", [](CanvasLayouts& f) { f.label->SetFontStyle(FontStyle::Bold); }, LabelAtItsOwnWidth},
    {"labelLineSpacingWritten", [](CanvasLayouts& f) { f.label->SetLineSpacing(2.f); },
     [](CanvasLayouts& f) { f.label->SetText("one line\nand a second"); }},
    {"labelRichTextSwitchedOff", [](CanvasLayouts& f) { f.label->SetSupportRichText(false); },
     [](CanvasLayouts& f) {
         // With rich text on, the tags are markup and take no room. Switched off, the seven
         // characters of <b> and </b> are drawn as text, which widens the label only if the group
         // lets it have its own width.
         LabelAtItsOwnWidth(f);
         f.label->SetText("one <b>line</b>");
     }},
    {"labelLetRunPastItsWidth", [](CanvasLayouts& f) { f.label->SetHorizontalOverflow(HorizontalWrapMode::Overflow); },
     [](CanvasLayouts& f) {
         // Too long for the panel's 400 units, so it wraps at first. Once it may overflow it needs
         // a single line, the label gets lower and `last` moves.
         f.label->SetText("one line that runs on far past the edge of the four hundred wide panel");
     }},
    {"elementSizeWritten", [](CanvasLayouts& f) { f.sized->preferredHeightValue = 90; }},
    {"elementSwitchedOff", [](CanvasLayouts& f) { f.sized->SetEnabled(false); }},
    {"groupSpacingWritten", [](CanvasLayouts& f) { f.group->spacing = 25; }},
    {"groupPaddingWritten", [](CanvasLayouts& f) { f.group->padding.top = 30; }},
    {"childSwitchedOn", [](CanvasLayouts& f) { f.hidden->SetActive(true); }},
    {"childSwitchedOff", [](CanvasLayouts& f) { f.sized->gameObject()->SetActive(false); }},
    {"childAdded", [](CanvasLayouts& f) { f.Element("new", 50)->transform()->SetAsFirstSibling(); }},
    {"childMovedFirst", [](CanvasLayouts& f) { f.last->transform()->SetAsFirstSibling(); }},
    {"childDestroyed", [](CanvasLayouts& f) { Object::Destroy(f.sized->gameObject()); }},
    {"labelDestroyed", [](CanvasLayouts& f) { Object::Destroy(f.label); }},
    // Nothing else about the tree changes: the element alone must say so.
    {"elementAddedToTheLabel", [](CanvasLayouts& f) {
         f.label->gameObject()->AddComponent<LayoutElement>([](LayoutElement& e) { e.preferredHeightValue = 90; });
     }},
    // A label two levels down: its own group reads it, the panel's group reads that group.
    {"labelInANestedGroupWritten",
     [](CanvasLayouts& f) {
         // Child 0 of the panel is the inner group, because setUp makes it the first sibling, and
         // that group's child 0 is its label.
         f.panel->transform()->GetChild(0)->GetChild(0)->GetComponent<Text>()->SetText("one\ntwo\nthree\nfour");
     },
     [](CanvasLayouts& f) {
         GameObject* inner = f.MakeRect("inner", {.5f, .5f}, {.5f, .5f}, {}, {10, 10}, f.panel);
         // Placed above `last`, so that a taller inner group pushes `last` down; as the final
         // child it would leave it where it was.
         inner->transform()->SetAsFirstSibling();
         inner->AddComponent<VerticalLayoutGroup>([](VerticalLayoutGroup& g) {
             g.childControlHeight = true;
             g.childForceExpandHeight = false;
         });
         f.MakeRect("inner label", {.5f, .5f}, {.5f, .5f}, {}, {10, 10}, inner)->AddComponent<Text>(
             [](Text& t) { t.SetText("one"); });
     }},
    {"rectangleSetter", [](CanvasLayouts& f) {
         // The written height of 70 counts because the group stops controlling heights in the same
         // change; before that, `sized` was given its preferred 40. Two inputs change within one
         // frame and still a single pass is expected.
         f.sized->GetComponent<RectTransform>()->SetSizeDelta({10, 70});
         f.group->childControlHeight = false;
     }},
};

class CanvasLayoutInputs : public CanvasLayouts, public testing::WithParamInterface<InputCase> {};

// Asserts four things for a row: one pass on the changed canvas, none on the other, a visible
// effect, and no further pass once the change is dealt with.
TEST_P(CanvasLayoutInputs, aChangedInputLaysOutItsOwnCanvasOnceAndNoOther) {
    if (GetParam().setUp) {
        GetParam().setUp(*this);
        // Lays out the prepared scene, so that setUp's own passes fall before the counts are read.
        Step(2);
    }
    const int mine = canvas->layoutPasses(), theirs = other->layoutPasses();
    const float top = LastTop(), width = LabelWidth();
    GetParam().change(*this);
    Step();
    EXPECT_EQ(canvas->layoutPasses(), mine + 1);
    EXPECT_EQ(other->layoutPasses(), theirs);
    // Either measure may show the change, hence the larger of the two. A pass that ran on stale
    // inputs would satisfy the count but fail here.
    EXPECT_GT(std::max(std::fabs(LastTop() - top), std::fabs(LabelWidth() - width)), 1.f)
        << "neither the last element moved nor the label changed width";
    // Idle frames: if the pass left the tree marked as changed, the count would go on rising.
    Step(3);
    EXPECT_EQ(canvas->layoutPasses(), mine + 1);
}

INSTANTIATE_TEST_SUITE_P(Table, CanvasLayoutInputs, testing::ValuesIn(kInputs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasLayouts, aScreenResizeLaysOutEveryOverlay) {
    const int mine = canvas->layoutPasses(), theirs = other->layoutPasses();
    const float top = LastTop();
    // The panel is anchored at the centre, so a screen of another size moves it, and `last` with
    // it, although nothing in either tree was written.
    Screen::ReportSize(1000, 600);
    Step();
    EXPECT_EQ(canvas->layoutPasses(), mine + 1);
    EXPECT_EQ(other->layoutPasses(), theirs + 1);
    EXPECT_NE(LastTop(), top);
}

TEST_F(CanvasLayouts, aRectangleSetterInATreeWithoutGroupsLaysOutThatTreeOnly) {
    GameObject* plainObject = GameObject::Create("Plain canvas");
    Canvas* plain = plainObject->AddComponent<Canvas>();
    GameObject* marker = MakeRect("marker", {0, 0}, {0, 0}, {10, 10}, {20, 20}, plainObject);
    // Gives the new canvas its first layout before the counts are read, so only the setter below
    // is measured.
    Step(2);
    const int mine = canvas->layoutPasses(), theirs = plain->layoutPasses();
    marker->GetComponent<RectTransform>()->SetAnchoredPosition({300, 200});
    Step();
    EXPECT_EQ(plain->layoutPasses(), theirs + 1);
    EXPECT_EQ(canvas->layoutPasses(), mine);
    // The marker is anchored and pivoted at the lower left, so corner 0 lies at the anchored
    // position itself, x = 300.
    EXPECT_NEAR(marker->GetComponent<RectTransform>()->GetWorldCorners()[0].x, 300.f, 1e-3f);
}

}  // namespace

// ---- draw order of the root canvases ------------------------------------------------------
// World-space roots come first, by sorting order and then far to near from the main camera;
// overlays after, by sorting order; ties keep the order they were enabled in. The order must
// be the one a sort that measures every distance inside each comparison gives.

namespace {

// The reference order. It sorts its own copy, so the caller's list keeps the enabling order; that
// order matters as input, because stable_sort leaves tied roots as they came.
std::vector<Canvas*> OrderMeasuredInEachComparison(std::vector<Canvas*> roots) {
    const Camera* cam = Camera::main();
    const Vector3 eye = cam ? cam->transform()->position() : Vector3::zero;
    // Squared distances sort the same way as real ones and need no root. Without a main camera
    // every distance is 0, so world-space roots with equal sorting order are ties.
    auto distance = [&](const Canvas* c) { return cam ? (c->transform()->position() - eye).sqrMagnitude() : 0.f; };
    std::stable_sort(roots.begin(), roots.end(), [&](const Canvas* a, const Canvas* b) {
        const bool aOverlay = a->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
        const bool bOverlay = b->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
        // With one root of each kind, a comes first exactly when b is the overlay.
        if (aOverlay != bOverlay) return bOverlay;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // The farther root comes first. From the camera at {0, 2, -10}, tag 1 at z = 20 measures 4
        // + 900 = 904 and tag 0 at the origin 4 + 100 = 104, so tag 1 precedes tag 0.
        if (!aOverlay) return distance(a) > distance(b);
        return false;
    });
    return roots;
}

struct OrderCase {
    const char* name;
    // `added`: the roots in the order they were enabled (the fixture's overlay, seven tags,
    // two more overlays).
    std::function<void(Transform* camera, Transform* carrier, std::vector<Canvas*>& added)> change;
};

// A row that alters the enabling order must alter `added` too, since the reference sort starts
// from it. Moving the camera to z = 30 reverses the pair of tags at z = 0 and z = 20: tag 0 then
// measures 904 and tag 1 measures 104.
const OrderCase kOrderChanges[] = {
    {"asBuilt", [](Transform*, Transform*, std::vector<Canvas*>&) {}},
    {"cameraMovedPastTheTags", [](Transform* cam, Transform*, std::vector<Canvas*>&) { cam->SetPosition({0, 2, 30}); }},
    {"carrierOfTwoTagsMoved", [](Transform*, Transform* carrier, std::vector<Canvas*>&) {
         // Moves tags 5 and 6 without touching their own transforms. Tag 6 goes from {2, 0, 4},
         // squared distance 204, to {-1, 0, -41}, where 966 makes it farther than tag 1 at 904.
         carrier->SetPosition({0, 0, -40});
     }},
    {"carrierTurned", [](Transform*, Transform* carrier, std::vector<Canvas*>&) {
         // A half turn about y takes {1, 0, 1} to {-1, 0, -1}, so the two carried tags trade
         // places while their local positions stay the same.
         carrier->SetRotation(Quaternion::Euler(0, 180, 0));
     }},
    {"aTagGivenAHigherSortingOrder", [](Transform*, Transform*, std::vector<Canvas*>& added) { added[2]->sortingOrder = 3; }},
    {"aTagSwitchedOffAndOnAgain", [](Transform*, Transform*, std::vector<Canvas*>& added) {
         // Index 0 is the fixture's overlay, so this is tag 0.
         Canvas* first = added[1];
         first->SetEnabled(false);
         first->SetEnabled(true);
         std::erase(added, first);  // enabled last now
         added.push_back(first);
     }},
    {"noMainCamera", [](Transform* cam, Transform*, std::vector<Canvas*>&) { cam->gameObject()->SetActive(false); }},
};

class CanvasOrder : public UiFixture, public testing::WithParamInterface<OrderCase> {};

TEST_P(CanvasOrder, rootsComeInTheOrderOfASortMeasuringInEachComparison) {
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->AddComponent<Camera>();
    camObject->transform()->SetPosition({0, 2, -10});
    GameObject* carrier = GameObject::Create("Carrier");
    carrier->transform()->SetPosition({3, 0, 5});
    std::vector<Canvas*> added{canvas};
    // Name tags: some at the same distance (ties), two riding on the carrier, two sorting orders.
    const Vector3 spots[] = {{0, 0, 0}, {0, 0, 20}, {4, 0, 0}, {-4, 0, 0}, {0, 0, 8}, {1, 0, 1}, {-1, 0, -1}};
    for (int i = 0; i < 7; ++i) {
        GameObject* go = GameObject::Create("Tag " + std::to_string(i));
        if (i >= 5) go->transform()->SetParent(carrier->transform(), false);
        go->transform()->SetLocalPosition(spots[i]);
        added.push_back(go->AddComponent<Canvas>([i](Canvas& c) {
            c.renderMode = Canvas::RenderMode::WorldSpace;
            // The orders run 0, 0, 1, 0, 0, 1, 0: tags 2 and 5 come after the other five tags,
            // however near or far they are.
            c.sortingOrder = i % 3 == 2 ? 1 : 0;
        }));
    }
    // The higher order is enabled first, so a list that merely kept the enabling order would fail.
    for (int order : {2, -1}) {
        GameObject* go = GameObject::Create("Overlay " + std::to_string(order));
        added.push_back(go->AddComponent<Canvas>([order](Canvas& c) { c.sortingOrder = order; }));
    }
    Step(1);
    CanvasRegistry& registry = CanvasRegistry::Get();
    const auto before = registry.RootCanvases();
    ASSERT_EQ(before.size(), 10u);  // the fixture's overlay, seven tags, two overlays
    EXPECT_EQ(before, OrderMeasuredInEachComparison(added));
    // These two checks do not rely on the reference sort, so a mistake shared by both sorts would
    // still show at the ends of the list.
    EXPECT_EQ(before.front()->renderMode, Canvas::RenderMode::WorldSpace);
    EXPECT_EQ(before.back()->sortingOrder, 2);

    GetParam().change(camObject->transform(), carrier->transform(), added);
    Step(1);
    const auto after = registry.RootCanvases();
    // Every row leaves ten enabled roots; the tag that is switched off is on again by now.
    EXPECT_EQ(after.size(), 10u);
    EXPECT_EQ(after, OrderMeasuredInEachComparison(added));
}

INSTANTIATE_TEST_SUITE_P(Table, CanvasOrder, testing::ValuesIn(kOrderChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// What the drawing walk takes from each object does not hang on the order its components
// were added in: a group or a mask added after the graphic on the same object still holds
// for it (the mask for the children only), a switched-off group or mask counts for nothing,
// and a switched-off nested canvas hides its whole branch.
TEST_F(UiFixture, collectTakesGroupsMasksAndCanvasesWhateverTheirOrderOnTheObject) {
    Image* fadedIcon = MakeImage("faded", {.5f, .5f}, {.5f, .5f}, {}, {100, 100});
    fadedIcon->gameObject()->AddComponent<CanvasGroup>([](CanvasGroup& g) {
        g.alpha = 0.5f;
        g.blocksRaycasts = false;
    });
    fadedIcon->gameObject()->AddComponent<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0.5f; });
    fadedIcon->gameObject()->AddComponent<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0.1f; })->SetEnabled(false);
    // Added after the graphic and the groups on purpose: it must still clip the child, and still
    // not the image on its own object.
    fadedIcon->gameObject()->AddComponent<RectMask2D>();
    // Larger than its 100 x 100 parent, so the clip width of 100 checked below can only come from
    // the mask.
    Image* clippedChild = MakeImage("child", {.5f, .5f}, {.5f, .5f}, {}, {300, 300}, fadedIcon->gameObject());
    Image* offMaskIcon = MakeImage("offMask", {.5f, .5f}, {.5f, .5f}, {}, {100, 100});
    offMaskIcon->gameObject()->AddComponent<RectMask2D>()->SetEnabled(false);
    Image* loose = MakeImage("loose", {.5f, .5f}, {.5f, .5f}, {}, {10, 10}, offMaskIcon->gameObject());
    Image* hiddenByCanvas = MakeImage("hidden", {.5f, .5f}, {.5f, .5f}, {}, {10, 10});
    hiddenByCanvas->gameObject()->AddComponent<Canvas>()->SetEnabled(false);
    MakeImage("belowHidden", {.5f, .5f}, {.5f, .5f}, {}, {10, 10}, hiddenByCanvas->gameObject());

    const auto elements = CanvasRegistry::Get().Collect(*canvas);
    // Yields end() for a graphic that was not collected, which is why an ASSERT_NE stands before
    // an image's entry is first read.
    auto find = [&](const Graphic* g) {
        return std::find_if(elements.begin(), elements.end(), [g](const auto& e) { return e.graphic == g; });
    };
    // The four are faded, child, offMask and loose. The count also covers belowHidden, which is
    // not looked up by itself.
    ASSERT_EQ(elements.size(), 4u);
    ASSERT_NE(find(fadedIcon), elements.end());
    // The two enabled groups multiply, 0.5 * 0.5 = 0.25; counting the switched-off one would give
    // 0.025.
    EXPECT_FLOAT_EQ(find(fadedIcon)->alpha, 0.25f);
    // One enabled group with blocksRaycasts off is enough, even though the second group on the
    // object does not switch it off.
    EXPECT_FALSE(find(fadedIcon)->raycastable);
    EXPECT_FALSE(find(fadedIcon)->clipped) << "a mask clips what lies below it";
    ASSERT_NE(find(clippedChild), elements.end());
    EXPECT_FLOAT_EQ(find(clippedChild)->alpha, 0.25f);
    EXPECT_TRUE(find(clippedChild)->clipped);
    EXPECT_NEAR(find(clippedChild)->clip.width, 100.f, 1e-3f);
    ASSERT_NE(find(loose), elements.end());
    EXPECT_FALSE(find(loose)->clipped);
    EXPECT_TRUE(find(loose)->raycastable);
    EXPECT_EQ(find(hiddenByCanvas), elements.end());
}

// The list the renderer and the touches work from is kept from frame to frame; what takes
// touches follows the fields that say so (a graphic's raycastTarget, a group's blocksRaycasts
// and alpha) on the very next look, with no setter to announce them.
struct TouchChange {
    const char* name;
    // Gets the button's image, the group on the button and the group on the panel around it. The
    // rows capture nothing, so a plain function pointer will do.
    void (*change)(Image& button, CanvasGroup& group, CanvasGroup& outer);
    bool takesTouches;
};

const TouchChange kTouchChanges[] = {
    {"nothing", [](Image&, CanvasGroup&, CanvasGroup&) {}, true},
    {"notARaycastTarget", [](Image& b, CanvasGroup&, CanvasGroup&) { b.SetRaycastTarget(false); }, false},
    {"groupLetsTouchesThrough", [](Image&, CanvasGroup& g, CanvasGroup&) { g.blocksRaycasts = false; }, false},
    {"outerGroupLetsTouchesThrough", [](Image&, CanvasGroup&, CanvasGroup& o) { o.blocksRaycasts = false; }, false},
    {"groupFadedOut", [](Image&, CanvasGroup& g, CanvasGroup&) { g.alpha = 0.f; }, false},
    {"groupIgnoresTheOuterOne", [](Image&, CanvasGroup& g, CanvasGroup& o) {
         // By itself this would keep touches from the button; the next line cuts the button's
         // group off from the outer one, so the button takes them again.
         o.blocksRaycasts = false;
         g.ignoreParentGroups = true;
     }, true},
    {"raycastTargetSetToWhatItIs", [](Image& b, CanvasGroup&, CanvasGroup&) { b.SetRaycastTarget(true); }, true},
    {"raycastTargetOffLookedAtThenOnAgain", [](Image& b, CanvasGroup&, CanvasGroup&) {
         b.SetRaycastTarget(false);
         // Looking at the list between the two writes makes it store the "off" answer, which the
         // second write then has to displace.
         CanvasRegistry::Get().Elements(*b.canvas()->rootCanvas());
         b.SetRaycastTarget(true);
     }, true},
    {"anotherGraphicsRaycastTargetOff", [](Image& b, CanvasGroup&, CanvasGroup&) {
         // The "off" answer must survive a later change that comes from a graphic outside this
         // canvas.
         b.SetRaycastTarget(false);
         CanvasRegistry::Get().Elements(*b.canvas()->rootCanvas());
         // A graphic elsewhere moves the count once this list holds its answer.
         GameObject::Create("elsewhere")->AddComponent<Image>()->SetRaycastTarget(false);
     }, false},
};

class KeptTouchList : public UiFixture, public testing::WithParamInterface<TouchChange> {};

TEST_P(KeptTouchList, followsTheFieldsThatDecideTouchesAtOnce) {
    GameObject* panel = MakeRect("panel", {.5f, .5f}, {.5f, .5f}, {}, {300, 300});
    CanvasGroup* outer = panel->AddComponent<CanvasGroup>();
    Image* button = MakeImage("button", {.5f, .5f}, {.5f, .5f}, {}, {100, 100}, panel);
    CanvasGroup* group = button->gameObject()->AddComponent<CanvasGroup>();
    Step(2);
    CanvasRegistry& registry = CanvasRegistry::Get();
    // The id tells one built list from another, so an equal id on the next call means the list was
    // kept and not built anew.
    const std::uint64_t id = registry.Elements(*canvas).id;
    ASSERT_EQ(registry.Elements(*canvas).id, id) << "nothing changed: the same list";
    GetParam().change(*button, *group, *outer);
    // No Step lies between the change and this look, so the answer cannot depend on work done once
    // per frame.
    const auto elements = registry.Collect(*canvas);
    // The panel has no graphic, so the button is the sole element. It stays listed even when faded
    // to 0 or taking no touches; what changes is its raycastable flag.
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].raycastable, GetParam().takesTouches);
    Step();
    EXPECT_EQ(registry.Collect(*canvas)[0].raycastable, GetParam().takesTouches) << "after a frame";
}

INSTANTIATE_TEST_SUITE_P(Table, KeptTouchList, testing::ValuesIn(kTouchChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// A canvas's root is looked up once and kept while nothing could move it: every way the top
// canvas above it changes still shows on the next look, checked against a fresh walk up.
struct RootMove {
    const char* name;
    // The chain starts as holder, root, mid, inner from top to bottom, and only root and inner
    // carry a canvas.
    void (*change)(GameObject& holder, Canvas& root, Canvas& inner, GameObject& mid);
};

// Some rows change the answer and some must not: a canvas added on mid sits below the root, so the
// root stays the top one.
const RootMove kRootMoves[] = {
    {"nothing", [](GameObject&, Canvas&, Canvas&, GameObject&) {}},
    {"innerTakenOut", [](GameObject&, Canvas&, Canvas& i, GameObject&) { i.transform()->SetParent(nullptr, false); }},
    {"branchMovedUnderAnotherCanvas", [](GameObject&, Canvas&, Canvas&, GameObject& m) {
         GameObject* other = GameObject::Create("other");
         other->AddComponent<Canvas>();
         m.transform()->SetParent(other->transform(), false);
     }},
    {"canvasAddedOnTheHolder", [](GameObject& h, Canvas&, Canvas&, GameObject&) { h.AddComponent<Canvas>(); }},
    {"canvasAddedInBetween", [](GameObject&, Canvas&, Canvas&, GameObject& m) { m.AddComponent<Canvas>(); }},
    {"holdersCanvasLookedAtThenRemoved", [](GameObject& h, Canvas&, Canvas& i, GameObject&) {
         // The lookup while this canvas is on top stores it as the answer. It is then destroyed at
         // once, so both the next lookup and the walk in the test must do without it.
         Canvas* top = h.AddComponent<Canvas>();
         EXPECT_EQ(i.rootCanvas(), top);
         Object::DestroyImmediate(top);
     }},
    {"holderPutUnderTheRoot", [](GameObject& h, Canvas& r, Canvas&, GameObject&) {
         // The root has to leave the holder first; otherwise the holder would be put under its own
         // child.
         r.transform()->SetParent(nullptr, false);
         h.transform()->SetParent(r.transform(), false);
     }},
};

class KeptRootCanvas : public UiFixture, public testing::WithParamInterface<RootMove> {};

TEST_P(KeptRootCanvas, followsEveryMoveOfTheTopCanvas) {
    GameObject* holder = GameObject::Create("holder");
    // The holder carries no canvas, so the fixture's canvas is still the top one at the start.
    canvasObject->transform()->SetParent(holder->transform(), false);
    GameObject* mid = MakeRect("mid", {.5f, .5f}, {.5f, .5f}, {}, {100, 100});
    GameObject* innerObject = MakeRect("inner", {.5f, .5f}, {.5f, .5f}, {}, {50, 50}, mid);
    Canvas* inner = innerObject->AddComponent<Canvas>();
    Step();
    ASSERT_EQ(inner->rootCanvas(), canvas);
    ASSERT_EQ(inner->rootCanvas(), canvas) << "asked again";
    GetParam().change(*holder, *canvas, *inner, *mid);
    // The walk goes right up to the top and keeps the last canvas it meets, so the highest one
    // wins. With none above, inner is its own root, as when it is taken out.
    Canvas* fresh = inner;
    for (const Transform* t = inner->transform()->parent(); t; t = t->parent()) {
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) fresh = c;
    }
    EXPECT_EQ(inner->rootCanvas(), fresh);
    Step();
    EXPECT_EQ(inner->rootCanvas(), fresh) << "after a frame";
}

INSTANTIATE_TEST_SUITE_P(Table, KeptRootCanvas, testing::ValuesIn(kRootMoves),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
