// The control-layout editor on the match HUD's own controls: defaults with no saved
// layout, a saved layout surviving the defaults and coming back in the next match, missing
// keys falling back per coordinate, the press tints, dragging under the finger, and a
// content slip of more than six movable controls.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/online/MatchHud.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "online/interface/MPUIManager.h"
#include "online/interface/MoveRect.h"
#include "support/EngineFixture.h"

namespace {

// Saves, loads, resets and drags the HUD's movable controls, then compares their places with the
// defaults. Each test starts from emptied prefs and a newly built HUD, and reaches the controls by
// index. A saved layout lives in PlayerPrefs and so outlasts NextMatch, while a place set only on
// the HUD goes with the HUD object. Tests of saving therefore call NextMatch to tell the two
// apart. Drag tests feed a pointer through InputFeed and step the engine so that the controls
// receive it.
class Layout : public EngineFixture {
protected:
    void SetUp() override {
        PlayerPrefs::DeleteAll();  // no layout from an earlier run
        NextMatch();
    }
    // A fresh match scene's HUD (the old one goes as a scene change would take it).
    void NextMatch() {
        // Destroyed at once rather than at the frame's end, so the old and the new HUD never stand
        // in the scene together. The first call, from SetUp, finds no HUD and skips this.
        if (ui) Object::DestroyImmediate(ui->gameObject());
        ui = MatchHud::Build();
        // The new HUD gets a frame to start up before a test reads its places.
        Step();
    }
    // The index is not checked: it must lie within the list, and the entry must be set.
    RectTransform& Control(int i) const { return *ui->movableControls[static_cast<std::size_t>(i)].get(); }
    // Returns a copy, so a value read before a change stays as it was.
    Vector2 Default(int i) const { return ui->controlsDefaultPositions[static_cast<std::size_t>(i)]; }
    MPUIManager* ui = nullptr;
};

TEST_F(Layout, withNoSavedLayoutANewMatchShowsTheDefaults) {
    ASSERT_EQ(ui->movableControls.size(), 6u);
    // Moved without saving, so the rebuild has to drop this place.
    Control(0).SetAnchoredPosition({-500.f, 400.f});
    NextMatch();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Control(i).anchoredPosition(), Default(i)) << i;
    // Building a HUD and showing the defaults must not write the flag, or the next match would
    // take it for a saved layout.
    EXPECT_FALSE(PlayerPrefs::HasKey("CustomLayout"));
}

TEST_F(Layout, aSavedLayoutSurvivesLoadingTheDefaultsAndComesBackNextMatch) {
    const Vector2 moved{-520.f, 380.f};
    Control(1).SetAnchoredPosition(moved);
    ui->SaveControlsLayout();
    // The fallback values differ from the expected ones, so a key that was not written fails here
    // instead of passing. Keys count from zero: control 1 is stored under b1x and b1y.
    EXPECT_EQ(PlayerPrefs::GetInt("CustomLayout", 0), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("b1x", 0.f), moved.x);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("b1y", 0.f), moved.y);
    EXPECT_EQ(ui->myControlsPositions[1], moved);
    // Showing the defaults moves the controls but leaves the saved keys alone, which is what lets
    // ResetControls bring the saved place back.
    ui->LoadDefaultLayout();
    EXPECT_EQ(Control(1).anchoredPosition(), Default(1));
    ui->ResetControls();  // back to the saved one
    EXPECT_EQ(Control(1).anchoredPosition(), moved);
    ui->LoadDefaultLayout();
    NextMatch();  // left without saving
    EXPECT_EQ(Control(1).anchoredPosition(), moved);
    // Control 0 was saved where it stood, at its default, so the loaded layout puts it there
    // again.
    EXPECT_EQ(Control(0).anchoredPosition(), Default(0));
}

struct MissingCase {
    const char* name;
    // Whether b2x and b2y are still in the prefs when the next match loads.
    bool hasX, hasY;
};
const MissingCase kMissing[] = {
    {"bothKept", true, true},
    {"missingYTakesTheDefaultY", true, false},
    {"missingXTakesTheDefaultX", false, true},
    {"bothMissingIsTheDefault", false, false},
};

class MissingKey : public Layout, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingKey, fallsBackForThatCoordinateOnly) {
    const MissingCase c = GetParam();
    for (int i = 0; i < 6; ++i) {
        // Shifting both axes makes a saved coordinate differ from its default, so the checks can
        // tell which of the two was used.
        Control(i).SetAnchoredPosition(Default(i) + Vector2{-40.f, 30.f});
    }
    ui->SaveControlsLayout();
    // Removed after the save, with the layout flag left at 1, so the next match still loads a
    // layout and meets the gap. With only b2y gone, control 2 comes back at x = default - 40 and y
    // = default.
    if (!c.hasX) PlayerPrefs::DeleteKey("b2x");
    if (!c.hasY) PlayerPrefs::DeleteKey("b2y");
    NextMatch();
    const Vector2 d = Default(2);
    EXPECT_FLOAT_EQ(Control(2).anchoredPosition().x, c.hasX ? d.x - 40.f : d.x);
    EXPECT_FLOAT_EQ(Control(2).anchoredPosition().y, c.hasY ? d.y + 30.f : d.y);
    // A gap in control 2 must not stop the controls after it from loading.
    EXPECT_EQ(Control(3).anchoredPosition(), Default(3) + Vector2(-40.f, 30.f));
}

// The case name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, MissingKey, testing::ValuesIn(kMissing),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Layout, aLayoutFlagOtherThanOneMeansNone) {
    Control(0).SetAnchoredPosition({-600.f, 300.f});
    ui->SaveControlsLayout();
    // The saved coordinates stay valid and just the flag changes, so this fails if the loader
    // takes a non-zero flag as yes.
    PlayerPrefs::SetInt("CustomLayout", 2);
    NextMatch();
    EXPECT_EQ(Control(0).anchoredPosition(), Default(0));
}

TEST_F(Layout, pressingAThenBTintsABackWithBsOwnTintAndBBlue) {
    ui->EnableControlCustomisation(true);
    MoveRect* a = Control(0).gameObject()->GetComponent<MoveRect>();  // the red fire button
    MoveRect* b = Control(1).gameObject()->GetComponent<MoveRect>();  // the dark aim button
    Image* ia = Control(0).gameObject()->GetComponent<Image>();
    Image* ib = Control(1).gameObject()->GetComponent<Image>();
    // With equal colours the later check could not tell whose tint was put on the first button.
    ASSERT_NE(a->def_clr, b->def_clr);
    PointerEventData e;
    e.position = {1100.f, 150.f};
    // The handlers are called directly, so the event's position need not lie over either button.
    a->OnPointerDown(e);
    a->OnPointerUp(e);
    EXPECT_EQ(ia->color(), Color(0.f, 0.f, 1.f, 1.f)) << "stays blue after release";
    b->OnPointerDown(e);
    // The button being left takes the default colour of the newly pressed one, not its own.
    EXPECT_EQ(ia->color(), b->def_clr);
    EXPECT_EQ(ib->color(), Color(0.f, 0.f, 1.f, 1.f));
    EXPECT_EQ(ui->buttonToScale.get(), b->transform());
}

TEST_F(Layout, aDraggedControlKeepsItsGripPointUnderTheFinger) {
    // At this width one pixel is one canvas unit, so the finger's places below can be written in
    // canvas units.
    ASSERT_EQ(Screen::width(), 1280);  // canvas scale 1
    Step(20);  // the controls fade in with the HUD
    ui->EnableControlCustomisation(true);
    RectTransform& aim = Control(1);
    const Vector3 start = aim.transform()->localPosition();
    // The aim button sits 306 left of and 226 above the lower-right corner; grab it a
    // little off its centre and drag.
    const Vector2 grip{1280.f - 306.f + 10.f, 226.f - 5.f};
    // The grip is (984, 221), while the button's centre is (974, 226). A drag that snapped the
    // centre to the finger would move it by (-190, 115) instead of (-200, 120) and miss the
    // tolerance.
    InputFeed::PointerDown(3, grip);
    Step();
    ASSERT_TRUE(aim.gameObject()->GetComponent<MoveRect>()->IsTouched);
    InputFeed::PointerMove(3, grip + Vector2{-200.f, 120.f});
    Step(2);
    const Vector3 now = aim.transform()->localPosition();
    EXPECT_NEAR(now.x - start.x, -200.f, 0.5f);
    EXPECT_NEAR(now.y - start.y, 120.f, 0.5f);
    InputFeed::PointerUp(3, grip + Vector2{-200.f, 120.f});
    Step();
    EXPECT_FALSE(aim.gameObject()->GetComponent<MoveRect>()->IsTouched);
}

TEST_F(Layout, withTheEditorClosedAControlDoesNotMove) {
    Step(20);
    RectTransform& aim = Control(1);
    const Vector3 start = aim.transform()->localPosition();
    const Vector2 grip{1280.f - 306.f, 226.f};
    InputFeed::PointerDown(3, grip);
    Step();
    InputFeed::PointerMove(3, grip + Vector2{-200.f, 120.f});
    Step(2);
    InputFeed::PointerUp(3, grip + Vector2{-200.f, 120.f});
    Step();
    // The same drag as with the editor open, but compared exactly: not even a small shift is
    // allowed.
    EXPECT_EQ(aim.transform()->localPosition(), start);
}

TEST_F(Layout, moreThanSixMovableControlsKeepSixPositionsAndSayIt) {
    GameObject* extra = GameObject::Create("Extra");
    extra->AddComponent<RectTransform>()->SetAnchoredPosition({5.f, 5.f});
    // Both lists grow together, because a control and its default share an index.
    ui->movableControls.emplace_back(extra->GetComponent<RectTransform>());
    ui->controlsDefaultPositions.push_back({5.f, 5.f});
    ui->SaveControlsLayout();
    // The seventh control has index 6, so b5y is the last key that may be written.
    EXPECT_FALSE(PlayerPrefs::HasKey("b6x"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b5y"));
    EXPECT_EQ(ui->myControlsPositions.size(), 6u);
    // Has to stop the test when the list is empty, since back() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("7 movable controls"), std::string::npos);
    ui->LoadMyLayout();  // loads six, the seventh stays put
    EXPECT_EQ(extra->GetComponent<RectTransform>()->anchoredPosition(), Vector2(5.f, 5.f));
}

// A drag keeps its grip point on any window: the offset taken at the press is in canvas
// units and is added to the finger's place in canvas units.
struct DragCase {
    const char* name;
    // The window in pixels. Both cases keep 16:9, so one factor serves for both axes.
    int width, height;
};
// At scale 1 pixels and canvas units are equal and a mix-up would pass; the 1.5 case shows it.
const DragCase kDrags[] = {
    {"canvasAtScaleOne", 1280, 720},
    {"canvasAtOneAndAHalf", 1920, 1080},
};

class Drag : public Layout, public testing::WithParamInterface<DragCase> {
protected:
    void SetUp() override {
        // The window is sized before the base builds the HUD, so the HUD starts up at that size.
        Screen::SetResolution(GetParam().width, GetParam().height, false);
        Layout::SetUp();
    }
};

TEST_P(Drag, neitherJumpsAtThePressNorLagsBehindTheFinger) {
    // For a width of 1920 this is 1.5, so the canvas point (998, 208) is pressed at pixel (1497,
    // 312).
    const float k = static_cast<float>(GetParam().width) / 1280.f;  // pixels per canvas unit
    Step(20);
    ui->EnableControlCustomisation(true);
    RectTransform& aim = Control(1);
    const Vector3 start = aim.transform()->localPosition();
    // 24 right of and 18 below the aim button's centre (306, 226 from the lower right).
    const Vector2 grip = Vector2{1280.f - 306.f + 24.f, 226.f - 18.f} * k;
    InputFeed::PointerDown(3, grip);
    Step();
    ASSERT_TRUE(aim.gameObject()->GetComponent<MoveRect>()->IsTouched);
    // Read after the press and before a move: a control that centred itself on the finger would
    // already be off by (24, -18).
    Vector3 now = aim.transform()->localPosition();
    EXPECT_NEAR(now.x, start.x, 0.5f);
    EXPECT_NEAR(now.y, start.y, 0.5f);
    // The shift is scaled like the grip, (-300, 180) pixels at 1.5, so the expected canvas shift
    // is the same for both windows.
    InputFeed::PointerMove(3, grip + Vector2{-200.f, 120.f} * k);
    Step(2);
    now = aim.transform()->localPosition();
    EXPECT_NEAR(now.x - start.x, -200.f, 0.5f);
    EXPECT_NEAR(now.y - start.y, 120.f, 0.5f);
    InputFeed::PointerUp(3, grip + Vector2{-200.f, 120.f} * k);
    Step();
}

INSTANTIATE_TEST_SUITE_P(Table, Drag, testing::ValuesIn(kDrags),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Layout, setPosTakesTheCurrentPlacesAsDefaultsInMemoryOnly) {
    const Vector2 moved{-480.f, 300.f};
    Control(2).SetAnchoredPosition(moved);
    ui->SetPos();
    EXPECT_EQ(Default(2), moved);
    // Moved away again, so that LoadDefaultLayout has to do the work of bringing it back.
    Control(2).SetAnchoredPosition({0.f, 0.f});
    ui->LoadDefaultLayout();
    EXPECT_EQ(Control(2).anchoredPosition(), moved);
    EXPECT_FALSE(PlayerPrefs::HasKey("b2x"));
    EXPECT_FALSE(PlayerPrefs::HasKey("CustomLayout"));
    NextMatch();
    EXPECT_NE(Default(2), moved) << "the scene's own defaults come back";
}

TEST_F(Layout, theMovableControlsWearTheirMarkOnlyWhileTheEditorIsOpen) {
    auto marks = [this](bool shown) {
        for (int i = 0; i < 6; ++i) {
            const MoveRect* m = Control(i).gameObject()->GetComponent<MoveRect>();
            // A failed assert leaves the lambda, not the whole test; it keeps the next line from
            // reading a missing mark.
            ASSERT_TRUE(m && m->mark) << i;
            EXPECT_EQ(m->mark->activeSelf(), shown) << i;
        }
    };
    // A new HUD starts with the editor closed, so the marks must be off before it has been opened
    // at all.
    marks(false);
    ui->EnableControlCustomisation(true);
    marks(true);
    ui->EnableControlCustomisation(false);
    marks(false);
}

}  // namespace
