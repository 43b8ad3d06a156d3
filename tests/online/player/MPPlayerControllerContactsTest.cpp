// The networked player's trigger contacts without a room: which row of the contact table a
// trigger meets (the first whose test fits), the vehicle a door zone offers and what leaving
// it clears (the helicopter stays), the jump-scare guard, the rounds a pick-up gives the gun
// in hand (the primary while a throwable is in hand, one rocket for the launcher), and grab.
// The rows for the owner's copy alone (collecting, portals) are with the room in
// tests/content/online/PickUpRoadTest.cpp.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "interface/MobileInputGet.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "player/Grabber.h"
#include "support/EngineFixture.h"
#include "vehicles/HeliController.h"

namespace {

// Chooses the component put on the vehicle above a zone: a MobileInputGet makes it a car to the
// contact code, a HeliController a helicopter.
enum class Vehicle { None, Car, Heli };

// A player without a room, with the manager and HUD that his contacts change. Tests call
// OnTriggerEnter and OnTriggerExit themselves, so no overlap has to be staged.
class Contacts : public EngineFixture {
protected:
    void SetUp() override {
        gm = GameObject::Create("Game Manager")->AddComponent<MPGameManager>();
        driveButton = GameObject::Create("Drive Button");
        banner = GameObject::Create("Banner")->AddComponent<Text>();
        ui = GameObject::Create("HUD")->AddComponent<MPUIManager>([&](MPUIManager& u) {
            u.driveButton = driveButton;
            u.taskCompleteTxt = banner;
        });
        driveButton->SetActive(false);
        player = GameObject::Create("Ann")->AddComponent<MPPlayerController>();
        logs = std::make_shared<std::vector<std::string>>();
        // The listener holds its own share of the list, so the strings it appends to live as long
        // as it does.
        listener = Debug::messageReceived().Add([l = logs](const std::string& text, LogType) { l->push_back(text); });
        Step();
    }
    // The listener goes after the engine, so what is logged during the tear-down still lands in
    // logs. Left in place it would go on collecting in later tests, since messageReceived() is not
    // part of the fixture.
    void TearDown() override {
        EngineFixture::TearDown();
        Debug::messageReceived().Remove(listener);
    }

    // A trigger tagged `tag` and named `name`, under a vehicle of `kind` when one is asked.
    BoxCollider* Zone(const std::string& tag, const std::string& name, Vehicle kind = Vehicle::None) {
        GameObject* zone = GameObject::Create(name);
        // Without a tag of its own the zone fits no tag row, so the contact falls through to the
        // rows that go by name.
        if (!tag.empty()) zone->SetTag(tag);
        if (kind != Vehicle::None) {
            GameObject* vehicle = GameObject::Create("Vehicle");
            if (kind == Vehicle::Car) vehicle->AddComponent<MobileInputGet>();
            if (kind == Vehicle::Heli) {
                vehicle->AddComponent<Rigidbody>();
                vehicle->AddComponent<HeliController>();
            }
            zone->transform()->SetParent(vehicle->transform());
        }
        return zone->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetIsTrigger(true); });
    }
    int Logged(const std::string& text) const {
        int n = 0;
        for (const std::string& l : *logs) n += l == text;
        return n;
    }

    MPGameManager* gm = nullptr;
    MPUIManager* ui = nullptr;
    GameObject* driveButton = nullptr;
    Text* banner = nullptr;
    MPPlayerController* player = nullptr;
    std::shared_ptr<std::vector<std::string>> logs;
    std::uint64_t listener = 0;
};

// ---- the table's order -------------------------------------------------------------------

struct RowCase {
    const char* name;
    const char* tag;
    const char* zoneName;
    Vehicle vehicle;
    // What the contact did.
    bool car, heli, plane, driveShown, zoneStaysOn, boxStaysOn, scared;
    const char* message;  // the HUD banner's text, "" for none
};

// Tags are tried before names: a CDoor named CLT offers its car and stays on, while an untagged
// CLT goes off. Among doors a car is tried before the plane's name, so PDoor under a car offers
// the car. The member zoneStaysOn is the object's active flag and boxStaysOn the collider's
// enabled flag; CLT turns off the first, GANG the second.
const RowCase kRows[] = {
    {"aCarDoorOffersTheCar", "CDoor", "Door", Vehicle::Car, true, false, false, true, true, true, false, ""},
    {"aHelicopterDoorOffersTheHelicopter", "CDoor", "Door", Vehicle::Heli, false, true, false, true, true, true, false, ""},
    {"aPlaneDoorOffersItsParent", "CDoor", "PDoor", Vehicle::None, false, false, false, true, true, true, false, ""},
    {"aCarsBridgeComesBeforeThePlanesName", "CDoor", "PDoor", Vehicle::Car, true, false, false, true, true, true, false, ""},
    {"aDoorNamedLikeAStoryPickUpIsOnlyADoor", "CDoor", "CLT", Vehicle::Car, true, false, false, true, true, true, false, ""},
    {"theFinishLineShowsItsMessage", "Finish", "Goal", Vehicle::None, false, false, false, false, true, true, false,
     "Destination Reached"},
    {"aScareZoneNamedLikeAGangOnlyScares", "Spooky", "GANG", Vehicle::None, false, false, false, false, true, true, true, ""},
    {"aStoryPickUpGoesOff", "", "CLT", Vehicle::None, false, false, false, false, false, true, false, ""},
    {"aGangZoneTurnsItsBoxOff", "", "GANG", Vehicle::None, false, false, false, false, true, false, false, ""},
    {"aFinishNamedLikeAStoryPickUpStaysOn", "Finish", "CLT", Vehicle::None, false, false, false, false, true, true, false,
     "Destination Reached"},
    // A pick-up is the owner's alone: this copy has no room, so it leaves it, and the name
    // rows after it are never reached.
    {"aPickUpNamedLikeAGangIsOnlyAPickUp", "Ammo", "GANG", Vehicle::None, false, false, false, false, true, true, false, ""},
    {"aPortalIsTheOwnersAlone", "", "Portal", Vehicle::None, false, false, false, false, true, true, false, ""},
};

class ContactRow : public Contacts, public testing::WithParamInterface<RowCase> {};

TEST_P(ContactRow, takesTheFirstRowThatFits) {
    const RowCase& c = GetParam();
    // A plane door without a car or a helicopter offers its parent; give it one.
    BoxCollider* zone = Zone(c.tag, c.zoneName, c.vehicle);
    if (std::string(c.zoneName) == "PDoor" && c.vehicle == Vehicle::None) {
        zone->transform()->SetParent(GameObject::Create("Plane")->transform());
    }
    // Kept to show that no row moves the player; a portal in particular must leave this copy where
    // it stands.
    const Vector3 before = player->transform()->position();
    player->OnTriggerEnter(*zone);
    Step();
    // Every row has plane false, the plane's door too; whether a plane is expected follows from
    // the name PDoor and the lack of a vehicle instead.
    const bool planeCase = std::string(c.zoneName) == "PDoor" && c.vehicle == Vehicle::None;
    EXPECT_EQ(static_cast<bool>(gm->carToDrive), c.car);
    EXPECT_EQ(static_cast<bool>(gm->heliToDrive), c.heli);
    EXPECT_EQ(static_cast<bool>(gm->planeToDrive), c.plane || planeCase);
    EXPECT_EQ(driveButton->activeSelf(), c.driveShown);
    EXPECT_EQ(zone->gameObject()->activeSelf(), c.zoneStaysOn);
    EXPECT_EQ(zone->enabled(), c.boxStaysOn);
    EXPECT_EQ(player->scared, c.scared);
    EXPECT_EQ(banner->text(), c.message);
    if (c.car) {
        EXPECT_EQ(ui->vType, VehicleType::Car);
    } else if (c.heli) {
        EXPECT_EQ(ui->vType, VehicleType::Helicopter);
    } else if (planeCase) {
        EXPECT_EQ(ui->vType, VehicleType::Plane);
    }
    EXPECT_EQ(player->transform()->position(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, ContactRow, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- leaving a door zone --------------------------------------------------------------------

TEST_F(Contacts, leavingADoorZoneClearsTheCarAndThePlaneButKeepsTheHelicopter) {
    BoxCollider* car = Zone("CDoor", "Door", Vehicle::Car);
    BoxCollider* heli = Zone("CDoor", "Door", Vehicle::Heli);
    BoxCollider* plane = Zone("CDoor", "PDoor");
    plane->transform()->SetParent(GameObject::Create("Plane")->transform());
    // Each door fills its own slot of the manager, so all three vehicles can be offered at once.
    // The ASSERT below matters because a slot never filled would pass for a cleared one.
    for (BoxCollider* z : {car, heli, plane}) player->OnTriggerEnter(*z);
    ASSERT_TRUE(gm->carToDrive && gm->heliToDrive && gm->planeToDrive);

    player->OnTriggerExit(*heli);
    EXPECT_TRUE(gm->heliToDrive) << "the helicopter stays offered";
    EXPECT_FALSE(gm->carToDrive) << "any door zone left clears the car";
    EXPECT_TRUE(gm->planeToDrive) << "only a plane's door clears the plane";
    EXPECT_FALSE(driveButton->activeSelf());

    // Brings back the car and the button that the last exit took away; without it the checks after
    // the plane's exit would pass on what was already cleared.
    player->OnTriggerEnter(*car);
    EXPECT_TRUE(driveButton->activeSelf());
    player->OnTriggerExit(*plane);
    EXPECT_FALSE(gm->planeToDrive);
    EXPECT_FALSE(gm->carToDrive);
    EXPECT_TRUE(gm->heliToDrive);
    EXPECT_FALSE(driveButton->activeSelf());
}

// ---- the jump scare ---------------------------------------------------------------------------

TEST_F(Contacts, aScareHoldsForThreeSecondsThenTheNextZoneScaresAgain) {
    BoxCollider* zone = Zone("Spooky", "Ghost Walk");
    player->OnTriggerEnter(*zone);
    player->OnTriggerEnter(*zone);
    EXPECT_EQ(Logged("scared"), 1);
    EXPECT_EQ(Logged("triggerred spooked"), 2);
    EXPECT_TRUE(player->scared);
    // Steps are a sixtieth of a second, so 170 stop short of the three seconds and 15 more pass
    // them.
    Step(170);  // 2.83 s
    EXPECT_TRUE(player->scared);
    // A contact during the scare does not prolong it: after 185 steps it is over, although this
    // contact came only a quarter of a second before.
    player->OnTriggerEnter(*zone);
    EXPECT_EQ(Logged("scared"), 1);
    Step(15);  // 3.08 s
    EXPECT_FALSE(player->scared);
    player->OnTriggerEnter(*zone);
    EXPECT_EQ(Logged("scared"), 2);
}

// ---- the rounds a pick-up gives ---------------------------------------------------------------

struct AmmoCase {
    const char* name;
    WeaponType inHand;
    int multiplier;
    int handGain, primaryGain;  // reserve plus magazine, after the pick-up
};

// A rifle gets magSize times the multiplier, 30 x 2 = 60 or 30 x 3 = 90. The launcher gets one
// round although its multiplier is 2, and with a grenade in hand the primary rifle gets the 60.
const AmmoCase kAmmo[] = {
    {"aRifleGainsItsMagazineTimesTheMapsMultiplier", WeaponType::Rifle, 2, 60, 60},
    {"theMultiplierIsTheRoomMapsOwn", WeaponType::Rifle, 3, 90, 90},
    {"aGrenadeInHandFeedsThePrimary", WeaponType::Grenade, 2, 0, 60},
    {"aLauncherGainsOneRocket", WeaponType::launcher, 2, 1, 1},
};

class PickUpRounds : public Contacts, public testing::WithParamInterface<AmmoCase> {};

TEST_P(PickUpRounds, goToTheRightGun) {
    const AmmoCase& c = GetParam();
    LumoManager* lumo = GameObject::Create("Boot")->AddComponent<LumoManager>();
    lumo->mapInfos.resize(3);
    // The chosen map is slot 1, not the first, so the multiplier has to be read through
    // selectedMapId.
    lumo->selectedMapId = 1;
    lumo->mapInfos[1].ammoMultiplier = c.multiplier;
    auto rig = [](const char* name, WeaponType type) {
        GameObject* go = GameObject::Create(name, false);
        return go->AddComponent<MPWeapon>([&](MPWeapon& w) {
            w.type = type;
            w.magSize = 30;
            w.loadedBullets = 10;
            w.ammo = 5;
        });
    };
    // Only the grenade case has two guns. In the others hand is the primary itself, so Guns holds
    // the same gun twice and one gain is checked.
    MPWeapon* primary = rig("Primary", c.inHand == WeaponType::launcher ? WeaponType::launcher : WeaponType::Rifle);
    MPWeapon* hand = c.inHand == WeaponType::Grenade ? rig("Grenade", WeaponType::Grenade) : primary;
    MPShooter* shooter = GameObject::Create("Look")->AddComponent<MPShooter>([&](MPShooter& s) {
        s.Guns = {Ref<MPWeapon>(primary), Ref<MPWeapon>(hand)};
        s.CurrentGun = hand;
    });
    player->myShooter = shooter;
    player->myPrimaryWeapon = 0;
    // Reserve and magazine are added up because CollectAmmo also loads the magazine; moving rounds
    // between the two must not look like a gain or a loss.
    const int handBefore = hand->ammo + hand->loadedBullets;
    const int primaryBefore = primary->ammo + primary->loadedBullets;
    player->CollectAmmo();
    if (hand != primary) {
        EXPECT_EQ(hand->ammo + hand->loadedBullets - handBefore, c.handGain);
    }
    EXPECT_EQ(primary->ammo + primary->loadedBullets - primaryBefore, c.primaryGain);
    // A gun starts with 10 loaded and 5 in reserve, 15 in all. A rifle given 60 has 75, enough for
    // a full 30 with 45 left; a launcher has 15 + 1 = 16, which all fit the magazine.
    EXPECT_EQ(primary->loadedBullets, c.inHand == WeaponType::launcher ? 16 : 30) << "the magazine is loaded from it";
}

INSTANTIATE_TEST_SUITE_P(Table, PickUpRounds, testing::ValuesIn(kAmmo),
                         [](const auto& info) { return std::string(info.param.name); });

// The fixture never sets myShooter, so CollectAmmo finds no gun and has to report it in one line,
// under the player's object name.
TEST_F(Contacts, withoutAGunAPickUpGivesNothingAndSaysSo) {
    player->CollectAmmo();
    EXPECT_EQ(Logged("player: Ann has no gun to take the pick-up's rounds"), 1);
}

// ---- grab ---------------------------------------------------------------------------------------

TEST_F(Contacts, grabBringsTheObjectInViewToTheHoldPoint) {
    GameObject* eye = GameObject::Create("Look");
    eye->transform()->SetParent(player->transform(), false);
    // With the player at the origin the eye is at (0, 1.6, 0) and the hold point, 0.15 lower and
    // 1.6 ahead, at (0, 1.45, 1.6). The crate, put at (0, 1.6, 6), is straight ahead of the eye.
    eye->transform()->SetLocalPosition({0.f, 1.6f, 0.f});
    Grabber* probe = eye->AddComponent<Grabber>();
    GameObject* hold = GameObject::Create("Grab Point");
    hold->transform()->SetParent(eye->transform(), false);
    hold->transform()->SetLocalPosition({0.f, -0.15f, 1.6f});
    player->gb = probe;
    player->grabBody = hold->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });

    player->Grab();  // nothing in view yet
    EXPECT_FALSE(probe->IsGrabbing);

    GameObject* box = GameObject::Create("Crate");
    box->transform()->SetPosition({0.f, 1.6f, 6.f});
    box->AddComponent<BoxCollider>();
    // Lets physics take in the crate before the probe looks for it.
    Step();
    player->Grab();
    EXPECT_TRUE(probe->IsGrabbing);
    // No step runs after Grab, so the crate has to be at the hold point as soon as the call
    // returns.
    EXPECT_LT(Vector3::Distance(box->transform()->position(), hold->transform()->position()), 1e-4f);
}

}  // namespace
