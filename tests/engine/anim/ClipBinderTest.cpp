/*
 * Steps a one-second clip from one time to another and checks which events come due, and in what
 * order. Each row of the table is one such step, and the one test body builds the clip, collects
 * the due events and compares their function names with the row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipBinder.h"

namespace {

struct EventRangeCase {
    const char* name;
    bool loop;
    // Seconds that are not wrapped to the clip's length: 0.4 to 2.6 passes 0.5, 1, 1.5, 2 and 2.5,
    // hence B, A, B, A, B.
    float from, to;
    bool includeStart;
    std::vector<std::string> expected;
};

// The clip has event "A" at its start and "B" halfway.
const EventRangeCase kRanges[] = {
    {"acrossTheMiddle", true, 0.4f, 0.6f, false, {"B"}},
    {"startIncludedWhenEntering", true, 0.f, 0.1f, true, {"A"}},
    {"startExcludedOtherwise", true, 0.f, 0.1f, false, {}},
    {"endOfStepIncluded", true, 0.4f, 0.5f, false, {"B"}},
    {"wrapIntoTheNextLoop", true, 0.9f, 1.1f, false, {"A"}},
    {"twoLoopsInOneStepInOrder", true, 0.4f, 2.6f, false, {"B", "A", "B", "A", "B"}},
    {"nonLoopingOnlyItsFirstPass", false, 0.4f, 2.6f, false, {"B"}},
    {"nonLoopingPastItsEnd", false, 1.2f, 1.4f, false, {}},
    {"backwardsAcrossTheMiddle", true, 0.6f, 0.4f, false, {"B"}},
    {"backwardsAcrossTheStart", true, 0.1f, -0.1f, false, {"A"}},
    {"standingStillNothing", true, 0.5f, 0.5f, false, {}},
    {"enteringExactlyOnAnEvent", true, 0.5f, 0.5f, true, {"B"}},
};

class ClipEventRangeTest : public testing::TestWithParam<EventRangeCase> {};

TEST_P(ClipEventRangeTest, firesTheEventsPassed) {
    AnimationClip clip("clip", 1.f, GetParam().loop);
    // B goes in before A although it is later, so returning events in insertion order would fail
    // the two-loop row.
    clip.AddEvent(0.5f, "B").AddEvent(0.f, "A");
    std::vector<ClipBinder::DueEvent> due;
    ClipBinder::CollectEvents(clip, GetParam().from, GetParam().to, GetParam().includeStart, due);
    std::vector<std::string> names;
    for (const auto& e : due) names.push_back(e.functionName);
    EXPECT_EQ(names, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ClipEventRangeTest, testing::ValuesIn(kRanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
