/*
 * Drives the gun handler in fixed time steps and by direct calls, and checks when shots leave,
 * where they land, which car the launcher locks and which rig ends up in hand. Tests with a world
 * build their rigs from rows and step once so the first magazine is loaded, then hold the fire
 * button frame by frame or call the handler themselves. Hits are read from what they leave behind:
 * decals, body velocities, or Hit records caught by receivers on HitRoutes. A slap takes two
 * calls, Shoot to find the target and PlayShot to deliver the blow.
 */
#include <gtest/gtest.h>

#include <functional>

#include "WeaponsFixture.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

namespace {

constexpr float kDt = 1.f / 64.f;  // exact in binary, so the timer's sums are exact too

// Turns a run of the fire loop into a list of frame numbers, so a whole firing rhythm can be
// compared with one expected vector.
class ShooterTest : public WeaponsFixture {
protected:
    // Frames (from 0) at which a shot left the rig, pressing as `held` says for `frames`.
    std::vector<int> ShotFrames(int frames, const std::function<bool(int)>& held) {
        // A shot is recognised by the magazine count falling across one step. The magazine must
        // therefore outlast the run, and the rig needs a non-zero shopAmmo, because a rig with
        // none keeps its count when it fires.
        std::vector<int> shots;
        // Looked up once, so a weapon switch during the run would leave the count on the old rig.
        Weapon* gun = shooter->CurrentGun.get();
        for (int f = 0; f < frames; ++f) {
            // The button is set before the step, so a press in frame f can already fire in frame
            // f.
            fire->pressed = held(f);
            const int before = gun->loadedBullets;
            Step(1, kDt);
            if (gun->loadedBullets < before) shots.push_back(f);
        }
        return shots;
    }
};

struct FireCase {
    const char* name;
    float timeGap;
    float extraLoadTime;
    int frames;
    // A plain function pointer keeps the row a simple aggregate; the lambdas in the table convert
    // to it because they capture nothing.
    bool (*held)(int frame);
    std::vector<int> shots;
};

const FireCase kFire[] = {
    // 0.1 s gap: the timer passes it after 7 frames of 1/64 s.
    {"firesAtOnceThenEveryGap", 0.1f, 0.f, 30, [](int) { return true; }, {0, 7, 14, 21, 28}},
    // Spin-up: held 0.55 s (36 frames) for the first shot, then every 0.05 s (4 frames).
    {"spinUpGunWaitsThenFiresFast", 0.05f, 20.5f, 48, [](int) { return true; }, {35, 39, 43, 47}},
    // Tapping every other frame: the idle reset comes one gap after the release (frame 8),
    // and the next press after it fires.
    {"tappingNeverBeatsTheGap", 0.1f, 0.f, 30, [](int f) { return f % 2 == 0; }, {0, 10, 20}},
    {"releasedButtonFiresNothing", 0.1f, 0.f, 10, [](int) { return false; }, {}},
};

class FireLoopTable : public ShooterTest, public testing::WithParamInterface<FireCase> {};

TEST_P(FireLoopTable, shotsComeWhenTheTimerSays) {
    const FireCase& c = GetParam();
    // A magazine of 1000 cannot run empty within the longest row of 48 frames, so no reload
    // disturbs the rhythm being measured.
    BuildGuns({{"Gun", WeaponType::Rifle, false, c.timeGap, c.extraLoadTime, 1000, 1000}});
    Step(1, kDt);
    EXPECT_EQ(ShotFrames(c.frames, c.held), c.shots);
}

// gtest needs test names that are unique and made of letters, digits and underscores, so a new
// row's name must follow that too.
INSTANTIATE_TEST_SUITE_P(Table, FireLoopTable, testing::ValuesIn(kFire),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty magazine does not start the reload with the last bullet, but one full gap later. With
// two bullets the shots fall in frames 0 and 7, and the reload begins in frame 14.
TEST_F(ShooterTest, anEmptyMagazineStartsTheReloadWhenTheNextShotIsDue) {
    BuildGuns({{"Gun", WeaponType::Rifle, false, 0.1f, 0.f, 2, 10}});
    Step(1, kDt);
    Weapon* gun = Gun(0);
    ASSERT_EQ(gun->loadedBullets, 2);
    // Fourteen frames are 0 to 13, which stops just before the third shot falls due; the rig must
    // still count as able to shoot here.
    EXPECT_EQ(ShotFrames(14, [](int) { return true; }), (std::vector<int>{0, 7}));
    EXPECT_TRUE(gun->CanShoot);
    fire->pressed = true;
    Step(1, kDt);  // frame 14: due, but empty
    EXPECT_FALSE(gun->CanShoot);
    EXPECT_EQ(shooter->timer, 0.f);
    gun->LoadMagazine();  // the reload clip's end
    EXPECT_EQ(gun->loadedBullets, 2);
    // The reserve pays for both magazines: 10 - 2 at the start - 2 now = 6.
    EXPECT_EQ(gun->ammo, 6);
}

TEST_F(ShooterTest, aReleaseSchedulesOneIdleResetForTheRestOfTheGap) {
    BuildGuns({{"Gun", WeaponType::Rifle, false, 0.1f, 0.f, 1000, 1000}});
    Step(1, kDt);
    // One shot, released for five frames, then held: a second pending reset would idle the
    // timer again right after the next shot and fire one frame later.
    const auto shots = ShotFrames(40, [](int f) { return f == 0 || f > 5; });
    ASSERT_GE(shots.size(), 3u);
    // Shots must lie at least 7 frames apart, since 6 frames are 0.09375 s and 7 are 0.109375 s.
    // The check is on the spacing, so it holds whatever frame the second shot falls in.
    for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_GE((shots[i] - shots[i - 1]) * kDt, 0.1f) << i;
    fire->pressed = false;
    Step(1, kDt);
    EXPECT_TRUE(shooter->IsInvoking("ResetTimer"));
    // Ten frames are about 0.156 s, longer than the 0.1 s gap, so the pending reset has run
    // whenever the last shot left.
    Step(10, kDt);
    EXPECT_EQ(shooter->timer, Shooter::kIdle);
}

// The barrel's progress runs from 0 to 1 at 0.5 per second. 64 frames are one second and give 0.5,
// and 128 give 1.
TEST_F(ShooterTest, aRotatingBarrelSpinsUpOverTwoSeconds) {
    RigRow row{"Minigun", WeaponType::Rifle, false, 0.05f, 20.5f, 1000, 1000};
    row.rotator = true;
    BuildGuns({row});
    Step(1, kDt);
    fire->pressed = true;
    Step(64, kDt);
    EXPECT_NEAR(shooter->rotTimer, 0.5f, 1e-4f);
    Step(64, kDt);
    EXPECT_NEAR(shooter->rotTimer, 1.f, 1e-6f);
    fire->pressed = false;
    // Releasing runs it down at the same rate instead of dropping it to zero: half a second takes
    // 0.25 off, leaving 0.75.
    Step(32, kDt);
    EXPECT_NEAR(shooter->rotTimer, 0.75f, 1e-4f);
}

// --- Hits ------------------------------------------------------------------------------------

struct DamageCase {
    const char* name;
    WeaponType type;
    int range;
    int gunDamage;
    float distance;
    float height;
    int damage;
    bool head;
};

// The rows pair up around each limit. Range 40 has falloff and range 50 has none; 5 m still deals
// the full 50 while 10 m deals 10; a height of 2.31 doubles 20 to 40 while 2.3 itself does not. At
// 30 m the result stops at zero and must not turn negative, which would heal the target.
const DamageCase kDamage[] = {
    {"shotgunClose", WeaponType::ShotGun, 40, 50, 4.f, 1.f, 50, false},
    {"shotgunAtFiveLosesNothing", WeaponType::ShotGun, 40, 50, 5.f, 1.f, 50, false},
    {"shotgunAtTen", WeaponType::ShotGun, 40, 50, 10.f, 1.f, 10, false},
    {"farShotgunStopsAtZero", WeaponType::ShotGun, 40, 50, 30.f, 1.f, 0, false},
    {"longShotgunHasNoFalloff", WeaponType::ShotGun, 50, 50, 30.f, 1.f, 50, false},
    {"rifleHasNoFalloff", WeaponType::Rifle, 40, 20, 30.f, 1.f, 20, false},
    {"headAtTwoPointThreeOneDoubles", WeaponType::Rifle, 100, 20, 10.f, 2.31f, 40, true},
    {"twoPointThreeIsNoHead", WeaponType::Rifle, 100, 20, 10.f, 2.3f, 20, false},
};

class PersonDamageTable : public testing::TestWithParam<DamageCase> {};

TEST_P(PersonDamageTable, fallsOffForShortShotgunsAndDoublesOnTheHead) {
    const DamageCase& c = GetParam();
    // DamageToPerson is static and takes the gun, distance and height as arguments, so a bare
    // Weapon with three fields set is enough and no world is built.
    Weapon gun;
    gun.type = c.type;
    gun.range = c.range;
    gun.gunDamage = c.gunDamage;
    const Shooter::PersonHit h = Shooter::DamageToPerson(gun, c.distance, c.height);
    EXPECT_EQ(h.damage, c.damage);
    EXPECT_EQ(h.headShot, c.head);
}

INSTANTIATE_TEST_SUITE_P(Table, PersonDamageTable, testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

class ShotHits : public ShooterTest {
protected:
    // Slot 0 is the gun and slot 1 the slap, and the tests below switch by these numbers. The
    // decal prefab has to be in place before a shot can leave a countable hole.
    void SetUp() override {
        BuildGuns({{"Gun", WeaponType::Rifle, false, 0.1f, 0.f, 1000, 1000}, {Weapon::kSlapRig, WeaponType::Hand}});
        gm->bulletMark = Prefab::Register("Test Decal", [] { return GameObject::Create("Decal"); });
        Step(1, kDt);
    }
};

TEST_F(ShotHits, aWallGetsABulletHoleFacingOutAndStuckToIt) {
    GameObject* wall = Wall(8.f);
    shooter->Shoot();
    ASSERT_EQ(gm->bulletDecals.size(), 1u);
    Transform* decal = gm->bulletDecals[0]->transform();
    EXPECT_EQ(decal->parent(), wall->transform());
    EXPECT_NEAR(Vector3::Distance(decal->forward(), Vector3::back), 0.f, 1e-4f);
    // The wall is 0.5 m thick and placed by its centre, so the face towards the camera lies 0.25 m
    // nearer.
    EXPECT_NEAR(decal->position().z, wall->transform()->position().z - 0.25f, 0.01f);
    EXPECT_NEAR(decal->lossyScale().x, 1.4f, 1e-4f);  // 1 + 20 / 50
}

TEST_F(ShotHits, theSlapLeavesNoHoleAndAPropGetsABodyAndAPush) {
    Wall(8.f);
    shooter->SwitchWeaponDirectly(1);
    Step(1, kDt);
    shooter->Shoot();
    EXPECT_TRUE(gm->bulletDecals.empty());

    shooter->SwitchWeaponDirectly(0);
    // Stands at 4 m, in front of the wall at 8 m, so the shot meets the bin first. It has no
    // Rigidbody yet; the shot itself adds one and then pushes it.
    GameObject* bin = Wall(4.f, "Phzx", "Bin");
    shooter->Shoot();
    Rigidbody* body = bin->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(Vector3::Distance(body->velocity(), Vector3(0.f, 0.f, 20.f)), 0.f, 1e-3f);  // 100 / 5
    EXPECT_TRUE(gm->bulletDecals.empty());
}

// The gun pushes a limb inside Shoot, while the slap only notes the hit and pushes from PlayShot.
// Gravity is off so the blow alone changes the velocity.
TEST_F(ShotHits, aRagdollLimbIsPushedByAGunAndRememberedByTheSlap) {
    GameObject* limb = Wall(4.f, "NPC", "Arm");
    Rigidbody* body = limb->AddComponent<Rigidbody>([](Rigidbody& r) {
        r.SetUseGravity(false);
        r.SetMass(2.f);
    });
    shooter->Shoot();
    EXPECT_NEAR(body->velocity().z, 50.f, 1e-3f);  // 100 impulse on 2 kg
    EXPECT_TRUE(gm->bulletDecals.empty());

    // Clears the gun's push, so that any speed seen afterwards comes from the slap.
    body->SetVelocity(Vector3::zero);
    shooter->SwitchWeaponDirectly(1);
    Step(1, kDt);
    shooter->Shoot();
    Weapon* slap = Gun(1);
    EXPECT_TRUE(slap->hitThisTime);
    EXPECT_EQ(body->velocity(), Vector3::zero);  // the blow lands with the clip
    slap->PlayShot();
    EXPECT_NEAR(body->velocity().z, 50.f, 1e-3f);
    EXPECT_FALSE(slap->hitThisTime);
}

TEST_F(ShotHits, aReceiverOnTheDoorsRowGetsTheShotAtTheCarsRoot) {
    GameObject* car = GameObject::Create("Car Root");
    GameObject* door = Wall(6.f, "CDoor", "Door");
    // Keeping the world position leaves the door 6 m ahead after it is parented. The hit then
    // names two objects: the door as target and the car's root as receiver.
    door->transform()->SetParent(car->transform(), true);
    std::vector<Hit> got;
    HitRoutes::Get().Receive(HitSource::Gun, HitKey::Tag("CDoor"), "test", [&got](const Hit& h) {
        got.push_back(h);
        return true;
    });
    Step(1, kDt);
    shooter->Shoot();
    ASSERT_EQ(got.size(), 1u);
    const Hit& h = got[0];
    EXPECT_EQ(h.source, HitSource::Gun);
    EXPECT_EQ(h.receiver, car->transform());
    EXPECT_EQ(h.target, door);
    EXPECT_EQ(h.damage, 20);
    EXPECT_NEAR(Vector3::Distance(h.force, Vector3(0.f, 0.f, 100.f)), 0.f, 1e-4f);  // forward × damageForce
    EXPECT_NEAR(h.point.z, door->transform()->position().z - 0.25f, 0.01f);
    EXPECT_NEAR(Vector3::Distance(h.normal, Vector3::back), 0.f, 1e-4f);
    EXPECT_EQ(h.attacker, playerCam->gameObject());
    EXPECT_TRUE(gm->bulletDecals.empty());  // a door zone is no surface
}

// Gun and melee hits travel on separate routes for the same tag, so each list shows which weapon
// delivered. The gun's hit arrives during Shoot; the slap's arrives from PlayShot, which works
// from the remembered man.
TEST_F(ShotHits, aPersonTakesTheShotAtOnceAndTheSlapOnlyWhenItsClipLands) {
    GameObject* man = Wall(10.f, "PPL", "Man");
    std::vector<Hit> shots, blows;
    HitRoutes& routes = HitRoutes::Get();
    routes.Receive(HitSource::Gun, HitKey::Tag("PPL"), "test", [&shots](const Hit& h) { return shots.push_back(h), true; });
    routes.Receive(HitSource::Melee, HitKey::Tag("PPL"), "test", [&blows](const Hit& h) { return blows.push_back(h), true; });
    Step(1, kDt);
    // The camera looks level, so the bullet strikes at camera height. Below the head limit it must
    // deal the plain 20 and not the doubled 40.
    ASSERT_LT(playerCam->position().y, Hit::kHeadHeight);
    shooter->Shoot();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].damage, 20);
    EXPECT_FALSE(shots[0].headShot);
    EXPECT_EQ(shots[0].receiver, man->transform());
    EXPECT_TRUE(gm->bulletDecals.empty());

    shooter->SwitchWeaponDirectly(1);
    Step(1, kDt);
    shooter->Shoot();
    Weapon* slap = Gun(1);
    EXPECT_TRUE(blows.empty());
    EXPECT_EQ(slap->man.get(), man);
    slap->PlayShot();
    ASSERT_EQ(blows.size(), 1u);
    EXPECT_EQ(blows[0].damage, slap->gunDamage);
    EXPECT_FALSE(blows[0].headShot);
    EXPECT_EQ(blows[0].collider, nullptr);
    EXPECT_EQ(blows[0].receiver, man->transform());
    EXPECT_NEAR(Vector3::Distance(blows[0].force, slap->transform()->forward() * static_cast<float>(slap->damageForce)),
                0.f, 1e-4f);
    // The pending blow is used up on delivery, so playing the clip's hit again cannot strike the
    // same man twice.
    EXPECT_FALSE(slap->hitThisTime);
    EXPECT_EQ(slap->man.get(), nullptr);
    EXPECT_EQ(shots.size(), 1u);
}

// --- Lock-on ---------------------------------------------------------------------------------

TEST_F(ShooterTest, theLauncherLocksOnAfterFourProbesOnOneCar) {
    // The car's tag and collider sit on a child while the Rigidbody sits on the root, and the lock
    // must name the root. Probes are called by hand, so the count depends on calls and not on
    // time.
    BuildGuns({{"Launcher", WeaponType::launcher, false, 1.f, 0.f, 1, 5}});
    Step(1, kDt);
    GameObject* car = GameObject::Create("Car Root");
    car->transform()->SetPosition(playerCam->position() + Vector3(0.f, 0.f, 30.f));
    car->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
    GameObject* shell = GameObject::Create("Body");
    shell->SetTag("Car");
    shell->transform()->SetParent(car->transform(), false);
    shell->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({2.f, 1.5f, 4.f}); });
    Step(1, kDt);

    // The first three probes only raise the counter on the candidate; rocketTarget stays null
    // until the fourth.
    for (int i = 1; i <= 3; ++i) {
        shooter->FindRocketTarget();
        EXPECT_EQ(shooter->tarLockCounter, i);
        EXPECT_EQ(shooter->targetToLock.get(), car->transform());
        EXPECT_EQ(shooter->rocketTarget.get(), nullptr);
    }
    shooter->FindRocketTarget();
    EXPECT_EQ(shooter->rocketTarget.get(), car->transform());

    // Another car in the line of sight clears everything; it is the candidate next time.
    car->transform()->SetPosition(car->transform()->position() + Vector3(0.f, 50.f, 0.f));
    // The first car has been lifted 50 m out of the line of sight. This one has no Rigidbody, so
    // the candidate is the tagged shape itself and not the root above it.
    GameObject* other = Wall(20.f, "Car", "Other");
    GameObject* otherRoot = GameObject::Create("Other Root");
    other->transform()->SetParent(otherRoot->transform(), true);
    Step(1, kDt);
    shooter->FindRocketTarget();
    EXPECT_EQ(shooter->rocketTarget.get(), nullptr);
    EXPECT_EQ(shooter->targetToLock.get(), nullptr);
    EXPECT_EQ(shooter->tarLockCounter, 0);
    shooter->FindRocketTarget();
    EXPECT_EQ(shooter->targetToLock.get(), other->transform());

    // A miss clears it too.
    other->SetActive(false);
    shooter->FindRocketTarget();
    EXPECT_EQ(shooter->targetToLock.get(), nullptr);
}

// --- Switching -------------------------------------------------------------------------------

TEST_F(ShooterTest, cyclingSkipsLockedRigsWrapsAndKeepsTheGunWhenAllAreLocked) {
    // Slots 0 and 2 are open, 1 and 3 locked. Forward goes 0, 2, 0, and backward from 0 wraps past
    // slot 3 to 2.
    BuildGuns({{"A", WeaponType::Rifle},
               {"B", WeaponType::Rifle, true},
               {"C", WeaponType::Pistol},
               {"D", WeaponType::Rifle, true}});
    Step(1, kDt);
    // The first hero's skin unlocks his own gun (1) and locks the other's (2): set them back.
    Gun(1)->IsLocked = true;
    Gun(2)->IsLocked = false;
    shooter->SwitchWeapon(true);
    EXPECT_EQ(shooter->currGunId, 2);
    EXPECT_TRUE(Gun(2)->gameObject()->activeSelf());
    EXPECT_FALSE(Gun(0)->gameObject()->activeSelf());
    shooter->SwitchWeapon(true);
    EXPECT_EQ(shooter->currGunId, 0);  // past the locked last rig, round to the first
    shooter->SwitchWeapon(false);
    EXPECT_EQ(shooter->currGunId, 2);

    // With no open rig to find, the search has to end and leave the current gun active, not loop
    // on or put the hand away.
    for (int i = 0; i < 4; ++i) Gun(i)->IsLocked = true;
    shooter->SwitchWeapon(true);
    EXPECT_EQ(shooter->currGunId, 2);
    EXPECT_EQ(shooter->CurrentGun.get(), Gun(2));
    EXPECT_TRUE(Gun(2)->gameObject()->activeSelf());
}

TEST_F(ShooterTest, grenadeCountsMeanWhatIsCarriedThroughThrowsAndSwitches) {
    // The row's reserve of 100 differs from the expected 6 on purpose: it shows that the stored
    // count, or its default, replaces the reserve set in the scene.
    BuildGuns({{"Gun", WeaponType::Rifle},
               {Weapon::kGrenadeRig, WeaponType::Grenade, false, 1.f, 0.f, 1, 100, 6, 2.5f}});
    gm->grenade = Prefab::Register("Test Grenade", [] {
        GameObject* g = GameObject::Create("Grenade");
        g->AddComponent<Rigidbody>();
        return g;
    });
    Step(1, kDt);
    shooter->SwitchWeaponDirectly(1);
    Step(1, kDt);
    Weapon* nade = Gun(1);
    EXPECT_EQ(nade->Carried(), 6);  // "NADE" unset: 6, one of them in the hand
    EXPECT_EQ(shooter->totalGrenades, 6);

    shooter->SwitchWeaponDirectly(0);
    EXPECT_EQ(shooter->totalGrenades, 6);
    // With two rigs, forward, back and forward again ends on the grenades; putting them away and
    // taking them out must neither lose nor add one.
    shooter->SwitchWeapon(true);
    shooter->SwitchWeapon(false);
    shooter->SwitchWeapon(true);  // away and back by cycling
    EXPECT_EQ(shooter->currGunId, 1);
    EXPECT_EQ(shooter->totalGrenades, 6);

    shooter->Shoot();  // the throw starts: the hand item is spent
    EXPECT_EQ(shooter->totalGrenades, 5);
    shooter->SwitchWeaponDirectly(0);  // switched away before the next is in the hand
    EXPECT_EQ(shooter->totalGrenades, 5);
    shooter->SwitchWeaponDirectly(1);
    EXPECT_EQ(shooter->totalGrenades, 5);
    EXPECT_EQ(Gun(1)->Carried(), 5);
}

}  // namespace
