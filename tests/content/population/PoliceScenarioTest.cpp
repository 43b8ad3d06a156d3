// A chase from the first crime to its end with the world's own people, officers and
// director: the player kills passers-by up to three stars, the officers come from the
// nearest police area and open fire, and the player gets clear and vanishes; in a second
// run the player stands by an officer until he is busted and wakes at the station.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/director/BustedScenes.h"
#include "content/director/WorldDirector.h"
#include "content/population/Hostiles.h"
#include "content/population/Pedestrians.h"
#include "content/weapons/WeaponRigs.h"
#include "director/Bank.h"
#include "director/GameManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "player/PlayerController.h"
#include "player/Shooter.h"
#include "population/AIManager.h"
#include "population/ManAI.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 1.f / 50.f;
// The nearest police area is the first; the others are far off.
const Vector3 kAreas[3] = {{0.f, 0.f, 120.f}, {900.f, 0.f, 900.f}, {-900.f, 0.f, 900.f}};

class PoliceScenario : public EngineFixture {
protected:
    void SetUp() override {
        dataDir = TempPath("korvath-police-scenario-" + std::string(
            testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dataDir);
        Application::SetPersistentDataPath(dataDir);
        Random::InitState(5);
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({300.f, 1.f, 300.f}); });
        GameObject::Create("Navigation")->AddComponent<NavMeshSurface>();

        WorldDirector::Setup setup;
        setup.heroPoints[0] = {0.f, 1.f, 0.f};
        setup.heroPoints[1] = {100.f, 1.f, -100.f};
        gm = WorldDirector::Build(setup);
        shooter = WeaponRigs::Build();
        station = GameObject::Create("Station")->transform();
        station->SetPosition({-60.f, 1.f, -60.f});
        gm->playerBustedPos = station;
        gm->bustedScene1 = GameObject::Create("Arrest");
        gm->bustedScene2 = GameObject::Create("Station Scene");
        gm->bustedScene1->SetActive(false);
        gm->bustedScene2->SetActive(false);

        crowd = GameObject::Create("AIManager")->AddComponent<AIManager>([&](AIManager& m) {
            m.man = Pedestrians::Template();
            m.manCountAtStart = 0;
            m.gangCount = 0;
            m.popo = Hostiles::Officer();
            m.popoHeavy = Hostiles::HeavyOfficer();
            std::vector<Ref<Transform>>* lists[3] = {&m.areaOneTargets, &m.areaTwoTargets, &m.areaThreeTargets};
            for (int a = 0; a < 3; ++a) {
                Transform* area = GameObject::Create("Police Area")->transform();
                area->SetPosition(kAreas[a]);
                m.policeAreas.push_back(area);
                for (float dx : {-8.f, 8.f}) {
                    Transform* p = GameObject::Create("Spawn")->transform();
                    p->SetPosition(kAreas[a] + Vector3(dx, 0.f, 0.f));
                    lists[a]->push_back(p);
                }
            }
        });
        bank = Bank::Instance();
        Step(5, kDt);
        player = gm->player.get();
        ASSERT_NE(player, nullptr);
        player->health = 1000000;  // the test is about the chase, not the hero's wounds
    }
    void TearDown() override {
        EngineFixture::TearDown();
        std::filesystem::remove_all(dataDir);
    }
    void Wait(float seconds) {
        for (float t = 0.f; t < seconds; t += kDt) Step(1, kDt);
    }
    // Passers-by a few metres ahead, each killed by a heavy round, until `stars` (one who
    // turned to fight back first costs no strike). Returns the kills.
    int KillPassersBy(int stars) {
        int i = 0;
        for (; i < 30 && gm->wantedLevel < stars; ++i) {
            ManAI* m = Pedestrians::Place({{-6.f + static_cast<float>(i % 6) * 2.f, 0.f, 8.f + static_cast<float>(i / 6)}, 180.f})
                           ->GetComponent<ManAI>();
            Step(1, kDt);
            m->TakeDamage(500, Vector3(0.f, 0.f, 50.f), false);
            EXPECT_FALSE(m->IsAlive);
        }
        return i;
    }
    float NearestOfficer() const {
        float best = 1e9f;
        for (const Ref<Transform>& t : crowd->alivePolice) {
            if (t) best = std::min(best, Vector3::Distance(t->position(), player->transform()->position()));
        }
        return best;
    }

    std::filesystem::path dataDir;
    GameManager* gm = nullptr;
    Shooter* shooter = nullptr;
    AIManager* crowd = nullptr;
    Bank* bank = nullptr;
    PlayerController* player = nullptr;
    Transform* station = nullptr;
};

TEST_F(PoliceScenario, threeStarsOfficersShootAndAPlayerWhoGetsClearVanishes) {
    const int kills = KillPassersBy(3);
    ASSERT_EQ(gm->wantedLevel, 3);
    EXPECT_GE(kills, 10) << "1, 3 and 6 strikes";
    ASSERT_EQ(crowd->alivePolice.size(), 6u);
    for (const Ref<Transform>& t : crowd->alivePolice) {
        EXPECT_LT(Vector3::Distance(t->position(), kAreas[0]), 9.f) << "from the nearest area";
    }
    // The culling job brings them out; the armed ones run the player down and fire.
    const int health = player->health;
    float t = 0.f;
    for (; t < 40.f && player->health == health; t += kDt) Step(1, kDt);
    EXPECT_LT(player->health, health) << "the officers' shots land within " << t << " s";

    // The player makes off south, well clear of every officer, and keeps going.
    Vector3 at = player->transform()->position();
    bool vanished = false;
    for (t = 0.f; t < 90.f && !vanished; t += kDt) {
        at.z -= 12.f * kDt;
        player->transform()->SetPosition({at.x, 1.f, at.z});
        Step(1, kDt);
        vanished = gm->wantedLevel == 0;
    }
    ASSERT_TRUE(vanished) << "still wanted after " << t << " s, nearest officer " << NearestOfficer() << " m";
    EXPECT_GT(t, 20.f) << "three stars need 20 s clear";
    EXPECT_TRUE(crowd->alivePolice.empty());
    Step(2, kDt);
    int officers = 0;
    for (const ManAI* m : GameObject::FindObjectsOfType<ManAI>(true)) officers += m->IsPolice;
    EXPECT_EQ(officers, 0) << "the chase's officers are gone";
}

TEST_F(PoliceScenario, standingByAnOfficerForFifteenSecondsEndsAtTheStation) {
    bank->MyMoney = 2000;
    shooter->SwitchWeaponDirectly(3);
    KillPassersBy(1);
    ASSERT_EQ(gm->wantedLevel, 1);
    ASSERT_FALSE(crowd->alivePolice.empty());
    Transform* cop = crowd->alivePolice[0].get();
    // The player walks up to the officer and stays by him.
    float t = 0.f;
    for (; t < 40.f && !gm->busted; t += kDt) {
        if (cop && cop->gameObject()->activeSelf()) {
            player->transform()->SetPosition(cop->position() + Vector3(3.f, 1.f, 0.f));
        }
        Step(1, kDt);
    }
    ASSERT_TRUE(gm->busted);
    EXPECT_GE(t, 15.f);
    Wait(10.5f + 14.f + 0.2f);
    EXPECT_FALSE(gm->busted);
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_LT(Vector3::Distance(player->transform()->position(), station->position()), 1.5f);
    EXPECT_EQ(shooter->currGunId, 0);
    EXPECT_EQ(gm->wantedLevel, 0);
    Wait(1.1f);
    EXPECT_EQ(bank->MyMoney, 2000 - 60);
}

}  // namespace
