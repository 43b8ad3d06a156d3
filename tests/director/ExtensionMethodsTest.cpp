/*
 * Checks two small helpers: a linear remap from one range to another, driven by a table of cases,
 * and a function that strips a duration down to hours, minutes and whole seconds.
 */
#include "director/ExtensionMethods.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

struct RemapCase {
    const char* name;
    float value, from1, to1, from2, to2, expected;
};

const RemapCase kRemaps[] = {
    {"midpointMapsToMidpoint", 5.f, 0.f, 10.f, 100.f, 200.f, 150.f},
    {"reversedTargetRange", 2.f, 0.f, 10.f, 1.f, 0.f, 0.8f},
    {"belowTheRangeExtrapolates", -5.f, 0.f, 10.f, 0.f, 1.f, -0.5f},
    {"aboveTheRangeExtrapolates", 20.f, 0.f, 10.f, 0.f, 1.f, 2.f},
    {"offsetSourceRange", 150.f, 100.f, 200.f, 0.f, 1.f, 0.5f},
    {"fiveOfTenIsFiftyOfAHundred", 5.f, 0.f, 10.f, 0.f, 100.f, 50.f},
    {"fifteenOfTenIsAHundredAndFifty", 15.f, 0.f, 10.f, 0.f, 100.f, 150.f},
    {"minusFiveOfTenIsMinusFifty", -5.f, 0.f, 10.f, 0.f, 100.f, -50.f},
};

class RemapTest : public testing::TestWithParam<RemapCase> {};

// Values outside the source range must carry on along the same line: 20 in 0..10 onto 0..1 gives
// 2, not 1.
TEST_P(RemapTest, mapsLinearlyWithoutClamping) {
    const RemapCase& c = GetParam();
    EXPECT_FLOAT_EQ(ExtensionMethods::Remap(c.value, c.from1, c.to1, c.from2, c.to2), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, RemapTest, testing::ValuesIn(kRemaps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RemoveMilliSeconds, keepsHoursMinutesAndSecondsOnly) {
    using namespace std::chrono;
    // Two whole days are included to show that they are dropped as well as the 678 ms, leaving 3 h
    // 4 min 5 s.
    const auto t = hours(24 * 2 + 3) + minutes(4) + seconds(5) + milliseconds(678);
    EXPECT_EQ(ExtensionMethods::RemoveMilliSeconds(t), hours(3) + minutes(4) + seconds(5));
    EXPECT_EQ(ExtensionMethods::RemoveMilliSeconds(milliseconds(999)), seconds(0));
    // Fractions are cut and not rounded: 59.9 s become 59 s, where rounding would give a full
    // minute.
    EXPECT_EQ(ExtensionMethods::RemoveMilliSeconds(duration<double>(59.9)), seconds(59));
    // A day, 2 h, 3 min and 4.5 s keep 2 h 3 min 4 s.
    EXPECT_EQ(ExtensionMethods::RemoveMilliSeconds(hours(26) + minutes(3) + milliseconds(4500)),
              hours(2) + minutes(3) + seconds(4));
}

}  // namespace
