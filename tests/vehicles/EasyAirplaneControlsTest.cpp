/*
 * Drives a plane's flight model frame by frame and checks landing, crashing, stalling, contact
 * damage, firing and the controls. Most tests take a plane from StartedPlane, put it in a chosen
 * state by writing its fields, advance with Run or call a handler directly, then read the plane,
 * the UI, the player and the log. Run counts fixed frames of 0.02 s, so times are written as frame
 * counts, 50 to the second. A plane has to be flown with Fly before the slider, stick or fire
 * button act on it; a parked one still runs its flight model.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactPoint.h"
#include "player/PlayerController.h"
#include "vehicles/PlaneCollider.h"
#include "vehicles/PlaneFixture.h"

namespace {

// A contact of the plane with `other` at `point`.
Collision Contact(Collider* other, Vector3 point) {
    // One contact point is enough for these tests. The normal is fixed at up even for walls, so no
    // test here can tell apart rules that depend on the real direction of a hit.
    Collision c;
    c.collider = other;
    c.transform = other->transform();
    ContactPoint p;
    p.point = point;
    p.normal = Vector3::up;
    c.contacts.push_back(p);
    return c;
}

// Helpers that bring a plane into a known state. They write its fields directly, so the order
// matters: StartedPlane first, then Fly if a pilot is needed, then Airborne, which overwrites
// position, speed and the grounded flag.
class PlaneFlight : public PlaneFixture {
protected:
    // A plane already started (its first ground test done) and past its first 2 s, so it can
    // be destroyed.
    EasyAirplaneControls* StartedPlane(const PlaneSpec& spec = PlaneSpec()) {
        // The single frame lets the plane find the ground and log its landing. EnableCrash is then
        // called by hand instead of waiting 100 frames; a test that wants the protected first 2 s
        // sets canCrash back to false afterwards.
        EasyAirplaneControls* p = MakePlane(spec);
        Run(1);
        p->EnableCrash();
        return p;
    }

    // The flown plane's body (no gravity, drag 300) under a parked plane's flight model, so
    // the flight model alone moves it.
    static void Hold(EasyAirplaneControls* p) {
        Rigidbody* b = p->GetComponent<Rigidbody>();
        b->SetUseGravity(false);
        b->SetDrag(300.f);
        b->SetAngularDrag(300.f);
    }

    // Puts the plane in the air at `height` with `speed` along its nose, level.
    static void Airborne(EasyAirplaneControls* p, float height, float speed) {
        Hold(p);
        p->transform()->SetPositionAndRotation({0.f, height, 0.f}, Quaternion::identity);
        // The sink of the next frame is measured from lastHeight. Left at the old parked height,
        // it would make the jump to the new position look like vertical movement.
        p->lastHeight = height;
        p->grounded = false;
        p->currentSpeed = speed;
        // Both speeds get the same value, so the plane does not begin by accelerating or slowing
        // towards an older target.
        p->desiredSpeed = speed;
    }

    // The on-screen stick's axes, as the stick writes them.
    static void Stick(float x, float y) {
        // The axes are registered before they are written. They are set through static calls and
        // not on a plane, so tests centre the stick again with Stick(0, 0) when they are done with
        // it.
        VirtualInput::RegisterAxis("Horizontal");
        VirtualInput::RegisterAxis("Vertical");
        VirtualInput::SetAxis("Horizontal", x);
        VirtualInput::SetAxis("Vertical", y);
    }

    // Builds a box centred on `at` and returns its collider, ready for Contact. A null tag leaves
    // the object untagged, which is how the tests make a building as opposed to "Ground" or
    // "Fence".
    Collider* Wall(const std::string& name, Vector3 at, Vector3 size, const char* tag = nullptr) {
        GameObject* w = GameObject::Create(name);
        if (tag) w->SetTag(tag);
        w->transform()->SetPosition(at);
        return w->AddComponent<BoxCollider>([&](BoxCollider& b) { b.SetSize(size); });
    }
};

// --- The ground test ------------------------------------------------------------------------

struct TouchdownCase {
    const char* name;
    float pitch;       // the plane's Euler x at touchdown: nose up above 0, nose down from 360
    float sink;        // metres it sank in the frame before
    bool canCrash;
    const char* log;   // "Landed!" or "Crashed!"
    bool destroyed;
    // googletest finds this by argument-dependent lookup and prints the row's name on a failure in
    // place of the struct's raw bytes.
    friend void PrintTo(const TouchdownCase& c, std::ostream* os) { *os << c.name; }
};

// The rows sit on both sides of each limit: nose up 29 lands and 30 crashes, nose down 24 (336)
// lands and 25 (335) crashes, a sink of 0.39 lands and 0.4 crashes. At 0.02 s a frame, 0.4 m is a
// descent of 20 m/s. The last row repeats the 30 degree crash with canCrash off, where the plane
// is logged as crashed but survives.
const TouchdownCase kTouchdowns[] = {
    {"levelAndSoftLands", 0.f, 0.1f, true, "Landed!", false},
    {"noseUp29Lands", 29.f, 0.1f, true, "Landed!", false},
    {"noseUp30Crashes", 30.f, 0.1f, true, "Crashed!", true},
    {"noseDown25Crashes", 335.f, 0.1f, true, "Crashed!", true},
    {"noseDown24Lands", 336.f, 0.1f, true, "Landed!", false},
    {"levelSinking04Crashes", 0.f, 0.4f, true, "Crashed!", true},
    {"levelSinkingJustUnder04Lands", 0.f, 0.39f, true, "Landed!", false},
    {"inTheFirst2sACrashOnlyRepositions", 30.f, 0.1f, false, "Crashed!", false},
};

class Touchdown : public PlaneFlight, public testing::WithParamInterface<TouchdownCase> {};

TEST_P(Touchdown, downToTheWheelsLandsOrCrashesByAttitudeAndSink) {
    const TouchdownCase& c = GetParam();
    EasyAirplaneControls* p = StartedPlane();
    // Set after StartedPlane, whose EnableCrash call would otherwise override the row's value.
    p->canCrash = c.canCrash;
    // Airborne with its wheels a little in the ground, just not stalling, sinking as the row
    // says.
    Hold(p);
    // The wheels are 0.25 m below ground level, so the ground test must see a touchdown in the
    // very next frame.
    const float rootY = kGear - 0.25f;
    p->transform()->SetPositionAndRotation({0.f, rootY, 0.f}, Quaternion::Euler(c.pitch, 0.f, 0.f));
    p->grounded = false;
    p->currentSpeed = p->desiredSpeed = p->stallingSpeed;
    // The previous height is faked to give the row's sink: with 0.4 the plane appears to have come
    // down 0.4 m since the last frame.
    p->lastHeight = rootY + c.sink;
    // StartedPlane's first frame has already logged "Landed!". Without clearing, the landing rows
    // would pass on that old entry.
    logs.clear();
    Run(1);
    EXPECT_TRUE(Logged(c.log));
    EXPECT_TRUE(p->grounded);
    // The crashed flag means destroyed and not merely a bad landing: in the last row "Crashed!" is
    // logged while the flag stays false.
    EXPECT_EQ(p->crashed, c.destroyed);
    if (std::string(c.log) == "Crashed!") {
        // Set down nose up 15 degrees on its wheels, heading kept.
        EXPECT_NEAR(p->Pitch(), 15.f, 0.1f);
        EXPECT_NEAR(p->transform()->position().y, kGear, 0.01f);
        EXPECT_EQ(p->doorTrigger.get() == nullptr, c.destroyed);
    }
}

// The row name becomes part of the test name, so each one must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, Touchdown, testing::ValuesIn(kTouchdowns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaneFlight, aParkedPlaneFindsItselfLandedInItsFirstFrame) {
    EasyAirplaneControls* p = MakePlane();
    Run(1);
    EXPECT_TRUE(Logged("Landed!"));
    EXPECT_TRUE(p->grounded);
    EXPECT_FALSE(p->canCrash);
    // With the first frame this makes 102 frames, or 2.04 s, just past the moment when crashing
    // becomes possible.
    Run(101);
    EXPECT_TRUE(p->canCrash);  // 2 s after it started
    EXPECT_NEAR(p->transform()->position().y, kGear, 1e-3f);  // held on its wheels
    EXPECT_EQ(CountLogged("Landed!"), 1);
}

// A crash landing starts a one second timer. A further bad landing inside it still sets the plane
// down at 15 degrees but is not logged as a new crash.
TEST_F(PlaneFlight, withinASecondOfACrashLandingAnotherOnlyRepositions) {
    EasyAirplaneControls* p = StartedPlane();
    // The whole test lasts 64 frames, 1.28 s, so the plane's own 2 s timer does not turn canCrash
    // on again before the end.
    p->canCrash = false;  // the first 2 s: nothing destroys it
    // The attitude alone causes this crash: 40 degrees is past the limit of 30, while the sink
    // from kGear is only 0.05 m.
    auto crashLand = [&] {
        p->transform()->SetPositionAndRotation({0.f, kGear - 0.05f, 0.f}, Quaternion::Euler(40.f, 0.f, 0.f));
        p->grounded = false;
        p->lastHeight = kGear;
        Run(1);
    };
    logs.clear();
    crashLand();
    EXPECT_EQ(CountLogged("Crashed!"), 1);
    EXPECT_GT(p->canCrashTimer, 0.9f);
    Run(20);  // 0.4 s on
    crashLand();
    EXPECT_EQ(CountLogged("Crashed!"), 1);
    EXPECT_NEAR(p->Pitch(), 15.f, 0.1f);
    // The third landing comes 62 frames, 1.24 s, after the first but only 41 frames, 0.82 s, after
    // the second. It is counted, so the ignored landing must not restart the timer.
    Run(40);  // past the second
    crashLand();
    EXPECT_EQ(CountLogged("Crashed!"), 2);
    EXPECT_FALSE(p->crashed);
}

TEST_F(PlaneFlight, aRayThatFindsNothingGivesGroundZeroAndAirborne) {
    EasyAirplaneControls* p = StartedPlane();
    p->currentTerrainY = 5.f;
    Airborne(p, 30.f, 30.f);
    // Airborne has just cleared this flag. It is set to the wrong value on purpose, like the
    // terrain height of 5 above, so that the frame has to overwrite both.
    p->grounded = true;
    p->transform()->SetPosition({5000.f, 30.f, 0.f});  // far off the ground
    Run(1);
    EXPECT_FALSE(p->grounded);
    EXPECT_EQ(p->currentTerrainY, 0.f);
}

// --- Take-off, the stall, climbs and dives ----------------------------------------------------

TEST_F(PlaneFlight, takesOffAtTakeOffSpeedOnlyWithTheStickPulledBack) {
    EasyAirplaneControls* p = StartedPlane();
    Fly(p);
    ui->planeSpeed->SetValue(1.f);
    int frames = 0;
    // The cap of 2000 frames, 40 s, turns a plane that never gets fast enough into a failed
    // assertion instead of an endless loop.
    while (p->currentSpeed < p->takeOffSpeed + 2.f && frames < 2000) {
        Run(1);
        ++frames;
    }
    ASSERT_LT(frames, 2000);
    // Faster than take-off speed, but the stick is centred: still rolling.
    EXPECT_TRUE(p->grounded);
    EXPECT_FALSE(Logged("Take off!"));
    EXPECT_NEAR(p->transform()->position().y, kGear, 1e-3f);
    Stick(0.f, -1.f);  // pull back
    Run(1);
    EXPECT_TRUE(Logged("Take off!"));
    EXPECT_FALSE(p->grounded);
    EXPECT_NEAR(p->transform()->position().y, kGear + 5.f * kStep, 1e-3f);  // lifted 5·dt off its wheels
    Run(100);
    Stick(0.f, 0.f);
    EXPECT_GT(p->transform()->position().y, kGear + 5.f);
}

TEST_F(PlaneFlight, belowStallingSpeedItSinksAndLosesControl) {
    EasyAirplaneControls* p = StartedPlane();
    Airborne(p, 100.f, 10.f);
    Run(1);
    // At 10 m/s against a stalling speed of 18 this is 1 - 10/18, about 0.44. The tolerance allows
    // for the speed changing a little within the frame.
    EXPECT_NEAR(p->stallingPercent, 1.f - p->currentSpeed / p->stallingSpeed, 0.02f);
    EXPECT_GT(p->stallingPercent, 0.4f);
    // It sank (18 - 10) m/s for the frame.
    EXPECT_NEAR(p->transform()->position().y, 100.f - (18.f - 10.f) * kStep, 0.02f);
    // Above the stall nothing sinks it.
    Airborne(p, 100.f, 30.f);
    Run(1);
    EXPECT_EQ(p->stallingPercent, 0.f);
    EXPECT_NEAR(p->transform()->position().y, 100.f, 1e-3f);
}

TEST_F(PlaneFlight, climbsCostSpeedAndDivesAddIt) {
    // Three planes at full throttle: nose down 50, level, nose up 50.
    EasyAirplaneControls* planes[3];
    const float pitch[3] = {-50.f, 0.f, 50.f};
    for (int i = 0; i < 3; ++i) {
        planes[i] = StartedPlane(PlaneSpec{.pos = {300.f * static_cast<float>(i), kGear, 0.f}});
        Airborne(planes[i], 500.f, 35.f);
        // Airborne has put each plane at x = 0, so the sideways spacing has to be restored along
        // with the pitch. The 300 m gap keeps them from touching, and the height leaves the dive
        // room for its 3 s.
        planes[i]->transform()->SetPositionAndRotation({300.f * static_cast<float>(i), 500.f, 0.f},
                                                       Quaternion::Euler(pitch[i], 0.f, 0.f));
        planes[i]->throttle = 1.f;
    }
    Run(150);
    EXPECT_GT(planes[0]->currentSpeed, planes[1]->currentSpeed + 5.f) << "the dive";
    EXPECT_LT(planes[2]->currentSpeed, planes[1]->currentSpeed - 5.f) << "the climb";
    // The dive's extra speed stays under the same maximum as level flight.
    EXPECT_LE(planes[0]->currentSpeed, planes[0]->maxSpeed);
    EXPECT_GT(planes[0]->speedBoost, 0.f);
    EXPECT_LT(planes[2]->speedBoost, 0.f);
}

// --- Contacts and damage ----------------------------------------------------------------------

struct HitCase {
    const char* name;
    float speed;
    float aboveGear;  // of the contact point
    int health;
    float speedAfter;
    friend void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }
};

// Damage is the speed cut to a whole number: 25.7 m/s costs 25, leaving 75, and the speed drops to
// 25.7 / 1.2, about 21.4. Exactly 10 m/s does no harm, and neither does a contact 0.3 m above the
// gear.
const HitCase kHits[] = {
    {"buildingAtSpeedCostsHealthAndSpeed", 25.7f, 1.f, 75, 25.7f / 1.2f},
    {"atTenMetresASecondNothing", 10.f, 1.f, 100, 10.f},
    {"atTheWheelsNothing", 25.7f, 0.3f, 100, 25.7f},
};

class BuildingHit : public PlaneFlight, public testing::WithParamInterface<HitCase> {};

TEST_P(BuildingHit, aboveTheGearAndFasterThan10ItHurts) {
    const HitCase& c = GetParam();
    EasyAirplaneControls* p = StartedPlane();
    Airborne(p, 50.f, c.speed);
    Collider* wall = Wall("Office Block", {0.f, 50.f, -10.f}, {20.f, 20.f, 1.f});
    // The handler is called without running a frame, so the speed it sees is exactly the row's.
    // The contact height is measured from the landing gear, not from the plane's root.
    p->CalculateCollsion(Contact(wall, p->landingGearPosition->position() + Vector3(0.f, c.aboveGear, 0.f)));
    EXPECT_EQ(p->health, c.health);
    EXPECT_NEAR(p->currentSpeed, c.speedAfter, 1e-3f);
    // With no hit the health slider is expected to read 0, not 100, because no health has been
    // written to it yet.
    EXPECT_NEAR(ui->planeHealth->value(), c.health == 100 ? 0.f : static_cast<float>(c.health), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, BuildingHit, testing::ValuesIn(kHits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaneFlight, itsOwnContactsAreHandledAtMostOnceEvery02Seconds) {
    EasyAirplaneControls* p = StartedPlane();
    Fly(p);
    Airborne(p, 50.f, 25.f);
    Wall("Office Block", {0.f, 50.f, -10.f}, {30.f, 30.f, 1.f});
    // In and out of the wall every other frame: a new contact each time it goes in.
    std::vector<float> hitAt;
    int before = p->health;
    // The wall's near face is at z = -9.5; even frames put the plane into it at -8.7 and odd
    // frames take it clear. The 19 frames cover 0.36 s, enough for a second hit from frame 10 on
    // but too short for a third, which would need 0.4 s.
    for (int i = 0; i < 19; ++i) {
        p->transform()->SetPosition({0.f, 50.f, i % 2 == 0 ? -8.7f : 0.f});
        // A hit slows the plane, so the speed is restored on every pass; each counted hit then
        // costs 25, giving 100 - 2 * 25 = 50.
        p->currentSpeed = 25.f;
        Run(1);
        if (p->health != before) {
            hitAt.push_back(static_cast<float>(i) * kStep);
            before = p->health;
        }
    }
    ASSERT_EQ(hitAt.size(), 2u);
    EXPECT_EQ(hitAt[0], 0.f);
    EXPECT_GE(hitAt[1] - hitAt[0], 0.2f - 1e-4f);
    EXPECT_LE(hitAt[1] - hitAt[0], 0.26f);
    EXPECT_EQ(p->health, 50);
}

TEST_F(PlaneFlight, aPlaneColliderKeepsItsOwnGateAndDoesNotWaitForTheFirstTwoSeconds) {
    EasyAirplaneControls* p = MakePlane();
    PlaneCollider* extra = p->gameObject()->AddComponent<PlaneCollider>();
    // MakePlane is used without EnableCrash, so this is still inside the first 2 s. Damage through
    // a PlaneCollider has to work there all the same.
    Run(1);
    ASSERT_FALSE(p->canCrash);
    Airborne(p, 50.f, 30.f);
    Collider* wall = Wall("Hangar", {0.f, 50.f, -10.f}, {20.f, 20.f, 1.f});
    const Collision hit = Contact(wall, {0.f, 50.f, -3.f});
    extra->OnCollisionEnter(hit);
    // The same contact again in the same frame: the first closed the gate, so only one loss of 30
    // is counted.
    extra->OnCollisionEnter(hit);
    EXPECT_EQ(p->health, 70);
    EXPECT_FALSE(extra->CanCheckCollsion);
    Run(11);  // 0.22 s
    // Read before the hit, because the speed may have changed over the 11 frames and the damage is
    // this value cut to a whole number.
    const int speed = static_cast<int>(p->currentSpeed);
    extra->OnCollisionEnter(hit);
    EXPECT_EQ(p->health, 70 - speed);
}

TEST_F(PlaneFlight, aCrashedPlaneIgnoresContactsThatReachItThroughAPlaneCollider) {
    EasyAirplaneControls* p = StartedPlane();
    PlaneCollider* extra = p->gameObject()->AddComponent<PlaneCollider>();
    Run(1);
    // This takes all 100 points at once. The next frame removes the plane's sounds, so the
    // contacts below reach a plane that has lost those parts.
    p->TakeDamage(100);
    ASSERT_TRUE(p->crashed);
    Run(1);  // the sounds and effects are gone
    ASSERT_EQ(p->planeSounds.get(), nullptr);
    const int health = p->health;
    // Fast enough that the wall would cost health on a plane still in one piece; unchanged health
    // therefore shows that the contacts were ignored.
    p->currentSpeed = 30.f;
    Collider* wall = Wall("Hangar", {0.f, 50.f, -10.f}, {20.f, 20.f, 1.f});
    extra->OnCollisionEnter(Contact(wall, {0.f, 3.f, 0.f}));
    Collider* fence = Wall("Fence", {0.f, 0.f, -10.f}, {2.f, 2.f, 0.2f}, "Fence");
    extra->OnCollisionEnter(Contact(fence, {0.f, 0.5f, -10.f}));
    p->CalculateCollsion(Contact(wall, {0.f, 3.f, 0.f}));  // nor its own rules
    EXPECT_EQ(p->health, health);
    EXPECT_EQ(p->currentSpeed, 30.f);
}

TEST_F(PlaneFlight, upsideDownOnTheGroundItExplodesWhereItTouches) {
    EasyAirplaneControls* p = StartedPlane();
    Airborne(p, 3.f, 20.f);
    // A half roll about the nose turns the plane's up towards the ground, which is what makes this
    // contact fatal; the next test makes a ground contact upright.
    p->transform()->SetRotation(Quaternion::Euler(0.f, 0.f, 180.f));
    Collider* ground = Wall("Strip", {0.f, -0.5f, 40.f}, {10.f, 1.f, 10.f}, "Ground");
    const Vector3 at{1.f, 0.f, 0.5f};
    p->CalculateCollsion(Contact(ground, at));
    EXPECT_TRUE(p->crashed);
    EXPECT_TRUE(explosion->isPlaying());
    // The blast is at the contact point here, whereas a plane that runs out of health explodes at
    // its landing gear.
    EXPECT_LT(Vector3::Distance(explosion->transform()->position(), at), 1e-3f);
}

TEST_F(PlaneFlight, theRightWayUpTheGroundIsNoHarm) {
    EasyAirplaneControls* p = StartedPlane();
    // At 30 m/s a building would do damage, so an untouched health shows that the ground is exempt
    // and that the plane was not simply too slow.
    Airborne(p, 3.f, 30.f);
    Collider* ground = Wall("Strip", {0.f, -0.5f, 40.f}, {10.f, 1.f, 10.f}, "Ground");
    p->CalculateCollsion(Contact(ground, {0.f, 2.f, 0.f}));
    EXPECT_FALSE(p->crashed);
    EXPECT_EQ(p->health, 100);
}

TEST_F(PlaneFlight, atHealthZeroItExplodesAtTheGearAndThrowsItsPilotOut) {
    GameObject* hips = player->PlayerRagdoll->GetChild(0)->gameObject();
    // The throw is measured on this body, so it has to exist before the crash. Gravity is off so
    // that the throw is its only source of speed.
    player->PlayerRoot = hips->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetUseGravity(false); });
    EasyAirplaneControls* p = StartedPlane();
    Fly(p);
    Airborne(p, 80.f, 30.f);
    Run(1);
    ASSERT_TRUE(gm->InTheCar);
    // The first 60 points leave 40, which must not crash it; the next 40 bring it to exactly zero,
    // which must.
    p->TakeDamage(60);
    EXPECT_FALSE(p->crashed);
    // Taken before the fatal damage, so the throw is compared with the attitude the plane had at
    // that moment.
    const Vector3 up = p->transform()->up();
    p->TakeDamage(40);
    EXPECT_TRUE(p->crashed);
    // Thrown out along the plane's up at 10 m/s.
    EXPECT_LT(Vector3::Distance(player->PlayerRoot->velocity(), up * 10.f), 1e-3f);
    EXPECT_TRUE(explosion->isPlaying());
    EXPECT_LT(Vector3::Distance(explosion->transform()->position(), p->landingGearPosition->position()), 1e-3f);
    EXPECT_FALSE(gm->InTheCar);
    EXPECT_EQ(gm->planeToDrive.get(), nullptr);
    EXPECT_EQ(player->health, 50);
    EXPECT_TRUE(player->PlayerRagdoll->gameObject()->activeSelf());
    EXPECT_FALSE(p->enabled());
    // The crash takes effect at once for the pilot and the flags, but the door trigger and effects
    // are checked only after a frame has passed.
    Run(1);
    EXPECT_EQ(p->doorTrigger.get(), nullptr);  // the wreck can no longer be entered
    EXPECT_EQ(p->planeEffects.get(), nullptr);
    Rigidbody* body = p->GetComponent<Rigidbody>();
    EXPECT_TRUE(body->useGravity());
    EXPECT_EQ(body->drag(), 1.f);
}

TEST_F(PlaneFlight, aParkedPlaneAtHealthZeroHurtsNobody) {
    EasyAirplaneControls* p = StartedPlane();
    // More than the full health, so the count goes past zero in one step. Nobody has boarded the
    // plane, so the player has nothing to lose.
    p->TakeDamage(120);
    EXPECT_TRUE(p->crashed);
    EXPECT_EQ(player->health, 100);
    EXPECT_TRUE(player->gameObject()->activeSelf());
}

// --- Flown and parked, firing ---------------------------------------------------------------------

TEST_F(PlaneFlight, flyingSwitchesItsPartsAndBodyOverAndParkingSwitchesThemBack) {
    EasyAirplaneControls* p = StartedPlane();
    PlaneEffects* effects = p->planeEffects.get();
    Rigidbody* body = p->GetComponent<Rigidbody>();
    EXPECT_FALSE(effects->enabled());
    EXPECT_TRUE(p->planeSounds->enabled());
    EXPECT_FALSE(p->planeSounds->idle->enabled());  // a parked plane is silent
    EXPECT_TRUE(p->GetComponent<BoxCollider>()->enabled());
    Fly(p);
    EXPECT_TRUE(effects->enabled());
    EXPECT_TRUE(pilot->activeSelf());
    EXPECT_FALSE(p->doorTrigger->activeSelf());
    EXPECT_FALSE(body->useGravity());
    EXPECT_EQ(body->drag(), 300.f);
    EXPECT_EQ(body->angularDrag(), 300.f);
    EXPECT_EQ(planeCam->player.get(), p);
    EXPECT_TRUE(planeCam->transform()->parent()->gameObject()->activeSelf());
    // Throttle and both velocities are made non-zero first; otherwise the checks for zero after
    // parking would prove nothing.
    p->throttle = 0.7f;
    body->SetVelocity({3.f, 4.f, 5.f});
    body->SetAngularVelocity({1.f, 2.f, 3.f});
    p->ActivatePlane(false);
    EXPECT_EQ(p->throttle, 0.f);
    EXPECT_EQ(body->velocity(), Vector3::zero);
    EXPECT_EQ(body->angularVelocity(), Vector3::zero);
    EXPECT_TRUE(body->useGravity());
    EXPECT_EQ(body->drag(), 1.f);
    EXPECT_FALSE(effects->enabled());
    EXPECT_TRUE(p->planeSounds->enabled());
    EXPECT_FALSE(pilot->activeSelf());
    EXPECT_TRUE(p->doorTrigger->activeSelf());
    EXPECT_FALSE(planeCam->transform()->parent()->gameObject()->activeSelf());
    // Parking switches parts off but leaves the plane's own component running, unlike a crash,
    // which disables it.
    EXPECT_TRUE(p->enabled());
}

TEST_F(PlaneFlight, aPlaneWithoutMuzzlesHidesTheFireButton) {
    EasyAirplaneControls* unarmed = StartedPlane(PlaneSpec{.armed = false});
    EasyAirplaneControls* armed = StartedPlane(PlaneSpec{.pos = {50.f, kGear - 0.01f, 0.f}});
    // The unarmed plane goes first, so the armed one has to bring back a button that is already
    // hidden.
    unarmed->ActivatePlane(true);
    EXPECT_FALSE(fireButton->activeSelf());
    armed->ActivatePlane(true);
    EXPECT_TRUE(fireButton->activeSelf());
}

TEST_F(PlaneFlight, holdingFireShootsAtOnceAndEvery04sAlternatingFromTheLeftMuzzle) {
    EasyAirplaneControls* p = StartedPlane();
    Fly(p);
    Transform* right = p->missilePos[0].get();
    Transform* left = p->missilePos[1].get();
    ui->ShootFromPlane(true);
    ASSERT_EQ(gm->planeRockets.size(), 1u);
    // After each shot the counter holds the index in missilePos of the muzzle that fired: 1 for
    // the left, then 0 for the right.
    EXPECT_EQ(p->missileCounter, 1);
    EXPECT_FALSE(left->gameObject()->activeSelf());  // its rocket has left
    EXPECT_TRUE(right->gameObject()->activeSelf());
    GameObject* first = gm->planeRockets[0].get();
    EXPECT_TRUE(first->activeSelf());
    EXPECT_LT(Vector3::Distance(first->transform()->position(), left->position()), 1e-3f);
    // No frame has run since the shot, so the rocket is still at its muzzle with its launch speed
    // of 350 m/s unchanged.
    EXPECT_LT(Vector3::Distance(first->GetComponent<Rigidbody>()->velocity(), left->forward() * 350.f), 1e-2f);
    Run(19);  // 0.38 s
    EXPECT_EQ(gm->planeRockets.size(), 1u);
    Run(2);  // 0.42 s: the second, from the right; the left rocket is back on its pylon
    EXPECT_EQ(gm->planeRockets.size(), 2u);
    EXPECT_EQ(p->missileCounter, 0);
    EXPECT_TRUE(left->gameObject()->activeSelf());
    EXPECT_FALSE(right->gameObject()->activeSelf());
    // This makes 42 frames, 0.84 s, since the button went down, and the third rocket was due at
    // 0.8 s.
    Run(21);
    EXPECT_EQ(gm->planeRockets.size(), 3u);
    ui->ShootFromPlane(false);
    Run(60);
    EXPECT_EQ(gm->planeRockets.size(), 3u);
}

TEST_F(PlaneFlight, parkingCancelsTheFire) {
    EasyAirplaneControls* p = StartedPlane();
    Fly(p);
    ui->ShootFromPlane(true);
    gm->EnterExitPlane();
    // The button was never released. At one shot every 0.4 s, these 1.2 s would bring more rockets
    // if parking left the fire running.
    Run(60);
    EXPECT_EQ(gm->planeRockets.size(), 1u);
}

// --- Controls --------------------------------------------------------------------------------------

TEST_F(PlaneFlight, theRudderSliderYawsItAndTheRatesStayInTheirLimits) {
    EasyAirplaneControls* p = StartedPlane();
    Fly(p);
    // Marks the rudder slider as being used before it is moved to its end.
    ui->planeSteered = true;
    ui->planeTurn->SetValue(1.f);
    Run(50);
    // Standing still on the ground the yaw rate may run to 45, past the flying limit.
    EXPECT_NEAR(p->currentRudderRotation, 28.f, 0.5f);
    EXPECT_GT(p->transform()->eulerAngles().y, 10.f);
    Airborne(p, 100.f, 30.f);
    // Full aileron and full elevator together, with the rudder slider still at its end, so all
    // three rates are pushed towards their limits for 2 s.
    Stick(1.f, -1.f);
    Run(100);
    Stick(0.f, 0.f);
    EXPECT_LE(std::abs(p->currentAileronRotation), p->maxAileronRotation + 1e-3f);
    EXPECT_LE(std::abs(p->currentElevatorRotation), p->maxElevatorRotation + 1e-3f);
    EXPECT_LE(std::abs(p->currentRudderRotation), p->maxRudderRotation + 1e-3f);
}

TEST_F(PlaneFlight, aParkedPlaneIgnoresTheControls) {
    EasyAirplaneControls* p = StartedPlane();
    // The slider and stick are set as for a take-off and held for a second, yet none of it may
    // reach a plane that nobody is flying.
    ui->planeSpeed->SetValue(1.f);
    Stick(0.f, -1.f);
    Run(50);
    Stick(0.f, 0.f);
    EXPECT_EQ(p->throttle, 0.f);
    EXPECT_EQ(p->currentSpeed, 0.f);
    EXPECT_EQ(p->input_elevator, 0.f);
}

TEST_F(PlaneFlight, openingTheThrottleKeysOnTheGroundPuffsEngineSmoke) {
    EasyAirplaneControls* p = StartedPlane();
    Fly(p);
    // Switches from the on-screen controls to the keys, so that R works the throttle.
    p->enableMobileInput = false;
    InputFeed::Key(KeyCode::R, true);
    Run(45);  // 0.9 s at 0.5 a second
    EXPECT_FALSE(p->planeEffects->engineSmoke[0]->isPlaying());
    // The first 45 frames give 0.9 * 0.5 = 0.45 and these ten bring it to 0.55, so the smoke has
    // to start between those two throttle settings.
    Run(10);
    InputFeed::Key(KeyCode::R, false);
    EXPECT_TRUE(p->planeEffects->engineSmoke[0]->isPlaying());
    EXPECT_GT(p->throttle, 0.5f);
}

}  // namespace
