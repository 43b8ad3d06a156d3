/*
 * Calls Weapon's own methods directly and checks its bookkeeping: magazine and reserve, the reload
 * flag, throw strength, the money thrower's payments and the pending slap. Each test builds one
 * rig and steps once, because the rig's start loads the magazine and reads stored grenade counts.
 * After that the calls stand in for the fire loop and the animation clips. Throws are read from
 * the newest entry in the director's lists, before another step can change the velocity.
 */
#include <gtest/gtest.h>

#include "WeaponsFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/input/VirtualInput.h"
#include "director/MyPlayerPrefs.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

class WeaponTest : public WeaponsFixture {};

// From 10 in reserve the start takes 6 and leaves 4. The next load puts those 4 in and drops the 6
// still loaded, and the one after finds nothing and leaves 0 and 0.
TEST_F(WeaponTest, theMagazineFillsFromTheReserveUntilBothAreEmpty) {
    BuildGuns({{"Gun", WeaponType::Rifle, false, 0.1f, 0.f, 6, 10}});
    Step();
    Weapon* gun = Gun(0);
    struct Row {
        int loaded, reserve;
    };
    // Start loaded the first magazine; each further load replaces what is left in it.
    for (const Row r : {Row{6, 4}, Row{4, 0}, Row{0, 0}}) {
        EXPECT_EQ(gun->loadedBullets, r.loaded);
        EXPECT_EQ(gun->ammo, r.reserve);
        EXPECT_TRUE(gun->CanShoot);
        gun->LoadMagazine();
    }
}

TEST_F(WeaponTest, aReloadWithAnEmptyReserveLeavesTheRigAbleToShoot) {
    BuildGuns({{"Gun", WeaponType::Rifle, false, 0.1f, 0.f, 6, 0}});
    Step();
    Weapon* gun = Gun(0);
    // With nothing to load, the reload must not clear CanShoot, since no clip would follow to set
    // it again.
    gun->Reload();
    EXPECT_TRUE(gun->CanShoot);
    gun->ammo = 3;
    gun->Reload();
    EXPECT_FALSE(gun->CanShoot);  // until the clip's end loads the magazine
}

TEST_F(WeaponTest, aRigWithoutShopAmmoNeverRunsDry) {
    // The last value, shopAmmo 0, marks the endless rig. Twenty shots exceed the 6 loaded and 10
    // in reserve together, so a rig that counted would have run out.
    BuildGuns({{"Gun", WeaponType::Rifle, false, 0.1f, 0.f, 6, 10, 0}});
    Step();
    Weapon* gun = Gun(0);
    for (int i = 0; i < 20; ++i) gun->ShootGunFx();
    EXPECT_EQ(gun->loadedBullets, 6);
}

TEST_F(WeaponTest, pushingTheStickForwardThrowsTwiceAsHard) {
    // The row leaves throwPow at its default of 10, which gives 10 along the view with the stick
    // at rest and 20 with it fully forward.
    BuildGuns({{Weapon::kGrenadeRig, WeaponType::Grenade, false, 1.f, 0.f, 1, 6, 6, 2.5f}});
    gm->grenade = Prefab::Register("Thrown Grenade", [] {
        GameObject* g = GameObject::Create("Grenade");
        g->AddComponent<Rigidbody>();
        return g;
    });
    Step();
    Weapon* nade = Gun(0);
    VirtualInput::RegisterAxis("Vertical");
    float along[2];
    for (int i = 0; i < 2; ++i) {
        VirtualInput::SetAxis("Vertical", i == 0 ? 0.f : 1.f);
        nade->SpawnGrenade();
        Rigidbody* body = gm->activeGrenades.back()->gameObject()->GetComponent<Rigidbody>();
        along[i] = Vector3::Dot(body->velocity(), nade->transform()->forward());
        EXPECT_NEAR(body->velocity().y, 3.f, 1e-4f);  // the throw's lift; the camera looks level
    }
    EXPECT_NEAR(along[0], 10.f, 1e-4f);
    EXPECT_NEAR(along[1], 20.f, 1e-4f);
    // Removed again because the keyboard test reads the same axis name and must get its value from
    // the W key.
    VirtualInput::UnregisterAxis("Vertical");
}

TEST_F(WeaponTest, walkingForwardOnTheKeyboardThrowsAsHardAsTheStick) {
    BuildGuns({{Weapon::kGrenadeRig, WeaponType::Grenade, false, 1.f, 0.f, 1, 6, 6, 2.5f}});
    gm->grenade = Prefab::Register("Thrown Grenade", [] {
        GameObject* g = GameObject::Create("Grenade");
        g->AddComponent<Rigidbody>();
        return g;
    });
    Step();
    Weapon* nade = Gun(0);
    InputFeed::Key(KeyCode::W, true);
    Step(60);  // the keyboard axis eases up to full
    // Checked first, so a half-risen axis shows up here and not as a weak throw below.
    ASSERT_NEAR(Input::GetAxis("Vertical"), 1.f, 1e-4f);
    nade->SpawnGrenade();
    InputFeed::Key(KeyCode::W, false);
    Rigidbody* body = gm->activeGrenades.back()->gameObject()->GetComponent<Rigidbody>();
    EXPECT_NEAR(Vector3::Dot(body->velocity(), nade->transform()->forward()), 20.f, 1e-3f);
}

TEST_F(WeaponTest, theMoneyThrowerClapsWhenBrokeAndPaysOneBuckPerSnowball) {
    // The reserve of 6 would allow a third throw; the bank's 2 bucks are what stops it, and the
    // balance stays at 0 without going negative.
    BuildGuns({{Weapon::kMoneyRig, WeaponType::Grenade, false, 0.5f, 0.f, 1, 6, 0, 2.f, 15}});
    gm->snowBall = Prefab::Register("Thrown Snowball", [] {
        GameObject* g = GameObject::Create("Snowball");
        g->AddComponent<Rigidbody>();
        return g;
    });
    Step();
    Weapon* money = Gun(0);
    bank->MyMoney = 2;
    money->SpawnGrenade();
    money->SpawnGrenade();
    EXPECT_EQ(bank->MyMoney, 0);
    EXPECT_EQ(gm->snowBalls.size(), 2u);
    money->SpawnGrenade();  // broke: a clap, nothing thrown
    EXPECT_EQ(gm->snowBalls.size(), 2u);
    EXPECT_EQ(bank->MyMoney, 0);
}

TEST_F(WeaponTest, aSlapWithoutAPendingBlowDoesNothing) {
    BuildGuns({{Weapon::kSlapRig, WeaponType::Hand}});
    Step();
    Weapon* slap = Gun(0);
    // The clip calls this whether or not the swing met something, so it must cope with no
    // remembered target.
    slap->PlayShot();
    EXPECT_FALSE(slap->hitThisTime);
}

// Each thrown rig takes its stored count by what it is, not by its fuse: the money thrower's
// fuse of 2 once made it read the hand grenades' count.
struct ThrownStartRow {
    const char* name;
    const char* rig;
    float fuse;
    int carried;  // with "NADE" 4 and "BNADE" 9 stored, a scene reserve of 100
};

class ThrownStartTest : public WeaponsFixture, public testing::WithParamInterface<ThrownStartRow> {};

TEST_P(ThrownStartTest, readsTheCountOfItsOwnKind) {
    // Stored before the rig exists, as its start reads them during the step below. The two counts
    // differ from each other and from the reserve of 100, so a mix-up of keys shows in the result.
    PlayerPrefs::SetInt(MyPlayerPrefs::grenades, 4);
    PlayerPrefs::SetInt(MyPlayerPrefs::boogieNade, 9);
    const ThrownStartRow& r = GetParam();
    BuildGuns({{r.rig, WeaponType::Grenade, false, 1.f, 0.f, 1, 100, 6, r.fuse}});
    Step();
    // Carried includes the item in the hand: a stored 4 is one in the magazine and three in
    // reserve.
    EXPECT_EQ(Gun(0)->Carried(), r.carried);
}

const ThrownStartRow kThrownStarts[] = {
    {"grenade", Weapon::kGrenadeRig, 2.5f, 4},
    {"boogieBomb", Weapon::kBoogieRig, 1.5f, 9},
    {"moneyThrower", Weapon::kMoneyRig, 2.f, 100},
};
INSTANTIATE_TEST_SUITE_P(Table, ThrownStartTest, testing::ValuesIn(kThrownStarts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
