// The police helicopter: speed bands and the slow-down over a player on foot, the laser's
// reach and the shots, body and pilot damage, the fall, contacts and their debris, removal
// and replacement, the idle patrol's re-placing, the freeze, the dodge and the manager's
// placing of chasing helicopters.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PoliceFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "population/PoliceHelicopter.h"
#include "shared/HitRoutes.h"

namespace {

// A helicopter with every part the component drives and no looks: root (kinematic body,
// component) → "HeliBody" tagged "Tv" → "Heli Root" → [0] "Body", "Pilot" collider, the
// pilot, rotors, the sniper arm with the laser and the light; the icon template inactive.
GameObject* BuildHeli() {
    GameObject* go = GameObject::Create("Test Police Heli");
    // Kinematic, so gravity and contacts do not move it. The positions measured below come from
    // what the component writes to the transform.
    go->AddComponent<Rigidbody>([](Rigidbody& b) { b.SetIsKinematic(true); });
    // Parents without keeping the world pose, so a part sits at its parent's origin until a local
    // position is set. Parts can then be placed with small local offsets, whatever the root's own
    // position.
    const auto child = [](Transform* parent, const char* name) {
        GameObject* c = GameObject::Create(name);
        c->transform()->SetParent(parent, false);
        return c;
    };
    // The box is centred on the root and so contains the root's position. The radius-zero blast
    // test relies on that: a blast at the helicopter's own position has to find this collider.
    GameObject* hull = child(go->transform(), "HeliBody");
    hull->SetTag("Tv");
    hull->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({2.f, 2.f, 4.f}); });
    Transform* root = child(go->transform(), "Heli Root")->transform();
    child(root, "Body");
    // The hit zone is an object of its own, apart from "Pilot Figure", which is the one hidden
    // when the pilot is shot. It spans z 0.75 to 1.25, inside the hull's -2 to 2, which does no
    // harm here because Shoot is given the collider directly and casts no ray.
    GameObject* pilotZone = child(root, "Pilot");
    pilotZone->transform()->SetLocalPosition({0.f, 0.f, 1.f});
    pilotZone->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.5f, 0.5f, 0.5f}); });
    GameObject* pilot = child(root, "Pilot Figure");
    GameObject* rotor = child(root, "Main Rotor");
    rotor->transform()->SetLocalPosition({0.f, 1.7f, 0.f});
    GameObject* tail = child(root, "Tail Rotor");
    GameObject* arm = child(root, "Sniper Arm");
    GameObject* laserObj = child(arm->transform(), "Laser");
    // Two points are reserved because the laser test reads positions 0 and 1, the start and the
    // far end. It begins disabled, so a shown laser has been switched on by the component or by a
    // test.
    LineRenderer* laser = laserObj->AddComponent<LineRenderer>([](LineRenderer& l) { l.SetPositionCount(2); });
    laser->SetEnabled(false);
    Light* light = child(arm->transform(), "Searchlight")->AddComponent<Light>([](Light& l) { l.type = LightType::Spot; });
    GameObject* icon = child(go->transform(), "Heli Icon");
    icon->AddComponent<RectTransform>();
    icon->SetActive(false);
    // Added last, since its fields point at the parts built above. close and mid pair a distance
    // with a speed: in the speed table 40.05 m gives 14, 80 m gives 24, and 200 m, past both
    // limits, gives the far speed of 30, which is not set here.
    go->AddComponent<PoliceHelicopter>([&](PoliceHelicopter& h) {
        h.heliRoot = root;
        h.wings = rotor->transform();
        h.tailWing = tail->transform();
        h.SniperArm = arm->transform();
        h.laser = laser;
        h.spotLight = light;
        h.pilot = pilot;
        h.uiWings = icon;
        h.close = {45.f, 14.f};
        h.mid = {110.f, 24.f};
        h.sinSpeed = 0.02f;
        h.xDist = 1.6f;
        h.zDist = 5.f;
    });
    return go;
}

const Prefab* HeliTemplate() {
    // The function-local static registers the prefab once per process, however many tests ask for
    // it. The registered name matters: the idle test expects a target named after "Test Police
    // Heli(Clone)".
    static const Prefab* p = Prefab::Register("Test Police Heli", [] { return BuildHeli(); });
    return p;
}

const Prefab* TestRagdoll() {
    // The registered name and the name of the object built inside differ. The clone is looked up
    // as "Test Pilot Ragdoll(Clone)", so it is the registered name that a test has to search for.
    static const Prefab* p = Prefab::Register("Test Pilot Ragdoll", [] { return GameObject::Create("Pilot Ragdoll"); });
    return p;
}

// Shared ground for the helicopter tests. Chaser and Idle each create one helicopter and step a
// single frame so that it has started; Frames then advances time with the player pinned to the
// origin, and Shoot sends damage through the hit table instead of calling the component. Tests
// often clear myTarget after the start to keep a chaser over its spot while something else is
// measured.
class HeliTest : public PoliceFixture {
protected:
    void SetUp() override {
        // The helicopter template is handed over while the police set-up is being built, so the
        // manager's own spawns use the same prefab as Chaser and Idle.
        BuildPolice([](AIManager& m) { m.policeHeli = HeliTemplate(); });
        // The player stands at the origin facing +z (Frames holds him there).
        player->transform()->SetPositionAndRotation(Vector3::zero, Quaternion::identity);
        gm->policeTarget = player->transform();
        crowd->CancelInvoke();  // the culling job is not under test
        GameObject* global = GameObject::Create("Global Audio");
        // With playOnAwake off the source is silent until something plays a clip, so isPlaying can
        // stand for "a shot was fired".
        sounds->aud = global->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
        // 4410 samples at 44100 a second make a clip of a tenth of a second, far shorter than the
        // gap between two shots.
        sounds->shoot = AudioClip::Create("Shot", 4410, 1, 44100);
    }

    // A chasing helicopter at `at`, started.
    PoliceHelicopter* Chaser(Vector3 at, float height = 20.f) {
        GameObject* go = Object::Instantiate(*HeliTemplate(), at, Quaternion::identity);
        // Listed before its first frame, because the start takes the sway phase from the length of
        // this list: the sway test gets 2 × 0.66 with one earlier entry. The height and the
        // ragdoll are likewise set before that frame.
        crowd->activeHelis.push_back(go->transform());
        PoliceHelicopter* h = go->GetComponent<PoliceHelicopter>();
        h->heliHeight = height;
        h->pilotRagdoll = TestRagdoll();
        // One frame runs the start, so timers are pending and the icon is in place when a test
        // gets the pointer. That frame has also flown it a little, which is why tests measure from
        // its current position and not from `at`.
        Step(1, kFrame);
        return h;
    }
    PoliceHelicopter* Idle(Vector3 at) {
        GameObject* go = Object::Instantiate(*HeliTemplate(), at, Quaternion::identity);
        PoliceHelicopter* h = go->GetComponent<PoliceHelicopter>();
        // Must be set before the first frame, which already places the patrol far out and gives it
        // its own target. The idle kind is not put in activeHelis, which holds chasers.
        h->IsIdle = true;
        Step(1, kFrame);
        return h;
    }
    // Pins the player's position before each frame but leaves the rotation alone, so a test can
    // tilt or turn the target and keep it so. A frame is about 0.02 s: the dodge test expects a
    // fall of 0.3 over 50 frames at 0.3 a second.
    void Frames(int n) {
        for (int k = 0; k < n; ++k) {
            player->transform()->SetPosition(Vector3::zero);
            Step(1, kFrame);
        }
    }
    // A gun hit through the hit table on `collider`, as the player's gun hands it over.
    void Shoot(Collider* collider, int damage) {
        HitWeapon w;
        w.gunDamage = damage;
        const HitRoutes& routes = HitRoutes::Get();
        // The row is found from the collider's own object, so the same call ends in body damage
        // for one collider and in pilot damage for another. The collider is dereferenced here and
        // must not be null.
        const HitRow& row = routes.Find(HitSource::Gun, *collider->gameObject());
        routes.Deliver(row, ShotHit(row, w, Vector3::zero, Vector3::forward, *collider, collider->transform()->position(),
                                    Vector3::up));
    }
    Collider* Named(PoliceHelicopter* h, const char* name) {
        // The `true` includes inactive objects in the search. The first match wins, and a name
        // that is not there gives null, so a mistyped name in a table is caught by the caller's
        // assertion.
        for (Collider* c : h->gameObject()->GetComponentsInChildren<Collider>(true)) {
            if (c->gameObject()->name() == name) return c;
        }
        return nullptr;
    }
};

// ---- damage ----------------------------------------------------------------------------------

struct DamageCase {
    const char* name;
    const char* collider;
    int hits;
    bool destroyed;
};

// The two body rows sit on either side of the limit: 24 × 12 = 288 points of gun damage leave it
// flying and 25 × 12 = 300 bring it down. The pilot row needs a single hit of the same gun.
const DamageCase kDamage[] = {
    {"twentyFourBodyHitsLeaveItFlying", "HeliBody", 24, false},
    {"twentyFiveBodyHitsBringItDown", "HeliBody", 25, true},
    {"onePilotHitBringsItDown", "Pilot", 1, true},
};

class HeliDamageTest : public HeliTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(HeliDamageTest, aTwelveDamageGunCountsBodyAndPilotHits) {
    gm->wantedLevel = 2;  // six strikes to the next star: the two stay counted
    PoliceHelicopter* h = Chaser({0.f, 20.f, 50.f});
    Collider* c = Named(h, GetParam().collider);
    ASSERT_NE(c, nullptr);
    for (int k = 0; k < GetParam().hits; ++k) Shoot(c, 12);
    EXPECT_EQ(h->health <= 0, GetParam().destroyed);
    // Strikes come with the destruction and not with the hits: 24 body hits leave the count at 0,
    // while the hit that brings it down adds 2.
    EXPECT_EQ(gm->strikes, GetParam().destroyed ? 2 : 0);
}

// The case name becomes part of the test's name, so within a table it has to be unique and made of
// letters, digits or underscores. The other tables below follow the same rule.
INSTANTIATE_TEST_SUITE_P(Table, HeliDamageTest, testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeliTest, aShotPilotFallsAsARagdollAndContactsWaitASecond) {
    PoliceHelicopter* h = Chaser({0.f, 20.f, 50.f});
    // Read before the shot, which hides the pilot. The ragdoll is compared with this place a frame
    // later, hence the tolerance of a metre.
    const Vector3 seat = h->pilot->transform()->position();
    Shoot(Named(h, "Pilot"), 12);
    EXPECT_FALSE(h->pilot->activeSelf());
    EXPECT_EQ(h->health, 0);
    EXPECT_FALSE(h->canCrash);
    Frames(1);
    GameObject* rag = GameObject::Find("Test Pilot Ragdoll(Clone)");
    ASSERT_NE(rag, nullptr);
    EXPECT_LT(Vector3::Distance(rag->transform()->position(), seat), 1.f);
    EXPECT_EQ(rag->transform()->rotation(), Quaternion::identity);
    // An empty contact is passed in directly to test the waiting time alone. While canCrash is
    // false it is not even counted; after 50 frames, about a second, the same call raises expl to
    // 1.
    h->OnCollisionEnter(Collision{});
    EXPECT_EQ(h->expl, 0);
    Frames(50);
    EXPECT_TRUE(h->canCrash);
    h->OnCollisionEnter(Collision{});
    EXPECT_EQ(h->expl, 1);
}

TEST_F(HeliTest, damageOnAFallingHelicopterIsIgnoredAndALaterBlastAddsNoStrikes) {
    gm->wantedLevel = 2;
    PoliceHelicopter* h = Chaser({0.f, 20.f, 50.f});
    h->Destruct(false);
    EXPECT_EQ(gm->strikes, 2);
    // Kept to show that a second Destruct still runs in part: it draws a new crash point, while
    // the two strikes stay at 2 and are not added again.
    const Vector3 first = h->crashPoint;
    // A blast through a "Tv" collider reaches Destruct(false) through the director's row.
    gm->MakeExplosion(h->transform()->position(), 5.f, 1.f, false);
    EXPECT_EQ(gm->strikes, 2);
    EXPECT_NE(h->crashPoint, first);
    EXPECT_EQ(h->crashPoint.y, PoliceHelicopter::kCrashHeight);
    // Both damage entries have to leave a falling helicopter alone. If the pilot's one got
    // through, the figure would be hidden and a ragdoll thrown during the fall.
    h->TakeDamage(12);
    h->TakeDamageToPilot(12);
    EXPECT_EQ(h->health, 0);
    EXPECT_TRUE(h->pilot->activeSelf());  // a falling helicopter's pilot is not shot again
}

TEST_F(HeliTest, aBlastOnAFlyingHelicopterSendsItDownWithTwoStrikes) {
    gm->wantedLevel = 2;
    PoliceHelicopter* h = Chaser({0.f, 20.f, 50.f});
    // The centre lies 3 m below the root and the hull's underside is 1 m below it, so the gap is
    // about 2 m and a radius of 5 reaches the "Tv" collider.
    gm->MakeExplosion(h->transform()->position() + Vector3(0.f, -3.f, 0.f), 5.f, 1.f, false);
    EXPECT_EQ(h->health, 0);
    EXPECT_EQ(gm->strikes, 2);
    // Going down also ends the sideways sway and cancels the pending shot, so nothing fires while
    // it falls.
    EXPECT_EQ(h->xDist, 0.f);
    EXPECT_FALSE(h->IsInvoking("Shoot"));
}

TEST_F(HeliTest, itsOwnRadiusZeroBlastDownsItOnceWithOneBangAndNothingElse) {
    // The gun's last hit blows it up at its own position; that blast reaches its own "Tv"
    // collider (it holds the centre) and so Destruct again: the second pass may only pick a
    // new crash point. Strikes, the bang, debris and the removal request happen once or not at all.
    gm->wantedLevel = 2;
    GameObject* psObj = GameObject::Create("Explosion Fx");
    // The shared explosion system is supplied here so that the blast has something to play. It is
    // stopped after the chaser is made, so that isPlaying further down can only mean the blast
    // started it.
    FxManager::Instance()->explosionPs = psObj->AddComponent<ParticleSystem>();
    PoliceHelicopter* h = Chaser({0.f, 20.f, 50.f});
    FxManager::Instance()->explosionPs->Stop();  // idle until a blast
    // A Ref turns false once its object is destroyed, so it can be tested after later frames,
    // where a plain pointer could dangle.
    Ref<GameObject> heli = h->gameObject();
    Collider* body = Named(h, "HeliBody");
    ASSERT_TRUE(body->bounds().Contains(h->transform()->position()));
    // Counted before the shots. An equal count afterwards shows that the existing system was
    // replayed and none was instantiated, which a second bang would have needed.
    const std::size_t systems = GameObject::FindObjectsOfType<ParticleSystem>().size();
    for (int k = 0; k < 25; ++k) Shoot(body, 12);
    EXPECT_EQ(h->health, 0);
    EXPECT_EQ(gm->strikes, 2);
    EXPECT_TRUE(h->justCollided);
    EXPECT_EQ(h->expl, 0);  // a blast is no contact
    // Rotors still in place mean that no debris was thrown: losing them belongs to contacts.
    EXPECT_TRUE(h->wings->gameObject()->activeSelf());
    EXPECT_TRUE(psObj->GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_EQ(GameObject::FindObjectsOfType<ParticleSystem>().size(), systems);  // one bang, no copy
    EXPECT_EQ(h->crashPoint.y, PoliceHelicopter::kCrashHeight);
    // Gives a requested removal time to take effect. The helicopter must survive the frame, stay
    // listed and have no replacement scheduled, because it still has its fall ahead.
    Frames(1);
    EXPECT_TRUE(heli);
    EXPECT_FALSE(crowd->IsInvoking("SpawnOneHeli"));
    EXPECT_EQ(crowd->activeHelis.size(), 1u);
}

TEST_F(HeliTest, theBlastsReachFifteenMetresOnContactAndOnlyItsCentreWhenItBlowsUp) {
    PoliceHelicopter* h = Chaser({0.f, 20.f, 50.f});
    h->myTarget = nullptr;
    // Builds a car with its body on the root and its collider on a tagged child, so a blast has to
    // get from the collider it finds to the body that is pushed. Gravity is off, so any velocity
    // comes from a blast.
    const auto car = [&](Vector3 off) {
        GameObject* root = GameObject::Create("Parked Car");
        root->transform()->SetPosition(h->transform()->position() + off);
        Rigidbody* rb = root->AddComponent<Rigidbody>([](Rigidbody& b) {
            b.SetMass(10.f);
            b.SetUseGravity(false);
        });
        GameObject* box = GameObject::Create("Car Box");
        box->transform()->SetParent(root->transform(), false);
        box->SetTag("Car");
        box->AddComponent<BoxCollider>();
        return rb;
    };
    // One car is close by and the other stands 14 m away, just inside the contact blast's 15 m.
    // Both are too far to contain the helicopter's centre, which is what a radius of 0 would need.
    Rigidbody* near = car({2.5f, 0.f, 0.f});
    Rigidbody* edge = car({0.f, 0.f, 14.f});
    h->Destruct(true);  // radius 0: neither car holds the centre
    EXPECT_EQ(near->velocity(), Vector3::zero);
    // No frame is stepped between the two calls, so after this Destruct contacts count at once,
    // unlike the second of waiting that follows a pilot hit.
    h->OnCollisionEnter(Collision{});  // radius 15
    EXPECT_GT(near->velocity().magnitude(), 1.f);
    EXPECT_GT(edge->velocity().magnitude(), 1.f);
}

// ---- the fall ----------------------------------------------------------------------------------

TEST_F(HeliTest, eachDestructDrawsACrashPointThirtyAheadAndASpinAndDriftInTheirRanges) {
    PoliceHelicopter* h = Chaser({0.f, 20.f, 50.f});
    h->myTarget = nullptr;
    // Turned by 40 degrees so that "ahead" and "sideways" differ from the world axes; a crash
    // point drawn along world z would fail the checks below. It is a pure yaw, so the right axis
    // stays level and the drop to -30 adds nothing to `side`.
    h->transform()->SetRotation(Quaternion::Euler(0.f, 40.f, 0.f));
    // Torque and both drift parts are drawn as a size with a sign. The flags record which signs
    // turned up, and the 60 draws together must show both for each of the three.
    bool negTorque = false, posTorque = false, negX = false, posX = false, negZ = false, posZ = false;
    for (int k = 0; k < 60; ++k) {
        h->Destruct(false);
        const Transform* me = h->transform();
        const Vector3 off = h->crashPoint - me->position();
        // The height is absolute, not relative to the helicopter: a chaser at 20 m and one at 80 m
        // both aim for -30.
        EXPECT_EQ(h->crashPoint.y, -30.f);
        EXPECT_NEAR(Vector3::Dot(Vector3(off.x, 0.f, off.z), me->forward()), 30.f, 1e-3f);
        const float side = Vector3::Dot(off, me->right());
        // The sideways offset runs from -50 to 49 in whole metres, 100 possible values, as an
        // integer draw with an excluded upper bound gives. The extra 0.001 allows for rounding in
        // the rotation.
        EXPECT_GE(side, -50.001f);
        EXPECT_LE(side, 49.001f);
        EXPECT_NEAR(side, std::round(side), 1e-3f);  // a whole number of metres
        const float spin = std::fabs(h->crashTorque);
        EXPECT_GE(spin, 10.f);
        EXPECT_LE(spin, 15.f);
        EXPECT_EQ(h->driftSpeed.y, 0.f);
        for (float d : {h->driftSpeed.x, h->driftSpeed.z}) {
            EXPECT_GE(std::fabs(d), 0.2f);
            EXPECT_LE(std::fabs(d), 0.5f);
        }
        (h->crashTorque < 0.f ? negTorque : posTorque) = true;
        (h->driftSpeed.x < 0.f ? negX : posX) = true;
        (h->driftSpeed.z < 0.f ? negZ : posZ) = true;
    }
    EXPECT_TRUE(negTorque && posTorque && negX && posX && negZ && posZ);
}

TEST_F(HeliTest, theFallDropsByItsSpeedGoesTwiceAsFastTowardThePointAndSpeedsUp) {
    PoliceHelicopter* h = Chaser({0.f, 80.f, 50.f});
    h->Destruct(false);
    // These values are copied before the frame because the frame changes them: it moves and turns
    // the helicopter, shifts the crash point and raises the speed. The expectations below use the
    // old values, which fixes the order of use first, update after.
    const Vector3 before = h->transform()->position();
    const Vector3 point = h->crashPoint, drift = h->driftSpeed;
    const Vector3 up = h->transform()->up();
    const Quaternion rot = h->transform()->rotation();
    const float torque = h->crashTorque;
    h->heliRoot->SetLocalPosition({1.f, 1.f, 0.f});
    Frames(1);
    // The sway root settles back onto the airframe.
    EXPECT_LT(Vector3::Distance(h->heliRoot->localPosition(), Vector3(1.f, 1.f, 0.f) * (1.f - 6.f * kFrame)), 1e-4f);
    const Vector3 after = h->transform()->position();
    // Height is lost at the fall speed alone, 33 × 0.02 = 0.66 m in a 0.02 s frame. The step
    // toward the point, twice as long at 1.32 m, is taken in three dimensions but supplies x and z
    // only.
    EXPECT_NEAR(after.y, before.y - 33.f * kFrame, 1e-3f);
    const Vector3 flat = Vector3::MoveTowards(before, point, 2.f * 33.f * kFrame);
    EXPECT_NEAR(after.x, flat.x, 1e-3f);
    EXPECT_NEAR(after.z, flat.z, 1e-3f);
    // The drift is added once per frame without being scaled by time, so the point wanders by 0.2
    // to 0.5 m on each axis per frame.
    EXPECT_LT(Vector3::Distance(h->crashPoint, point + drift), 1e-4f);
    EXPECT_NEAR(h->crashspeed, 33.f + 2.f * kFrame, 1e-5f);
    // It turned by up × torque × t × speed × 1.6 degrees about its own axes.
    const float turned = Quaternion::Angle(rot, h->transform()->rotation());
    // The length of the Euler vector serves as the turned angle, which holds closely because the
    // up axis is nearly vertical and one component dominates. At a torque of 10 and a 0.02 s frame
    // that is 10 × 0.02 × 33 × 1.6 = 10.56 degrees.
    EXPECT_NEAR(turned, (up * (torque * kFrame * 33.f * 1.6f)).magnitude(), 0.05f);
}

// ---- light, icon -------------------------------------------------------------------------------

struct LightCase {
    const char* name;
    float phase;  // i after the frame's step
    float intensity;
};

// The brightness climbs at 50 per unit of phase to 20 at 0.4, falls back to 0 at 0.8 and repeats.
// So 0.6 gives 50 × (0.8 - 0.6) = 10, and 0.9 gives 50 × (0.9 - 0.8) = 5.
const LightCase kLights[] = {
    {"rising", 0.1f, 5.f},
    {"atThePeak", 0.4f, 20.f},
    {"falling", 0.6f, 10.f},
    {"backToDarkAfterAPeriod", 0.8f, 0.f},
    {"risingAgain", 0.9f, 5.f},
};

class HeliLightTest : public HeliTest, public testing::WithParamInterface<LightCase> {};

TEST_P(HeliLightTest, theSearchlightPulsesAsATriangleOfFiftyTimesThePhase) {
    PoliceHelicopter* h = Chaser({0.f, 20.f, 50.f});
    // With a zero step the frame leaves the phase exactly as set below, so the table's values are
    // the ones the light sees.
    h->sinSpeed = 0.f;
    h->i = GetParam().phase;
    Frames(1);
    EXPECT_NEAR(h->spotLight->intensity, GetParam().intensity, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, HeliLightTest, testing::ValuesIn(kLights),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeliTest, theIconSpinsAtThreeHundredThirtyThreeDegreesASecond) {
    PoliceHelicopter* h = Chaser({0.f, 20.f, 50.f});
    const Quaternion before = h->uiWings->transform()->localRotation();
    Frames(1);
    const Quaternion after = h->uiWings->transform()->localRotation();
    EXPECT_NEAR(Quaternion::Angle(before, after), 333.f * kFrame, 0.02f);
    // The forward axis must not move, which shows that the icon turns in its own plane, about z,
    // and does not tip. At a 0.02 s frame the turn is 6.66 degrees.
    EXPECT_NEAR(Vector3::Angle(before * Vector3::forward, after * Vector3::forward), 0.f, 0.02f);
}

// ---- the lead ----------------------------------------------------------------------------------

struct LeadCase {
    const char* name;
    bool inCar;
    float ease;  // fraction per second
};

// The ease is the share of the remaining gap closed per second. On foot it is a tenth of the
// in-car rate, so the lead builds up far more slowly over a walking player.
const LeadCase kLeads[] = {
    {"inACarTheLeadEasesAtHalfASecond", true, 0.5f},
    {"onFootAtAtwentiethOfThat", false, 0.05f},
};

class HeliLeadTest : public HeliTest, public testing::WithParamInterface<LeadCase> {};

TEST_P(HeliLeadTest, leadsFortyOneAlongTheTargetsForwardAtAThirdOfItsClimbAndFacesTheTarget) {
    gm->InTheCar = GetParam().inCar;
    // The target looks 30 degrees up and to the side: its forward has a climb.
    player->transform()->SetRotation(Quaternion::Euler(-30.f, 60.f, 0.f));
    PoliceHelicopter* h = Chaser({0.f, 20.f, 200.f});
    h->xOffset = 20.f;
    // The chaser's first frame has already built up some lead. Starting again from zero makes the
    // expected value simply the full lead times this frame's ease.
    h->finalFwd = Vector3::zero;
    h->currSpeed = 10.f;
    h->transform()->SetRotation(Quaternion::identity);
    const Vector3 from = h->transform()->position();
    Frames(1);
    const Transform* t = player->transform();
    const Vector3 lead = t->forward() * 41.f;
    const Vector3 expected = Vector3(lead.x, 0.3f * lead.y, lead.z) * (kFrame * GetParam().ease);
    EXPECT_LT(Vector3::Distance(h->finalFwd, expected), 1e-4f);
    // Uses the lead as it is after the frame, and the distance check uses the speed after the
    // frame. Both are therefore updated before the helicopter moves.
    const Vector3 goal = t->position() + Vector3(0.f, 20.f, 0.f) + h->finalFwd + t->right() * 20.f;
    const Vector3 moved = h->transform()->position() - from;
    EXPECT_NEAR(moved.magnitude(), h->currSpeed * kFrame, 1e-3f);
    EXPECT_LT(Vector3::Angle(moved, goal - from), 0.05f);
    // Measured from the new position, so the turn follows the move. Only a fifth of the height
    // difference goes into the look direction, which keeps the nose from pointing steeply down at
    // a target 20 m below.
    const Vector3 look = t->position() - h->transform()->position();
    const Quaternion face =
        Quaternion::Slerp(Quaternion::identity, Quaternion::LookRotation(Vector3(look.x, 0.2f * look.y, look.z)), kFrame);
    EXPECT_LT(Quaternion::Angle(h->transform()->rotation(), face), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Table, HeliLeadTest, testing::ValuesIn(kLeads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeliTest, theAimPointEasesTowardHalfAMetreAheadOfTheTarget) {
    PoliceHelicopter* h = Chaser({10.f, 20.f, 10.f});
    h->myTarget = nullptr;
    h->shootPos = Vector3(5.f, 0.f, 5.f);
    h->myTarget = player->transform();
    // The band speeds are zeroed along with the current one so that the helicopter stays
    // practically where it is, and the change in the aim point is not mixed with a change of
    // place.
    h->currSpeed = 0.f;
    h->farSpeed = h->close.y = h->mid.y = 0.f;
    const Vector3 from = h->shootPos;
    Frames(1);
    const Vector3 aim = player->transform()->position() + h->transform()->forward() * 0.5f;
    // The gap closes at 4 a second, 0.08 of it in a 0.02 s frame. The forward is the helicopter's
    // own, so the aim sits half a metre beyond the player in its heading, not in the player's.
    EXPECT_LT(Vector3::Distance(h->shootPos, Vector3::Lerp(from, aim, 4.f * kFrame)), 1e-3f);
}

// ---- rotors ----------------------------------------------------------------------------------

struct RotorCase {
    const char* name;
    int health;
    float degreesPerSecond;
};

// 10 and 9 sit on either side of the limit. The slow row still has health left, so rotors slow
// down before the helicopter is lost.
const RotorCase kRotors[] = {
    {"tenHealthTurnsFast", 10, 1999.f},
    {"nineHealthTurnsSlow", 9, 400.f},
};

class HeliRotorTest : public HeliTest, public testing::WithParamInterface<RotorCase> {};

TEST_P(HeliRotorTest, turnsTheRotorsByHealth) {
    PoliceHelicopter* h = Chaser({0.f, 20.f, 50.f});
    h->health = GetParam().health;
    const Quaternion before = h->wings->localRotation();
    const Quaternion tailBefore = h->tailWing->localRotation();
    Frames(1);
    // Quaternion::Angle cannot tell whole turns apart, hence the remainder. At a 0.02 s frame the
    // fast rotor turns 39.98 degrees, so nothing is cut off.
    const float expected = std::fmod(GetParam().degreesPerSecond * kFrame, 360.f);
    EXPECT_NEAR(Quaternion::Angle(before, h->wings->localRotation()), expected, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(tailBefore, h->tailWing->localRotation()), expected, 0.05f);
    // About its own up axis and its own right axis.
    EXPECT_NEAR(Vector3::Angle(before * Vector3::up, h->wings->localRotation() * Vector3::up), 0.f, 0.05f);
    EXPECT_NEAR(Vector3::Angle(tailBefore * Vector3::right, h->tailWing->localRotation() * Vector3::right), 0.f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Table, HeliRotorTest, testing::ValuesIn(kRotors),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- speed -----------------------------------------------------------------------------------

struct SpeedCase {
    const char* name;
    float below;  // horizontal distance of the point below from the player
    bool inCar;
    float wanted;
};

// The distances straddle the limits: 39 and 40.05 around the 40 m slow-down, 80 between the 45 and
// 110 of the two bands, and 200 beyond both. The in-car row at 30 m shows that the slow-down is
// for a player on foot.
const SpeedCase kSpeeds[] = {
    {"onFootWithinFortySlowsToThree", 39.f, false, 3.f},
    {"onFootJustPastFortyKeepsTheNearBand", 40.05f, false, 14.f},
    {"inACarWithinFortyKeepsTheNearBand", 30.f, true, 14.f},
    {"middleBand", 80.f, false, 24.f},
    {"farBand", 200.f, false, 30.f},
};

class HeliSpeedTest : public HeliTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(HeliSpeedTest, easesTowardTheBandSpeedByThreeASecond) {
    // The height of 20 m makes the measure visible: at 39 m across, the straight-line distance is
    // about 43.8 m, past 40, so a speed of 3 is reached only if the height is ignored.
    PoliceHelicopter* h = Chaser({GetParam().below, 20.f, 0.f});
    gm->InTheCar = GetParam().inCar;
    h->myTarget = nullptr;  // hold it over its spot: only the speed is under test
    h->currSpeed = 10.f;
    Frames(1);
    EXPECT_NEAR(h->currSpeed, Mathf::MoveTowards(10.f, GetParam().wanted, 3.f * kFrame), 1e-4f);
    // 500 frames are about 10 s, enough for a change of 30 at 3 a second. The largest one needed
    // is 20, from 10 up to the far band's 30.
    Frames(500);
    EXPECT_NEAR(h->currSpeed, GetParam().wanted, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, HeliSpeedTest, testing::ValuesIn(kSpeeds),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- laser and shots -------------------------------------------------------------------------

TEST_F(HeliTest, theLaserShowsOnlyWithinSeventyMetresOfThePointBelow) {
    PoliceHelicopter* h = Chaser({69.9f, 20.f, 0.f});
    // The first position lies a tenth of a metre inside the limit, so even slow flight could spoil
    // the case. The speeds are zeroed after the start, and exactly 70 m must already count as out
    // of reach.
    h->currSpeed = 0.f;
    h->farSpeed = h->close.y = h->mid.y = 0.f;
    Frames(1);
    EXPECT_TRUE(h->LaserShown());
    h->transform()->SetPosition({70.f, 20.f, 0.f});
    Frames(1);
    EXPECT_FALSE(h->LaserShown());
}

TEST_F(HeliTest, theLaserRunsThroughTheAimPointToTwiceItsDistance) {
    PoliceHelicopter* h = Chaser({20.f, 20.f, 0.f});
    // About 2 s for the aim point to settle on the player, at a rate of 4 a second.
    Frames(100);
    ASSERT_TRUE(h->LaserShown());
    const Vector3 from = h->laser->transform()->position();
    EXPECT_LT(Vector3::Distance(h->laser->positions()[0], from), 1e-3f);
    // The far end is from + 2 × (aim - from), which comes to 2 × aim - from. With the laser 20 m
    // up and the aim at height 0 it ends 20 m below ground, so the beam passes through the aim
    // point and does not stop in the air.
    EXPECT_LT(Vector3::Distance(h->laser->positions()[1], h->shootPos * 2.f - from), 1e-2f);
    EXPECT_LT(Vector3::Angle(h->SniperArm->forward(), h->shootPos - h->SniperArm->position()), 0.5f);
    // Within a metre is also what a shot needs to hurt, so a settled aim on a standing player is a
    // hit.
    EXPECT_LT(Vector3::Distance(h->shootPos, player->transform()->position()), 1.f);
}

struct ShotCase {
    const char* name;
    bool laser;
    float aimOff;  // metres from the player
    bool sound;
    int damage;
};

// The last two rows fix the bound as exclusive: 0.99 m off costs 7 health, 1 m off costs nothing.
// The laser alone decides about the sound, the distance only about the damage.
const ShotCase kShots[] = {
    {"laserHiddenIsSilentAndHarmless", false, 0.f, false, 0},
    {"laserShownOnThePlayerHurtsSeven", true, 0.99f, true, 7},
    {"laserShownAMetreOffOnlyMakesNoise", true, 1.f, true, 0},
};

class HeliShotTest : public HeliTest, public testing::WithParamInterface<ShotCase> {};

TEST_P(HeliShotTest, aShotCountsOnlyWithTheLaserAndNearTheAimPoint) {
    PoliceHelicopter* h = Chaser({0.f, 200.f, 300.f});
    // Clears the first shot scheduled at the start. Otherwise the final IsInvoking check would
    // pass without Shoot having scheduled anything.
    h->CancelInvoke();
    // Set by hand and followed by Shoot with no frame in between, so the component has no chance
    // to hide the laser for being 300 m away or to move the aim.
    h->laser->SetEnabled(GetParam().laser);
    h->shootPos = player->transform()->position() + Vector3(GetParam().aimOff, 0.f, 0.f);
    const int before = player->health;
    h->Shoot();
    EXPECT_EQ(sounds->aud->isPlaying(), GetParam().sound);
    EXPECT_EQ(before - player->health, GetParam().damage);
    EXPECT_TRUE(h->IsInvoking("Shoot"));  // it tries again in every case
}

INSTANTIATE_TEST_SUITE_P(Table, HeliShotTest, testing::ValuesIn(kShots),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeliTest, firesEveryFourToSevenSecondsAfterAFirstShotInThreeToFive) {
    // A fixed seed makes the drawn delays the same in each run.
    Random::InitState(3);
    PoliceHelicopter* h = Chaser({0.f, 20.f, 30.f});
    h->myTarget = nullptr;  // it holds its spot, 30 m off: the laser stays shown
    std::vector<float> shots;
    float t = 0.f;
    // 2500 frames are about 50 s. At the slowest, the first shot comes at 5 s and the sixth at 5 +
    // 5 × 7 = 40 s, so six are certain to fit.
    for (int k = 0; k < 2500; ++k) {
        Frames(1);
        t += kFrame;
        if (sounds->aud->isPlaying() && (shots.empty() || t - shots.back() > 0.5f)) shots.push_back(t);
        // Stopped after each look, so a playing source in the next frame means a new shot and not
        // the rest of the last one. The half-second gap above is a second guard against counting
        // one shot twice.
        sounds->aud->Stop();
    }
    ASSERT_GE(shots.size(), 6u);
    EXPECT_GE(shots[0], 2.9f);
    EXPECT_LE(shots[0], 5.1f);
    for (std::size_t k = 1; k < shots.size(); ++k) {
        EXPECT_GE(shots[k] - shots[k - 1], 3.95f);
        EXPECT_LE(shots[k] - shots[k - 1], 7.05f);
    }
}

// ---- the fall and removal --------------------------------------------------------------------

TEST_F(HeliTest, theFallEndsAtMinusThirtyWithRemovalAndAReplacementAfterAMinute) {
    gm->wantedLevel = 3;
    Officer({0.f, 0.f, 100.f}, false);  // police near: the chase goes on while it falls
    PoliceHelicopter* h = Chaser({0.f, 20.f, 50.f});
    GameObject* icon = h->uiWings.get();
    ASSERT_NE(icon, nullptr);
    // Once started, the icon hangs under the minimap and is no longer part of the helicopter's
    // hierarchy. It would outlive the helicopter unless it is removed separately, which is checked
    // further down.
    EXPECT_EQ(icon->transform()->parent(), ui->miniMap->transform());
    Ref<GameObject> heli = h->gameObject();
    h->Destruct(false);
    float lowest = 1e9f;
    // The frame count only stops a fall that never ends; normally the loop leaves when the Ref
    // turns false. The height is read before each frame, so the lowest value is the last one
    // before removal, within a frame's fall of -30.
    for (int k = 0; k < 1000 && heli; ++k) {
        lowest = std::min(lowest, heli->transform()->position().y);
        Frames(1);
    }
    EXPECT_FALSE(heli);
    EXPECT_NEAR(lowest, PoliceHelicopter::kCrashHeight, 2.f);
    EXPECT_FALSE(Ref<GameObject>(icon));
    EXPECT_TRUE(crowd->activeHelis.empty());
    // 59 s and then 1.5 s more bracket the minute: too early a replacement fails the first check,
    // too late a one the second.
    Run(59.f);
    EXPECT_TRUE(crowd->activeHelis.empty());
    Run(1.5f);
    ASSERT_EQ(crowd->activeHelis.size(), 1u);
}

struct ReplaceCase {
    const char* name;
    bool idle;
    int wanted;
    bool chaserComes;
    bool idleComes;
};

// The first two rows sit on either side of the two-star limit for chasers. The patrol's return
// does not depend on stars, so its row uses none.
const ReplaceCase kReplace[] = {
    {"chaserAtTwoStars", false, 2, true, false},
    {"chaserAtOneStarNone", false, 1, false, false},
    {"idleComesBackWithoutStars", true, 0, false, true},
};

class HeliReplaceTest : public HeliTest, public testing::WithParamInterface<ReplaceCase> {};

TEST_P(HeliReplaceTest, removalAsksTheManagerForTheSameKindAfterSixtySeconds) {
    gm->wantedLevel = GetParam().wanted;
    PoliceHelicopter* h = GetParam().idle ? Idle({0.f, 40.f, 0.f}) : Chaser({0.f, 20.f, 50.f});
    // Destroyed directly, without damage or a fall, to show that the removal itself asks for the
    // replacement.
    Object::Destroy(h->gameObject());
    Frames(1);
    Run(60.5f);
    int idle = 0, chasing = 0;
    // The conditional picks which counter is raised, so one pass over the scene tells the two
    // kinds apart. The list alone could not, as a patrol is not in it.
    for (PoliceHelicopter* p : GameObject::FindObjectsOfType<PoliceHelicopter>()) (p->IsIdle ? idle : chasing)++;
    EXPECT_EQ(chasing, GetParam().chaserComes ? 1 : 0);
    EXPECT_EQ(idle, GetParam().idleComes ? 1 : 0);
    EXPECT_EQ(crowd->activeHelis.size(), GetParam().chaserComes ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, HeliReplaceTest, testing::ValuesIn(kReplace),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- contacts --------------------------------------------------------------------------------

TEST_F(HeliTest, contactsExplodeThriceThenNothingAndLeaveRotorAndBodyDebris) {
    gm->wantedLevel = 2;
    PoliceHelicopter* h = Chaser({0.f, 20.f, 50.f});
    Ref<GameObject> heli = h->gameObject();
    // Counts bodies tagged "Car" that have no parent. Debris is thrown as root objects, and the
    // helicopter's own root is not counted because its tag differs.
    const auto debris = [] {
        int n = 0;
        for (Rigidbody* b : GameObject::FindObjectsOfType<Rigidbody>()) {
            const GameObject* go = b->gameObject();
            n += go->CompareTag("Car") && !go->transform()->parent();
        }
        return n;
    };
    // Contacts are delivered by hand with no frame between them, so all four meet the same object
    // before its removal takes effect. The first throws the rotor, the second only counts, the
    // third throws the body, and the fourth is ignored.
    h->OnCollisionEnter(Collision{});
    EXPECT_TRUE(h->justCollided);
    EXPECT_FALSE(h->wings->gameObject()->activeSelf());
    EXPECT_EQ(debris(), 1);
    // The contact's blast reached its own "Tv" collider: it falls, with no strikes.
    EXPECT_EQ(h->health, 0);
    EXPECT_EQ(gm->strikes, 0);
    h->OnCollisionEnter(Collision{});
    EXPECT_EQ(debris(), 1);
    EXPECT_EQ(h->expl, 2);
    h->OnCollisionEnter(Collision{});
    EXPECT_EQ(h->expl, 3);
    h->OnCollisionEnter(Collision{});
    EXPECT_EQ(h->expl, 3);
    EXPECT_EQ(debris(), 2);
    Frames(1);
    EXPECT_FALSE(heli);
}

TEST_F(HeliTest, aBodyFallingOnItExplodesIt) {
    PoliceHelicopter* h = Chaser({0.f, 20.f, 50.f});
    h->myTarget = nullptr;
    GameObject* rock = GameObject::Create("Rock");
    // The rock's centre is 3 m up and the hull's top 1 m, so it has a short drop that takes well
    // under the 100 frames allowed. Here the contact comes from the physics step, not from a
    // direct call.
    rock->transform()->SetPosition(h->transform()->position() + Vector3(0.f, 3.f, 0.f));
    rock->AddComponent<BoxCollider>();
    rock->AddComponent<Rigidbody>([](Rigidbody& b) { b.SetMass(50.f); });
    for (int k = 0; k < 100 && h->expl == 0; ++k) Frames(1);
    // At least one, because a single frame may report more than one contact.
    EXPECT_GE(h->expl, 1);
}

TEST_F(HeliTest, debrisFallingOnAPedestrianChangesNothing) {
    ManAI* man = Officer({0.f, 0.f, 5.f});
    // Clearing the police flag turns the fixture's officer into an ordinary pedestrian. The piece
    // below carries "Car", the tag of real debris, but has no rigidbody.
    man->IsPolice = false;
    const int health = man->health;
    GameObject* piece = GameObject::Create("Rotor Debris");
    piece->SetTag("Car");
    BoxCollider* box = piece->AddComponent<BoxCollider>();
    man->OnTriggerEnter(*box);
    EXPECT_EQ(man->health, health);
    EXPECT_TRUE(man->IsAlive);
}

// ---- the idle patrol -------------------------------------------------------------------------

TEST_F(HeliTest, anIdleOneIsReplacedFarOutAndMovedOnlyBeyondTwoHundredMetres) {
    // The given place does not last: the first frame already moves the patrol 700 m out and sets
    // its target. The checks up to the timer part describe that first placing.
    PoliceHelicopter* h = Idle({0.f, 40.f, 0.f});
    EXPECT_FALSE(h->LaserShown());
    EXPECT_EQ(h->farSpeed, 25.f);
    ASSERT_TRUE(h->myTarget);
    EXPECT_EQ(h->myTarget->gameObject()->name(), "Test Police Heli(Clone)'s Target");
    const Vector3 p = h->transform()->position();
    EXPECT_NEAR(Vector2(p.x, p.z).magnitude(), 700.f, 1.f);
    EXPECT_GE(p.y, 33.f);  // 35..59, less the first frame's flight
    EXPECT_NEAR(Vector2(h->myTarget->position().x, h->myTarget->position().z).magnitude(), 1000.f, 4.f);  // the unit vector leans down a little
    EXPECT_EQ(h->myTarget->position().y, 0.f);

    // At its 60 s check it stands 150 m from the player: left alone, tried again every 5 s.
    h->CancelInvoke("ResetIdleHeli");
    h->Invoke("ResetIdleHeli", 1.f);
    // Puts it back before each frame, because a patrol keeps flying toward its target and would
    // otherwise leave the tested distance.
    const auto hold = [&](float seconds, Vector3 at) {
        for (float t = 0.f; t < seconds; t += kFrame) {
            h->transform()->SetPosition(at);
            Frames(1);
        }
    };
    hold(1.1f, {150.f, 40.f, 0.f});
    // The check at 1 s found it too near and set a retry for 6 s. This hold ends at about 5.9 s,
    // just before it, so the patrol is then moved past 200 m in time for the retry.
    hold(4.8f, {150.f, 40.f, 0.f});
    EXPECT_LT(Vector3::Distance(h->transform()->position(), {150.f, 40.f, 0.f}), 1.f);
    h->transform()->SetPosition({201.f, 40.f, 0.f});
    Frames(15);  // the retry at 5 s
    // 15 frames at 25 m a second cover about 7.5 m, so being 100 m away can only come from the
    // re-placing.
    EXPECT_GT(Vector3::Distance(h->transform()->position(), {201.f, 40.f, 0.f}), 100.f);
}

TEST_F(HeliTest, anIdleOneTriesItsFirstReplacingSixtySecondsAfterItIsPlaced) {
    PoliceHelicopter* h = Idle({0.f, 40.f, 0.f});
    // Taken after the first placing. The target stands still between placings, so a change in its
    // position marks the moment of the next one, between 59 and 60.5 s.
    const Vector3 target = h->myTarget->position();
    Run(59.f);
    EXPECT_EQ(h->myTarget->position(), target);
    Run(1.5f);
    EXPECT_NE(h->myTarget->position(), target);  // it had flown far past the player: re-placed
}

struct IdleSpawnCase {
    const char* name;
    int chasing;
    float xOffset;
};

// The side alternates with the number of chasers already listed: 0 and 2 put the patrol at -20, 1
// puts it at 20.
const IdleSpawnCase kIdleSpawns[] = {
    {"noChaserOffsetLeft", 0, -20.f},
    {"oneChaserOffsetRight", 1, 20.f},
    {"twoChasersOffsetLeft", 2, -20.f},
};

class HeliIdleSpawnTest : public HeliTest, public testing::WithParamInterface<IdleSpawnCase> {};

TEST_P(HeliIdleSpawnTest, aReplacementPatrolFliesThirtyUpOutsideTheChasersList) {
    // Also called with 0, which must create nothing: the last check then expects an empty list.
    crowd->SpawnPoPoHeli(GetParam().chasing);
    crowd->SpawnIdleHeli();
    PoliceHelicopter* idle = nullptr;
    for (PoliceHelicopter* p : GameObject::FindObjectsOfType<PoliceHelicopter>()) {
        if (p->IsIdle) idle = p;
    }
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->heliHeight, 30.f);
    EXPECT_EQ(idle->xOffset, GetParam().xOffset);
    EXPECT_EQ(crowd->activeHelis.size(), static_cast<std::size_t>(GetParam().chasing));
}

INSTANTIATE_TEST_SUITE_P(Table, HeliIdleSpawnTest, testing::ValuesIn(kIdleSpawns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeliTest, theIdleKindNeverFires) {
    PoliceHelicopter* h = Idle({0.f, 40.f, 0.f});
    // Brought to 10 m across from the player, well inside the 70 m at which a chaser shows its
    // laser. Distance therefore cannot be what keeps this one quiet.
    h->transform()->SetPosition({10.f, 30.f, 0.f});
    Frames(1);
    EXPECT_FALSE(h->IsInvoking("Shoot"));
    EXPECT_FALSE(h->LaserShown());
}

// ---- sway --------------------------------------------------------------------------------------

TEST_F(HeliTest, theBodySwaysSidewaysAndRollsOutOfStepWithTheHelicoptersBeforeIt) {
    // A bare object will do, since it is the length of the list that sets the phase.
    crowd->activeHelis.push_back(GameObject::Create("Earlier Heli")->transform());
    PoliceHelicopter* h = Chaser({0.f, 20.f, 60.f});
    h->myTarget = nullptr;
    // Two in the list at its start (the earlier one and itself): 0.66 each, one frame stepped.
    EXPECT_NEAR(h->i, 2 * 0.66f + h->sinSpeed, 1e-5f);
    const float xDist = h->xDist, zDist = h->zDist;
    // The template's widths are scaled up by a random factor at the start: 1.6 becomes 1.6 to 2.4,
    // and 5 becomes 5 to 6.
    EXPECT_GE(xDist, 1.6f);
    EXPECT_LE(xDist, 1.6f * 1.5f);
    EXPECT_GE(zDist, 5.f);
    EXPECT_LE(zDist, 5.f * 1.2f);
    Frames(40);
    const Vector3 at = h->heliRoot->localPosition();
    // Both axes ease from rest toward (s × xDist, s, 0): they keep that ratio.
    ASSERT_GT(std::fabs(at.y), 0.05f);
    EXPECT_NEAR(at.x / at.y, xDist, 1e-3f);
    EXPECT_EQ(at.z, 0.f);
    // One step is taken off because the phase advances after the sine is taken within the same
    // frame.
    EXPECT_EQ(h->s, std::sin(h->i - h->sinSpeed));
    // Euler angles come back as 0 to 360, so a roll of -3 degrees reads 357. DeltaAngle restores
    // the sign needed to compare it with the swing.
    const float roll = Mathf::DeltaAngle(0.f, h->heliRoot->localEulerAngles().z);
    EXPECT_GT(roll * at.y, 0.f);  // rolls the way it swings
    EXPECT_LE(std::fabs(roll), zDist + 1e-3f);
}

// ---- freeze, dodge ---------------------------------------------------------------------------

TEST_F(HeliTest, theFreezePowerHoldsItItsRotorsAndItsIcon) {
    PoliceHelicopter* h = Chaser({0.f, 20.f, 80.f});
    FxManager::Instance()->IsUsingFreezePow = true;
    const Vector3 pos = h->transform()->position();
    const Quaternion rotor = h->wings->localRotation();
    const Quaternion icon = h->uiWings->transform()->localRotation();
    Frames(20);
    // Compared exactly, without a tolerance: while frozen, nothing may be moved at all. The rotor
    // turning one frame after the release shows that the hold leaves no lasting state.
    EXPECT_EQ(h->transform()->position(), pos);
    EXPECT_EQ(h->wings->localRotation(), rotor);
    EXPECT_EQ(h->uiWings->transform()->localRotation(), icon);
    FxManager::Instance()->IsUsingFreezePow = false;
    Frames(1);
    EXPECT_NE(h->wings->localRotation(), rotor);
}

TEST_F(HeliTest, anObstacleAheadSwingsTheLeadToTheRight) {
    PoliceHelicopter* h = Chaser({0.f, 20.f, -60.f});
    h->myTarget = nullptr;
    GameObject* wall = GameObject::Create("Tower");
    // The helicopter faces +z from z = -60 at the same height, so the wall's near face at -21 is
    // about 39 m straight ahead.
    wall->transform()->SetPosition({0.f, 20.f, -20.f});
    wall->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({40.f, 60.f, 2.f}); });
    Frames(60);  // the 1 s check
    EXPECT_TRUE(h->dodge);
    EXPECT_GT(h->dodgeTurnSpeed, 0.f);
    // Removed so that a later check cannot start the dodge anew and push back its end. The target
    // is then restored, because the lead is worked out from it.
    Object::Destroy(wall);
    Frames(1);
    h->myTarget = player->transform();
    const Vector3 before = h->finalFwd;
    Frames(10);
    // The lead gains 500 × blend along the helicopter's right.
    EXPECT_GT(Vector3::Dot(h->finalFwd - before, h->transform()->right()), 0.f);
    Frames(160);  // DisableDodge after 3 s, then the blend sinks at 0.3 a second
    EXPECT_FALSE(h->dodge);
    // Sampled after the dodge has ended. The 50 frames that follow are about a second, so the
    // blend should be lower by 0.3.
    const float blend = h->dodgeTurnSpeed;
    Frames(50);
    EXPECT_NEAR(h->dodgeTurnSpeed, blend - 0.3f, 0.01f);
}

TEST_F(HeliTest, itsOwnBodyIsNoObstacle) {
    PoliceHelicopter* h = Chaser({0.f, 20.f, 60.f});
    h->myTarget = nullptr;
    h->transform()->SetRotation(Quaternion::Euler(0.f, 180.f, 0.f));  // the ray starts behind it
    // Long enough for the 1 s obstacle check. The player is on the ground 20 m below its line of
    // flight, so its own collider is the thing that could wrongly set off a dodge.
    Frames(60);
    EXPECT_FALSE(h->dodge);
}

// ---- the manager's helicopters ----------------------------------------------------------------

TEST_F(HeliTest, theFirstAndSecondChasersFlyTwentyAndThirtyUpWithOffsetsTwentyAndMinusTwenty) {
    crowd->SpawnPoPoHeli(2);
    ASSERT_EQ(crowd->activeHelis.size(), 2u);
    const PoliceHelicopter* a = crowd->activeHelis[0]->gameObject()->GetComponent<PoliceHelicopter>();
    const PoliceHelicopter* b = crowd->activeHelis[1]->gameObject()->GetComponent<PoliceHelicopter>();
    EXPECT_EQ(a->heliHeight, 20.f);
    EXPECT_EQ(b->heliHeight, 30.f);
    EXPECT_EQ(a->xOffset, 20.f);
    EXPECT_EQ(b->xOffset, -20.f);
    // 300 m behind the player and 100 m up per helicopter.
    EXPECT_LT(Vector3::Distance(a->transform()->position(), Vector3(0.f, 100.f, -300.f)), 1e-3f);
    EXPECT_LT(Vector3::Distance(b->transform()->position(), Vector3(0.f, 200.f, -600.f)), 1e-3f);
    // They settle at their height over the lead point, to the target's right and left.
    Run(90.f);
    const Vector3 pa = a->transform()->position(), pb = b->transform()->position();
    EXPECT_NEAR(pa.y, 20.f + a->finalFwd.y, 2.f);
    EXPECT_NEAR(pb.y, 30.f + b->finalFwd.y, 2.f);
    EXPECT_GT(pa.x, pb.x);
    // A patrol added on top must not lengthen the chasers' list.
    crowd->SpawnIdleHeli();
    EXPECT_EQ(crowd->activeHelis.size(), 2u);
}

TEST_F(HeliTest, spawnOneHeliCreatesNothingBelowTwoStars) {
    // 1 and 2 stars sit on either side of the limit, and the same call is made for both, so the
    // wanted level alone decides.
    gm->wantedLevel = 1;
    crowd->SpawnOneHeli();
    EXPECT_TRUE(crowd->activeHelis.empty());
    gm->wantedLevel = 2;
    crowd->SpawnOneHeli();
    EXPECT_EQ(crowd->activeHelis.size(), 1u);
}

TEST_F(HeliTest, theEndOfAChaseSendsItToHoverOverTheIdlePointAndStopsItsShots) {
    gm->wantedLevel = 2;
    PoliceHelicopter* h = Chaser({0.f, 20.f, 50.f});
    crowd->popoCarIdleTarget->SetPosition({100.f, 0.f, 0.f});
    crowd->WantedLevelZero(true);
    EXPECT_FALSE(h->IsChasingPlayer);
    EXPECT_FALSE(h->IsInvoking("Shoot"));
    EXPECT_FALSE(h->LaserShown());
    Run(60.f);
    // The goal is the idle point plus the flying height of 20 m. Being within 2.5 m of it shows
    // that the 41 m lead of a chase is no longer added.
    EXPECT_LT(Vector3::Distance(h->transform()->position(), Vector3(100.f, 20.f, 0.f)), 2.5f);
    EXPECT_EQ(crowd->activeHelis.size(), 1u);  // still counts for the next chase
}

TEST_F(HeliTest, theEscapeSwitchesTheChasersTarget) {
    crowd->popoTarTr = GameObject::Create("Search")->transform();
    PoliceHelicopter* h = Chaser({0.f, 20.f, 400.f});
    h->myTarget = nullptr;
    crowd->IsEscaping();
    // Distance decides who is followed: at 400 m the chaser gets the search transform, and from
    // 100 m the second call gives it the player again. The two distances do not fix where the
    // limit lies.
    EXPECT_EQ(h->myTarget.get(), crowd->popoTarTr.get());
    h->transform()->SetPosition({0.f, 20.f, 100.f});
    crowd->IsEscaping();
    EXPECT_EQ(h->myTarget.get(), player->transform());
}

}  // namespace
