// Crash damage as fitted to the game's cars: what each kind carries, and the saloon driven
// into a wall at 20 m/s, then repaired.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/vehicles/CarIgnition.h"
#include "content/vehicles/Fleet.h"
#include "content/vehicles/PoliceCars.h"
#include "content/vehicles/TrafficCars.h"
#include "content/vehicles/VehicleGlobals.h"
#include "engine/app/Debug.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"
#include "vehicles/DetachablePart.h"
#include "vehicles/Motor.h"
#include "vehicles/ShatterPart.h"
#include "vehicles/Suspension.h"
#include "vehicles/VehicleDamage.h"
#include "vehicles/VehicleParent.h"

namespace {

// Fifty of these steps make one second, which is how the step counts below read.
constexpr float kStep = 0.02f;

class CarDamageTest : public EngineFixture {
protected:
    // Done in the constructor, so the step and the shared vehicle objects are in place before a
    // test body builds its first car.
    CarDamageTest() {
        Time::SetFixedDeltaTime(kStep);
        VehicleGlobals::Build(true);
    }
    // Advances the engine n times by exactly the fixed step, so frames and physics steps keep pace
    // and a count turns straight into seconds: 50 is 1 s.
    void StepFixed(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Step(kStep);
    }
    // Gives null both when the car has no child of that name and when the child lacks the
    // component. It searches under the car, so a panel that has come loose and lost its parent is
    // not found: fetch the pointer before the blow.
    static DetachablePart* Part(GameObject* car, const char* name) {
        Transform* t = car->transform()->Find(name);
        return t ? t->gameObject()->GetComponent<DetachablePart>() : nullptr;
    }
    static ShatterPart* Glass(GameObject* car, const char* name) {
        Transform* t = car->transform()->Find(name);
        return t ? t->gameObject()->GetComponent<ShatterPart>() : nullptr;
    }
    // Counts meshes, not vertices: one moved vertex is enough, and the comparison is exact, with
    // no tolerance. Each comparison adds 0 or 1.
    static int DentedMeshes(const VehicleDamage& d) {
        int n = 0;
        for (const meshVerts& m : d.meshVertices) n += m.verts != m.initialVerts;
        return n;
    }
};

// One row per kind of car. The builder is a plain function pointer, so the lambdas in the table
// cannot capture anything; the two flags say which panels the kind is expected to have.
struct KindCase {
    const char* name;
    GameObject* (*build)();
    bool doors;
    bool bonnet;
};

const KindCase kKinds[] = {
    {"saloon", [] { return Fleet::Build(0, {}, 0.f); }, true, true},
    {"muscleCar", [] { return Fleet::Build(Fleet::kMuscleCar, {}, 0.f); }, true, true},
    {"trafficCar", [] { return TrafficCars::Build(TrafficCars::Kind{}, 0, {}, 0.f); }, true, true},
    {"policeCar", [] { return PoliceCars::BuildPatrol({}, 0.f); }, true, true},
    {"policeVan", [] { return PoliceCars::BuildArmoured({}, 0.f); }, true, true},
};

class CarDamageKinds : public CarDamageTest, public testing::WithParamInterface<KindCase> {};

// Checks the fitting only; nothing is stepped or hit. Panels and glass are looked up by child
// name, the rest through the lists the damage component holds.
TEST_P(CarDamageKinds, carryDentableBodiesHullsLoosePanelsGlassAndTheirSuspensions) {
    GameObject* car = GetParam().build();
    ASSERT_NE(car, nullptr);
    const VehicleDamage* d = car->GetComponent<VehicleDamage>();
    ASSERT_NE(d, nullptr);
    int vertices = 0;
    // Summed over all the deformable meshes, so one coarse mesh is fine if the others make up the
    // total.
    for (const Ref<MeshFilter>& f : d->deformMeshes) vertices += f->sharedMeshView()->vertexCount();
    EXPECT_GT(vertices, 3000) << "enough to dent well";
    // Without this, a car with no hulls at all would pass the loop below.
    ASSERT_FALSE(d->deformColliders.empty());
    for (const Ref<MeshCollider>& c : d->deformColliders) {
        EXPECT_TRUE(c->convex());
        // A plain box has eight corners, so more than eight points means the hull is more than a
        // box.
        EXPECT_GT(c->sharedMesh()->vertices.size(), 8u);
    }
    EXPECT_FALSE(car->transform()->Find("Body Collider")->GetComponent<BoxCollider>()) << "the box became a hull";
    // Presence must match the flag in both directions. It is an assert because the joints are read
    // through the same lookup next.
    ASSERT_EQ(Part(car, "Bonnet") != nullptr, GetParam().bonnet);
    if (GetParam().bonnet) {
        EXPECT_FALSE(Part(car, "Bonnet")->joints.empty());
    }
    EXPECT_NE(Part(car, "Front Bumper"), nullptr);
    EXPECT_EQ(Part(car, "Door L") != nullptr, GetParam().doors);
    EXPECT_EQ(Part(car, "Door R") != nullptr, GetParam().doors);
    int glass = 0, suspensions = 0;
    for (const ShatterPart* s : car->GetComponentsInChildren<ShatterPart>()) {
        ++glass;
        EXPECT_TRUE(s->brokenMaterial) << s->gameObject()->name();
        EXPECT_TRUE(s->shatterParticles) << s->gameObject()->name();
        ASSERT_TRUE(s->shatterSnd) << s->gameObject()->name();
        EXPECT_TRUE(s->shatterSnd->clip) << s->gameObject()->name();
    }
    EXPECT_GE(glass, 4) << "a windscreen, side glass and lamps";
    for (const Ref<Transform>& p : d->displaceParts) suspensions += p->gameObject()->GetComponent<Suspension>() != nullptr;
    // The displaced parts must include as many suspensions as the car has wheels, so that a blow
    // can shift each of them.
    EXPECT_EQ(suspensions, static_cast<int>(car->GetComponent<VehicleParent>()->wheels.size()));
    ASSERT_FALSE(d->damageParts.empty());
    // The engine has to come first in the damage list, not merely be in it.
    EXPECT_NE(d->damageParts[0]->gameObject()->GetComponent<Motor>(), nullptr);
}

// The row's name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, CarDamageKinds, testing::ValuesIn(kKinds), [](const auto& info) { return std::string(info.param.name); });

// The saloon at 20 m/s into a wall: its front crumples, the bonnet hangs on its hinge, a
// headlight breaks, the engine is hurt; Repair makes it as new.
TEST_F(CarDamageTest, theSaloonHitsAWallAtTwentyAndRepairPutsItRight) {
    // The slab is 1 thick and centred at -0.5, which puts the road surface at y 0. The wall is 1
    // thick and centred at z 20, so its near face is at 19.5.
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({200, 1, 200}); });
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 1.5f, 20.f});
    wall->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({12, 3, 1}); });

    GameObject* car = Fleet::Build(0, {0, 0.7f, 0}, 0.f);
    ASSERT_NE(car, nullptr);
    VehicleDamage* d = car->GetComponent<VehicleDamage>();
    Rigidbody* rb = car->GetComponent<Rigidbody>();
    Motor* engine = car->GetComponentInChildren<Motor>();
    // One second to drop from 0.7 and come to rest, so that the dents counted later come from the
    // wall alone.
    StepFixed(50);
    ASSERT_EQ(DentedMeshes(*d), 0) << "settling on its springs dents nothing";
    DetachablePart* bonnet = Part(car, "Bonnet");  // unparented once loose: found now
    ASSERT_NE(bonnet, nullptr);
    const Vector3 bonnetAt = bonnet->transform()->localPosition();

    rb->SetVelocity({0, 0, 20.f});
    float hitAt = -1.f;
    // At 20 m/s the car covers 0.4 m a step, so 100 steps would take it 40 m, about twice the way
    // to the wall. The loop stops at the first step with a hit time; if none comes, hitAt stays -1
    // and the assert below fails.
    for (int i = 0; i < 100 && hitAt < 0.f; ++i) {
        StepFixed(1);
        if (d->hitTime > 0.f) hitAt = car->transform()->position().z;
    }
    ASSERT_GT(hitAt, 0.f) << "reached the wall";
    StepFixed(50);

    int frontDents = 0;
    // deformMeshes and meshVertices run in parallel, so one index serves both. A mesh counts as
    // front by where its own origin lies, more than 1.5 ahead of the car's in car space, not by
    // where its dents are.
    for (std::size_t i = 0; i < d->deformMeshes.size(); ++i) {
        const Transform* t = d->deformMeshes[i]->transform();
        if (car->transform()->InverseTransformPoint(t->position()).z > 1.5f && d->meshVertices[i].verts != d->meshVertices[i].initialVerts)
            ++frontDents;
    }
    EXPECT_GE(frontDents, 3) << "nose, bumper, quarter, lamps";
    EXPECT_TRUE(bonnet->detached);
    EXPECT_TRUE(bonnet->hanging()) << "on its hinge, a second after the hit";
    EXPECT_LT(Vector3::Distance(bonnet->transform()->position(), car->transform()->TransformPoint(bonnetAt)), 1.5f);
    ShatterPart* left = Glass(car, "Headlight L");
    ShatterPart* right = Glass(car, "Headlight R");
    ASSERT_TRUE(left && right);
    // Either lamp will do, as the crash need not break both; the loop then checks the material of
    // whichever did break.
    EXPECT_TRUE(left->shattered || right->shattered);
    for (ShatterPart* lamp : {left, right}) {
        if (lamp->shattered) {
            EXPECT_EQ(lamp->rend->sharedMaterial(), lamp->brokenMaterial) << "dark";
        }
    }
    EXPECT_LT(engine->health, 1.f);
    // Prints the measured values, since the loose bounds above show only pass or fail.
    std::printf("wall at z %.2f: %d front meshes dented, engine health %.3f, lamps %d %d\n", hitAt, frontDents,
                engine->health, left->shattered, right->shattered);

    d->Repair();
    StepFixed(1);
    EXPECT_EQ(DentedMeshes(*d), 0);
    for (std::size_t i = 0; i < d->deformColliders.size(); ++i)
        EXPECT_EQ(d->deformColliders[i]->sharedMesh()->vertices, d->colVertices[i].initialVerts);
    EXPECT_FALSE(bonnet->detached);
    // Loosening took the bonnet out of the car's hierarchy, so repair has to give it back its
    // parent as well as its place.
    EXPECT_EQ(bonnet->transform()->parent(), car->transform());
    EXPECT_LT(Vector3::Distance(bonnet->transform()->localPosition(), bonnetAt), 1e-4f);
    EXPECT_FALSE(left->shattered);
    EXPECT_FALSE(right->shattered);
    EXPECT_FLOAT_EQ(engine->health, 1.f);
}

}  // namespace

namespace {

// A blow on the left side loosens the front door; swung, it opens outwards on its front hinge
// and stops at its limit instead of passing through the body.
TEST_F(CarDamageTest, aSideBlowLoosensTheDoorWhichSwingsOutOnItsFrontHinge) {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({200, 1, 200}); });
    GameObject* car = Fleet::Build(0, {0, 0.7f, 0}, 0.f);
    VehicleDamage* d = car->GetComponent<VehicleDamage>();
    DetachablePart* door = Part(car, "Door L");
    ASSERT_NE(door, nullptr);
    StepFixed(50);
    const Transform* root = car->transform();
    // Point and push are given in car space and turned into world space, because the car has
    // settled and no longer sits exactly where it was built. The blow lands on the left side, x
    // -0.95, and pushes towards the right.
    d->ApplyDamage(root->TransformPoint({-0.95f, 0.2f, 0.35f}), root->TransformDirection({14.f, 0.f, 0.f}));
    ASSERT_TRUE(door->hanging());
    door->rb->SetAngularVelocity({0, -2.5f, 0});
    // Sixty steps give the door 1.2 s to swing.
    StepFixed(60);
    ASSERT_TRUE(door->hanging());
    // The rear edge has swung out to the left, and the door is still by the car.
    const Vector3 rearEdge = root->InverseTransformPoint(door->transform()->TransformPoint({0, 0, -0.4f}));
    std::printf("door rear edge at x %.2f z %.2f, hinge angle %.1f\n", rearEdge.x, rearEdge.z, door->hinge->angle());
    EXPECT_LT(rearEdge.x, -1.1f);
    // Measured from the door's place on the car: a door that broke its hinge and flew off would
    // also pass the edge check above, but not this one.
    EXPECT_LT(Vector3::Distance(root->InverseTransformPoint(door->transform()->position()), {-0.9f, 0.2f, 0.46f}), 0.8f);
    // Slammed back, it stops where it was shut.
    door->rb->SetAngularVelocity({0, 6.f, 0});
    // Checked after each of the 30 steps rather than at the end, because an edge that dipped into
    // the body and bounced out again would otherwise go unnoticed.
    for (int i = 0; i < 30; ++i) {
        StepFixed(1);
        ASSERT_LT(root->InverseTransformPoint(door->transform()->TransformPoint({0, 0, -0.4f})).x, -0.8f) << "step " << i;
    }
}

// A saloon that lost its bonnet and front bumper drives on through them: the panels lie in
// its path, it runs them down or shoves them aside, and keeps its line.
TEST_F(CarDamageTest, aCarWhosePanelsCameOffDrivesOnOverThem) {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    // Wider than in the other tests, with 200 of road on each side of the start, as this car
    // drives off under power.
    ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({400, 1, 400}); });
    GameObject* car = Fleet::Build(0, {0, 0.7f, 0}, 0.f);
    StepFixed(50);
    for (const char* name : {"Bonnet", "Front Bumper"}) {
        DetachablePart* p = Part(car, name);
        ASSERT_NE(p, nullptr) << name;
        p->Detach(false);
        // Both panels go to the same spot, 5 ahead of the car's origin and a little above it, so
        // the car cannot miss them.
        p->transform()->SetPosition(car->transform()->TransformPoint({0.f, 0.3f, 5.f}));
    }
    StepFixed(50);  // they drop onto the road ahead
    VehicleParent* vp = car->GetComponent<VehicleParent>();
    // Nobody sits in it: the engine is started by hand.
    if (CarIgnition* key = car->GetComponent<CarIgnition>()) key->SetEnabled(false);
    ASSERT_TRUE(vp->engine);
    // Set once the ignition component is off, so that its updates have no say in the value.
    vp->engine->ignition = true;
    vp->SetAccel(1.f);
    StepFixed(200);
    const Vector3 at = car->transform()->position();
    // The panels lay around z 5, so passing 20 means the car got well beyond them instead of
    // stalling against them.
    EXPECT_GT(at.z, 20.f) << "four seconds on the throttle";
    EXPECT_LT(std::abs(at.x), 2.f) << "still on its line";
    // An up vector with y above 0.9 means a lean of less than about 26 degrees.
    EXPECT_GT(car->transform()->up().y, 0.9f) << "on its wheels";
}

// Like the table of kinds, but the builder takes a position, since the car has to stand on the
// road here.
struct WreckCase {
    const char* name;
    GameObject* (*build)(Vector3 at);
};

const WreckCase kWrecks[] = {
    {"trafficCar", [](Vector3 at) { return TrafficCars::Build(TrafficCars::Kind{}, 0, at, 0.f); }},
    {"policeCar", [](Vector3 at) { return PoliceCars::BuildPatrol(at, 0.f); }},
};

class CarDamageWrecks : public CarDamageTest, public testing::WithParamInterface<WreckCase> {};

// A dented car with a panel hanging off blows up: its loose panels go with the damage, nothing
// logs an error, and a copy of the same car (as a replacement is made) starts whole and dents
// on its own.
TEST_P(CarDamageWrecks, aBlownUpDentedCarTakesItsLoosePanelsAndItsCopyStartsWhole) {
    int errors = 0;
    Debug::messageReceived().Add([&](const std::string&, LogType t) { errors += t == LogType::Error; });
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({200, 1, 200}); });
    GameObject* car = GetParam().build({0, 0.7f, 0});
    ASSERT_NE(car, nullptr);
    // Copied before any blow and set 8 to the side. If the two shared their mesh data, the first
    // car's dents would show up in this one.
    GameObject* copy = Object::Instantiate(car, {8, 0.7f, 0}, Quaternion::identity);
    StepFixed(30);
    VehicleDamage* d = car->GetComponent<VehicleDamage>();
    ASSERT_NE(d, nullptr);
    const Transform* root = car->transform();
    // A blow on the nose, 2.3 ahead of the origin, pushing back along the car.
    d->ApplyDamage(root->TransformPoint({0.f, 0.1f, 2.3f}), root->TransformDirection({0.f, 0.f, -20.f}));
    // Collected before the explosion. A Ref tests false once its object has been destroyed, which
    // the check after the blast relies on; a raw pointer could not tell.
    std::vector<Ref<GameObject>> loose;
    for (const Ref<Transform>& p : d->displaceParts) {
        const DetachablePart* dp = p ? p->gameObject()->GetComponent<DetachablePart>() : nullptr;
        if (dp && dp->detached) loose.push_back(p->gameObject());
    }
    // With no loose panel, the check after the explosion would have nothing to look at and would
    // pass.
    ASSERT_FALSE(loose.empty());
    StepFixed(20);
    car->GetComponent<VehicleParent>()->ExplodeCar();
    // Gives the wreck 1.2 s to play out and its panels time to be removed.
    StepFixed(60);
    for (const Ref<GameObject>& p : loose) EXPECT_FALSE(p) << "a loose panel outlived the wreck's damage";
    VehicleDamage* theirs = copy->GetComponent<VehicleDamage>();
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(DentedMeshes(*theirs), 0);
    // The same blow as the first car took, now on the copy: it must dent its own meshes even
    // though its twin has blown up.
    theirs->ApplyDamage(copy->transform()->TransformPoint({0.f, 0.1f, 2.3f}), copy->transform()->TransformDirection({0.f, 0.f, -20.f}));
    EXPECT_GT(DentedMeshes(*theirs), 0);
    StepFixed(10);
    // Read last, so errors logged by the blast and by the copy's own blow are both counted.
    EXPECT_EQ(errors, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, CarDamageWrecks, testing::ValuesIn(kWrecks), [](const auto& info) { return std::string(info.param.name); });

}  // namespace
