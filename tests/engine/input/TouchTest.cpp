/*
 * Touches are fed as script lines, pointer events or mouse buttons, and the list that Input
 * reports is checked after each Step. A touch begins, moves or rests, and then ends or is
 * cancelled, with that last phase shown for one frame before it leaves the list. The cases also
 * cover the mouse standing in for a finger until a real one appears. Tap counting is checked
 * against the time and distance limits in TouchTracker.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchTracker.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 0.1f;  // a coarse frame keeps the times in the tables readable

class Touches : public EngineFixture {};

TEST_F(Touches, scriptedTouchesGoThroughTheirPhasesWithTheRightDeltas) {
    ScriptedInput::LoadText(
        "1 touch down 3 100 100\n"
        "2 touch move 3 110 95\n"
        "4 touch move 3 130 95\n"
        "5 touch up 3 131 96\n");
    struct Expect { TouchPhase phase; Vector2 pos; Vector2 delta; float deltaTime; };
    // Frame 3 has no script line, hence the Stationary row. In frame 4 the time runs from the last
    // movement in frame 2, so it is 2 * 0.1 = 0.2, not one frame. The release in frame 5 carries
    // its own small move of (1, 1).
    const Expect frames[] = {
        {TouchPhase::Began, {100, 100}, {0, 0}, 0.f},
        {TouchPhase::Moved, {110, 95}, {10, -5}, 0.1f},
        {TouchPhase::Stationary, {110, 95}, {0, 0}, 0.1f},
        {TouchPhase::Moved, {130, 95}, {20, 0}, 0.2f},
        {TouchPhase::Ended, {131, 96}, {1, 1}, 0.1f},
    };
    for (const Expect& e : frames) {
        Step(1, kDt);
        SCOPED_TRACE("frame " + std::to_string(Time::frameCount()));
        ASSERT_EQ(Input::touchCount(), 1);
        const Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 3);
        EXPECT_EQ(t.phase, e.phase);
        EXPECT_EQ(t.position, e.pos);
        EXPECT_EQ(t.deltaPosition, e.delta);
        EXPECT_NEAR(t.deltaTime, e.deltaTime, 1e-4f);
    }
    Step(1, kDt);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Touches, aTapShorterThanAFrameStillBeginsAndEnds) {
    InputFeed::PointerDown(1, {50, 50});
    // Down and up wait for the same Step but are spread over two frames, so a script sees both
    // phases.
    InputFeed::PointerUp(1, {50, 50});
    Step(1, kDt);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step(1, kDt);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(Touches, fingersAreTrackedApartAndACancelEndsOnlyItsOwn) {
    InputFeed::PointerDown(0, {10, 10});
    InputFeed::PointerDown(1, {500, 10});
    Step();
    InputFeed::PointerCancel(0);
    InputFeed::PointerMove(1, {520, 10});
    Step();
    // The cancelled finger is still listed for this frame. After the next Step finger 1 moves down
    // to index 0, so a finger must be followed by fingerId and not by index.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(Touches, theMouseIsTouchZeroUntilARealTouchArrives) {
    InputFeed::MouseButton(0, true, {200, 300});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_FALSE(Input::touchSupported());
    InputFeed::MouseMove({210, 300});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);

    InputFeed::PointerDown(5, {600, 300});
    Step();
    // The mouse touch is cancelled; the real finger stands alone from now on.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // A new mouse press after a real touch must not add a second touch.
    InputFeed::MouseButton(0, false, {210, 300});
    InputFeed::MouseButton(0, true, {210, 300});
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
    EXPECT_TRUE(Input::touchSupported());
}

// Two taps: the first lasts `hold` seconds, the second comes down `gap` seconds after the
// first ended, `apart` pixels away.
struct TapCase {
    const char* name;
    float hold;
    float gap;
    float apart;
    // 2 when the second tap continues the run, 1 when it starts a new one.
    int secondTapCount;
};

// The limits come from TouchTracker, so the rows follow if they change. A gap equal to the time
// limit still counts.
const TapCase kTaps[] = {
    {"quickAndCloseCountsTwo", 0.1f, 0.2f, 10.f, 2},
    {"atTheTimeLimitCountsTwo", 0.1f, TouchTracker::kMultiTapSeconds, 0.f, 2},
    {"tooLateStartsOver", 0.1f, TouchTracker::kMultiTapSeconds + 0.1f, 0.f, 1},
    {"tooFarStartsOver", 0.1f, 0.1f, TouchTracker::kMultiTapPixels + 5.f, 1},
    {"aLongPressIsNoTap", TouchTracker::kTapMaxSeconds + 0.2f, 0.1f, 0.f, 1},
};

class TapCount : public EngineFixture, public testing::WithParamInterface<TapCase> {};

TEST_P(TapCount, countsTheSecondTapWithinTimeAndDistance) {
    const TapCase& c = GetParam();
    InputFeed::PointerDown(0, {300, 300});
    Step(1, kDt);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
    // Adding 0.5 rounds to the nearest frame. One is taken off because the release is only seen in
    // the Step after it is fed: a hold of 0.1 s is one frame, so none are added here.
    Step(static_cast<int>(c.hold / kDt + 0.5f) - 1, kDt);
    InputFeed::PointerUp(0, {300, 300});
    Step(1, kDt);  // ended
    // The Step that brings the second tap is the last frame of the gap. For 0.2 s that is one idle
    // frame and then the touch.
    const int gapFrames = static_cast<int>(c.gap / kDt + 0.5f);
    Step(gapFrames - 1, kDt);
    // Another pointer id on purpose: the count depends on time and place, not on which finger it
    // was.
    InputFeed::PointerDown(1, {300 + c.apart, 300});
    Step(1, kDt);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).tapCount, c.secondTapCount);
}

INSTANTIATE_TEST_SUITE_P(Table, TapCount, testing::ValuesIn(kTaps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Touches, aThirdQuickTapCountsThree) {
    // Each tap begins one frame after the last one ended, so the run is never broken.
    for (int i = 0; i < 3; ++i) {
        InputFeed::PointerDown(0, {100, 100});
        Step(1, kDt);
        EXPECT_EQ(Input::GetTouch(0).tapCount, i + 1);
        InputFeed::PointerUp(0, {100, 100});
        Step(1, kDt);
    }
}

}  // namespace
