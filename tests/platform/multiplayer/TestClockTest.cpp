// The clock a lockstep test sets behind EnetLibrary::NowMs: read on every thread while set,
// the steady clock again once cleared, and the server's time moving with it exactly.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <future>
#include <limits>
#include <string>

#include "platform/multiplayer/EnetLibrary.h"
#include "platform/multiplayer/RoomServer.h"

namespace {

// Clears the test clock however the test ends.
struct ClockScope {
    explicit ClockScope(const std::atomic<std::int64_t>* c) { EnetLibrary::SetTestClock(c); }
    ~ClockScope() { EnetLibrary::SetTestClock(nullptr); }
};

TEST(NetClock, everyThreadReadsTheTestClockAndTheSteadyClockOnceItIsCleared) {
    const std::int64_t steadyBefore = EnetLibrary::NowMs();
    std::atomic<std::int64_t> clock{42};
    {
        ClockScope scope(&clock);
        EXPECT_EQ(EnetLibrary::NowMs(), 42);
        clock = 1'000'042;
        EXPECT_EQ(std::async(std::launch::async, [] { return EnetLibrary::NowMs(); }).get(), 1'000'042);
    }
    const std::int64_t steadyAfter = EnetLibrary::NowMs();
    EXPECT_GE(steadyAfter, steadyBefore);
    EXPECT_LT(steadyAfter - steadyBefore, 60'000);
}

struct ServerClockCase {
    const char* name;
    std::int32_t clockStart;
    std::int64_t advanceMs;
    std::int32_t expected;
};

const ServerClockCase kServerClock[] = {
    {"standsStillWithTheClock", 1000, 0, 1000},
    {"movesByTheSameMilliseconds", 1000, 480'000, 481'000},
    {"wrapsThroughTheSignBit", std::numeric_limits<std::int32_t>::max() - 3000, 5000,
     std::numeric_limits<std::int32_t>::min() + 1999},
};

class ServerClockTest : public testing::TestWithParam<ServerClockCase> {};

TEST_P(ServerClockTest, followsTheTestClockExactly) {
    std::atomic<std::int64_t> clock{5'000'000};
    ClockScope scope(&clock);
    ServerConfig config;
    config.port = 0;
    config.rooms.clockStart = GetParam().clockStart;
    RoomServer server(config);  // not started: its rules keep time all the same
    EXPECT_EQ(server.ServerTime(), GetParam().clockStart);
    clock += GetParam().advanceMs;
    EXPECT_EQ(server.ServerTime(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ServerClockTest, testing::ValuesIn(kServerClock),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
