/*
 * Tests team membership with several clients in one room, where a player's team is a property that
 * spreads to the others. NetTeams::Get() is called inside work that runs on a client's thread, and
 * so acts for that client. The usual path is that one client joins a team, the test waits for the
 * property line in another client's log, and the result is then read there.
 */
#include <gtest/gtest.h>

#include "NetTestRoom.h"
#include "platform/multiplayer/NetTeams.h"

namespace {
// Looks the team up on the client's thread and hands back text, so no player or team pointer
// leaves that thread. "none" stands for an unknown player as well as for one without a team.
std::string TeamOf(TestClient& c, int actor) {
    return c.Run([actor](NetworkClient& n, ClientRecorder&) {
        NetPlayer* p = n.FindPlayer(actor);
        const NetTeam* t = p ? NetTeams::Get().GetTeam(*p) : nullptr;
        return t ? t->name : std::string("none");
    });
}
}  // namespace

TEST(NetTeams, joiningWritesTheTeamKeyThatEveryClientReads) {
    NetTestRoom room(3);
    EXPECT_TRUE(
        room[0].Run([](NetworkClient&, ClientRecorder&) { return NetTeams::Get().JoinTeam(1); }));
    EXPECT_TRUE(
        room[1].Run([](NetworkClient&, ClientRecorder&) { return NetTeams::Get().JoinTeam(2); }));
    EXPECT_TRUE(
        room[2].Run([](NetworkClient&, ClientRecorder&) { return NetTeams::Get().JoinTeam(2); }));
    // Client 0 must have heard of both remote joins before it is asked about them. In the log, b2
    // is the byte 2, the team's code.
    ASSERT_TRUE(room[0].WaitForLog("PlayerProps 3 {_pt=b2}"));
    ASSERT_TRUE(room[0].WaitForLog("PlayerProps 2 {_pt=b2}"));
    EXPECT_EQ(TeamOf(room[0], 1), "Red");
    EXPECT_EQ(TeamOf(room[0], 2), "Blue");
    EXPECT_EQ(room[0].Run([](NetworkClient&, ClientRecorder&) {
        NetTeams::Get().RefreshMembers();
        return std::to_string(NetTeams::Get().MembersCount(1)) + "/" +
               std::to_string(NetTeams::Get().MembersCount(2));
    }),
              "1/2");
}

TEST(NetTeams, joiningTwiceIsRefusedButSwitchingAndLeavingWork) {
    NetTestRoom room(2);
    EXPECT_TRUE(
        room[1].Run([](NetworkClient&, ClientRecorder&) { return NetTeams::Get().JoinTeam(1); }));
    // A player already in a team cannot join another; changing over takes SwitchTeam.
    EXPECT_FALSE(
        room[1].Run([](NetworkClient&, ClientRecorder&) { return NetTeams::Get().JoinTeam(2); }));
    EXPECT_FALSE(
        room[1].Run([](NetworkClient&, ClientRecorder&) { return NetTeams::Get().JoinTeam(7); }));
    EXPECT_TRUE(
        room[1].Run([](NetworkClient&, ClientRecorder&) { return NetTeams::Get().SwitchTeam(2); }));
    // Read without a wait, because the switch shows at once on the client that made it. Client 0
    // hears of it by message.
    EXPECT_EQ(room[1].Run([](NetworkClient&, ClientRecorder&) {
        return NetTeams::Get().LocalTeam()->code;
    }),
              2);
    ASSERT_TRUE(room[0].WaitForLog("PlayerProps 2 {_pt=b2}"));
    EXPECT_TRUE(room[1].Run(
        [](NetworkClient&, ClientRecorder&) { return NetTeams::Get().LeaveCurrentTeam(); }));
    ASSERT_TRUE(room[0].WaitForLog("PlayerProps 2 {_pt=null}"));
    EXPECT_EQ(TeamOf(room[0], 2), "none");
}

TEST(NetTeams, membersWhoLeaveDropOutOfTheLists) {
    NetTestRoom room(3);
    room[1].Run([](NetworkClient&, ClientRecorder&) { return NetTeams::Get().JoinTeam(1); });
    room[2].Run([](NetworkClient&, ClientRecorder&) { return NetTeams::Get().JoinTeam(1); });
    ASSERT_TRUE(room[0].WaitForLog("PlayerProps 3 {_pt=b1}"));
    ASSERT_TRUE(room[0].WaitForLog("PlayerProps 2 {_pt=b1}"));
    // Puts both members on client 0's list first, so that the count of 1 at the end, read without
    // another refresh, proves a removal.
    room[0].Run([](NetworkClient&, ClientRecorder&) {
        NetTeams::Get().RefreshMembers();
        return 0;
    });
    room[2].Run([](NetworkClient& n, ClientRecorder&) { return n.LeaveRoom(); });
    // By the time of this callback the leaver can no longer be found, and the master is unchanged.
    ASSERT_TRUE(room[0].WaitForLog("PlayerLeft 3 master=1 listed=0"));
    EXPECT_EQ(room[0].Run(
                  [](NetworkClient&, ClientRecorder&) { return NetTeams::Get().MembersCount(1); }),
              1);
}
