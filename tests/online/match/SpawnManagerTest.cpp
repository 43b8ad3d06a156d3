// Where a player comes into the match: free points away from the others in free-for-all,
// the team's base first in team deathmatch, the waiting area before the round. Fixture
// points on a line 10 m apart, fake players as plain transforms in the director's list.

#include "online/match/SpawnManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "online/match/LumoManager.h"
#include "online/match/MPGameManager.h"
#include "support/EngineFixture.h"

namespace {

constexpr int kMap = 2;           // the parkour course: spawn distance 8 m
constexpr float kSpawnDistance = 8.f;

class Spawns : public EngineFixture {
protected:
    void SetUp() override {
        lumo = GameObject::Create("Boot")->AddComponent<LumoManager>([](LumoManager& l) {
            l.selectedMapId = kMap;
            l.mapInfos.resize(3);
            l.mapInfos[kMap].spawnPointDistance = kSpawnDistance;
        });
        gm = GameObject::Create("Game Manager")->AddComponent<MPGameManager>();
        spawner = GameObject::Create("Spawn Manager")->AddComponent<SpawnManager>();
        gm->Spawner = spawner;
        gm->gameStarted = true;
        spawner->mapPoints.resize(3);
        MapSpawnPoints& m = spawner->mapPoints[kMap];
        m.randomPoints = Points("Random", 6, 0.f);
        m.teamOnePoints = Points("One", 3, 100.f);
        m.teamTwoPoints = Points("Two", 3, 200.f);
        spawner->UpdateSpawnPoints();
        Step();
    }
    // `n` points 10 m apart along x, at z.
    static std::vector<Ref<Transform>> Points(const std::string& name, int n, float z) {
        std::vector<Ref<Transform>> out;
        for (int i = 0; i < n; ++i) {
            GameObject* p = GameObject::Create(name + " " + std::to_string(i));
            p->transform()->SetPosition({10.f * static_cast<float>(i), 0.f, z});
            out.emplace_back(p->transform());
        }
        return out;
    }
    // Another player standing `dx` metres along x from the point.
    void PlayerAt(const Ref<Transform>& point, float dx = 0.f) {
        GameObject* p = GameObject::Create("Other Player");
        p->transform()->SetPosition(point->position() + Vector3(dx, 0.f, 0.f));
        gm->otherPlayers.emplace_back(p->transform());
    }
    // What the next two draws of the seeded generator give for a list of `n`.
    static std::pair<int, int> Draws(int seed, int n) {
        Random::InitState(seed);
        const int first = Random::Range(0, n);
        const int second = Random::Range(0, n);
        Random::InitState(seed);
        return {first, second};
    }
    std::vector<Ref<Transform>>& All() { return spawner->ppGroundPoints; }
    MapSpawnPoints& Map() { return spawner->mapPoints[kMap]; }

    LumoManager* lumo = nullptr;
    MPGameManager* gm = nullptr;
    SpawnManager* spawner = nullptr;
};

TEST_F(Spawns, theAllPointsListsHoldRandomThenTeamOneThenTeamTwo) {
    ASSERT_EQ(All().size(), 12u);
    EXPECT_EQ(All()[0].get(), Map().randomPoints[0].get());
    EXPECT_EQ(All()[6].get(), Map().teamOnePoints[0].get());
    EXPECT_EQ(All()[11].get(), Map().teamTwoPoints[2].get());
    EXPECT_TRUE(spawner->noobTownPoints.empty());
}

TEST_F(Spawns, aloneTheFreeForAllSpawnIsTheDrawnStartPointItself) {
    for (int seed = 1; seed <= 20; ++seed) {
        const auto [start, second] = Draws(seed, 12);
        EXPECT_EQ(gm->GetSpawnPoint(), All()[static_cast<std::size_t>(start)].get()) << "seed " << seed;
    }
}

TEST_F(Spawns, withEveryPointBusyTheFreeForAllSpawnIsASecondDraw) {
    for (const Ref<Transform>& p : All()) PlayerAt(p);
    for (int seed = 1; seed <= 20; ++seed) {
        const auto [start, second] = Draws(seed, 12);
        EXPECT_EQ(gm->GetSpawnPoint(), All()[static_cast<std::size_t>(second)].get()) << "seed " << seed;
    }
}

TEST_F(Spawns, aFreePointBeforeTheStartIsNeverLookedAt) {
    // Only the first point is free: every start after it falls back to a new draw.
    for (std::size_t i = 1; i < All().size(); ++i) PlayerAt(All()[i]);
    int checked = 0;
    for (int seed = 1; seed <= 40; ++seed) {
        const auto [start, second] = Draws(seed, 12);
        Transform* got = gm->GetSpawnPoint();
        if (start == 0) {
            EXPECT_EQ(got, All()[0].get());
        } else {
            EXPECT_EQ(got, All()[static_cast<std::size_t>(second)].get()) << "seed " << seed;
            ++checked;
        }
    }
    EXPECT_GT(checked, 20);
}

TEST_F(Spawns, aFreePointAfterTheStartIsTakenBeforeAnyBusyOne) {
    // Everything busy but the last point: any start reaches it.
    for (std::size_t i = 0; i + 1 < All().size(); ++i) PlayerAt(All()[i]);
    for (int seed = 1; seed <= 20; ++seed) {
        Random::InitState(seed);
        EXPECT_EQ(gm->GetSpawnPoint(), All().back().get()) << "seed " << seed;
    }
}

// Whether a player at that distance from a point keeps it busy.
struct DistanceCase {
    const char* name;
    float distance;
    bool free;
};
const DistanceCase kDistances[] = {
    {"onThePointBlocks", 0.f, false},
    {"justInsideBlocks", kSpawnDistance - 0.01f, false},
    {"exactlyAtTheDistanceDoesNot", kSpawnDistance, true},
    {"furtherDoesNot", kSpawnDistance + 3.f, true},
};

class SpawnDistance : public Spawns, public testing::WithParamInterface<DistanceCase> {};

TEST_P(SpawnDistance, decidesWhetherThePointIsFree) {
    lumo->selected_game_mode = LumoManager::kTeamDeathMatch;
    gm->localTeam_Id = 1;
    PlayerAt(Map().teamOnePoints[0], GetParam().distance);
    const Transform* got = gm->GetSpawnPoint();
    EXPECT_EQ(got == Map().teamOnePoints[0].get(), GetParam().free);
    EXPECT_TRUE(SpawnManager::IsFree({0.f, 0.f, 0.f}, std::vector<Vector3>{{GetParam().distance, 0.f, 0.f}},
                                     kSpawnDistance) == GetParam().free);
}

INSTANTIATE_TEST_SUITE_P(Table, SpawnDistance, testing::ValuesIn(kDistances),
                         [](const auto& info) { return std::string(info.param.name); });

// Team deathmatch: the own base in list order, then the other base and the open points,
// then a random own base point.
struct TeamCase {
    const char* name;
    int team;
    std::vector<std::string> busy;  // points with a player on them
    std::string expected;           // "" for any of the own base
};
const TeamCase kTeams[] = {
    {"teamOneTakesItsFirstBasePoint", 1, {}, "One 0"},
    {"teamTwoTakesItsFirstBasePoint", 2, {}, "Two 0"},
    {"theFirstFreeBasePointInListOrder", 1, {"One 0", "One 1"}, "One 2"},
    {"aFullBaseSendsTeamOneToTheOtherBase", 1, {"One 0", "One 1", "One 2"}, "Two 0"},
    {"aFullBaseSendsTeamTwoToTheOtherBase", 2, {"Two 0", "Two 1", "Two 2"}, "One 0"},
    {"bothBasesFullGiveTheFirstOpenPoint", 1,
     {"One 0", "One 1", "One 2", "Two 0", "Two 1", "Two 2", "Random 0"}, "Random 1"},
    {"everythingFullGivesARandomOwnBasePoint", 2,
     {"One 0", "One 1", "One 2", "Two 0", "Two 1", "Two 2", "Random 0", "Random 1", "Random 2", "Random 3",
      "Random 4", "Random 5"},
     ""},
};

class TeamSpawns : public Spawns, public testing::WithParamInterface<TeamCase> {};

TEST_P(TeamSpawns, followTheBaseFirstRule) {
    const TeamCase& c = GetParam();
    lumo->selected_game_mode = LumoManager::kTeamDeathMatch;
    gm->localTeam_Id = c.team;
    for (const std::string& name : c.busy) {
        for (const Ref<Transform>& p : All()) {
            if (p->gameObject()->name() == name) PlayerAt(p);
        }
    }
    for (int seed = 1; seed <= 8; ++seed) {
        Random::InitState(seed);
        const Transform* got = gm->GetSpawnPoint();
        ASSERT_TRUE(got);
        if (c.expected.empty()) {
            const std::string base = c.team == 1 ? "One " : "Two ";
            EXPECT_EQ(got->gameObject()->name().rfind(base, 0), 0u) << got->gameObject()->name();
        } else {
            EXPECT_EQ(got->gameObject()->name(), c.expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TeamSpawns, testing::ValuesIn(kTeams),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Spawns, aRandomOwnBasePointReachesEveryPointOfTheBase) {
    lumo->selected_game_mode = LumoManager::kTeamDeathMatch;
    gm->localTeam_Id = 1;
    for (const Ref<Transform>& p : All()) PlayerAt(p);
    std::set<const Transform*> seen;
    for (int seed = 1; seed <= 60; ++seed) {
        Random::InitState(seed);
        seen.insert(gm->GetSpawnPoint());
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Spawns, withoutATeamYetATeamPlayerWaitsAtAWaitingPoint) {
    lumo->selected_game_mode = LumoManager::kTeamDeathMatch;
    gm->localTeam_Id = 0;
    spawner->waitSpawnPoints = Points("No Team", 2, 300.f);
    std::set<std::string> seen;
    for (int seed = 1; seed <= 30; ++seed) {
        Random::InitState(seed);
        const Transform* got = gm->GetSpawnPoint();
        ASSERT_TRUE(got);
        seen.insert(got->gameObject()->name());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"No Team 0", "No Team 1"}));
}

// Before the round every spawn is a waiting point of the director's own, busy or not,
// whatever the mode.
struct BeforeRoundCase {
    const char* name;
    int mode;
    bool countdown;  // the countdown runs: the match is in progress, the round not yet
};
const BeforeRoundCase kBeforeRound[] = {
    {"freeForAll", 1, false},
    {"teamDeathMatch", 2, false},
    {"anyOtherMode", 7, false},
    {"duringTheCountdown", 1, true},
};

class BeforeTheRound : public Spawns, public testing::WithParamInterface<BeforeRoundCase> {};

TEST_P(BeforeTheRound, isAlwaysAWaitingPoint) {
    lumo->selected_game_mode = GetParam().mode;
    gm->localTeam_Id = 1;
    gm->gameStarted = false;
    gm->MatchInProgress = GetParam().countdown;
    gm->waitingForPlayers = !GetParam().countdown;
    gm->waitSpawnPoints = Points("Wait", 3, -100.f);
    for (const Ref<Transform>& p : gm->waitSpawnPoints) PlayerAt(p);
    std::set<std::string> seen;
    for (int seed = 1; seed <= 40; ++seed) {
        Random::InitState(seed);
        const Transform* got = gm->GetSpawnPoint();
        ASSERT_TRUE(got);
        seen.insert(got->gameObject()->name());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Wait 0", "Wait 1", "Wait 2"}));
}

INSTANTIATE_TEST_SUITE_P(Table, BeforeTheRound, testing::ValuesIn(kBeforeRound),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Spawns, anotherModeHasNoSpawnPointAndSaysSo) {
    lumo->selected_game_mode = 5;
    EXPECT_EQ(gm->GetSpawnPoint(), nullptr);
    EXPECT_FALSE(errors.empty());
}

}  // namespace
