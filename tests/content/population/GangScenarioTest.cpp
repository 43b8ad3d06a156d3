// A street fight from start to end with the world's own people, weapons and director: the
// player shoots a passer-by, then a member of a zombie gang; the gang charges and the player
// guns them all down; a new gang takes a free point; then an armed officer comes for him.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "content/director/WorldDirector.h"
#include "content/population/Hostiles.h"
#include "content/population/Pedestrians.h"
#include "content/weapons/WeaponRigs.h"
#include "director/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "interface/TouchControls.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "player/Shooter.h"
#include "population/AIManager.h"
#include "population/ManAI.h"
#include "support/EngineFixture.h"

namespace {

constexpr float kDt = 1.f / 50.f;
constexpr float kChest = 1.2f;  // metres above the feet
const Vector3 kGangPoints[] = {{0.f, 0.f, 40.f}, {-70.f, 0.f, 60.f}, {70.f, 0.f, 60.f}};

class GangScenario : public EngineFixture {
protected:
    void SetUp() override {
        dataDir = TempPath("korvath-gang-scenario");
        std::filesystem::remove_all(dataDir);
        Application::SetPersistentDataPath(dataDir);
        // The seed picks who runs and who fights; gunfire also scares the people near the shooter.
        Random::InitState(1);
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({240.f, 1.f, 240.f}); });
        GameObject::Create("Navigation")->AddComponent<NavMeshSurface>();
        fire = GameObject::Create("Fire Button")->AddComponent<TouchControls>();

        WorldDirector::Setup setup;
        setup.heroPoints[0] = {0.f, 1.f, 0.f};
        setup.heroPoints[1] = {100.f, 1.f, -100.f};
        gm = WorldDirector::Build(setup);
        shooter = WeaponRigs::Build();
        ASSERT_NE(shooter, nullptr);

        GameObject* go = GameObject::Create("AIManager");
        crowd = go->AddComponent<AIManager>([&](AIManager& m) {
            m.man = Pedestrians::Template();
            m.manCountAtStart = 0;
            m.zombie = Hostiles::Zombie();
            m.popo = Hostiles::Officer();
            m.gangCount = 1;
            m.GangMin = m.GangMax = 4;
            m.angryEyes = Pedestrians::AngryEyes();
            for (Vector3 p : kGangPoints) {
                GameObject* t = GameObject::Create("Gang Point");
                t->transform()->SetPosition(p);
                m.gangPoints.push_back(t->transform());
                points.push_back(t->transform());
            }
            GameObject* t = GameObject::Create("Man Target");
            t->transform()->SetPosition({-30.f, 0.f, -60.f});
            m.manTargets.push_back(t->transform());
        });
        Step(5, kDt);
        player = gm->player.get();
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        std::filesystem::remove_all(dataDir);
    }

    Vector3 Eye() const { return shooter->look->transform()->position(); }

    // Turns the view onto a point (the look keeps the body's heading).
    void AimAt(Vector3 target) {
        const Vector3 d = target - Eye();
        const float yaw = std::atan2(d.x, d.z) * 57.29578f;
        const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.29578f;
        shooter->look->SetPitchYaw(pitch, yaw);
    }
    // Keeps the sights on `m` and the trigger down until `done` or `most` seconds.
    template <class Done>
    float FireAt(const ManAI* m, float most, Done done) {
        float t = 0.f;
        while (!done() && t < most) {
            AimAt(m->transform()->position() + Vector3(0.f, kChest, 0.f));
            fire->pressed = true;
            Step(1, kDt);
            t += kDt;
        }
        fire->pressed = false;
        Step(1, kDt);
        return t;
    }
    void Wait(float seconds) {
        for (float t = 0.f; t < seconds; t += kDt) Step(1, kDt);
    }
    float DistanceToPlayer(const ManAI* m) const {
        return Vector3::Distance(m->transform()->position(), player->transform()->position());
    }
    std::vector<Ref<ManAI>> Members(int gang) const { return crowd->Gangs[static_cast<std::size_t>(gang)].members; }
    // A corpse left far from the player is cleared away: gone counts as dead.
    static bool Alive(const Ref<ManAI>& m) { return m && m->IsAlive; }

    std::filesystem::path dataDir;
    TouchControls* fire = nullptr;
    GameManager* gm = nullptr;
    Shooter* shooter = nullptr;
    AIManager* crowd = nullptr;
    PlayerController* player = nullptr;
    std::vector<Transform*> points;
};

TEST_F(GangScenario, aShotPasserByFleesTheGangChargesAndFallsANewGangComesAndAnOfficerShoots) {
    ASSERT_EQ(crowd->Gangs.size(), 1u);
    const std::vector<Ref<ManAI>> gang = Members(0);
    ASSERT_EQ(gang.size(), 4u);
    for (const Ref<ManAI>& z : gang) {
        EXPECT_TRUE(z->IsGangsta);
        EXPECT_FALSE(z->IsPolice);
        EXPECT_EQ(z->gangID, 0);
    }

    // A passer-by a few metres ahead takes a pistol round: one wound sends it running.
    shooter->SwitchWeaponDirectly(1);
    ManAI* passerBy = Pedestrians::Place({{4.f, 0.f, 10.f}, 200.f})->GetComponent<ManAI>();
    Wait(1.f);
    FireAt(passerBy, 2.f, [&] { return passerBy->health < 100; });
    ASSERT_LT(passerBy->health, 100);
    ASSERT_TRUE(passerBy->IsAlive);
    EXPECT_TRUE(passerBy->RunningForLife) << "this seed's first wound is the flight, not the fight";
    EXPECT_FLOAT_EQ(passerBy->agent->speed, passerBy->runSpeed);
    Wait(2.f);
    EXPECT_GT(Vector3::Distance(passerBy->transform()->position(), Vector3(4.f, 0.f, 10.f)), 4.f) << "it ran";

    // One zombie of the gang is hit: the whole gang turns, and after its howl it charges.
    shooter->SwitchWeaponDirectly(3);
    Step(2, kDt);
    ManAI* first = gang.front().get();
    FireAt(first, 3.f, [&] { return first->health < 100; });
    for (const Ref<ManAI>& z : gang) EXPECT_TRUE(z->IsPolice) << "the alert reaches every member";
    std::vector<float> before;
    for (const Ref<ManAI>& z : gang) before.push_back(DistanceToPlayer(z.get()));
    Wait(4.f);
    int charging = 0;
    for (std::size_t i = 0; i < gang.size(); ++i) {
        ManAI* z = gang[i].get();
        if (!Alive(gang[i])) continue;
        EXPECT_TRUE(z->IsChasingPlayer);
        EXPECT_TRUE(z->anim->GetCurrentAnimatorStateInfo(0).IsName("Run") ||
                    z->anim->GetCurrentAnimatorStateInfo(0).IsName("Aim"))
            << "member " << i << " plays its charge or its aim";
        charging += DistanceToPlayer(z) < before[i] - 8.f;
    }
    EXPECT_GE(charging, 2) << "the gang closes in";

    // The player guns down every one of them, nearest first.
    for (int round = 0; round < 12; ++round) {
        Ref<ManAI> target;
        for (const Ref<ManAI>& z : gang) {
            if (Alive(z) && (!target || DistanceToPlayer(z.get()) < DistanceToPlayer(target.get()))) target = z;
        }
        if (!target) break;
        FireAt(target.get(), 6.f, [&] { return !Alive(target); });
    }
    for (const Ref<ManAI>& z : gang) EXPECT_FALSE(Alive(z));

    // The wiped-out gang's point is free again and a new gang stands at a free point.
    ASSERT_EQ(crowd->Gangs.size(), 1u);
    const std::vector<Ref<ManAI>> fresh = Members(0);
    ASSERT_EQ(fresh.size(), 4u);
    const Transform* newPoint = crowd->Gangs[0].point.get();
    EXPECT_NE(std::find(points.begin(), points.end(), newPoint), points.end());
    EXPECT_EQ(crowd->gangPoints.size(), 2u);
    EXPECT_EQ(std::find(crowd->gangPoints.begin(), crowd->gangPoints.end(), Ref<Transform>(const_cast<Transform*>(newPoint))),
              crowd->gangPoints.end())
        << "the new gang's point is taken";
    for (const Ref<ManAI>& z : fresh) {
        ASSERT_TRUE(z);
        EXPECT_TRUE(z->IsAlive);
        EXPECT_FALSE(z->IsPolice) << "the new gang stands dormant";
        EXPECT_EQ(std::find(gang.begin(), gang.end(), z), gang.end());
        EXPECT_LT(Vector3::Distance(z->transform()->position(), newPoint->position()), 12.f);
    }

    // An armed officer 45 m behind the player runs him down, stops inside 20 m and fires.
    shooter->SwitchWeaponDirectly(0);
    const int health = player->health;
    GameObject* cop = Object::Instantiate(*Hostiles::Officer(), player->transform()->position() + Vector3(0.f, -1.f, -45.f),
                                          Quaternion::identity);
    ManAI* officer = cop->GetComponent<ManAI>();
    officer->IsShooter = true;  // as the dispatch arms it
    float closest = 1e9f, stoppedAt = -1.f;
    bool aimed = false;
    for (float t = 0.f; t < 20.f && player->health == health; t += kDt) {
        Step(1, kDt);
        const float d = DistanceToPlayer(officer);
        closest = std::min(closest, d);
        const NavMeshAgent* a = officer->agent.get();
        if (stoppedAt < 0.f && a->isActiveAndEnabled() && a->isStopped()) stoppedAt = d;
        aimed = aimed || officer->anim->GetCurrentAnimatorStateInfo(0).IsName("Aim");
    }
    EXPECT_TRUE(officer->IsChasingPlayer);
    EXPECT_GT(stoppedAt, 0.f) << "the officer stopped";
    EXPECT_LT(stoppedAt, ManAI::kShootRange);
    EXPECT_GT(closest, 5.f) << "a gun officer keeps his distance";
    EXPECT_TRUE(aimed);
    EXPECT_TRUE(officer->pistol->activeSelf()) << "the armed officer holds the pistol";
    EXPECT_LT(player->health, health) << "his shots land";
}

}  // namespace
