// Crash damage on the small test car: a dentable shell (a grid box of a few hundred vertices),
// a convex hull collider, an engine and a gearbox, a bonnet that can come loose, glass, and a
// suspension, hit with hand-made contact records or the public ApplyDamage forms.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "director/FxManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/render/CollisionMesh.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/math/Random.h"
#include "VehicleFixture.h"
#include "vehicles/DetachablePart.h"
#include "vehicles/GasMotor.h"
#include "vehicles/GearboxTransmission.h"
#include "vehicles/GlobalControl.h"
#include "vehicles/ShatterPart.h"
#include "vehicles/SuspensionPart.h"
#include "vehicles/VehicleDamage.h"

namespace {

// Half of this is 0.8, 0.2 and 2, so in shell space the roof lies at y 0.2 and the nose at z 2.
// The impact spots below are built on these numbers.
constexpr Vector3 kShellSize{1.6f, 0.4f, 4.f};
constexpr Vector3 kShellAt{0, 0.3f, 0};  // in the car's frame; the car's root stands at y 0.6
// The layer the fixture takes out of the damage mask; a contact with a collider on it must not
// count.
constexpr int kMaskedLayer = 8;

// What Build made, as plain pointers. A test that destroys the car takes a Ref to the bonnet
// first, because a plain pointer cannot tell that its object is gone.
struct Rig {
    TestCar car;
    VehicleDamage* dmg = nullptr;
    MeshFilter* shell = nullptr;
    MeshCollider* hull = nullptr;
    GasMotor* engine = nullptr;
    GearboxTransmission* gearbox = nullptr;
    DetachablePart* bonnet = nullptr;
    GameObject* badge = nullptr;  // a displace part on the bonnet
    ShatterPart* lamp = nullptr;  // with a broken material
    ShatterPart* window = nullptr;  // without: it vanishes
    AudioSource* crash = nullptr;
};

// The defaults give a car that takes damage in full: strength 0 holds nothing back, a loose force
// of −1 means the bonnet does not hang on a hinge, and the infinite forces keep the suspension
// from jamming and the wheel from breaking off.
struct RigOptions {
    float strength = 0.f;
    int maxPoints = 2;
    float ignoreHeight = 0.f;
    float bonnetLoose = -1.f;
    float bonnetBreak = 25.f;
    bool suspension = false;
    bool ignoreGroundedWheels = false;
    float jamForce = Mathf::Infinity;
    float wheelDetachForce = Mathf::Infinity;
};

class VehicleDamageTest : public VehicleFixture {
protected:
    // Sets up what the car's damage code reaches outside the car: the spark effect, the walls it
    // is hit with and the static damage mask. The fixed seed gives code that draws from Random the
    // same sequence in each run.
    VehicleDamageTest() {
        Random::InitState(3);
        fx = GameObject::Create("FxManager")->AddComponent<FxManager>();
        fx->sparksPs = GameObject::Create("Sparks")->AddComponent<ParticleSystem>([](ParticleSystem& p) {
            // Silent until told to play, so isPlaying() in a test shows that a hit set the sparks
            // off.
            p.playOnAwake = false;
        });
        wall = GameObject::Create("Wall")->AddComponent<BoxCollider>();
        GameObject* masked = GameObject::Create("Masked Wall");
        masked->SetLayer(kMaskedLayer);
        maskedWall = masked->AddComponent<BoxCollider>();
        // The default layers with bit 8 cleared. The mask is static and outlives a test, so it is
        // written again for each one.
        GlobalControl::statics().damageMaskStatic = Physics::kDefaultRaycastLayers & ~(1 << kMaskedLayer);
    }

    // `at` is read in the parent's frame, since the position is set after the parent.
    GameObject* Child(Transform* parent, const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        go->transform()->SetLocalPosition(at);
        return go;
    }

    // Assembles the whole car in an order that matters: meshes, hull, motor parts, bonnet and
    // glass first, the VehicleDamage last, because its lists point at them. The car has had one
    // step by the time a test gets it.
    Rig Build(const RigOptions& o = {}) {
        Rig r;
        r.car = Car({.pos = {0, 0.6f, 0}, .wheelDetach = o.wheelDetachForce});
        Transform* root = r.car.root->transform();
        GameObject* shell = Child(root, "Shell", kShellAt);
        r.shell = shell->AddComponent<MeshFilter>([](MeshFilter& f) { f.SetSharedMesh(Primitives::GridBox(kShellSize, 8)); });
        shell->AddComponent<MeshRenderer>([](MeshRenderer& m) { m.SetSharedMaterial(std::make_shared<Material>()); });
        GameObject* hull = Child(root, "Hull", kShellAt);
        // A layer of its own lets a ray with the mask 1 << 9 find the hull and pass the car's
        // other colliders by.
        hull->SetLayer(9);
        r.hull = CollisionMesh::AddMeshCollider(*hull, *Primitives::GridBox(kShellSize, 4), true);

        GameObject* engineObj = Child(root, "Engine", {0, 0.3f, 1.5f});
        engineObj->AddComponent<DriveForce>();
        r.engine = engineObj->AddComponent<GasMotor>([](GasMotor& m) { m.strength = 0.f; });
        GameObject* boxObj = Child(root, "Gearbox", {0, 0.3f, 0.5f});
        boxObj->AddComponent<DriveForce>();
        r.gearbox = boxObj->AddComponent<GearboxTransmission>([](GearboxTransmission& g) { g.strength = 0.f; });

        GameObject* bonnet = Child(root, "Bonnet", {0, 0.52f, 1.5f});
        BoxCollider* lid = bonnet->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({1.4f, 0.04f, 1.f}); });
        // Off while the bonnet sits on the car; the loose-part tests expect it to be switched on
        // when the bonnet comes away and off again after a repair.
        lid->SetEnabled(false);
        r.bonnet = bonnet->AddComponent<DetachablePart>([&](DetachablePart& p) {
            p.looseColliders = {lid};
            p.looseForce = o.bonnetLoose;
            p.breakForce = o.bonnetBreak;
            // The lid is 1 m long, so −0.5 puts the hinge on its rear edge.
            p.joints = {PartJoint{.hingeAnchor = {0, 0, -0.5f}}};
        });
        r.badge = Child(bonnet->transform(), "Badge", {0, 0.02f, 0.4f});

        // The lamp gets a broken material and the window none, which covers both outcomes of
        // shattering: a changed look and a hidden renderer.
        r.lamp = Lens(root, "Lamp", {0.5f, 0.3f, 2.f}, std::make_shared<Material>());
        r.window = Lens(root, "Window", {0, 0.55f, 0.5f}, nullptr);

        r.crash = r.car.root->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
        r.car.vp->crashSnd = r.crash;
        // 4410 samples at 44100 Hz make each clip a tenth of a second long.
        r.car.vp->crashClips = {AudioClip::Create("crash_1", 4410, 1, 44100), AudioClip::Create("crash_2", 4410, 1, 44100)};

        r.dmg = r.car.root->AddComponent<VehicleDamage>([&](VehicleDamage& d) {
            d.strength = o.strength;
            d.maxCollisionPoints = o.maxPoints;
            d.collisionIgnoreHeight = o.ignoreHeight;
            d.ignoreGroundedWheels = o.ignoreGroundedWheels;
            d.damageParts = {engineObj->transform(), boxObj->transform()};
            // The order is relied on: the shell is entry 0, which MovedNear and Untouched read,
            // and the three entries set the length of the list of damage marks.
            d.deformMeshes = {r.shell, r.lamp->GetComponent<MeshFilter>(), r.window->GetComponent<MeshFilter>()};
            d.deformColliders = {r.hull};
            // The badge is listed as well as the bonnet it sits on, so a hit pushes it once
            // through its parent and once by itself.
            d.displaceParts = {bonnet->transform(), r.badge->transform()};
            // Left out unless asked for, so that the tests on meshes and parts do not bend the
            // suspension too.
            if (o.suspension) d.displaceParts.push_back(r.car.sus[0]->transform());
        });
        r.car.sus[0]->jamForce = o.jamForce;
        Step(1, kStep);
        return r;
    }

    // Makes a small pane with its own mesh and renderer. A null `broken` makes the pane vanish
    // when it shatters. The break force of 5 is low enough for a force of 10 close by to break it.
    ShatterPart* Lens(Transform* root, const char* name, Vector3 at, std::shared_ptr<Material> broken) {
        GameObject* go = Child(root, name, at);
        go->AddComponent<MeshFilter>([](MeshFilter& f) { f.SetSharedMesh(Primitives::GridBox({0.3f, 0.1f, 0.05f}, 2)); });
        go->AddComponent<MeshRenderer>([](MeshRenderer& m) { m.SetSharedMaterial(std::make_shared<Material>()); });
        return go->AddComponent<ShatterPart>([&](ShatterPart& s) {
            s.brokenMaterial = std::move(broken);
            s.breakForce = 5.f;
        });
    }

    // A contact record as the car sees it: `points` in the car's frame, the other side moving
    // at `rel` relative to the car, each normal against the motion.
    Collision Hit(const Rig& r, std::vector<Vector3> points, Vector3 rel, Collider* other = nullptr) {
        // The points are turned into world space here, with the car's pose of the moment, so a
        // record should be used before the car is stepped on. Without `other` the car is hit by
        // the plain wall.
        Collision c;
        c.collider = other ? other : wall;
        c.relativeVelocity = rel;
        for (Vector3 p : points)
            c.contacts.push_back({r.car.root->transform()->TransformPoint(p), rel.normalized(), 0.f, nullptr, c.collider});
        return c;
    }

    // Largest distance any shell vertex within `radius` of `at` (shell space) has moved.
    static float MovedNear(const Rig& r, Vector3 at, float radius = 0.15f) {
        // Vertices are picked by where they started, so one that a dent has pushed out of the
        // radius still counts. With no vertex in the radius the result is 0, the same as for no
        // movement.
        const meshVerts& mv = r.dmg->meshVertices[0];
        float most = 0.f;
        for (std::size_t i = 0; i < mv.verts.size(); ++i) {
            if (Vector3::Distance(mv.initialVerts[i], at) <= radius)
                most = std::max(most, Vector3::Distance(mv.verts[i], mv.initialVerts[i]));
        }
        return most;
    }

    // Compares exactly, without a tolerance, and looks at both copies: the mesh being drawn and
    // the working vertices must equal the starting ones.
    static bool Untouched(const Rig& r) {
        const Mesh* m = r.shell->sharedMeshView();
        return m->vertices() == r.dmg->meshVertices[0].initialVerts && r.dmg->meshVertices[0].verts == m->vertices();
    }

    FxManager* fx = nullptr;
    BoxCollider* wall = nullptr;
    BoxCollider* maskedWall = nullptr;
};

// Shell-space spots on the roof of the shell, each a vertex of the grid, at least 1.2 m apart
// (a 4 m/s hit reaches 1 m).
constexpr Vector3 kFront{0, 0.2f, 2.f}, kRear{0, 0.2f, -2.f}, kLeft{-0.6f, 0.2f, 0}, kRight{0.6f, 0.2f, 0};
// The shell is a child of the root without rotation, so adding its offset is enough: kFront
// becomes (0, 0.5, 2).
Vector3 CarSpace(Vector3 shellSpot) { return shellSpot + kShellAt; }

// ---- reach -----------------------------------------------------------------------------

struct ReachCase {
    const char* name;
    float amount;
    float distance;
    bool reaches;
};

// With the uncapped share written out in the bent suspension test, 0.001 × e ÷ distance^e, an
// amount of 4 has e = 1 and gives 0.00101 at 0.99 m, just over a thousandth, and exactly 0.001 at
// 1 m, which no longer counts. For 100, e is 11.18 and the share is about 0.0011 at 1.23 m and
// 0.0009 at 1.25 m.
const ReachCase kReach[] = {
    {"amountFourReachesJustInsideOneMetre", 4.f, 0.99f, true},
    {"amountFourStopsAtOneMetre", 4.f, 1.0f, false},
    {"amountHundredReaches123", 100.f, 1.23f, true},
    {"amountHundredStopsAt125", 100.f, 1.25f, false},
    {"theImpactPointItselfTakesTheCap", 9.f, 0.f, true},
    {"noAmountReachesNothingEvenAtThePoint", 0.f, 0.f, false},
};

class Reach : public testing::TestWithParam<ReachCase> {};

// Turns the amount into an exponent and the exponent into a share at the given distance, then
// checks where the share ends and that it stays at or below 0.01 × e.
TEST_P(Reach, endsWhereTheShareFallsToAThousandthAndIsCappedAtTheCentre) {
    const ReachCase& c = GetParam();
    const float e = VehicleDamage::SpreadExponent(c.amount);
    const float f = VehicleDamage::Reach(c.distance, e);
    // At distance 0 a share that divides by a power of the distance would be infinite without the
    // cap.
    EXPECT_TRUE(std::isfinite(f));
    EXPECT_EQ(f > 0.f, c.reaches) << "e " << e << " f " << f;
    EXPECT_LE(f, 0.01f * e + 1e-7f);
    if (c.distance == 0.f && c.reaches) {
        EXPECT_FLOAT_EQ(f, 0.01f * e);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Reach, testing::ValuesIn(kReach), [](const auto& info) { return std::string(info.param.name); });

TEST(ReachSpread, exponentIsOneForFourAndAboutElevenForAHundred) {
    EXPECT_NEAR(VehicleDamage::SpreadExponent(4.f), 1.f, 1e-5f);
    EXPECT_NEAR(VehicleDamage::SpreadExponent(100.f), 11.18f, 0.01f);
}

// ---- the contact gate ------------------------------------------------------------------

TEST_F(VehicleDamageTest, aSecondEventWithinATenthOfASecondDoesNothingNotEvenSoundOrSparks) {
    // The first hit is at the front and the later ones at the rear, 4 m away and far outside the 1
    // m reach of a 4 m/s hit, so movement at the rear can only come from a later event.
    Rig r = Build();
    r.dmg->OnCollisionEnter(Hit(r, {CarSpace(kFront)}, {0, 0, -4}));
    ASSERT_GT(MovedNear(r, kFront), 0.f);
    ASSERT_EQ(r.crash->voices().oneShots.size(), 1u);
    ASSERT_TRUE(fx->sparksPs->isPlaying());
    // Stopped by hand, so that sparks seen after this point belong to a later hit.
    fx->sparksPs->Stop(true);
    StepFixed(4);  // 0.08 s
    r.dmg->OnCollisionEnter(Hit(r, {CarSpace(kRear)}, {0, 0, 4}));
    EXPECT_EQ(MovedNear(r, kRear), 0.f);
    EXPECT_EQ(r.crash->voices().oneShots.size(), 1u);
    EXPECT_FALSE(fx->sparksPs->isPlaying());
    StepFixed(1);  // 0.1 s: open again
    r.dmg->OnCollisionEnter(Hit(r, {CarSpace(kRear)}, {0, 0, 4}));
    EXPECT_GT(MovedNear(r, kRear), 0.f);
    EXPECT_TRUE(fx->sparksPs->isPlaying());
}

// `applies` covers the dent, the sound and the recorded hit time together. `engineHurt` is
// separate because a weak hit can dent the shell without reaching the engine.
struct GateCase {
    const char* name;
    float strength;
    float speed;
    float damageFactor;
    bool applies;
    bool engineHurt;  // the engine sits 0.54 m from the point: inside the reach of a 4 m/s hit
};

// With factor 1 a speed of 1 m/s is too soft, but with factor 2 the same speed gets through. That
// hit moves vertices right at the point, while its reach ends short of the engine.
const GateCase kGate[] = {
    {"aHardHitDents", 0.f, 4.f, 1.f, true, true},
    {"strengthOneIsImmune", 1.f, 30.f, 1.f, false, false},
    {"strengthAboveOneIsImmune", 1.5f, 30.f, 1.f, false, false},
    {"oneMetreASecondIsTooSoft", 0.f, 1.f, 1.f, false, false},
    {"aLargerFactorTakesSlowHitsButReachesLittle", 0.f, 1.f, 2.f, true, false},
    {"aZeroFactorTakesNothing", 0.f, 30.f, 0.f, false, false},
};

class DamageGate : public VehicleDamageTest, public testing::WithParamInterface<GateCase> {};

TEST_P(DamageGate, decidesWhetherAnEventDoesAnything) {
    const GateCase& c = GetParam();
    Rig r = Build({.strength = c.strength});
    r.dmg->damageFactor = c.damageFactor;
    r.dmg->OnCollisionEnter(Hit(r, {CarSpace(kFront)}, {0, 0, -c.speed}));
    EXPECT_EQ(!Untouched(r), c.applies);
    // The time stays 0 until an event is let through, so an event that was turned away must not
    // start the tenth of a second either.
    EXPECT_EQ(r.dmg->hitTime > 0.f, c.applies);
    EXPECT_EQ(r.crash->voices().oneShots.size(), c.applies ? 1u : 0u);
    EXPECT_EQ(r.engine->health < 1.f, c.engineHurt);
    EXPECT_FALSE(r.bonnet->detached);
}

INSTANTIATE_TEST_SUITE_P(Table, DamageGate, testing::ValuesIn(kGate), [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleDamageTest, theCrashClipPlaysAtATenthOfTheSpeedAndTheRootsOwnCrashesAreOff) {
    Rig r = Build();
    // Build does not set these two flags. They have to be off, or the car's root would play a
    // second sound and a second burst of sparks for the same crash.
    EXPECT_FALSE(r.car.vp->playCrashSounds);
    EXPECT_FALSE(r.car.vp->playCrashSparks);
    r.dmg->OnCollisionEnter(Hit(r, {CarSpace(kFront), CarSpace(kRear)}, {0, -5, 0}));
    ASSERT_EQ(r.crash->voices().oneShots.size(), 1u) << "one sound per event";
    // 5 m/s × 0.1 = 0.5.
    EXPECT_FLOAT_EQ(r.crash->voices().oneShots[0].volumeScale, 0.5f);
    EXPECT_LT(Vector3::Distance(fx->sparksPs->transform()->position(), r.car.root->transform()->TransformPoint(CarSpace(kFront))), 1e-4f)
        << "sparks at the first counted point";
}

// ---- which points count ----------------------------------------------------------------

enum class Spot { Front, Rear, Left, Right, LowRight, MaskedRight };

// `points` is in contact order, which decides who gets in when the limit is lower than the number
// of points. `dented` names the spots that must have moved; the other spots must be still.
struct PointsCase {
    const char* name;
    int maxPoints;
    float ignoreHeight;
    std::vector<Spot> points;
    std::vector<Spot> dented;
};

// In the last two rows the refused point comes first and the limit is 2. Front and Rear are dented
// all the same, so a refused point does not use up one of the two places, and Left, the fourth, is
// left out.
const PointsCase kPoints[] = {
    {"twoPointsAtMostByDefault", 2, 0.f, {Spot::Right, Spot::Front, Spot::Rear}, {Spot::Right, Spot::Front}},
    {"allFourWhenAllowed", 4, 0.f, {Spot::Right, Spot::Front, Spot::Rear, Spot::Left},
     {Spot::Right, Spot::Front, Spot::Rear, Spot::Left}},
    {"aPointUnderTheIgnoreHeightNeverCounts", 2, 0.45f, {Spot::LowRight, Spot::Front, Spot::Rear, Spot::Left},
     {Spot::Front, Spot::Rear}},
    {"aPointOffTheDamageMaskNeverCounts", 2, 0.f, {Spot::MaskedRight, Spot::Front, Spot::Rear, Spot::Left},
     {Spot::Front, Spot::Rear}},
};

class DamagePoints : public VehicleDamageTest, public testing::WithParamInterface<PointsCase> {};

// Hits the car with 4 m/s, which reaches 1 m, at spots at least 1.2 m apart, so a dent at one spot
// cannot be mistaken for a dent at another.
TEST_P(DamagePoints, countOnlyAboveTheIgnoreHeightOnTheMaskAndUpToTheLimit) {
    const PointsCase& c = GetParam();
    Rig r = Build({.maxPoints = c.maxPoints, .ignoreHeight = c.ignoreHeight});
    // Starts with no contacts, because each one added below needs its own collider: the mask is
    // tested per point, while the record's own collider stays the plain wall.
    Collision hit = Hit(r, {}, {0, -4, 0});
    const Transform* root = r.car.root->transform();
    for (Spot s : c.points) {
        Vector3 at = s == Spot::Front ? kFront : s == Spot::Rear ? kRear : s == Spot::Left ? kLeft : kRight;
        at = CarSpace(at);
        // The roof is at 0.5 in the car's frame, above the ignore height of 0.45; this point comes
        // out at 0.44.
        if (s == Spot::LowRight) at.y = c.ignoreHeight - 0.01f;  // just under the ignore height
        Collider* other = s == Spot::MaskedRight ? static_cast<Collider*>(maskedWall) : wall;
        hit.contacts.push_back({root->TransformPoint(at), Vector3::down, 0.f, nullptr, other});
    }
    r.dmg->OnCollisionEnter(hit);
    const std::pair<Spot, Vector3> spots[] = {{Spot::Front, kFront}, {Spot::Rear, kRear}, {Spot::Left, kLeft}, {Spot::Right, kRight}};
    for (const auto& [spot, at] : spots) {
        const bool want = std::find(c.dented.begin(), c.dented.end(), spot) != c.dented.end();
        EXPECT_EQ(MovedNear(r, at) > 0.f, want) << "spot " << static_cast<int>(spot);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DamagePoints, testing::ValuesIn(kPoints), [](const auto& info) { return std::string(info.param.name); });

struct TagCase {
    const char* name;
    const char* tag;
    bool sparks;
};

const TagCase kTags[] = {
    {"aWallSparks", "Untagged", true},
    {"aPedestrianDentsAndSoundsButNeverSparks", "NPC", false},
};

class DamageTags : public VehicleDamageTest, public testing::WithParamInterface<TagCase> {};

// Both rows expect the dent and the sound, so the tag must take away the sparks and nothing else.
TEST_P(DamageTags, sparksOnlyOffWhatIsNotAPerson) {
    Rig r = Build();
    GameObject* other = GameObject::Create("Other");
    other->SetTag(GetParam().tag);
    Collider* col = other->AddComponent<BoxCollider>();
    r.dmg->OnCollisionEnter(Hit(r, {CarSpace(kFront)}, {0, 0, -6}, col));
    EXPECT_GT(MovedNear(r, kFront), 0.f);
    EXPECT_EQ(r.crash->voices().oneShots.size(), 1u);
    EXPECT_EQ(fx->sparksPs->isPlaying(), GetParam().sparks);
}

INSTANTIATE_TEST_SUITE_P(Table, DamageTags, testing::ValuesIn(kTags), [](const auto& info) { return std::string(info.param.name); });

// ---- the damage step -------------------------------------------------------------------

TEST_F(VehicleDamageTest, aZeroForceAppliesNothingAndAHitOnAVertexStaysFinite) {
    Rig r = Build();
    const Vector3 onVertex = r.car.root->transform()->TransformPoint(CarSpace(kFront));
    // A zero force has no direction, so it has to leave meshes and parts as they were.
    r.dmg->ApplyDamage(onVertex, Vector3::zero);
    EXPECT_TRUE(Untouched(r));
    EXPECT_FLOAT_EQ(r.engine->health, 1.f);
    r.dmg->ApplyDamage(onVertex, {0, 0, -100});
    const float e = VehicleDamage::SpreadExponent(100.f);
    // One check covers the whole vertex: a NaN or an infinity in a component makes the sum
    // non-finite.
    for (const Vector3& v : r.dmg->meshVertices[0].verts) ASSERT_TRUE(std::isfinite(v.x + v.y + v.z));
    // The vertex under the point moves by at most Tc (no longer than e) times the capped share.
    EXPECT_GT(MovedNear(r, kFront, 0.01f), 0.f);
    // With e at 11.18 the limit is about 2.5 m. It is not the expected dent but a guard against
    // the share blowing up at distance 0.
    EXPECT_LE(MovedNear(r, kFront, 0.01f), e * 0.01f * e * 2.f + 1e-4f);
}

TEST_F(VehicleDamageTest, engineAndGearboxHealthFallWithTheImpactsReach) {
    Rig r = Build();
    // At a strength of 0.5 the gearbox loses half of what reaches it, which is the last factor in
    // its check below.
    r.gearbox->strength = 0.5f;
    const Transform* root = r.car.root->transform();
    const Vector3 point = root->TransformPoint({0, 0.3f, 1.7f});  // 0.2 m ahead of the engine, 1.2 m of the gearbox
    const Vector3 force{0, 0, -30};
    r.dmg->ApplyDamage(point, force);
    const float e = VehicleDamage::SpreadExponent(30.f);
    const Vector3 d = force.normalized();
    // How far the force points at the car's middle, from 0 (straight away from it) to 1 (straight
    // at it). Here the force runs back almost through the root, so s is about 0.99.
    const float s = (Vector3::Dot((root->position() - point).normalized(), d) + 1.f) * 0.5f;
    const float impact = 30.f * s;
    // The loss is the impact times the share at the part's distance, so the engine at 0.2 m must
    // lose more than the gearbox at 1.2 m.
    EXPECT_NEAR(1.f - r.engine->health, impact * VehicleDamage::Reach(0.2f, e), 1e-4f);
    EXPECT_NEAR(1.f - r.gearbox->health, impact * VehicleDamage::Reach(1.2f, e) * 0.5f, 1e-4f);
    EXPECT_GT(1.f - r.engine->health, 1.f - r.gearbox->health);
    EXPECT_LT(r.gearbox->health, 1.f);
}

TEST_F(VehicleDamageTest, theDentIsWrittenBackWithNormalsAndBoundsAndTheHullTakesTheNewShape) {
    Rig r = Build();
    const Transform* root = r.car.root->transform();
    // Finds the front of the hull as the physics sees it, by a ray from 8 m ahead back towards the
    // car, in the car's frame. The step comes first so that the body has taken over a changed
    // hull. A miss gives −99.
    auto frontOfHull = [&] {
        StepFixed(1);
        auto hit = Physics::Raycast(root->TransformPoint({0, 0.3f, 8.f}), -root->forward(), 20.f, 1 << 9);
        return hit ? root->InverseTransformPoint(hit->point).z : -99.f;
    };
    // Keeps the car from falling or being pushed between the measurements, so a change in the
    // ray's result comes from the hull's shape.
    r.car.rb->SetIsKinematic(true);
    const float before = frontOfHull();
    ASSERT_NEAR(before, 2.f, 0.05f);
    const Bounds boundsBefore = r.shell->sharedMeshView()->bounds();
    const auto normalsBefore = r.shell->sharedMeshView()->normals();
    r.dmg->ApplyDamage(root->TransformPoint({0, 0.3f, 2.f}), -root->forward() * 100.f);
    const Mesh* m = r.shell->sharedMeshView();
    EXPECT_EQ(m->vertices(), r.dmg->meshVertices[0].verts);
    EXPECT_LT(m->bounds().max().z, boundsBefore.max().z - 0.05f);
    EXPECT_NE(m->normals(), normalsBefore);
    EXPECT_EQ(r.hull->sharedMesh()->vertices, r.dmg->colVertices[0].verts);
    EXPECT_LT(frontOfHull(), before - 0.05f) << "the body collides with the dented hull";
    // Three entries for the shell, the lamp and the window. A mark left set would show a mesh as
    // still waiting to be written back.
    EXPECT_EQ(r.dmg->damagedMeshes, std::vector<bool>(3, false)) << "marks cleared";
    EXPECT_EQ(r.dmg->damagedCols, std::vector<bool>(1, false));
    r.dmg->Repair();
    EXPECT_NEAR(frontOfHull(), before, 0.01f) << "the repaired hull is handed back to the body";
}

TEST_F(VehicleDamageTest, glassNearAHardHitShattersToItsBrokenLookOrVanishes) {
    // A force of 10 reaches at most 1 m for glass. The first blow is 0.05 m from the lamp, and its
    // strength is well over the lens's break force of 5.
    Rig r = Build();
    const Transform* root = r.car.root->transform();
    // Glass breaks past its break force within a tenth of the impact in metres.
    r.dmg->ApplyDamage(root->TransformPoint({0.5f, 0.3f, 2.05f}), {0, 0, -10});
    EXPECT_TRUE(r.lamp->shattered);
    EXPECT_NE(r.lamp->rend->sharedMaterial(), r.lamp->initialMat);
    EXPECT_TRUE(r.lamp->rend->enabled());
    EXPECT_FALSE(r.window->shattered) << "1.6 m off: outside a tenth of the impact";
    // No step lies between the two blows, and both take effect: ApplyDamage is not held back by
    // the tenth of a second that separates collision events.
    r.dmg->ApplyDamage(root->TransformPoint({0, 0.55f, 0.55f}), {0, -60, 0});
    EXPECT_TRUE(r.window->shattered);
    EXPECT_FALSE(r.window->rend->enabled());
}

TEST_F(VehicleDamageTest, aShatteredPartRaisesItsEventOnceAndPlaysItsEffects) {
    Rig r = Build();
    int broke = 0, mended = 0;
    r.lamp->onShatter += [&] { ++broke; };
    r.lamp->onRestore += [&] { ++mended; };
    // The effects are fitted with playOnAwake off, so that playing can only be the work of
    // Shatter.
    r.lamp->shatterParticles = GameObject::Create("Glass")->AddComponent<ParticleSystem>([](ParticleSystem& p) { p.playOnAwake = false; });
    r.lamp->shatterSnd = r.lamp->gameObject()->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
    r.lamp->shatterSnd->clip = AudioClip::Create("glass", 4410, 1, 44100);
    r.lamp->Shatter();
    // The second call finds the part already shattered and must not raise the event again.
    r.lamp->Shatter();
    EXPECT_EQ(broke, 1);
    EXPECT_TRUE(r.lamp->shatterParticles->isPlaying());
    EXPECT_TRUE(r.lamp->shatterSnd->isPlaying());
    r.dmg->Repair();
    EXPECT_EQ(mended, 1);
    EXPECT_FALSE(r.lamp->shattered);
    EXPECT_EQ(r.lamp->rend->sharedMaterial(), r.lamp->initialMat);
}

// ---- detachable parts ------------------------------------------------------------------

struct LooseCase {
    const char* name;
    float looseForce;
    float breakForce;
    float speed;  // of a head-on hit on the bonnet
    bool detached;
    bool hinged;
};

// A loose force of −1 switches hanging off altogether, while 0 lets the slightest impact through.
// At 5 and 25 a 10 m/s hit falls between the two forces, so the bonnet comes loose but stays on
// its hinge.
const LooseCase kLoose[] = {
    {"aSoftHitLeavesItOn", -1.f, 25.f, 10.f, false, false},
    {"looseForceMinusOneNeverHangsAndBreaksOffPastBreakForce", -1.f, 25.f, 40.f, true, false},
    {"pastLooseForceItHangs", 5.f, 25.f, 10.f, true, true},
    {"looseForceZeroHangsOnAnyImpact", 0.f, 25.f, 3.f, true, true},
};

class LooseParts : public VehicleDamageTest, public testing::WithParamInterface<LooseCase> {};

// Checks the part's three states after one hit: fixed, hanging on a hinge, or off. Hanging counts
// as detached too, so parent, collider and mass change in the same way for the last two.
TEST_P(LooseParts, hangOnAHingeOrComeOffByTheImpact) {
    const LooseCase& c = GetParam();
    Rig r = Build({.bonnetLoose = c.looseForce, .bonnetBreak = c.breakForce});
    const float massBefore = r.car.rb->mass();
    PartJoint& j = r.bonnet->joints[0];
    // Set before the hit, because the hinge copies the settings when it is made. The numbers
    // differ from one another, so a mix-up of two fields would show.
    j.useLimits = true;
    j.minLimit = -10.f;
    j.maxLimit = 50.f;
    j.bounciness = 0.3f;
    j.useSpring = true;
    j.springTargetPosition = 20.f;
    j.springForce = 7.f;
    j.springDamper = 1.5f;
    // 0.1 m ahead of the bonnet's middle, so the impact arrives almost undiminished.
    r.dmg->OnCollisionEnter(Hit(r, {{0, 0.52f, 1.6f}}, {0, 0, -c.speed}));
    EXPECT_EQ(r.bonnet->detached, c.detached);
    EXPECT_EQ(static_cast<bool>(r.bonnet->hinge), c.hinged);
    EXPECT_EQ(r.bonnet->transform()->parent() == nullptr, c.detached);
    EXPECT_EQ(r.bonnet->GetComponent<BoxCollider>()->enabled(), c.detached) << "its own box only counts once off";
    // A part that comes off takes its mass from the car's body, which Repair later has to give
    // back.
    EXPECT_NEAR(r.car.rb->mass(), massBefore - (c.detached ? r.bonnet->mass : 0.f), 1e-3f);
    if (c.hinged) {
        HingeJoint* h = r.bonnet->hinge.get();
        EXPECT_EQ(h->connectedBody.get(), r.car.rb);
        EXPECT_FALSE(h->autoConfigureConnectedAnchor);
        EXPECT_EQ(h->anchor, Vector3(0, 0, -0.5f));
        // The same hinge point seen from the car: the place where the part came loose plus the
        // anchor. This holds as a plain sum because the bonnet was built without rotation.
        EXPECT_LT(Vector3::Distance(h->connectedAnchor, r.bonnet->initialPos + Vector3(0, 0, -0.5f)), 1e-5f);
        // The hinge holds it where the blow pushed it, not where it was built.
        const Vector3 pushedTo = r.car.root->transform()->InverseTransformPoint(r.bonnet->transform()->position());
        EXPECT_LT(Vector3::Distance(r.bonnet->initialPos, pushedTo), 1e-4f);
        // `initialLocalPos` keeps the place it was built at, which Repair needs, so the two must
        // differ after a blow.
        EXPECT_GT(Vector3::Distance(r.bonnet->initialPos, r.bonnet->initialLocalPos), 1e-4f);
        // One force from the part limits both the pull and the twist on the hinge.
        EXPECT_FLOAT_EQ(h->breakForce, c.breakForce);
        EXPECT_FLOAT_EQ(h->breakTorque, c.breakForce);
        EXPECT_EQ(h->axis, j.hingeAxis);
        EXPECT_TRUE(h->useLimits);
        EXPECT_EQ(std::tuple(h->limits.min, h->limits.max, h->limits.bounciness), std::tuple(-10.f, 50.f, 0.3f));
        EXPECT_TRUE(h->useSpring);
        EXPECT_EQ(std::tuple(h->spring.targetPosition, h->spring.spring, h->spring.damper), std::tuple(20.f, 7.f, 1.5f));
        EXPECT_FALSE(h->enableCollision);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LooseParts, testing::ValuesIn(kLoose), [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleDamageTest, aPartWithNoBodyAboveItTakesNoVelocityAndNoHinge) {
    GameObject* stand = GameObject::Create("Stand");
    GameObject* sign = Child(stand->transform(), "Sign", {0, 1, 0});
    // It does have a joint listed, so when no hinge appears below, the reason is the missing body
    // to hang on.
    auto* part = sign->AddComponent<DetachablePart>([](DetachablePart& p) { p.joints = {PartJoint{}}; });
    Rig r = Build();  // a moving car elsewhere in the scene changes nothing
    r.car.rb->SetVelocity({5, 0, 0});
    part->Detach(true);
    EXPECT_TRUE(part->detached);
    ASSERT_TRUE(part->rb);
    EXPECT_EQ(part->rb->velocity(), Vector3::zero);
    EXPECT_EQ(part->rb->angularVelocity(), Vector3::zero);
    EXPECT_FALSE(part->hinge);
    EXPECT_FALSE(part->parentBody);
}

// The part must leave with the car's speed at its own place, not the speed of the car's centre: a
// point 1.5 m ahead of the turning centre at 1 rad/s gains 1.5 m/s sideways on top of the 8 m/s
// forwards.
TEST_F(VehicleDamageTest, aLoosePartTakesTheCarsMotionAtItsPlace) {
    Rig r = Build({.bonnetLoose = 0.f});
    r.car.rb->SetVelocity({0, 0, 8});
    r.car.rb->SetAngularVelocity({0, 1, 0});
    r.bonnet->Detach(false);
    EXPECT_LT(Vector3::Distance(r.bonnet->rb->velocity(), r.car.rb->GetPointVelocity(r.bonnet->transform()->position())), 1e-3f);
    EXPECT_EQ(r.bonnet->rb->angularVelocity(), Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(r.bonnet->rb->mass(), 0.1f);
}

// The strain is a squared distance: 0.1 stands for an anchor about 0.32 m from where it began.
struct StrainCase {
    const char* name;
    float sqrStrain;
    bool holds;
};

// The limit itself still holds; only a strain above 0.1 lets go.
const StrainCase kStrain[] = {
    {"underATenthItHolds", 0.09f, true},
    {"atATenthItHolds", 0.1f, true},
    {"pastATenthItLetsGo", 0.11f, false},
};

class HingeStrain : public VehicleDamageTest, public testing::WithParamInterface<StrainCase> {};

TEST_P(HingeStrain, removesTheHingeOnceTheBentAnchorWandersPastATenth) {
    Rig r = Build({.bonnetLoose = 0.f});
    r.bonnet->Detach(true);
    ASSERT_TRUE(r.bonnet->hinge);
    // Moved along one axis by the root of the wanted strain, so the squared distance comes out as
    // the row's number.
    r.bonnet->displacedAnchor = r.bonnet->initialAnchor + Vector3(0, std::sqrt(GetParam().sqrStrain), 0);
    StepFixed(2);
    EXPECT_EQ(static_cast<bool>(r.bonnet->hinge), GetParam().holds);
    // Losing the hinge does not put the part back on the car; it stays off.
    EXPECT_TRUE(r.bonnet->detached);
}

INSTANTIATE_TEST_SUITE_P(Table, HingeStrain, testing::ValuesIn(kStrain), [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleDamageTest, aHitOnAHangingPartsChildBendsItsAnchor) {
    Rig r = Build({.bonnetLoose = 0.f});
    r.bonnet->Detach(true);
    // With the bonnet turned, a push left in world axes would differ from the same push in the
    // bonnet's frame, which is what the check below tells apart.
    r.bonnet->transform()->SetRotation(Quaternion::Euler(0, 90, 20));  // swung round: its frame is not the world's
    const Vector3 before = r.bonnet->displacedAnchor;
    const Vector3 badgeBefore = r.badge->transform()->position();
    const Vector3 bonnetBefore = r.bonnet->transform()->position();
    r.dmg->ApplyDamage(badgeBefore + Vector3(0, 0, 0.05f), {0, 0, -8});
    // The badge's own push: it also rides along with the bonnet's.
    const Vector3 push = (r.badge->transform()->position() - badgeBefore) - (r.bonnet->transform()->position() - bonnetBefore);
    ASSERT_GT(push.magnitude(), 1e-4f);
    EXPECT_LT(Vector3::Distance(r.bonnet->displacedAnchor - before, r.bonnet->transform()->InverseTransformDirection(push)), 1e-5f)
        << "the badge's push, in the bonnet's frame";
    EXPECT_TRUE(r.bonnet->hinge) << "a small bend keeps it hanging";
}

// ---- suspensions -----------------------------------------------------------------------

struct SuspensionCase {
    const char* name;
    float jamForce;
    float detachForce;
    bool ignoreGrounded;
    bool grounded;
    bool jammed;
    bool wheelOff;
    bool bent;
};

// The two grounded rows are alike but for the flag. A spared suspension must not even bend, while
// the other one jams, bends and loses its wheel.
const SuspensionCase kSuspension[] = {
    {"aHardHitJamsItAndBreaksTheWheelOff", 0.5f, 1.f, false, false, true, true, true},
    {"aStrongSuspensionOnlyBends", Mathf::Infinity, Mathf::Infinity, false, false, false, false, true},
    // 0.3 m from the knock the bend takes the reach itself (about 0.2), not its capped share.
    {"aKnockRightByItBendsPastTheCappedShare", 3.f, Mathf::Infinity, false, false, true, false, true},
    {"aGroundedWheelIsSparedWhenAsked", 0.5f, 1.f, true, true, false, false, false},
    {"aGroundedWheelTakesItWhenNotAsked", 0.5f, 1.f, false, true, true, true, true},
};

class SuspensionDamage : public VehicleDamageTest, public testing::WithParamInterface<SuspensionCase> {};

TEST_P(SuspensionDamage, bendsJamsAndKnocksOffTheWheel) {
    const SuspensionCase& c = GetParam();
    Rig r = Build({.suspension = true, .ignoreGroundedWheels = c.ignoreGrounded, .jamForce = c.jamForce,
                   .wheelDetachForce = c.detachForce});
    Suspension* sus = r.car.sus[0];
    Wheel* wheel = r.car.wheels[0];
    // Set after Build has stepped and used without another step, so the physics cannot overwrite
    // it.
    wheel->grounded = c.grounded;
    const Quaternion before = sus->transform()->localRotation();
    // The offset is 0.3 m long: √(0.04 + 0.01 + 0.04).
    r.dmg->ApplyDamage(sus->transform()->position() + Vector3(-0.2f, 0.1f, 0.2f), {6, 0, -20});
    EXPECT_EQ(sus->jammed, c.jammed);
    EXPECT_EQ(!wheel->connected, c.wheelOff);
    EXPECT_EQ(wheel->damage > 0.f, c.bent);
    EXPECT_EQ(Quaternion::Angle(before, sus->transform()->localRotation()) > 0.01f, c.bent);
}

INSTANTIATE_TEST_SUITE_P(Table, SuspensionDamage, testing::ValuesIn(kSuspension),
                         [](const auto& info) { return std::string(info.param.name); });

// Works out push, bend and turn from the same rule by hand and compares them with the result. The
// order counts: the suspension is pushed first, and then turned about a pivot that has moved along
// with it.
TEST_F(VehicleDamageTest, aBentSuspensionTurnsByTwiceItsBendAboutItsPivotAndMovesItsLinks) {
    Rig r = Build({.suspension = true});
    Suspension* sus = r.car.sus[0];
    Transform* st = sus->transform();
    sus->damagePivot = {0.f, 0.2f, 0.1f};
    Transform* mount = Child(r.car.root->transform(), "Mount", {0.2f, 0.4f, 1.f})->transform();
    // Turned by 90° so that the push in the mount's frame differs from the push in the world.
    mount->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    auto link = [&](const char* name, bool hub, Transform* to) {
        return Child(st, name, {0.1f, 0, 0})->AddComponent<SuspensionPart>([&](SuspensionPart& p) {
            p.suspension = sus;
            p.isHub = hub;
            p.connectObj = to;
            p.connectPoint = {0.1f, 0.f, 0.f};
        });
    };
    SuspensionPart* arm = link("Arm", false, mount);
    SuspensionPart* hub = link("Hub", true, mount);
    // Its target moves with the suspension already, so its own connect point must stay as it is.
    SuspensionPart* strut = link("Strut", false, arm->transform());  // points at another link
    Step(1, kStep);
    const Vector3 posBefore = st->position();
    const Quaternion rotBefore = st->rotation();
    const Vector3 P = posBefore + Vector3(-0.2f, 0.1f, 0.2f);
    const Vector3 F{6, -8, -20};
    r.dmg->ApplyDamage(P, F);

    const float e = VehicleDamage::SpreadExponent(F.magnitude());
    // The first factor is a direction's dot product with itself, which is 1, so s is again how far
    // the blow points at the car's middle.
    const float s = Mathf::Clamp01(Vector3::Dot(F.normalized(), F.normalized())) *
                    (Vector3::Dot((r.car.root->transform()->position() - P).normalized(), F.normalized()) + 1.f) * 0.5f;
    const float dist = Vector3::Distance(posBefore, P);
    // The force is cut to a length of e, then scaled by s and the capped share.
    const Vector3 push = Vector3::ClampMagnitude(F, e) * (s * VehicleDamage::Reach(dist, e));
    // The bend takes the uncapped share, so Reach(), which stops at 0.01 × e, cannot stand in for
    // it at this short distance.
    const float w = e * s * (0.001f * e / std::pow(dist, e)) * 10.f;
    // From the pushed suspension to the impact point, with the part along the force removed and
    // then laid flat, so the suspension turns about a horizontal axis.
    Vector3 axis = Vector3::ProjectOnPlane(P - (posBefore + push), -F);
    axis.y = 0.f;
    const Quaternion turn = Quaternion::AngleAxis(2.f * w, axis.normalized());
    // The pivot is given in the suspension's own frame, so it is turned by the rotation from
    // before the blow and moved along with the push.
    const Vector3 pivot = posBefore + push + rotBefore * sus->damagePivot;
    EXPECT_NEAR(r.car.wheels[0]->damage, w, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(rotBefore, st->rotation()), 2.f * w, 0.05f);
    EXPECT_LT(Quaternion::Angle(st->rotation(), turn * rotBefore), 0.05f) << "about the flattened cross vector";
    EXPECT_LT(Vector3::Distance(st->position(), pivot + turn * (posBefore + push - pivot)), 1e-3f) << "about its pivot";
    // The arm's point lies in the mount's frame, so only the push turned into that frame is added;
    // the suspension's own turn does not enter into it.
    EXPECT_LT(Vector3::Distance(arm->connectPoint, Vector3(0.1f, 0, 0) + mount->InverseTransformDirection(push)), 1e-5f);
    EXPECT_EQ(hub->connectPoint, Vector3(0.1f, 0, 0)) << "a hub keeps its point";
    EXPECT_EQ(strut->connectPoint, Vector3(0.1f, 0, 0)) << "so does a link on another link";
    r.dmg->Repair();
    EXPECT_EQ(arm->connectPoint, arm->initialConnectPoint);
}

// ---- repair ----------------------------------------------------------------------------

TEST_F(VehicleDamageTest, repairPutsBackMeshesHullPartsGlassSuspensionsAndTyres) {
    Rig r = Build({.bonnetLoose = 0.f, .suspension = true, .jamForce = 0.5f, .wheelDetachForce = 1.f});
    const Transform* root = r.car.root->transform();
    const Vector3 bonnetAt = r.bonnet->transform()->localPosition();
    const Quaternion bonnetRot = r.bonnet->transform()->localRotation();
    const Quaternion susRot = r.car.sus[0]->transform()->localRotation();
    const float mass = r.car.rb->mass();
    Wheel* wheel = r.car.wheels[0];
    // The tyre is damaged by hand, because the two blows below are not relied on to flatten it.
    wheel->Deflate();
    wheel->popped = true;
    // The first blow is for the nose, bonnet and lamp, the second, right at the suspension, for
    // the jam and the wheel.
    r.dmg->ApplyDamage(root->TransformPoint({0.3f, 0.4f, 2.05f}), -root->forward() * 60.f);
    r.dmg->ApplyDamage(r.car.sus[0]->transform()->position(), {10, 0, -20});
    // Each kind of damage must really be there first, or the checks after the repair would pass on
    // a car that was never hurt.
    ASSERT_TRUE(r.bonnet->detached);
    r.bonnet->transform()->SetRotation(Quaternion::Euler(30, 40, 0));  // tumbled on the road
    ASSERT_TRUE(r.lamp->shattered);
    ASSERT_FALSE(wheel->connected);
    ASSERT_TRUE(r.car.sus[0]->jammed);
    ASSERT_FALSE(Untouched(r));

    r.dmg->Repair();
    EXPECT_TRUE(Untouched(r));
    EXPECT_EQ(r.hull->sharedMesh()->vertices, r.dmg->colVertices[0].initialVerts);
    EXPECT_FLOAT_EQ(r.engine->health, 1.f);
    EXPECT_FLOAT_EQ(r.gearbox->health, 1.f);
    EXPECT_FALSE(r.lamp->shattered);
    EXPECT_EQ(r.lamp->rend->sharedMaterial(), r.lamp->initialMat);
    EXPECT_FALSE(r.bonnet->detached);
    // The bonnet was without a parent while it was off, so it has to be attached to the root again
    // before its local place means anything.
    EXPECT_EQ(r.bonnet->transform()->parent(), root);
    EXPECT_LT(Vector3::Distance(r.bonnet->transform()->localPosition(), bonnetAt), 1e-5f);
    EXPECT_LT(Quaternion::Angle(r.bonnet->transform()->localRotation(), bonnetRot), 0.01f);
    EXPECT_FALSE(r.bonnet->hinge);
    // The body it got when it came loose has to go too, or it would move apart from the car it is
    // attached to.
    EXPECT_FALSE(r.bonnet->GetComponent<Rigidbody>());
    EXPECT_FALSE(r.bonnet->GetComponent<BoxCollider>()->enabled());
    EXPECT_NEAR(r.car.rb->mass(), mass, 1e-3f);
    EXPECT_LT(Quaternion::Angle(r.car.sus[0]->transform()->localRotation(), susRot), 0.01f);
    EXPECT_FALSE(r.car.sus[0]->jammed);
    EXPECT_TRUE(wheel->connected);
    EXPECT_FALSE(wheel->popped);
    EXPECT_FLOAT_EQ(wheel->airLeakTime, -1.f);
    EXPECT_FLOAT_EQ(wheel->tirePressure, wheel->initialTirePressure);
    EXPECT_FLOAT_EQ(wheel->damage, 0.f);
}

// Tyre pressure is changed without a crash, so Repair has to reset it even when nothing is marked
// as damaged.
TEST_F(VehicleDamageTest, repairOnAnUndamagedCarChangesNothingButStillResetsTyrePressure) {
    Rig r = Build();
    const std::uint64_t version = r.shell->sharedMeshView()->version();
    const auto verts = r.shell->sharedMeshView()->vertices();
    r.car.wheels[2]->tirePressure = 0.3f;
    r.car.wheels[2]->airLeakTime = 5.f;
    r.dmg->Repair();
    EXPECT_EQ(r.shell->sharedMeshView()->vertices(), verts);
    // The repair may write the mesh again and raise its version; what counts is that the vertices
    // are the same.
    EXPECT_GE(r.shell->sharedMeshView()->version(), version);
    EXPECT_FLOAT_EQ(r.car.wheels[2]->tirePressure, r.car.wheels[2]->initialTirePressure);
    EXPECT_FLOAT_EQ(r.car.wheels[2]->airLeakTime, -1.f);
    EXPECT_FALSE(r.bonnet->detached);
    EXPECT_FALSE(r.lamp->shattered);
    EXPECT_TRUE(r.window->rend->enabled());
}

// A detached bonnet has no parent, so destroying the root does not take it along by itself; the
// damage component has to see to it.
TEST_F(VehicleDamageTest, loosePartsGoWithTheCar) {
    Rig r = Build({.bonnetLoose = 0.f});
    r.bonnet->Detach(false);
    Ref<GameObject> bonnet = r.bonnet->gameObject();
    Object::Destroy(r.car.root);
    // The Ref is read after a step, which gives the destruction time to be carried out.
    Step(1, kStep);
    EXPECT_FALSE(bonnet);
}

TEST_F(VehicleDamageTest, aLoosePanelListedOnlyThroughItsChildGoesWithTheCarToo) {
    Rig r = Build({.bonnetLoose = 0.f});
    // The bonnet itself is no longer listed, so it can only be found by way of the badge that sits
    // on it.
    r.dmg->displaceParts = {r.badge->transform()};
    r.bonnet->Detach(false);
    Ref<GameObject> bonnet = r.bonnet->gameObject();
    Object::Destroy(r.car.root);
    Step(1, kStep);
    EXPECT_FALSE(bonnet);
}

// Both cars start from the same shared mesh, so each must dent a copy of its own. If they shared
// one, the second car would show the first one's dents.
TEST_F(VehicleDamageTest, twoCopiesOfACarDentOnlyThemselves) {
    Rig r = Build();
    GameObject* copy = Object::Instantiate(r.car.root, {10, 0.6f, 0}, Quaternion::identity);
    Step(1, kStep);
    auto* other = copy->GetComponent<VehicleDamage>();
    r.dmg->ApplyDamage(r.car.root->transform()->TransformPoint(CarSpace(kFront)), {0, 0, -40});
    ASSERT_FALSE(Untouched(r));
    const Mesh* theirs = other->tempMeshes[0].get();
    EXPECT_NE(theirs, r.dmg->tempMeshes[0].get());
    EXPECT_EQ(theirs->vertices(), other->meshVertices[0].initialVerts);
}

// ---- where the dent goes ---------------------------------------------------------------

TEST_F(VehicleDamageTest, theSparksFaceAlongTheRelativeVelocityWithTheNormalUp) {
    Rig r = Build();
    Collision c = Hit(r, {CarSpace(kFront)}, {0, 0, -6});
    // Hit() lays the normal along the velocity; turning it upwards lets the test tell the sparks'
    // forward direction from their up direction.
    c.contacts[0].normal = Vector3::up;
    r.dmg->OnCollisionEnter(c);
    const Transform* sparks = fx->sparksPs->transform();
    EXPECT_LT(Vector3::Distance(sparks->forward(), Vector3::back), 1e-4f);
    EXPECT_LT(Vector3::Distance(sparks->up(), Vector3::up), 1e-4f);
}

TEST_F(VehicleDamageTest, aLighterBodyHurtsByItsShareOfTheCarsMassAHeavierOneInFull) {
    Rig r = Build();
    // Gives the engine's loss from one identical hit by `other`. The repair restores its health,
    // and clearing the hit time opens the gate again without waiting a tenth of a second.
    auto drop = [&](Collider* other) {
        r.dmg->Repair();
        r.dmg->hitTime = 0.f;
        r.dmg->OnCollisionEnter(Hit(r, {CarSpace(kFront)}, {0, 0, -8}, other));
        return 1.f - r.engine->health;
    };
    auto body = [&](float mass) {
        GameObject* go = GameObject::Create("Crate");
        // Far from the car and kinematic, so the crate takes no part in the physics; its mass
        // matters only through the contact record.
        go->transform()->SetPosition({30, 0, 0});
        go->AddComponent<Rigidbody>([&](Rigidbody& b) {
            b.SetMass(mass);
            b.SetIsKinematic(true);
        });
        return static_cast<Collider*>(go->AddComponent<BoxCollider>());
    };
    const float full = drop(wall);
    ASSERT_GT(full, 0.f);
    // 250 ÷ 1000 = 0.25 of the loss against the wall, which has no body of its own and counts in
    // full.
    EXPECT_NEAR(drop(body(250.f)), full * 0.25f, full * 1e-3f) << "a quarter of the car's 1,000 kg";
    // 4000 ÷ 1000 would be 4, but the share stops at 1.
    EXPECT_NEAR(drop(body(4000.f)), full, full * 1e-3f);
}

struct DentCase {
    const char* name;
    bool seamless;
    bool noise;
};

// In the seamless row the noise has nothing to act on, since it only scales the seam pull and that
// is zero there.
const DentCase kDents[] = {
    {"aSeamKeeperShapesTheMeshesAfterIt", false, true},
    {"seamlessPushesStraightAlongTheForce", true, true},
    {"withoutNoiseTheSeamPullIsPlain", false, false},
};

class DentShape : public VehicleDamageTest, public testing::WithParamInterface<DentCase> {};

// A pane with a seam keeper, a plain panel after it in the list, and a hull, on a turned
// body: every moved vertex lands where the dent rule puts it.
TEST_P(DentShape, eachVertexMovesAsTheRuleSays) {
    const DentCase& c = GetParam();
    GameObject* body = GameObject::Create("Body");
    // Moved and turned away from the world's axes, so a vector used in the wrong space would land
    // the vertices somewhere else.
    body->transform()->SetPositionAndRotation({2, 0.5f, 1}, Quaternion::Euler(0, 30, 0));
    GameObject* glass = Child(body->transform(), "Glass", {0, 0.6f, 0.4f});
    glass->AddComponent<MeshFilter>([](MeshFilter& f) { f.SetSharedMesh(Primitives::GridBox({1.2f, 0.05f, 0.6f}, 3)); });
    glass->AddComponent<MeshRenderer>([](MeshRenderer& m) { m.SetSharedMaterial(std::make_shared<Material>()); });
    Transform* seam = Child(body->transform(), "Seam", {0.1f, 0.2f, -0.3f})->transform();
    glass->AddComponent<ShatterPart>([&](ShatterPart& s) {
        s.seamKeeper = seam;
        // Too strong to break, so the pane is dented like the other meshes and does not shatter.
        s.breakForce = 1e9f;
    });
    GameObject* panel = Child(body->transform(), "Panel", {0, 0.2f, 1.1f});
    auto* panelMesh = panel->AddComponent<MeshFilter>([](MeshFilter& f) { f.SetSharedMesh(Primitives::GridBox({1.4f, 0.4f, 0.8f}, 6)); });
    GameObject* hullObj = Child(body->transform(), "Hull", {0, 0.2f, 0.8f});
    MeshCollider* hull = CollisionMesh::AddMeshCollider(*hullObj, *Primitives::GridBox({1.4f, 0.4f, 1.6f}, 4), true);
    auto* dmg = body->AddComponent<VehicleDamage>([&](VehicleDamage& d) {
        d.seamlessDeform = c.seamless;
        d.usePerlinNoise = c.noise;
        // The pane has to come before the panel, because the panel is expected to use the seam
        // keeper that the pane brought in.
        d.deformMeshes = {glass->GetComponent<MeshFilter>(), panelMesh};
        d.deformColliders = {hull};
    });
    const Vector3 P = body->transform()->TransformPoint({0.3f, 0.4f, 1.5f});
    // About 97.6 long, a little under the 100 at which the force stops raising the exponent.
    const Vector3 F = body->transform()->TransformDirection({-10.f, -20.f, -95.f});
    dmg->ApplyDamage(P, F);

    const float e = VehicleDamage::SpreadExponent(std::min(F.magnitude(), 100.f));
    const Vector3 D = F.normalized();
    const float s = (Vector3::Dot((body->transform()->position() - P).normalized(), D) + 1.f) * 0.5f;
    int moved = 0;
    // Repeats the dent rule for each vertex of one mesh and compares it with what ApplyDamage left
    // behind. `seamed` says whether a seam keeper applies to the mesh.
    auto check = [&](const meshVerts& mv, const Transform* t, bool seamed) {
        const Vector3 localP = t->InverseTransformPoint(P);
        // The force in the mesh's own frame, cut to a length of e; this is the main part of the
        // dent.
        const Vector3 Tc = Vector3::ClampMagnitude(t->InverseTransformDirection(F), e);
        for (std::size_t i = 0; i < mv.verts.size(); ++i) {
            const Vector3 v = mv.initialVerts[i];
            // Measured from where the vertex started, in the mesh's frame. A share of 0 means the
            // vertex must not have moved.
            const float f = VehicleDamage::Reach(Vector3::Distance(v, localP), e);
            Vector3 want = v;
            if (f > 0.f) {
                Vector3 q = Vector3::zero;
                Vector3 basis = v;
                // The same vertex as the seam keeper sees it, by way of world space. Both the
                // pull's direction and the noise are taken from this point.
                if (seamed && !c.seamless) basis = seam->InverseTransformPoint(t->TransformPoint(v));
                // The seam pull is the part of the force's direction that lies along the vertex's
                // position as seen from the seam keeper.
                if (seamed && !c.seamless) q = Vector3::Project(D, basis);
                else if (!c.seamless && t != hullObj->transform()) q = Vector3::Project(D, v);
                // Noise scales the pull up from 1, and the hull goes without it. The hull gets no
                // seam pull either, so it moves straight along the force.
                const float n = c.noise && t != hullObj->transform() ? 1.f + Mathf::PerlinNoise(basis.x * 100.f, basis.y * 100.f) : 1.f;
                want = v + (Tc - q * n) * (s * f);
                ++moved;
            }
            ASSERT_LT(Vector3::Distance(mv.verts[i], want), 1e-4f) << t->gameObject()->name() << " vertex " << i;
        }
    };
    check(dmg->meshVertices[0], glass->transform(), true);
    check(dmg->meshVertices[1], panel->transform(), true);  // the pane's seam keeper is still current
    check(dmg->colVertices[0], hullObj->transform(), false);
    // Makes sure the blow reached a good number of vertices; otherwise the test could pass by
    // comparing vertices that stayed where they were.
    EXPECT_GT(moved, 20);
}

INSTANTIATE_TEST_SUITE_P(Table, DentShape, testing::ValuesIn(kDents), [](const auto& info) { return std::string(info.param.name); });

}  // namespace
