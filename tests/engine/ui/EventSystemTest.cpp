/*
 * Drives the event system with simulated fingers and a mouse and checks which object hears each
 * press, release, click, hover and drag. The tests place images at known screen positions, attach
 * probes, feed input in frame by frame and then read the probes' logs. Two tables run one test
 * body over many cases, one for hit testing and one for tap counts. Logs are not cleared within a
 * test, so a later expectation also counts the events of earlier steps.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/input/InputFeed.h"
#include "EventProbe.h"
#include "UiFixture.h"

namespace {

const Vector2 kCentre{640.f, 360.f};

// Two 200x200 images overlapping around the screen centre: `back` first, `front` after it
// (so front is drawn on top), each with a probe.
class Overlap : public UiFixture {
public:
    void SetUp() override {
        UiFixture::SetUp();
        // On screen back spans x 490 to 690 and front 590 to 790, both with y 260 to 460. The
        // centre (x 640) therefore lies on both, centre + 120 (760) on front alone and centre -
        // 130 (510) on back alone; the tests below rely on these offsets.
        back = MakeImage("back", {0.5f, 0.5f}, {0.5f, 0.5f}, {-50.f, 0.f}, {200.f, 200.f});
        front = MakeImage("front", {0.5f, 0.5f}, {0.5f, 0.5f}, {50.f, 0.f}, {200.f, 200.f});
        backProbe = back->gameObject()->AddComponent<PressProbe>();
        frontProbe = front->gameObject()->AddComponent<PressProbe>();
    }
    Image* back = nullptr;
    Image* front = nullptr;
    PressProbe* backProbe = nullptr;
    PressProbe* frontProbe = nullptr;
};

struct HitCase {
    const char* name;
    // Runs after SetUp has built both images and before the tap, so it can change either image,
    // its probe or the canvas.
    std::function<void(Overlap&)> setup;
    const char* expected;  // "front", "back" or "none"
};

class HitTable : public Overlap, public testing::WithParamInterface<HitCase> {};

TEST_P(HitTable, onlyTheTopmostLiveRaycastTargetHearsATap) {
    GetParam().setup(*this);
    Tap(kCentre);
    const std::string want = GetParam().expected;
    EXPECT_EQ(frontProbe->log.Count("Click:0"), want == "front" ? 1 : 0);
    EXPECT_EQ(backProbe->log.Count("Click:0"), want == "back" ? 1 : 0);
    // The press must reach one probe or neither. Summing the two logs also catches a press that
    // both of them heard.
    EXPECT_EQ(frontProbe->log.Count("Down:0") + backProbe->log.Count("Down:0"),
              want == "none" ? 0 : 1);
}

// Every row starts from two images that both lie under the tap. "none" covers two situations:
// nothing was hit at all, or the topmost image was hit while its handler is disabled, in which
// case the touch still does not fall through to back.
const HitCase kHits[] = {
    {"lastSiblingIsOnTop", [](Overlap&) {}, "front"},
    {"raycastTargetOffLetsTheTouchThrough", [](Overlap& o) { o.front->SetRaycastTarget(false); },
     "back"},
    {"inactiveObjectLetsTheTouchThrough",
     [](Overlap& o) { o.front->gameObject()->SetActive(false); }, "back"},
    {"disabledImageLetsTheTouchThrough", [](Overlap& o) { o.front->SetEnabled(false); }, "back"},
    {"disabledHandlerHearsNothingAndStillCoversTheOneBelow",
     [](Overlap& o) { o.frontProbe->SetEnabled(false); }, "none"},
    {"siblingOrderDecidesNotCreationOrder",
     [](Overlap& o) { o.back->transform()->SetAsLastSibling(); }, "back"},
    {"canvasGroupAtAlphaZeroTakesNoTouches",
     [](Overlap& o) { o.front->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.f; },
     "back"},
    {"canvasGroupNotBlockingRaycastsLetsThrough",
     [](Overlap& o) {
         // Alpha is left alone here, so this row tests the flag apart from the alpha rows.
         o.front->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
     },
     "back"},
    {"wholeCanvasGroupAtAlphaZeroTakesNothing",
     [](Overlap& o) { o.canvasObject->AddComponent<CanvasGroup>()->alpha = 0.f; }, "none"},
    {"higherSortingOrderCanvasIsOnTop",
     [](Overlap& o) {
         // Front keeps its place in the first canvas and back moves to the second, so the
         // canvases' sorting order has to decide before sibling order does.
         auto* other = GameObject::Create("Top canvas");
         other->AddComponent<Canvas>()->sortingOrder = 5;
         o.back->transform()->SetParent(other->transform(), false);
     },
     "back"},
};

// The row's name becomes part of the test's name, so gtest needs it to be unique in the table and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Table, HitTable, testing::ValuesIn(kHits),
                         [](const auto& info) { return std::string(info.param.name); });

// The release belongs to the object that took the press, so front hears Up although the finger is
// over back by then. A click also needs the release to be over the pressed object, so neither
// image gets one.
TEST_F(Overlap, pointerUpGoesToThePressedObjectWhereverTheFingerLifts) {
    Down(0, {kCentre.x + 120.f, kCentre.y});  // only the front one
    Move(0, {kCentre.x - 130.f, kCentre.y});  // only the back one
    Up(0, {kCentre.x - 130.f, kCentre.y});
    EXPECT_EQ(frontProbe->log.Count("Down:0"), 1);
    EXPECT_EQ(frontProbe->log.Count("Up:0"), 1);
    EXPECT_EQ(frontProbe->log.Count("Click:0"), 0);
    EXPECT_EQ(backProbe->log.Count("Up:0"), 0);
    EXPECT_EQ(backProbe->log.Count("Click:0"), 0);
}

TEST_F(Overlap, aFingerSlidingAcrossEntersAndExitsInTurn) {
    Down(0, {kCentre.x + 120.f, kCentre.y});
    Move(0, {kCentre.x - 130.f, kCentre.y});
    Up(0, {kCentre.x - 130.f, kCentre.y});
    // For a finger, Enter comes before Down, and sliding off gives Exit while the press is still
    // held, which is why Up comes last.
    EXPECT_EQ(frontProbe->log.lines,
              (std::vector<std::string>{"Enter:0", "Down:0", "Exit:0", "Up:0"}));
    // Back is entered in mid-press, so it hears no Down and no Up. Its Exit comes from the finger
    // lifting, since a lifted finger hovers over nothing.
    EXPECT_EQ(backProbe->log.lines, (std::vector<std::string>{"Enter:0", "Exit:0"}));
}

TEST_F(Overlap, twoFingersAreTrackedApart) {
    Down(1, {kCentre.x + 120.f, kCentre.y});  // holds the front one, like a fire button
    Down(2, {kCentre.x - 130.f, kCentre.y});  // a second finger taps the back one
    Up(2, {kCentre.x - 130.f, kCentre.y});
    EXPECT_EQ(backProbe->log.Count("Click:2"), 1);
    EXPECT_EQ(frontProbe->log.Count("Up:1"), 0) << "the first finger is still down";
    // Lets frames pass with finger 1 held still; neither the wait nor the other finger's tap may
    // cost it its click.
    Hold(3);
    Up(1, {kCentre.x + 120.f, kCentre.y});
    EXPECT_EQ(frontProbe->log.Count("Up:1"), 1);
    EXPECT_EQ(frontProbe->log.Count("Click:1"), 1);
}

TEST_F(Overlap, isPointerOverGameObjectFollowsEachFinger) {
    Down(3, kCentre);
    // Far outside both images, whose left edge is at x 490.
    Down(4, {20.f, 20.f});
    EXPECT_TRUE(events().IsPointerOverGameObject(3));
    EXPECT_FALSE(events().IsPointerOverGameObject(4));
    EXPECT_FALSE(events().IsPointerOverGameObject(9)) << "an unknown finger is over nothing";
    Up(3, kCentre);
    EXPECT_TRUE(events().IsPointerOverGameObject(3)) << "still true in the frame it lifts";
    // The answer changes only once another frame has run, so code that asks during the release
    // frame still learns that the touch was on the UI.
    Hold();
    EXPECT_FALSE(events().IsPointerOverGameObject(3));
}

TEST_F(UiFixture, aWorldSpaceSignTakesTapsWhereTheCameraSeesItAndOverlaysCoverIt) {
    GameObject* cam = GameObject::Create("cam");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    GameObject* sign = GameObject::Create("sign");
    auto* signCanvas = sign->AddComponent<Canvas>([](Canvas& c) {
        c.renderMode = Canvas::RenderMode::WorldSpace;
        c.sortingOrder = 5;  // still under every overlay
    });
    // At a scale of 0.01 this makes the sign 2 units wide and 1 unit high in the world.
    signCanvas->rectTransform()->SetSizeDelta({200, 100});
    sign->transform()->SetPosition({2, 0, 10});
    sign->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    auto* probe = MakeImage("face", {.5f, .5f}, {.5f, .5f}, {}, {200, 100}, sign)
                      ->gameObject()
                      ->AddComponent<PressProbe>();
    Step();
    // The sign's position is also the middle of its face, so its projection gives a screen point
    // that must hit. Only x and y are used for the tap.
    const Vector3 screen = cam->GetComponent<Camera>()->WorldToScreenPoint({2, 0, 10});
    const Vector2 onSign{screen.x, screen.y};
    Tap(onSign);
    EXPECT_EQ(probe->log.Count("Click:0"), 1);
    Tap(onSign + Vector2(0, 80));  // above the 1 m high sign
    // Still the one press from the first tap, so the second tap missed the sign.
    EXPECT_EQ(probe->log.Count("Down:0"), 1);

    auto* cover = MakeImage("cover", {.5f, .5f}, {.5f, .5f}, {}, {1280, 720})
                      ->gameObject()
                      ->AddComponent<PressProbe>();
    Hold(30);  // past the double-tap time
    Tap(onSign);
    EXPECT_EQ(cover->log.Count("Click:0"), 1);
    EXPECT_EQ(probe->log.Count("Down:0"), 1) << "the overlay is on top";
}

// Mouse input is queued through InputFeed and takes effect at the next Step, so each change gets a
// frame of its own. Hovering alone gives Enter, the press does not repeat it, and Exit waits until
// the mouse moves away.
TEST_F(Overlap, theDesktopMouseHoversAndClicksAsPointerZero) {
    InputFeed::MouseMove({kCentre.x + 120.f, kCentre.y});
    Step();
    EXPECT_EQ(frontProbe->log.lines, std::vector<std::string>{"Enter:0"}) << "hovering, no press";
    EXPECT_TRUE(events().IsPointerOverGameObject(0));
    InputFeed::MouseButton(0, true, {kCentre.x + 120.f, kCentre.y});
    Step();
    InputFeed::MouseButton(0, false, {kCentre.x + 120.f, kCentre.y});
    Step();
    InputFeed::MouseMove({20.f, 20.f});
    Step();
    EXPECT_EQ(frontProbe->log.lines,
              (std::vector<std::string>{"Enter:0", "Down:0", "Up:0", "Click:0", "Exit:0"}));
    EXPECT_FALSE(events().IsPointerOverGameObject(0));
}

TEST_F(Overlap, aJitteryTapStaysATapAndARealDragCancelsTheClick) {
    // Front has no drag handler of its own, so a drag that starts on it goes up to this probe on
    // the canvas object, while presses still go to front.
    auto* drag = canvasObject->AddComponent<DragProbe>();  // a scroll view behind everything
    Down(0, {kCentre.x + 120.f, kCentre.y});
    // The finger moves 5 px across and 3 px up, about 5.8 px in all.
    Move(0, {kCentre.x + 125.f, kCentre.y + 3.f});  // under the 10 px threshold
    Up(0, {kCentre.x + 125.f, kCentre.y + 3.f});
    EXPECT_EQ(frontProbe->log.Count("Click:0"), 1);
    EXPECT_EQ(drag->log.Count("BeginDrag:0"), 0);

    Down(0, {kCentre.x + 120.f, kCentre.y});
    Move(0, {kCentre.x + 120.f, kCentre.y + 40.f});
    Move(0, {kCentre.x + 120.f, kCentre.y + 60.f});
    // At y 420 the finger is still on front, whose top is at 460, so the missing click comes from
    // the drag and not from leaving the image.
    Up(0, {kCentre.x + 120.f, kCentre.y + 60.f});
    EXPECT_EQ(frontProbe->log.Count("Click:0"), 1) << "no second click";
    EXPECT_EQ(frontProbe->log.Count("Up:0"), 2) << "the drag let go of the press";
    EXPECT_EQ(drag->log.Count("BeginDrag:0"), 1);
    // The 40 px move starts the drag and already counts as the first Drag; the move to 60 px is
    // the second.
    EXPECT_EQ(drag->log.Count("Drag:0"), 2);
    EXPECT_EQ(drag->log.Count("EndDrag:0"), 1);
}

// ---- tap counts ----------------------------------------------------------------------

struct TapCase {
    const char* name;
    // The second tap comes after this many idle frames: 16 frames are about 0.27 s, inside the 0.3
    // s limit, and 30 frames are 0.5 s, past it.
    int framesBetween;  // at 60 frames a second, between the first release and second press
    Vector2 secondOffset;
    int expectedCount;
};

class TapCount : public UiFixture, public testing::WithParamInterface<TapCase> {};

// The pad spans x 340 to 940, so even the 80 px offset still lands on it. A count of 1 then means
// that the tap started a new series, not that it missed. The limits are set here so that the table
// does not depend on the defaults.
TEST_P(TapCount, aSecondTapCountsOnlyCloseInTimeAndPlace) {
    auto* probe = MakeImage("pad", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600.f, 600.f})
                      ->gameObject()
                      ->AddComponent<PressProbe>();
    events().multiTapTime = 0.3f;
    events().multiTapDistance = 40.f;
    Tap(kCentre);
    EXPECT_EQ(probe->lastClickCount, 1);
    Hold(GetParam().framesBetween);
    Tap(kCentre + GetParam().secondOffset);
    EXPECT_EQ(probe->lastClickCount, GetParam().expectedCount);
}

// The offset {5, -5} is about 7 px from the first tap, inside the 40 px limit, and {80, 0} is
// outside it. Time and distance are each broken in a row of their own.
const TapCase kTaps[] = {
    {"quickAndInPlaceIsADoubleTap", 8, {5.f, -5.f}, 2},
    {"justInsideTheTimeCounts", 16, {}, 2},
    {"tooLateStartsAgain", 30, {}, 1},
    {"tooFarStartsAgain", 8, {80.f, 0.f}, 1},
};

INSTANTIATE_TEST_SUITE_P(Table, TapCount, testing::ValuesIn(kTaps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, aThirdQuickTapCountsThree) {
    auto* probe = MakeImage("pad", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300.f, 300.f})
                      ->gameObject()
                      ->AddComponent<PressProbe>();
    // No idle frames in between, so each tap continues the series: 1, 2, 3. This test uses the
    // default time and distance limits.
    Tap(kCentre);
    Tap(kCentre);
    Tap(kCentre);
    EXPECT_EQ(probe->lastClickCount, 3);
}

// ---- selection -----------------------------------------------------------------------

TEST_F(UiFixture, pressingAButtonSelectsItAndPressingElsewhereDeselects) {
    auto* button = MakeImage("button", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100.f, 100.f})
                       ->gameObject()
                       ->AddComponent<Button>();
    Tap(kCentre);
    EXPECT_EQ(events().currentSelectedGameObject(), button->gameObject());
    // This point is off the button and over nothing, and a press on empty space must clear the
    // selection too.
    Tap({10.f, 10.f});
    EXPECT_EQ(events().currentSelectedGameObject(), nullptr);
}

}  // namespace
