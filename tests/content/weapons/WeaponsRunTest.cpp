#include <gtest/gtest.h>

#include <filesystem>

#include "content/director/WorldDirector.h"
#include "content/weapons/WeaponRigs.h"
#include "content/weapons/WeaponsRange.h"
#include "content/world/Props.h"
#include "content/world/WorldScene.h"
#include "player/Grabber.h"
#include "director/GameManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "interface/TouchControls.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "player/Rocket.h"
#include "player/Shooter.h"
#include "player/Weapon.h"
#include "support/EngineFixture.h"
#include "director/MyPlayerPrefs.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

constexpr float kDt = 1.f / 60.f;

// A player at a small range: a wall ahead, a fence to the right, a crate parked to the left.
class WeaponsRun : public EngineFixture {
protected:
    void SetUp() override {
        dataDir = TempPath("korvath-weapons-run");
        std::filesystem::remove_all(dataDir);
        Application::SetPersistentDataPath(dataDir);
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({200.f, 1.f, 200.f}); });
        wall = GameObject::Create("Wall");
        wall->transform()->SetPosition({0.f, 2.f, 15.f});
        wall->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({10.f, 4.f, 0.5f}); });
        fence = Props::FencePanel({8.f, 0.f, 2.f}, 0.f, Color::white, nullptr);
        crate = GameObject::Create("Parked Crate");
        crate->transform()->SetPosition({-20.f, 0.5f, 0.f});
        crate->AddComponent<BoxCollider>();
        crateBody = crate->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetMass(50.f); });
        fire = GameObject::Create("Fire Button")->AddComponent<TouchControls>();

        WorldDirector::Setup setup;
        setup.heroPoints[0] = Vector3::zero;
        setup.heroPoints[1] = {40.f, 0.f, 0.f};
        gm = WorldDirector::Build(setup);
        shooter = WeaponRigs::Build();
        ASSERT_NE(shooter, nullptr);
        Step(5, kDt);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        std::filesystem::remove_all(dataDir);
    }

    // Turns the view (the look keeps the body's heading).
    void Face(float yaw) {
        if (Look* l = shooter->look.get()) l->SetPitchYaw(0.f, yaw);
        Step(1, kDt);
    }
    // Holds fire until `done` or the time runs out; returns the seconds it took. The thumb on
    // the look area holds the view level against the recoil's climb.
    template <class Done>
    float HoldFire(float most, Done done) {
        float t = 0.f;
        fire->pressed = true;
        while (!done() && t < most) {
            if (Look* l = shooter->look.get()) l->pitch = 0.f;
            Step(1, kDt);
            t += kDt;
        }
        fire->pressed = false;
        return t;
    }

    std::filesystem::path dataDir;
    GameObject* wall = nullptr;
    GameObject* fence = nullptr;
    GameObject* crate = nullptr;
    Rigidbody* crateBody = nullptr;
    TouchControls* fire = nullptr;
    GameManager* gm = nullptr;
    Shooter* shooter = nullptr;
};

TEST_F(WeaponsRun, emptiesTheRifleReloadsBreaksAFenceAndRocketsAProp) {
    // The rifle: a magazine of 30 at the wall, then the reload clip brings the next.
    shooter->SwitchWeaponDirectly(3);
    Step(2, kDt);
    Weapon* rifle = shooter->CurrentGun.get();
    ASSERT_EQ(rifle->gameObject()->name(), "Rifle_Rig");
    EXPECT_EQ(rifle->loadedBullets, 30);
    const int reserve = rifle->ammo;
    HoldFire(5.f, [&] { return rifle->loadedBullets == 0; });
    EXPECT_EQ(rifle->loadedBullets, 0);
    ASSERT_EQ(gm->bulletDecals.size(), 10u);  // the pool, every hole on the wall
    for (const Ref<GameObject>& d : gm->bulletDecals) EXPECT_EQ(d->transform()->parent(), wall->transform());
    HoldFire(3.f, [&] { return rifle->loadedBullets == 30; });
    EXPECT_EQ(rifle->loadedBullets, 30);
    EXPECT_EQ(rifle->ammo, reserve - 30);
    EXPECT_TRUE(rifle->CanShoot);

    // A hand grenade at the fence: it breaks in the blast and stands again a minute later.
    Face(90.f);
    shooter->SwitchWeaponDirectly(6);
    Step(2, kDt);
    const int nades = shooter->totalGrenades;
    fire->pressed = true;
    Step(1, kDt);
    fire->pressed = false;
    float t = 0.f;
    while (fence->activeSelf() && t < 6.f) {
        Step(1, kDt);
        t += kDt;
    }
    EXPECT_FALSE(fence->activeSelf());
    EXPECT_GT(t, 2.5f);  // the fuse, after the throw
    EXPECT_EQ(shooter->totalGrenades, nades - 1);
    const float broke = Time::time();
    while (!fence->activeSelf() && Time::time() - broke < 65.f) Step(4, 0.25f);
    EXPECT_TRUE(fence->activeSelf());
    EXPECT_NEAR(Time::time() - broke, 60.f, 0.6f);

    // The launcher at the parked crate: the rocket flies, bursts on it and flings it.
    Face(-90.f);
    shooter->SwitchWeaponDirectly(9);
    Step(2, kDt);
    Rocket* rocket = shooter->rocket.get();
    ASSERT_NE(rocket, nullptr);
    fire->pressed = true;
    Step(1, kDt);
    fire->pressed = false;
    EXPECT_TRUE(rocket->gameObject()->activeSelf());
    t = 0.f;
    while (rocket->gameObject()->activeSelf() && t < 3.f) {
        Step(1, kDt);
        t += kDt;
    }
    EXPECT_FALSE(rocket->gameObject()->activeSelf());
    EXPECT_GT(crateBody->velocity().magnitude(), 5.f);
}

TEST_F(WeaponsRun, everyRigHasItsIdAndTheHeroesOwnGunsFollowTheSkins) {
    ASSERT_EQ(shooter->Guns.size(), static_cast<std::size_t>(WeaponRigs::kRigCount));
    EXPECT_EQ(shooter->Guns[0]->gameObject()->name(), Weapon::kSlapRig);
    EXPECT_EQ(shooter->Guns[6]->gameObject()->name(), Weapon::kGrenadeRig);
    EXPECT_EQ(shooter->Guns[7]->gameObject()->name(), Weapon::kBoogieRig);
    EXPECT_EQ(shooter->Guns[8]->gameObject()->name(), Weapon::kMoneyRig);
    EXPECT_EQ(shooter->Guns[9]->type, WeaponType::launcher);
    EXPECT_NE(shooter->Guns[5]->rotator.get(), nullptr);
    EXPECT_GT(shooter->Guns[5]->extraLoadTime, 15.f);
    EXPECT_EQ(gm->boogieBomb->name()[0], 'B');
    EXPECT_NE(gm->grenade->name()[0], 'B');
    for (const Ref<Weapon>& w : shooter->Guns) EXPECT_EQ(w->gameObject()->activeSelf(), w.get() == shooter->CurrentGun.get());
}

// The world scene itself: its base arms the player and the rigs answer the HUD's fire button.
class WorldArms : public EngineFixture {
protected:
    void SetUp() override {
        dataDir = TempPath("korvath-weapons-world");
        std::filesystem::remove_all(dataDir);
        Application::SetPersistentDataPath(dataDir);
        WorldScene::Register();
        WorldScene::SetCameraPose(std::nullopt);
        // Past the story's intro, which holds the body on a new game.
        PlayerPrefs::SetInt(MyPlayerPrefs::Story, 1);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        std::filesystem::remove_all(dataDir);
    }
    std::filesystem::path dataDir;
};

TEST_F(WorldArms, theWorldsPlayerCarriesEveryRigTheProbeAndTheFireButton) {
    SceneManager::LoadScene(WorldScene::kName);
    Step();
    if (GameObject* streamer = GameObject::Find("Scene Manager")) streamer->SetActive(false);
    Step(2);
    const GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    const Shooter* shooter = gm->shooter.get();
    ASSERT_NE(shooter, nullptr);
    EXPECT_EQ(shooter->Guns.size(), static_cast<std::size_t>(WeaponRigs::kRigCount));
    EXPECT_NE(shooter->Firetouch.get(), nullptr);
    EXPECT_NE(shooter->rocket.get(), nullptr);
    EXPECT_NE(shooter->gameObject()->GetComponent<Grabber>(), nullptr);
    EXPECT_EQ(gm->player->gb.get(), shooter->gameObject()->GetComponent<Grabber>());
    EXPECT_NE(gm->bulletMark, nullptr);
    EXPECT_EQ(shooter->CurrentGun->gameObject()->name(), "Pistol_Rig");
    EXPECT_TRUE(shooter->CurrentGun->gameObject()->activeInHierarchy());
}

}  // namespace
