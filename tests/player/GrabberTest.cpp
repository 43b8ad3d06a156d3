/*
 * Checks which on-screen button the player gets for the thing in view. The table calls
 * Grabber::ButtonsFor directly with a collider and a weapon, so the rules are tested without a
 * camera or HUD. The GrabberTest cases build the HUD, place objects along the camera's forward
 * direction and go through CheckPickup and the view queries, where distance and the grabbing state
 * count as well.
 */
#include <gtest/gtest.h>

#include "interface/HudFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SpringJoint.h"
#include "player/Grabber.h"
#include "player/Shooter.h"
#include "player/Weapon.h"

namespace {

struct ProbeCase {
    const char* name;
    const char* tag;
    const char* hitName;
    const char* rig;
    WeaponType type;
    bool held;  // somebody holds the object on a spring joint
    const char* shown;  // the one button shown, or "" for none
};

// The answer depends on tag, object name, rig and weapon type together. "Ammo" gives a button with
// a gun but none with the slap or a grenade, and a "Phzx" object gives grab, nothing when held, or
// money when it is named "CMO(Clone)".
const ProbeCase kProbe[] = {
    {"money", "Money", "Note", "Gun", WeaponType::Rifle, false, "money"},
    {"shopGunOffersATrial", "WPN", "Shop Rifle", "Gun", WeaponType::Rifle, false, "weaponBuy"},
    {"ammoWithAGun", "Ammo", "Crate", "Gun", WeaponType::Rifle, false, "ammo"},
    {"ammoNotWithTheSlap", "Ammo", "Crate", Weapon::kSlapRig, WeaponType::Hand, false, ""},
    {"ammoNotWithAGrenade", "Ammo", "Crate", Weapon::kGrenadeRig, WeaponType::Grenade, false, ""},
    {"grenadeCrateWithAGrenade", "Nade", "Crate", Weapon::kGrenadeRig, WeaponType::Grenade, false, "ammo"},
    {"grenadeCrateNotWithAGun", "Nade", "Crate", "Gun", WeaponType::Rifle, false, ""},
    {"limbWithAGunIsNotGrabbed", "NPC", "Arm", "Gun", WeaponType::Rifle, false, ""},
    {"limbWithTheSlap", "NPC", "Arm", Weapon::kSlapRig, WeaponType::Hand, false, "grab"},
    {"propWithTheMoneyThrower", "Phzx", "Bin", Weapon::kMoneyRig, WeaponType::Grenade, false, "grab"},
    {"heldPropIsNotGrabbed", "Phzx", "Bin", Weapon::kSlapRig, WeaponType::Hand, true, ""},
    {"droppedCashIsCollected", "Phzx", "CMO(Clone)", Weapon::kSlapRig, WeaponType::Hand, false, "money"},
    {"door", "HDoor", "Door", "Gun", WeaponType::Rifle, false, "door"},
    {"garage", "Propt", "Garage", "Gun", WeaponType::Rifle, false, "garage"},
    {"interactable", "Act", "Jukebox", "Gun", WeaponType::Rifle, false, "interact"},
    {"wall", "Untagged", "Wall", "Gun", WeaponType::Rifle, false, ""},
};

class ProbeTable : public EngineFixture, public testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbeTable, showsTheButtonForWhatIsInViewAndInHand) {
    const ProbeCase& c = GetParam();
    GameObject* thing = GameObject::Create(c.hitName);
    thing->SetTag(c.tag);
    BoxCollider* col = thing->AddComponent<BoxCollider>();
    // Being held is expressed by the joint alone; nothing else about the object differs from the
    // row where it can be grabbed.
    if (c.held) thing->AddComponent<SpringJoint>();
    GameObject* rig = GameObject::Create(c.rig);
    Weapon* w = rig->AddComponent<Weapon>([&](Weapon& x) { x.type = c.type; });
    const Grabber::Buttons b = Grabber::ButtonsFor(*col, w);
    // Made a std::string so that the comparisons below go by content; two const char pointers
    // would compare addresses. An empty value matches no button, so all flags must then be false.
    const std::string shown = c.shown;
    EXPECT_EQ(b.money, shown == "money");
    EXPECT_EQ(b.weaponBuy, shown == "weaponBuy");
    EXPECT_EQ(b.ammo, shown == "ammo");
    EXPECT_EQ(b.grab, shown == "grab");
    EXPECT_EQ(b.door, shown == "door");
    EXPECT_EQ(b.garage, shown == "garage");
    EXPECT_EQ(b.interact, shown == "interact");
    // The trial has no rows of its own: it must be offered exactly when the buy button is.
    EXPECT_EQ(b.tryGun, shown == "weaponBuy");
}

INSTANTIATE_TEST_SUITE_P(Table, ProbeTable, testing::ValuesIn(kProbe),
                         [](const auto& info) { return std::string(info.param.name); });

class GrabberTest : public HudFixture {};

TEST_F(GrabberTest, whileHoldingOnlyTheGrabButtonIsShownAndTheRestKeepTheirState) {
    BuildHud();
    GameObject* rig = GameObject::Create(Weapon::kSlapRig);
    Weapon* slap = rig->AddComponent<Weapon>([](Weapon& w) { w.type = WeaponType::Hand; });
    Shooter* shooter = playerCam->gameObject()->AddComponent<Shooter>([&](Shooter& s) {
        s.Guns = {slap};
        s.CurrentGun = slap;
    });
    // The manager is given the shooter whose current gun is the slap, so a weapon that may grab is
    // in hand for the whole test.
    gm->shooter = shooter;
    Grabber* probe = playerCam->gameObject()->AddComponent<Grabber>();
    GameObject* note = GameObject::Create("Note");
    note->SetTag("Money");
    note->AddComponent<BoxCollider>();
    Step();
    // 5 m ahead is well inside the 20 m reach, so the money button comes on first and gives the
    // later checks a state to keep.
    note->transform()->SetPosition(playerCam->position() + playerCam->forward() * 5.f);
    Step();

    probe->CheckPickup();
    EXPECT_TRUE(ui->moneyButton->activeSelf());
    EXPECT_FALSE(ui->grabBtn->activeSelf());

    probe->IsGrabbing = true;
    // With the note gone a normal probe would hide the money button; its staying on shows that the
    // grabbing branch leaves the other buttons untouched.
    note->SetActive(false);
    probe->CheckPickup();
    EXPECT_TRUE(ui->grabBtn->activeSelf());
    EXPECT_TRUE(ui->moneyButton->activeSelf());  // left as it was

    // Once the grab ends the same empty view is evaluated normally, and both buttons go off.
    probe->IsGrabbing = false;
    probe->CheckPickup();  // nothing within 20 m hides every button
    EXPECT_FALSE(ui->grabBtn->activeSelf());
    EXPECT_FALSE(ui->moneyButton->activeSelf());
}

TEST_F(GrabberTest, theObjectInViewIsTheFirstColliderOnTheViewWithinReach) {
    BuildHud();
    Grabber* probe = playerCam->gameObject()->AddComponent<Grabber>();
    GameObject* near = GameObject::Create("Near");
    near->AddComponent<BoxCollider>();
    Step();
    // At 25 m the object lies between the two ranges: too far for GetObjectInView, yet still found
    // by GetObjecttoFocus. At 10 m, below, the first one finds it too.
    near->transform()->SetPosition(playerCam->position() + playerCam->forward() * 25.f);
    Step();
    EXPECT_EQ(probe->GetObjectInView(), nullptr);  // beyond 20 m
    EXPECT_EQ(probe->GetObjecttoFocus(), near);
    near->transform()->SetPosition(playerCam->position() + playerCam->forward() * 10.f);
    Step();
    EXPECT_EQ(probe->GetObjectInView(), near);
}

}  // namespace
