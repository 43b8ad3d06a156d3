// Spawning on the real maps, end to end on the lockstep test bed: three clients in a room of
// each map in turn. In free-for-all a respawn keeps the map's spawn distance from the others
// whenever the scan could find a free point; in team deathmatch (teams set here) everybody
// starts the round in the own base, and a team-mate respawning goes to another base point.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "online/match/LumoPlayerManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MatchBed.h"
#include "online/match/SpawnManager.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetPlayer.h"
#include "platform/multiplayer/NetworkClient.h"

using namespace match_bed;

namespace {

struct MapRow {
    const char* name;
    int id;
};
const MapRow kMapRows[] = {{"NoobTown", 0}, {"JackStreet", 1}, {"ParkourPlayGround", 2}};

MPGameManager& Director() { return *MPGameManager::Instance(); }

Vector3 OwnPosition() {
    const MPPlayerController* me = Own<MPPlayerController>();
    return me ? me->transform()->position() : Vector3(1e6f, 1e6f, 1e6f);
}
// The other players as this client sees them.
// Where this client shows every other player: enemies and team-mates alike (team-mates leave
// the director's list, but a point one of them stands on is not free either).
std::vector<Vector3> OthersSeen() {
    std::vector<Vector3> out;
    for (const NetPlayer* p : NetworkClient::Get().PlayerListOthers()) {
        if (const MPPlayerController* c = MPPlayerController::Of(*p)) out.push_back(c->transform()->position());
    }
    return out;
}
const std::vector<Ref<Transform>>& MapPoints(int map) {
    const SpawnManager& s = *Director().Spawner.get();
    return map == 0 ? s.noobTownPoints : map == 1 ? s.jackStreetPoints : s.ppGroundPoints;
}
bool Busy(Vector3 point, const std::vector<Vector3>& others, float distance) {
    for (Vector3 o : others) {
        if (Vector3::Distance(point, o) < distance) return true;
    }
    return false;
}

class MapSpawnRoad : public testing::TestWithParam<MapRow> {
protected:
    MapSpawnRoad() : bed(kNearWrap, 0.05f) {}
    void SetUp() override { ASSERT_TRUE(bed.started()); }

    // Three clients in a room of three of the row's map, in `mode`, waiting.
    void Room(int mode) {
        for (const char* name : {"Ann", "Bob", "Cat"}) {
            GameThread* g = bed.Connect(name);
            ASSERT_TRUE(g) << name;
            MatchBed::Pick(*g, Map(), mode, 3);
            clients.push_back(g);
        }
        ASSERT_TRUE(MatchBed::Create(*clients[0]));
        for (std::size_t i = 1; i < clients.size(); ++i) ASSERT_TRUE(MatchBed::Join(*clients[i]));
    }
    bool WaitForRound() {
        for (GameThread* g : clients) {
            if (!g->WaitFor([] { return Director().gameStarted && Own<MPPlayerController>(); }, 4000)) return false;
        }
        return true;
    }
    // Frames until every client sees every other where he stands (the state streams have
    // carried the last move), at most `limit`.
    bool Settle(int limit = 600) {
        for (int frame = 0; frame < limit; ++frame) {
            if (EveryoneSeesEveryone()) return true;
            bed.Frame();
        }
        const bool settled = EveryoneSeesEveryone();
        if (!settled) {
            for (GameThread* g : clients) {
                const Vector3 p = g->Run([] { return OwnPosition(); });
                ADD_FAILURE() << g->name() << " stands at " << p.x << ", " << p.y << ", " << p.z;
            }
        }
        return settled;
    }
    bool EveryoneSeesEveryone() {
        std::vector<Vector3> truth;
        for (GameThread* g : clients) truth.push_back(g->Run([] { return OwnPosition(); }));
        for (std::size_t i = 0; i < clients.size(); ++i) {
            const std::vector<Vector3> seen = clients[i]->Run([] { return OthersSeen(); });
            for (std::size_t j = 0; j < clients.size(); ++j) {
                if (i == j) continue;
                bool found = false;
                // Within a metre: two players who started the round on one point (all spawn in
                // the same frame, none seeing the others yet) push each other apart for a while.
                for (Vector3 s : seen) found = found || Vector3::Distance(s, truth[j]) < 1.f;
                if (!found) return false;
            }
        }
        return true;
    }
    int Map() const { return GetParam().id; }

    MatchBed bed;
    std::vector<GameThread*> clients;
};

TEST_P(MapSpawnRoad, freeForAllRespawnsKeepTheSpawnDistanceWheneverTheScanHasAFreePoint) {
    Room(LumoManager::kFreeForAll);
    ASSERT_TRUE(WaitForRound());
    const int map = Map();
    int apart = 0, respawns = 0;
    for (int round = 0; round < 6; ++round) {
        for (GameThread* g : clients) {
            ASSERT_TRUE(Settle()) << "the others never showed where they stand";
            struct Spawned {
                Vector3 at;
                bool busy, lastBusy, onAPoint;
                float distance;
            };
            const Spawned s = g->Run([map] {
                const std::vector<Vector3> others = OthersSeen();
                const float distance = LumoManager::Instance()->GetMapSpawnDistance();
                const std::vector<Ref<Transform>>& points = MapPoints(map);
                const bool lastBusy = Busy(points.back()->position(), others, distance);
                Own<MPPlayerController>()->Respawn();
                const Vector3 at = OwnPosition();
                bool onAPoint = false;
                for (const Ref<Transform>& p : points) onAPoint = onAPoint || Vector3::Distance(p->position(), at) < 0.01f;
                return Spawned{at, Busy(at, others, distance), lastBusy, onAPoint, distance};
            });
            ++respawns;
            EXPECT_TRUE(s.onAPoint) << g->name() << " respawned off the map's points";
            // The scan runs from a random start to the end of the list, so it always reaches
            // the last point: a busy spawn means every point it looked at was busy.
            if (s.busy) { EXPECT_TRUE(s.lastBusy) << g->name() << " spawned within " << s.distance << " m of another"; }
            apart += !s.busy;
        }
    }
    // The maps spread their points wide: with two others about, nearly every spawn is free.
    EXPECT_GE(apart, respawns - 3);
}

TEST_P(MapSpawnRoad, teamPlayersStartTheRoundInTheirOwnBaseAndTeamMatesTakeTheirOwnPoints) {
    Room(LumoManager::kTeamDeathMatch);
    const int teams[] = {1, 2, 1};
    for (std::size_t i = 0; i < clients.size(); ++i) {
        ASSERT_TRUE(clients[i]->WaitFor([] { return Own<MPPlayerController>() != nullptr; }, 2000));
        clients[i]->Run([t = teams[i]] {
            Own<MPPlayerController>()->JoinTeam(t);
            return 0;
        });
    }
    ASSERT_TRUE(WaitForRound());
    const int map = Map();
    auto inBase = [map](int team) {
        const MapSpawnPoints& m = Director().Spawner->mapPoints[static_cast<std::size_t>(map)];
        const std::vector<Ref<Transform>>& base = team == 1 ? m.teamOnePoints : m.teamTwoPoints;
        const Vector3 at = OwnPosition();
        for (std::size_t k = 0; k < base.size(); ++k) {
            // Standing on it: the body settles a little onto the ground under the point.
            const Vector3 d = base[k]->position() - at;
            if (Vector2(d.x, d.z).magnitude() < 0.3f && std::fabs(d.y) < 0.5f) return static_cast<int>(k);
        }
        return -1;
    };
    std::vector<int> basePoint;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        basePoint.push_back(clients[i]->Run([&] { return inBase(teams[i]); }));
        EXPECT_GE(basePoint.back(), 0) << clients[i]->name() << " did not start in team " << teams[i] << "'s base";
    }
    // Cat respawns once the others are seen where they stand: he gets the first base point
    // nobody is near, in list order, never Ann's.
    ASSERT_TRUE(Settle());
    const int ann = basePoint[0];
    struct Respawned {
        int got, firstFree;
    };
    const Respawned cat = clients[2]->Run([&] {
        const std::vector<Vector3> others = OthersSeen();
        const float distance = LumoManager::Instance()->GetMapSpawnDistance();
        const std::vector<Ref<Transform>>& base = Director().Spawner->mapPoints[static_cast<std::size_t>(map)].teamOnePoints;
        int firstFree = -1;
        for (std::size_t k = 0; k < base.size() && firstFree < 0; ++k) {
            if (!Busy(base[k]->position(), others, distance)) firstFree = static_cast<int>(k);
        }
        Own<MPPlayerController>()->Respawn();
        return Respawned{inBase(1), firstFree};
    });
    ASSERT_GE(cat.firstFree, 0) << "Ann alone fills the whole base";
    ASSERT_GE(cat.got, 0) << "a team-mate's respawn left the base";
    EXPECT_NE(cat.got, ann);
    EXPECT_EQ(cat.got, cat.firstFree) << "the first free point of the base, in list order";
}

INSTANTIATE_TEST_SUITE_P(Table, MapSpawnRoad, testing::ValuesIn(kMapRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
