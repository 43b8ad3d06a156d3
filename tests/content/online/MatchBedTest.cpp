// The match test bed itself: lockstep frames leave nothing in flight, a whole round of
// game time runs on the shared test clock with the coordinator's marks where they belong,
// scripted input reaches only the client it was given to, and the server's losses (a
// chosen message to one client, a share of every datagram) do what they say.

#include <cstdio>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "online/match/LumoPlayerManager.h"
#include "online/match/MatchBed.h"
#include "platform/multiplayer/NetRoom.h"
#include "platform/multiplayer/NetworkBehaviour.h"
#include "platform/multiplayer/NetworkClient.h"

using namespace match_bed;

namespace {

constexpr int kMap = 2;  // six players

// Every value of the room property "w" this client is told of, in the order told.
class WriteLog final : public NetworkBehaviour {
public:
    std::vector<int> seen;
    void OnRoomPropertiesUpdate(const NetProperties& changed) override {
        auto it = changed.find("w");
        if (it == changed.end()) return;
        if (const auto* v = std::get_if<std::int32_t>(&it->second)) seen.push_back(*v);
    }
};

class MatchBedTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bed.started()); }

    // A room of `names.size()` clients: the first makes it, the rest join, all in the match.
    std::vector<GameThread*> Room(std::initializer_list<const char*> names) {
        std::vector<GameThread*> room;
        for (const char* name : names) {
            GameThread* g = bed.Connect(name);
            EXPECT_TRUE(g) << name;
            if (!g) return {};
            MatchBed::Pick(*g, kMap, LumoManager::kFreeForAll);
            EXPECT_TRUE(room.empty() ? MatchBed::Create(*g) : MatchBed::Join(*g)) << name;
            room.push_back(g);
        }
        for (GameThread* g : room) {
            EXPECT_TRUE(g->WaitFor([n = room.size()] { return NetworkClient::Get().PlayerList().size() == n; }))
                << g->name();
        }
        return room;
    }
    // Traffic of every client, read on each client's thread.
    NetTraffic ClientTraffic() {
        NetTraffic t;
        for (const auto& c : bed.clients()) t += c->Run([] { return NetworkClient::Get().Traffic(); });
        return t;
    }
    static std::int32_t Now(GameThread& g) {
        return g.Run([] { return NetworkClient::Get().ServerTimestamp(); });
    }

    MatchBed bed;
};

TEST_F(MatchBedTest, aLockstepFrameLeavesNothingInFlightAndDeliversOnTheNextFrame) {
    auto room = Room({"Ann", "Bob", "Cid"});
    ASSERT_EQ(room.size(), 3u);
    GameThread& a = *room[0];
    ASSERT_TRUE(bed.Frame());
    EXPECT_TRUE(MatchBed::Quiet(bed.room().Traffic(), ClientTraffic()));

    // A property set between frames goes out with A's next frame; stepping A alone leaves it
    // on its way to the server, which the check must see.
    a.Run([] {
        NetworkClient::Get().CurrentRoom()->SetCustomProperties({{"probe", 7}});
        return 0;
    });
    a.Step(bed.frameSeconds());
    EXPECT_FALSE(MatchBed::Quiet(bed.room().Traffic(), ClientTraffic()));
    ASSERT_TRUE(bed.Settle());
    EXPECT_TRUE(MatchBed::Quiet(bed.room().Traffic(), ClientTraffic()));

    // Settled, the others hold it for their next frame, and take it in exactly then.
    for (GameThread* g : {room[1], room[2]}) EXPECT_FALSE(g->Run([] { return RoomInt("probe").has_value(); }));
    ASSERT_TRUE(bed.Frame());
    for (GameThread* g : {room[1], room[2]}) EXPECT_EQ(g->Run([] { return RoomInt("probe"); }), 7) << g->name();
    EXPECT_EQ(bed.unsettledFrames(), 0);
}

TEST_F(MatchBedTest, aWholeRoundRunsOnTheTestClockWithTheMarksInPlace) {
    auto room = Room({"Ann", "Bob", "Cid"});
    ASSERT_EQ(room.size(), 3u);
    GameThread& a = *room[0];
    const double frame = bed.frameSeconds();

    // The wait's mark is the server's time when A's coordinator started, to a frame or two.
    const std::int32_t waitMark = a.Run([] { return RoomInt("RoomStartTime").value_or(0); });
    const double waitedSoFar = LumoPlayerManager::SecondsBetween(bed.room().ServerTime(), waitMark);
    EXPECT_GE(waitedSoFar, 0.0);
    EXPECT_LT(waitedSoFar, 10.0);

    // Every client reads the server's clock to within two frames.
    for (GameThread* g : room) {
        EXPECT_LE(std::abs(LumoPlayerManager::SecondsBetween(Now(*g), bed.room().ServerTime())), 2 * frame)
            << g->name();
    }

    a.Run([] {
        Own<LumoPlayerManager>()->StartMatchEverywhere();
        return 0;
    });
    const std::int32_t matchMark = a.Run([] { return RoomInt("MatchStartTime").value_or(0); });
    ASSERT_TRUE(bed.Frames(2));
    for (GameThread* g : room) {
        EXPECT_EQ(g->Run([] { return Own<LumoPlayerManager>()->matchStartTime; }), matchMark) << g->name();
    }

    // Eight minutes of play.
    const std::int64_t before = bed.ElapsedMs();
    ASSERT_TRUE(bed.Seconds(480));
    EXPECT_NEAR(static_cast<double>(bed.ElapsedMs() - before), 480'000.0, 1000 * frame);
    EXPECT_NEAR(LumoPlayerManager::SecondsBetween(bed.room().ServerTime(), matchMark), 480.0, 3 * frame);
    for (GameThread* g : room) {
        EXPECT_NEAR(LumoPlayerManager::SecondsBetween(Now(*g), matchMark), 480.0, 3 * frame) << g->name();
        EXPECT_TRUE(g->Run([] { return NetworkClient::Get().InRoom(); })) << g->name();
    }

    // The master's match clock ended it in the last second; every client heard so once.
    for (GameThread* g : room) EXPECT_EQ(g->CountLogged("EndMatch received"), 1) << g->name();
    // A second end from the master reaches everybody within a frame of settling and ends
    // nothing more.
    a.Run([] {
        Own<LumoPlayerManager>()->EndMatchEveryWhere();
        return 0;
    });
    ASSERT_TRUE(bed.Frames(2));
    for (GameThread* g : room) {
        EXPECT_EQ(g->CountLogged("EndMatch received"), 2) << g->name();
        EXPECT_EQ(g->CountLogged("We won: "), 1) << g->name();
    }
    EXPECT_EQ(bed.unsettledFrames(), 0);
}

TEST_F(MatchBedTest, scriptedInputReachesOnlyTheClientItWasGivenTo) {
    auto room = Room({"Ann", "Bob", "Cid"});
    ASSERT_EQ(room.size(), 3u);
    GameThread& b = *room[1];

    InputScript s;
    s.Hold(2, "space", 3).Axis(2, "Horizontal", 0.5f).Tap(3, 0, {700.f, 500.f});  // clear of the HUD's stick
    MatchBed::Play(b, s);

    struct Seen {
        bool space;
        float horizontal;
        int touches;
    };
    auto seen = [](GameThread& g) {
        return g.Run([] { return Seen{Input::GetKey("space"), Input::GetAxis("Horizontal"), Input::touchCount()}; });
    };
    // Frame by frame from the script's frame 1: space held on 2..4, the axis from 2, a tap on 3.
    const bool spaceOn[] = {false, true, true, true, false};
    const int touchesOn[] = {0, 0, 1, 1, 0};  // a touch is still there on the frame it ends
    for (int f = 0; f < 5; ++f) {
        ASSERT_TRUE(bed.Frame());
        const Seen onB = seen(b);
        EXPECT_EQ(onB.space, spaceOn[f]) << "frame " << f + 1;
        EXPECT_EQ(onB.touches, touchesOn[f]) << "frame " << f + 1;
        EXPECT_FLOAT_EQ(onB.horizontal, f >= 1 ? 0.5f : 0.f) << "frame " << f + 1;
        for (GameThread* other : {room[0], room[2]}) {
            const Seen o = seen(*other);
            EXPECT_FALSE(o.space) << other->name() << " frame " << f + 1;
            EXPECT_EQ(o.touches, 0) << other->name() << " frame " << f + 1;
            EXPECT_FLOAT_EQ(o.horizontal, 0.f) << other->name() << " frame " << f + 1;
        }
    }
}

TEST_F(MatchBedTest, aStartLostOnItsWayToOneClientLeavesOnlyThatClientUnstarted) {
    auto room = Room({"Ann", "Bob", "Cid"});
    ASSERT_EQ(room.size(), 3u);
    GameThread& a = *room[0];
    GameThread& c = *room[2];
    bed.DropCallTo(MatchBed::ActorOf(c), "StartMatch");

    a.Run([] {
        Own<LumoPlayerManager>()->StartMatchEverywhere();
        return 0;
    });
    ASSERT_TRUE(bed.Frames(30));
    EXPECT_EQ(bed.room().messagesFiltered(), 1u);
    for (GameThread* g : {room[0], room[1]}) EXPECT_EQ(g->CountLogged("StartMatch received"), 1) << g->name();
    EXPECT_FALSE(c.Logged("StartMatch received"));
    // Only the call was lost: the room's mark still reached C.
    const std::int32_t matchMark = a.Run([] { return RoomInt("MatchStartTime").value_or(0); });
    EXPECT_EQ(c.Run([] { return Own<LumoPlayerManager>()->matchStartTime; }), matchMark);

    // A lost message stays lost once the losses stop.
    bed.StopDropping();
    ASSERT_TRUE(bed.Frames(30));
    EXPECT_FALSE(c.Logged("StartMatch received"));
}

TEST_F(MatchBedTest, theReliableChannelOutlivesAShareOfLostDatagrams) {
    auto room = Room({"Ann", "Bob", "Cid"});
    ASSERT_EQ(room.size(), 3u);
    GameThread& b = *room[1];
    bed.LoseDatagrams(0.2, 12345);

    for (GameThread* g : room) {
        g->Run([] {
            GameObject::Create("Writes")->AddComponent<WriteLog>();
            return 0;
        });
    }
    // B writes the room property "w" once a frame; the server relays each write to all.
    constexpr int kWrites = 30;
    std::vector<int> written;
    for (int i = 0; i < kWrites; ++i) {
        const bool inRoom = b.Run([i] {
            NetRoom* r = NetworkClient::Get().CurrentRoom();
            if (r) r->SetCustomProperties({{"w", i}});
            return r != nullptr;
        });
        if (!inRoom) {
            for (const std::string& line : b.LogLines()) std::fprintf(stderr, "B: %s\n", line.c_str());
        }
        ASSERT_TRUE(inRoom) << "B is still in the room at write " << i;
        written.push_back(i);
        ASSERT_TRUE(bed.Frame()) << "write " << i;
    }
    ASSERT_TRUE(bed.Frame());
    EXPECT_GT(bed.room().datagramsLost(), 0u);
    // Every write arrives everywhere, once and in order, and nobody timed out.
    for (GameThread* g : room) {
        EXPECT_EQ(g->Run([] { return Object::FindObjectOfType<WriteLog>()->seen; }), written) << g->name();
        EXPECT_TRUE(g->Run([] { return NetworkClient::Get().InRoom(); })) << g->name();
    }
    bed.LoseDatagrams(0, 0);
    EXPECT_EQ(bed.unsettledFrames(), 0);
}

}  // namespace
