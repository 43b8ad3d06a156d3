#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "vehicles/HeliFixture.h"
#include "vehicles/HeliWeapons.h"

namespace {

// The test helicopter parked with its second weapons (gun and two pods, all facing its nose)
// and a loose crate 50 m ahead on a layer the gun sees.
class HeliWeaponsTest : public HeliFixture {
protected:
    void SetUp() override {
        HeliFixture::SetUp();
        BuildHeli({0, 5.f, 0}, false);
        body->SetIsKinematic(true);
        GameObject* w = GameObject::Create("Weapons");
        w->transform()->SetParent(heli->transform(), false);
        std::vector<Ref<GameObject>> pivots;
        for (float x : {0.f, 1.f, -1.f}) {
            Transform* p = Child(w->transform(), "Pivot", {x, 0.f, 2.5f});
            p->gameObject()->AddComponent<AudioSource>();
            p->gameObject()->AddComponent<ParticleSystem>([](ParticleSystem& s) { s.playOnAwake = false; });
            pivots.push_back(p->gameObject());
        }
        weapons = w->AddComponent<HeliWeapons>([&](HeliWeapons& h) {
            h.WeaponsPivot = pivots;
            h.Rockets = 2;
            h.Bullets = 3;
            h.BulletReloadTime = 0.1f;
            h.RocketReloadTime = 0.5f;
        });
        gm->scareMask = LayerMask(1 << 0);
        crate = GameObject::Create("Crate");
        crate->transform()->SetPosition({0, 5.f, 52.5f});  // its face 50 m from the muzzles
        crate->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({6, 6, 5}); });
        crate->AddComponent<Rigidbody>([](Rigidbody& b) {
            b.SetMass(10.f);
            b.SetUseGravity(false);
        });
        StepFixed();
        heli->EnableControls = true;
    }
    float CrateSpeed() const { return crate->GetComponent<Rigidbody>()->velocity().magnitude(); }

    HeliWeapons* weapons = nullptr;
    GameObject* crate = nullptr;
};

TEST_F(HeliWeaponsTest, theGunHitsAfterTheDistanceTimesTwelveMilliseconds) {
    ui->SetShootBulletsH(true);
    StepFixed();
    ui->SetShootBulletsH(false);
    EXPECT_EQ(weapons->Bullets, 2);
    StepFixed(28);  // 0.56 s of the 0.6 s flight
    EXPECT_LT(CrateSpeed(), 1e-4f);
    StepFixed(4);
    EXPECT_GT(CrateSpeed(), 0.1f);
}

TEST_F(HeliWeaponsTest, rocketsHitAfterTheDistanceTimesEighteenMillisecondsAndTakeTurnsPerPod) {
    weapons->RocketReloadTime = 1.2f;
    ui->SetShootRockets(true);
    StepFixed();
    EXPECT_EQ(weapons->Rockets, 1);
    EXPECT_TRUE(weapons->_rightRocketSide) << "the first rocket leaves the left pod";
    StepFixed(42);  // 0.86 s of the 0.9 s flight; the reload holds the second rocket back
    EXPECT_EQ(weapons->Rockets, 1);
    EXPECT_LT(CrateSpeed(), 1e-4f);
    StepFixed(4);
    EXPECT_GT(CrateSpeed(), 0.1f);
    StepFixed(15);
    EXPECT_EQ(weapons->Rockets, 0);
    EXPECT_FALSE(weapons->_rightRocketSide);
    StepFixed(50);
    EXPECT_EQ(weapons->Rockets, 0) << "nothing refills the pods";
}

TEST_F(HeliWeaponsTest, theGunFiresAtItsReloadPaceWhileHeldAndUntilEmpty) {
    ui->SetShootBulletsH(true);
    StepFixed(3);  // 0.06 s: one shot, the reload still running
    EXPECT_EQ(weapons->Bullets, 2);
    StepFixed(30);
    EXPECT_EQ(weapons->Bullets, 0);
}

TEST_F(HeliWeaponsTest, nothingFiresWhileTheHelicopterIsNotFlown) {
    heli->EnableControls = false;
    ui->SetShootBulletsH(true);
    ui->SetShootRockets(true);
    StepFixed(20);
    EXPECT_EQ(weapons->Bullets, 3);
    EXPECT_EQ(weapons->Rockets, 2);
}

int Puffs(const Ref<GameObject>& pivot) { return pivot->GetComponent<ParticleSystem>()->particleCount(); }

TEST_F(HeliWeaponsTest, theLeftPodFiresFirstAndThenTheRight) {
    ui->SetShootRockets(true);
    StepFixed();
    EXPECT_EQ(Puffs(weapons->WeaponsPivot[2]), 1) << "left pod";
    EXPECT_EQ(Puffs(weapons->WeaponsPivot[1]), 0);
    StepFixed(26);  // past the 0.5 s reload
    EXPECT_EQ(Puffs(weapons->WeaponsPivot[1]), 1) << "right pod";
    EXPECT_EQ(Puffs(weapons->WeaponsPivot[0]), 0) << "the gun stays quiet";
}

// The reloads run whether or not anyone flies: a player getting in finds the guns ready.
TEST_F(HeliWeaponsTest, theReloadsRunWhileTheHelicopterIsParked) {
    heli->EnableControls = false;
    weapons->_curBulletReload = 0.5f;
    weapons->_curRocketReload = 0.5f;
    StepFixed(30);
    EXPECT_LE(weapons->_curBulletReload, 0.f);
    EXPECT_LE(weapons->_curRocketReload, 0.f);
}

// Beyond the director's blast, every body within 10 m of a rocket's hit gets its own push,
// also one the blast itself leaves alone (a collider on a child of its body).
TEST_F(HeliWeaponsTest, aRocketHitPushesTheBodiesAroundIt) {
    GameObject* cart = GameObject::Create("Cart");
    cart->transform()->SetPosition({5.f, 5.f, 47.f});
    Rigidbody* rb = cart->AddComponent<Rigidbody>([](Rigidbody& b) {
        b.SetMass(10.f);
        b.SetUseGravity(false);
    });
    Transform* box = Child(cart->transform(), "Cart Box", {});
    box->gameObject()->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({1.f, 1.f, 1.f}); });
    StepFixed();
    ui->SetShootRockets(true);
    StepFixed();
    ui->SetShootRockets(false);
    StepFixed(50);  // the 0.9 s flight and a little
    EXPECT_GT(rb->velocity().magnitude(), 0.1f);
}

}  // namespace

