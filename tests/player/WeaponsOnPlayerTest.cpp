/*
 * Checks the weapons together with the real player body, the HUD and the ragdoll: hero skins
 * unlocking guns, aiming, grabbing and dropping props, and the weapon shown on a ragdoll. Arm
 * builds the player, hangs the grab probe and the gun handler on his look camera, and lets the
 * scene settle. Tests then act through the player or the HUD and read the result from the other
 * objects involved.
 */
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "engine/physics/SpringJoint.h"
#include "player/Grabber.h"
#include "player/Shooter.h"
#include "player/Weapon.h"

namespace {

// The body with a gun handler of four rigs and the probe on its look camera.
class WeaponsOnPlayer : public PlayerFixture {
protected:
    void Arm() {
        // The camera and the arm rig used below exist only after this call.
        BuildPlayer();
        Transform* cam = look->transform();
        probe = cam->gameObject()->AddComponent<Grabber>();
        player->gb = probe;
        shooter = cam->gameObject()->AddComponent<Shooter>([&](Shooter& s) {
            for (int i = 0; i < 4; ++i) {
                GameObject* rig = GameObject::Create("Rig " + std::to_string(i), i == 0);
                rig->transform()->SetParent(player->armRig.get(), false);
                s.Guns.push_back(rig->AddComponent<Weapon>([i](Weapon& w) {
                    // The slots have fixed roles: 0 is the bare hand and starts active, 1 and 2
                    // are the heroes' guns, and 3 is the one gun with spread.
                    w.type = i == 0 ? WeaponType::Hand : WeaponType::Pistol;
                    w.spread = i == 3 ? 0.05f : 0.f;
                }));
            }
            s.CurrentGun = s.Guns[0];
        });
        gm->shooter = shooter;
        Settle();
    }

    Grabber* probe = nullptr;
    Shooter* shooter = nullptr;
};

TEST_F(WeaponsOnPlayer, eachHerosSkinUnlocksHisOwnGunAndLocksTheOther) {
    Arm();
    player->BecomeJack();
    EXPECT_FALSE(shooter->Guns[1]->IsLocked);
    EXPECT_TRUE(shooter->Guns[2]->IsLocked);
    // The second change has to undo the first as well as unlock the new gun, or both would stay
    // open.
    player->BecomeMike();
    EXPECT_TRUE(shooter->Guns[1]->IsLocked);
    EXPECT_FALSE(shooter->Guns[2]->IsLocked);
}

TEST_F(WeaponsOnPlayer, aimingSwapsDotForScopeOnlyForGunsWithoutSpread) {
    Arm();
    shooter->SwitchWeaponDirectly(1);
    player->Aim();
    EXPECT_TRUE(ui->ch_zoom->activeSelf());
    EXPECT_FALSE(ui->ch_dot->activeSelf());
    // Aim is a toggle. This call leaves the aim again, so the next one, with the spread gun, is a
    // fresh start.
    player->Aim();
    EXPECT_TRUE(ui->ch_dot->activeSelf());
    shooter->SwitchWeaponDirectly(3);  // a spread gun keeps its own crosshair
    player->Aim();
    EXPECT_FALSE(ui->ch_zoom->activeSelf());
}

TEST_F(WeaponsOnPlayer, theGrabTakesWhatTheProbeSeesAndTheDropStartsItsClock) {
    Arm();
    GameObject* crate = Box("Crate", look->transform()->position() + look->transform()->forward() * 4.f, Vector3::one * 0.5f);
    crate->SetTag("Phzx");
    // The probe needs a step to notice the crate before Grab can take it.
    Step(1, kDt);
    player->Grab();
    ASSERT_EQ(player->grabbedRB.get(), crate->GetComponent<Rigidbody>());
    EXPECT_NE(crate->GetComponent<SpringJoint>(), nullptr);
    EXPECT_TRUE(probe->IsGrabbing);
    player->Drop();
    EXPECT_FALSE(probe->IsGrabbing);
    ASSERT_EQ(gm->grabRbs.size(), 1u);
    // The drop puts the prop on the director's list and schedules a removal test; picking it up
    // again must cancel both, or a held prop could be destroyed.
    EXPECT_TRUE(gm->IsInvoking("DestroyLastRigidBody"));
    player->GrabObject(crate);  // picked up again: off the list, no test pending
    EXPECT_TRUE(gm->grabRbs.empty());
    EXPECT_FALSE(gm->IsInvoking("DestroyLastRigidBody"));
}

TEST_F(WeaponsOnPlayer, theGrabButtonTakesWhatIsInViewAndTheSameButtonDropsIt) {
    Arm();
    GameObject* button = Rect("Grab", ui->transform());
    // Hidden at first, so finding it active later proves that the probe showed it.
    button->SetActive(false);
    ui->grabBtn = button;
    shooter->Guns[0]->gameObject()->SetName(Weapon::kSlapRig);  // bare hands grab
    EXPECT_EQ(ui->grabber.get(), probe) << "the HUD takes the probe on the main camera";
    GameObject* crate = Box("Crate", look->transform()->position() + look->transform()->forward() * 4.f, Vector3::one * 0.5f);
    crate->SetTag("Phzx");
    Step(10, kDt);
    ASSERT_TRUE(button->activeSelf()) << "the probe shows the grab button for a loose prop";

    ui->GrabStuff();
    ASSERT_EQ(player->grabbedRB.get(), crate->GetComponent<Rigidbody>());
    Step(10, kDt);
    EXPECT_TRUE(button->activeSelf()) << "the button stays up while the prop is held";

    // The same call grabs or drops depending on whether something is held, which is why the button
    // has to stay visible in between.
    ui->GrabStuff();
    EXPECT_FALSE(probe->IsGrabbing);
    // The joint's removal is checked after a step, as it need not be gone within the call itself.
    Step(1, kDt);
    EXPECT_EQ(crate->GetComponent<SpringJoint>(), nullptr);
    EXPECT_EQ(gm->grabRbs.size(), 1u) << "the dropped prop starts its clock";
}

TEST_F(WeaponsOnPlayer, theRagdollHoldsTheWeaponInHand) {
    Arm();
    GameObject* copies[4];
    // The copies are matched to the guns by index, so they are added in slot order. They start
    // hidden, so the one found active was switched on for the weapon in hand, slot 2.
    for (int i = 0; i < 4; ++i) {
        copies[i] = GameObject::Create("Copy " + std::to_string(i));
        copies[i]->transform()->SetParent(ragdoll->transform(), false);
        copies[i]->SetActive(false);
        ragdoll->weapons.push_back(copies[i]);
    }
    shooter->SwitchWeaponDirectly(2);
    player->SpawnRagdoll(Vector3::zero, false);
    Step(1, kDt);
    EXPECT_TRUE(copies[2]->activeSelf());
    EXPECT_FALSE(copies[0]->activeSelf());
}

}  // namespace
