// Three clients on the Parkour Playground on the lockstep test bed, with the real match
// scene: the map laid out on every client with its portals handed to the director; in a
// free-for-all every spawn keeps the map's spawn distance from the others whenever the
// spawn manager's scan has a free point; in a team match every player starts in his own
// base, and a team-mate respawning there keeps his distance.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/online/maps/ParkourPlayGround.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "online/match/LumoManager.h"
#include "online/match/LumoPlayerManager.h"
#include "online/match/MPFxManager.h"
#include "online/match/MPGameManager.h"
#include "online/match/MatchBed.h"
#include "online/match/SpawnManager.h"
#include "online/player/MPPlayerController.h"
#include "platform/camerashake/CameraShaker.h"

using namespace match_bed;

namespace {

constexpr int kMap = 2;  // the Parkour Playground

MPGameManager& Director() { return *MPGameManager::Instance(); }
SpawnManager& Spawner() { return *Director().Spawner; }
Vector3 MyPosition() { return Own<MPPlayerController>()->transform()->position(); }

// Index of the point of `points` at `p`, or -1.
int PointAt(const std::vector<Ref<Transform>>& points, Vector3 p) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (points[i] && Vector3::Distance(points[i]->position(), p) < 0.01f) return static_cast<int>(i);
    }
    return -1;
}

class ParkourRoad : public testing::Test {
protected:
    ParkourRoad() : bed(kNearWrap, 0.05f) {}
    void SetUp() override { ASSERT_TRUE(bed.started()); }

    // Three clients in one room of map 2 in `mode`, each drawing from its own seed, the
    // round started and running on all of them.
    void StartRound(int mode, const std::vector<int>& teams = {}) {
        const char* names[] = {"Ann", "Bob", "Cid"};
        for (int i = 0; i < 3; ++i) {
            GameThread* g = bed.Connect(names[i]);
            ASSERT_TRUE(g) << names[i];
            MatchBed::Pick(*g, kMap, mode);
            g->Run([i] {
                Random::InitState(100 + i);
                return 0;
            });
            room.push_back(g);
        }
        ASSERT_TRUE(MatchBed::Create(*room[0]));
        ASSERT_TRUE(MatchBed::Join(*room[1]));
        ASSERT_TRUE(MatchBed::Join(*room[2]));
        for (std::size_t i = 0; i < teams.size(); ++i) {
            // Teams as the team picker would leave them.
            room[i]->Run([t = teams[i]] {
                Director().localTeam_Id = t;
                return 0;
            });
        }
        room[0]->Run([] {
            Own<LumoPlayerManager>()->StartMatchEverywhere();
            return 0;
        });
        for (GameThread* g : room) {
            ASSERT_TRUE(g->WaitFor([] { return Director().gameStarted; })) << g->name();
        }
        ASSERT_TRUE(bed.Seconds(1.0));  // everybody's new place reaches everybody
    }
    std::vector<Vector3> Positions() {
        std::vector<Vector3> out;
        for (GameThread* g : room) out.push_back(g->Run([] { return MyPosition(); }));
        return out;
    }

    MatchBed bed;
    std::vector<GameThread*> room;
};

TEST_F(ParkourRoad, everyClientLaysOutTheYardAndHandsItsPortalsToTheDirector) {
    StartRound(LumoManager::kFreeForAll);
    for (GameThread* g : room) {
        const auto [map, portals] = g->Run([] {
            const MPGameManager& gm = Director();
            const bool pair = gm.portal1 && gm.portal2 && gm.portal1.get() != gm.portal2.get() &&
                              gm.portal1->gameObject()->name() == "Portal";
            return std::pair{LumoManager::Instance()->selectedMapId, pair};
        });
        EXPECT_EQ(map, kMap) << g->name();
        EXPECT_TRUE(portals) << g->name();
    }
}

TEST_F(ParkourRoad, freeForAllSpawnsKeepTheSpawnDistanceWheneverTheScanHasAFreePoint) {
    StartRound(LumoManager::kFreeForAll);
    // The round's start put everybody on a point of the map.
    for (GameThread* g : room) {
        EXPECT_GE(g->Run([] { return PointAt(Spawner().ppGroundPoints, MyPosition()); }), 0)
            << g->name();
    }
    int kept = 0, spawns = 0;
    for (int round = 0; round < 4; ++round) {
        for (std::size_t c = 0; c < room.size(); ++c) {
            // What the scan will find: the same draw the spawn manager makes, on a copy of
            // this client's generator.
            const auto [scanHasFree, distance, firstFree] = room[c]->Run([] {
                const auto& points = Spawner().ppGroundPoints;
                RandomGenerator peek = Random::Generator();
                const int start = peek.Range(0, static_cast<int>(points.size()));
                const float d = LumoManager::Instance()->GetMapSpawnDistance();
                int first = -1;
                for (std::size_t i = static_cast<std::size_t>(start); i < points.size() && first < 0; ++i) {
                    bool free = true;
                    for (const Ref<Transform>& o : Director().otherPlayers) {
                        free = free && (!o || Vector3::Distance(o->position(), points[i]->position()) >= d);
                    }
                    if (free) first = static_cast<int>(i);
                }
                Own<MPPlayerController>()->Respawn();
                // With a free point in the scan it is the first of them, from the drawn start on.
                const bool atFirst = first < 0 || PointAt(points, MyPosition()) == first;
                return std::tuple{first >= 0, d, atFirst};
            });
            EXPECT_TRUE(firstFree) << room[c]->name() << " respawn " << round;
            EXPECT_EQ(distance, 8.f);
            ASSERT_TRUE(bed.Seconds(1.0));
            const std::vector<Vector3> at = Positions();
            bool free = true;
            for (std::size_t o = 0; o < at.size(); ++o) {
                if (o != c) free = free && Vector3::Distance(at[o], at[c]) >= distance;
            }
            ++spawns;
            kept += free ? 1 : 0;
            if (scanHasFree) { EXPECT_TRUE(free) << room[c]->name() << " respawn " << round; }
        }
    }
    // Eighteen open points and twelve in the bases for three players: nearly always free.
    EXPECT_GE(kept, spawns - 1);
}

TEST_F(ParkourRoad, inATeamMatchEveryoneStartsInHisOwnBase) {
    StartRound(LumoManager::kTeamDeathMatch, {1, 2, 1});
    const int teams[] = {1, 2, 1};
    for (std::size_t c = 0; c < room.size(); ++c) {
        const auto [own, other] = room[c]->Run([t = teams[c]] {
            const MapSpawnPoints& m = Spawner().mapPoints[kMap];
            const Vector3 me = MyPosition();
            return std::pair{PointAt(t == 1 ? m.teamOnePoints : m.teamTwoPoints, me),
                             PointAt(t == 1 ? m.teamTwoPoints : m.teamOnePoints, me)};
        });
        EXPECT_GE(own, 0) << room[c]->name();
        EXPECT_EQ(other, -1) << room[c]->name();
    }
    // Cid respawns beside Ann, who now stands in their base: the first base point clear of
    // her, still in their base.
    room[2]->Run([] {
        Own<MPPlayerController>()->Respawn();
        return 0;
    });
    ASSERT_TRUE(bed.Seconds(1.0));
    const std::vector<Vector3> at = Positions();
    EXPECT_GE(Vector3::Distance(at[0], at[2]), 8.f);
    EXPECT_GE(room[2]->Run([] { return PointAt(Spawner().mapPoints[kMap].teamOnePoints, MyPosition()); }),
              0);
}

TEST_F(ParkourRoad, theOthersSeeAThrowersBlastsAndAShootersHitsThroughTheirEffectBank) {
    StartRound(LumoManager::kFreeForAll);
    const Vector3 blast = ParkourPlayGround::kCentre + Vector3(4.f, 0.5f, -20.f);
    const Vector3 party = blast + Vector3(-30.f, 0.f, 0.f);
    const Vector3 hit = blast + Vector3(0.f, 1.5f, 6.f);
    room[1]->Run([] {
        // Bob's hit particles as a shot of his own left them: another colour.
        MPFxManager::Instance()->hitPs->startColor = Color(1.f, 0.f, 0.f, 1.f);
        return 0;
    });
    room[0]->Run([=] {
        MPPlayerController* me = Own<MPPlayerController>();
        me->ShowExplosionToOthers(blast, 0);
        me->ShowExplosionToOthers(party, 1);
        me->SendShootHitRPC(hit, Vector3::zero, 3);
        return 0;
    });
    ASSERT_TRUE(bed.Frames(3));
    for (GameThread* g : {room[1], room[2]}) {
        const auto seen = g->Run([] {
            const MPFxManager& fx = *MPFxManager::Instance();
            return std::tuple{fx.explosionPs->transform()->position(), fx.explosionPs->isPlaying(),
                              fx.rainbowXplosion->transform()->position(), fx.rainbowXplosion->particleCount() > 0,
                              fx.hitPs->transform()->position(), fx.hitPs->startColor == fx.defaultHitColor};
        });
        EXPECT_LT(Vector3::Distance(std::get<0>(seen), blast), 1e-3f) << g->name();
        EXPECT_TRUE(std::get<1>(seen)) << g->name();
        EXPECT_LT(Vector3::Distance(std::get<2>(seen), party), 1e-3f) << g->name();
        EXPECT_TRUE(std::get<3>(seen)) << g->name();
        EXPECT_LT(Vector3::Distance(std::get<4>(seen), hit), 1e-3f) << g->name();
        EXPECT_TRUE(std::get<5>(seen)) << g->name();
        // The blast in the yard shakes their cameras too.
        const auto [near, shaken] = g->Run([=] {
            const Camera* cam = Camera::main();
            return std::pair{cam && Vector3::Distance(cam->transform()->position(), blast) < 100.f,
                             !CameraShaker::Instance().ShakeInstances().empty()};
        });
        ASSERT_TRUE(near) << g->name();
        EXPECT_TRUE(shaken) << g->name();
    }
    // The thrower's own client shows nothing from these calls: his blast is his own to show.
    EXPECT_FALSE(room[0]->Run([] { return MPFxManager::Instance()->explosionPs->isPlaying(); }));
}

}  // namespace
