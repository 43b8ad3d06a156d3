/*
 * Checks the stick arithmetic by itself, with pointer ids and pixel positions passed in and no
 * canvas or frames. Press claims the stick for one pointer, Move and Release obey that pointer
 * alone, and the value follows from the finger's distance to the base centre.
 */
#include <gtest/gtest.h>

#include "platform/joystick/StickTracker.h"

namespace {

// The range is 100 pixels, so a dead zone of 0.2 covers the first 20.
StickTracker MakeStick(Vector2 centre) {
    StickTracker s;
    s.handleRange = 100;
    s.deadZone = 0.2f;
    s.SetCentre(centre);
    return s;
}

struct Deflection {
    const char* name;
    Vector2 finger;  // from the centre, pixels
    Vector2 value;
};

// Past the dead zone the rest of the range is stretched to run from 0 to 1: 60 pixels gives (0.6 -
// 0.2) / 0.8 = 0.5. The diagonal is cut to length 1, about 0.707 per axis.
const Deflection kDeflections[] = {
    {"insideTheDeadZoneReadsZero", {15, 0}, {0, 0}},
    {"atTheDeadZoneEdgeStillZero", {0, -20}, {0, 0}},
    {"halfwayPastTheDeadZone", {60, 0}, {0.5f, 0}},
    {"fullRight", {100, 0}, {1, 0}},
    {"beyondTheRangeIsHeldToOne", {0, 300}, {0, 1}},
    {"diagonalKeepsItsDirection", {-300, -300}, {-0.70710678f, -0.70710678f}},
};

class StickDeflection : public testing::TestWithParam<Deflection> {};

TEST_P(StickDeflection, givesItsValue) {
    StickTracker s = MakeStick({200, 200});
    ASSERT_TRUE(s.Press(3, Vector2{200, 200} + GetParam().finger));
    EXPECT_NEAR(s.value().x, GetParam().value.x, 1e-5f);
    EXPECT_NEAR(s.value().y, GetParam().value.y, 1e-5f);
    EXPECT_LE(Vector2::Distance(s.handleCentre(), s.baseCentre()), 100.001f);
}

INSTANTIATE_TEST_SUITE_P(Table, StickDeflection, testing::ValuesIn(kDeflections),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StickTracker, onlyThePointerThatPressedMovesIt) {
    StickTracker s = MakeStick({0, 0});
    EXPECT_TRUE(s.Press(1, {50, 0}));
    // A refused press returns false and leaves the first pointer's hold as it was.
    EXPECT_FALSE(s.Press(2, {-50, 0}));
    s.Move(2, {0, 100});
    s.Release(2);
    EXPECT_TRUE(s.isHeld());
    EXPECT_GT(s.value().x, 0);
    EXPECT_EQ(s.value().y, 0);
    s.Release(1);
    EXPECT_FALSE(s.isHeld());
    EXPECT_EQ(s.value(), Vector2::zero);
    EXPECT_EQ(s.handleCentre(), s.baseCentre());
}

TEST(StickTracker, aFloatingStickCentresWhereTheFingerLands) {
    StickTracker s = MakeStick({100, 100});
    s.floating = true;
    s.Press(0, {400, 300});
    // The base jumps to the landing point, so the press itself deflects nothing.
    EXPECT_EQ(s.value(), Vector2::zero);
    EXPECT_EQ(s.baseCentre(), Vector2(400, 300));
    s.Move(0, {400, 400});
    EXPECT_NEAR(s.value().y, 1, 1e-5f);
    s.Release(0);
    EXPECT_EQ(s.baseCentre(), Vector2(100, 100));
}

TEST(StickTracker, aSingleAxisStickIgnoresTheOther) {
    StickTracker s = MakeStick({0, 0});
    s.axes = StickAxes::Vertical;
    s.Press(0, {100, 100});
    EXPECT_EQ(s.value().x, 0);
    // The unused axis is dropped before the length is limited. Dropping it afterwards would give
    // about 0.707 here.
    EXPECT_NEAR(s.value().y, 1, 1e-5f);
}

}  // namespace
