/*
 * Exercises the garage of vehicles from construction to driving, parking and streaming, by
 * building real cars in a small engine scene and stepping the physics. Most tests share a fixture
 * that fixes the time step, lays flat ground, puts the pedals on a HUD object and sets a car just
 * above its resting height. The usual order is ground, pedals, car, a settling run, then the input
 * bridge is enabled and the result measured. Parameterised suites run one body over the garage
 * indices or over a table of cases. The spot list, the track steering choice and the preview lists
 * are checked as plain data, without a scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "content/vehicles/CarIgnition.h"
#include "content/vehicles/Fleet.h"
#include "content/vehicles/FleetPreview.h"
#include "content/vehicles/ParkedCarSleep.h"
#include "content/vehicles/ParkedCars.h"
#include "content/vehicles/Tank.h"
#include "content/vehicles/VehicleGlobals.h"
#include "content/world/CityDistricts.h"
#include "content/world/WorldLayout.h"
#include "director/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "interface/MobileInput.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "support/EngineFixture.h"
#include "vehicles/FlipControl.h"
#include "vehicles/Motor.h"
#include "vehicles/PropertyToggleSetter.h"
#include "vehicles/Suspension.h"
#include "vehicles/Transmission.h"
#include "vehicles/VehicleAssist.h"
#include "vehicles/VehicleBalance.h"
#include "vehicles/VehicleLayers.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/Wheel.h"

namespace {

// Seconds per physics step. The step counts in the tests convert through it: 50 steps are 1 s, 150
// steps are 3 s.
constexpr float kStep = 0.02f;

// Shared base for the tests that need a running engine. The helpers only create objects and leave
// the order to the test: ground and pedals should stand before the car is stepped, or it falls or
// finds no input.
class FleetFixture : public EngineFixture {
protected:
    // The engine's fixed delta and the frame length given to Step are the same value, so a count
    // passed to StepFixed can be read as a count of physics steps.
    FleetFixture() { Time::SetFixedDeltaTime(kStep); }

    void StepFixed(int n = 1) { Step(n, kStep); }

    // The slab is 1 m thick and centred at y = -0.5, which puts its top at y = 0, the ground
    // height that BuildAtRest callers pass. It reaches 300 m each way from the origin, far more
    // than a three second run needs. The vehicle globals are built here too, so a test that lays
    // its own floor has to build them itself.
    void Ground() {
        VehicleGlobals::Build(true);
        GameObject* go = GameObject::Create("Ground");
        go->transform()->SetPosition({0, -0.5f, 0});
        go->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({600, 1, 600}); });
    }

    // The HUD's pedals, where every car's input bridge finds them.
    MobileInput* Pedals() {
        GameObject* hud = GameObject::Create("HUD");
        hud->AddComponent<UIManager>();
        return hud->AddComponent<MobileInput>();
    }

    // Takes the ground point under the car, not the car's own origin: the model's rest height is
    // added to it. The extra 5 cm starts the wheels just clear of the ground, so the car drops
    // onto its springs instead of starting inside the slab. Tests therefore step for a while
    // before they measure anything.
    static GameObject* BuildAtRest(int id, Vector3 at, float yaw) {
        const auto& e = Fleet::Garage()[static_cast<size_t>(id)];
        return Fleet::Build(id, at + Vector3(0, Fleet::RestHeight(FleetLooks::Get(e.kind)) + 0.05f, 0), yaw);
    }
};

// Name and type must both match, so a Bool called "speed" does not pass for the Float the driver's
// animator needs.
bool HasParameter(const Animator& a, const char* name, AnimatorControllerParameterType type) {
    for (const auto& p : a.parameters()) {
        if (p.name == name && p.type == type) return true;
    }
    return false;
}

// ---- the garage ---------------------------------------------------------------------------------

std::string GarageName(const testing::TestParamInfo<int>& info) {
    // An empty slot has a null name, which is replaced before the loop walks the characters. Test
    // names may hold only letters, digits and underscores, so spaces and punctuation are dropped:
    // "Delivery Car" ends as "DeliveryCar". The index in front keeps names unique even if two
    // entries reduce to the same letters.
    const char* name = Fleet::Garage()[static_cast<size_t>(info.param)].name;
    std::string s = "id" + std::to_string(info.param) + "_";
    for (const char* c = name ? name : "Empty"; *c; ++c) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold.
        if (std::isalnum(static_cast<unsigned char>(*c))) s += *c;
    }
    return s;
}

// The parameter is a garage index, used both to look up the entry and as the id the built car must
// carry.
class GarageEntry : public FleetFixture, public testing::WithParamInterface<int> {};

// Every template builds from its registered factory with its garage index as its id, and
// carries what the game layer reaches for: the bridge off with tilt steering off, a hidden
// driver whose animator takes the driving parameters, the first-person mount, the door zone
// on a direct child, the exit distance, a back wheel on the cars that jump, and the engine
// switched off.
TEST_P(GarageEntry, buildsWithItsIdAndEveryFitting) {
    const int id = GetParam();
    const Prefab* tpl = Fleet::Templates()[static_cast<size_t>(id)];
    // The reserved slot must stay empty in both routes, the template list and Build. The test ends
    // here as a pass, since there is no car to inspect.
    if (id == Fleet::kAeroplane) {
        EXPECT_EQ(tpl, nullptr) << "kept for the aeroplane";
        EXPECT_EQ(Fleet::Build(id, {}, 0.f), nullptr);
        return;
    }
    ASSERT_NE(tpl, nullptr);
    // Instantiates the template itself instead of calling Build, so what is checked is the prefab
    // that the director is handed.
    GameObject* car = Object::Instantiate(*tpl, {0, 2, 0}, Quaternion::identity);
    ASSERT_NE(car, nullptr);
    VehicleParent* vp = car->GetComponent<VehicleParent>();
    ASSERT_NE(vp, nullptr);
    EXPECT_EQ(vp->id, id);
    EXPECT_EQ(vp->crazyTaxi, id == Fleet::kTaxi);
    EXPECT_GT(vp->exitDist, 0.5f);
    const FleetLooks::Kind kind = Fleet::Garage()[static_cast<size_t>(id)].kind;
    // Three families with different running gear. Hover cars carry four hover wheels and no
    // ordinary ones, two-wheelers need exactly two wheels and a balance component with a non-zero
    // lean, and the rest need at least three wheels, a limit the three-wheeled tuk-tuk just meets.
    if (vp->hover) {
        EXPECT_TRUE(vp->wheels.empty()) << "a hover car floats on its hover wheels alone";
        EXPECT_EQ(vp->hoverWheels.size(), 4u);
    } else if (kind == FleetLooks::Kind::Motorbike || kind == FleetLooks::Kind::Bicycle ||
               kind == FleetLooks::Kind::Segway) {
        EXPECT_EQ(vp->wheels.size(), 2u);
        const VehicleBalance* balance = car->GetComponent<VehicleBalance>();
        ASSERT_NE(balance, nullptr) << "a two-wheeler balances";
        EXPECT_NE(balance->leanFactor, Vector3::zero);
    } else {
        EXPECT_GE(vp->wheels.size(), 3u);
    }
    // The assist waits for the director (or a traffic driver), the air control for stunt mode.
    const VehicleAssist* assist = car->GetComponent<VehicleAssist>();
    ASSERT_NE(assist, nullptr);
    EXPECT_FALSE(assist->enabled());
    EXPECT_TRUE(assist->autoRollOver);
    EXPECT_GT(assist->rollSpeedThreshold, 0.f) << "a zero threshold never detects a roll-over";
    const FlipControl* flip = car->GetComponent<FlipControl>();
    ASSERT_NE(flip, nullptr);
    EXPECT_FALSE(flip->enabled());
    EXPECT_NE(flip->flipPower, Vector3::zero);

    MobileInputGet* in = car->GetComponent<MobileInputGet>();
    ASSERT_NE(in, nullptr);
    EXPECT_FALSE(in->enabled()) << "parked until the director hands it the pedals";
    EXPECT_FALSE(in->useAccelerometer) << "a fresh car's first stunt press must switch stunts on";
    EXPECT_TRUE(in->boostAnim);
    GameObject* man = in->man.get();
    ASSERT_NE(man, nullptr);
    EXPECT_FALSE(man->activeSelf());
    EXPECT_TRUE(man->transform()->IsChildOf(car->transform()));
    const Animator* anim = man->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(HasParameter(*anim, "speed", AnimatorControllerParameterType::Float));
    EXPECT_TRUE(HasParameter(*anim, "steer", AnimatorControllerParameterType::Float));
    EXPECT_TRUE(HasParameter(*anim, "Boost", AnimatorControllerParameterType::Bool));
    ASSERT_NE(in->firstPresonViewTarget.get(), nullptr);
    EXPECT_TRUE(in->firstPresonViewTarget->IsChildOf(car->transform()));

    int doors = 0;
    // Walks direct children only, so a door zone nested deeper would not be counted and the total
    // would miss the required one. The zone must be a trigger, or it would act as a solid wall
    // beside the car.
    for (int i = 0; i < car->transform()->childCount(); ++i) {
        GameObject* child = car->transform()->GetChild(i)->gameObject();
        if (!child->CompareTag("CDoor")) continue;
        ++doors;
        const BoxCollider* zone = child->GetComponent<BoxCollider>();
        ASSERT_NE(zone, nullptr);
        EXPECT_TRUE(zone->isTrigger());
        EXPECT_EQ(child->layer(), VehicleLayers::kIgnoreWheelCast) << "wheels must not stand on another car's zone";
    }
    EXPECT_EQ(doors, 1);

    const auto& model = FleetLooks::Get(Fleet::Garage()[static_cast<size_t>(id)].kind);
    // A model that jumps needs its back wheel to be one of the wheels the vehicle really drives
    // on, not a stray object. The rear position is read from the wheel's parent, whose local z
    // gives the place along the car; negative is behind the origin.
    if (model.jumps) {
        ASSERT_NE(in->backWheel.get(), nullptr);
        EXPECT_NE(std::find(vp->wheels.begin(), vp->wheels.end(), in->backWheel), vp->wheels.end());
        EXPECT_LT(in->backWheel->transform()->parent()->localPosition().z, 0.f) << "a rear wheel";
    } else {
        EXPECT_EQ(in->backWheel.get(), nullptr);
    }
    // Compares two truth values, so it fails both when an armed vehicle lacks its rocket and when
    // an ordinary car has one.
    EXPECT_EQ(vp->rocket != nullptr, id == Fleet::kTank || id == Fleet::kArmedTruck);
    if (vp->rocket) {
        EXPECT_NE(vp->rocketSpawnPos.get(), nullptr);
    }

    // Engine and sound are checked separately: the ignition flag must be off and the audio source
    // on the engine's object disabled, since a source left enabled could be heard from a parked
    // car.
    Motor* engine = vp->engine.get();
    ASSERT_NE(engine, nullptr);
    EXPECT_FALSE(engine->ignition);
    const AudioSource* loop = engine->gameObject()->GetComponent<AudioSource>();
    ASSERT_NE(loop, nullptr);
    EXPECT_FALSE(loop->enabled());
    EXPECT_NE(car->GetComponent<CarIgnition>(), nullptr);
}

// Range excludes its end, so the ids run from 0 to kGarageSize - 1 and each indexes Garage()
// directly. GarageName is called while the tests are being registered, before any fixture exists,
// so reading the garage must not need a running engine.
INSTANTIATE_TEST_SUITE_P(Garage, GarageEntry, testing::Range(0, Fleet::kGarageSize), GarageName);

// The first-person mount is the driver's eyes, a little ahead of the face: the view looks out
// over the dashboard, never at the back or the inside of the driver's own head. Checked on the
// seated pose itself, every car in the garage.
class FirstPersonMount : public FleetFixture, public testing::WithParamInterface<int> {};

TEST_P(FirstPersonMount, sitsAtTheDriversEyesJustAheadOfTheFace) {
    const int id = GetParam();
    if (id == Fleet::kAeroplane) GTEST_SKIP() << "kept for the aeroplane";
    Pedals();
    GameObject* car = Fleet::Build(id, {0, 30, 0}, 0.f);
    ASSERT_NE(car, nullptr);
    // There is no ground in this test and the car hangs at y = 30. Making the body kinematic stops
    // it falling, so the pose can settle while the car holds still.
    car->GetComponent<Rigidbody>()->SetIsKinematic(true);
    MobileInputGet* in = car->GetComponent<MobileInputGet>();
    // The driver starts inactive, and an inactive animator poses no bones. It has to be shown
    // before the steps that follow, or the eyes and head would be read from an unposed body.
    in->ShowDriver(true);
    StepFixed(20);  // the driver's graph settles in its seat
    Transform* root = car->transform();
    Transform* mount = in->firstPresonViewTarget.get();
    ASSERT_NE(mount, nullptr);
    Transform* man = in->man->transform();
    Animator* body = man->GetComponent<Animator>();
    ASSERT_NE(body, nullptr);
    Transform* head = body->GetBoneTransform(HumanBodyBones::Head);
    ASSERT_NE(head, nullptr);
    Transform* leftEye = body->GetBoneTransform(HumanBodyBones::LeftEye);
    Transform* rightEye = body->GetBoneTransform(HumanBodyBones::RightEye);
    ASSERT_TRUE(leftEye && rightEye);
    // The points are brought into the car's own space, so z means ahead, y up and x across,
    // whatever the car's place in the world. The eyes are taken as the midpoint between the two
    // eye bones.
    const Vector3 eyes = root->InverseTransformPoint((leftEye->position() + rightEye->position()) * 0.5f);
    const Vector3 headAt = root->InverseTransformPoint(head->position());
    const Vector3 at = root->InverseTransformPoint(mount->position());
    const Vector3 fwd = root->InverseTransformDirection(mount->forward());

    EXPECT_GT(Vector3::Dot(fwd, Vector3::forward), 0.99f) << "looks along the car";
    // Together with the next check this gives a window of 3 to 18 cm ahead of the eyes. With the
    // eyes at z = 0.20, a mount at 0.30 passes, one at 0.22 is too close and one at 0.40 too far.
    EXPECT_GT(at.z, eyes.z + 0.03f) << "ahead of the eyes, not inside the head";
    EXPECT_LT(at.z, eyes.z + 0.18f) << "no further than a little ahead of the face";
    EXPECT_NEAR(at.y, eyes.y, 0.06f) << "at eye height";
    EXPECT_NEAR(at.x, eyes.x, 0.08f) << "in line with the driver";
    EXPECT_GT(at.z, headAt.z);

    // Just ahead of the lens there is no part of the driver: no collider, no worn piece, no head.
    const Vector3 ahead = mount->position() + mount->forward() * 0.12f;
    // Treats the head as a ball around the head bone, reaching to the left eye plus 4 cm. If that
    // eye is 0.11 m from the bone, the point 12 cm in front of the lens must be more than 0.15 m
    // from it.
    const float headReach = Vector3::Distance(head->position(), leftEye->position()) + 0.04f;
    EXPECT_GT(Vector3::Distance(ahead, head->position()), headReach) << "the head fills the view";
    for (const Collider* c : man->gameObject()->GetComponentsInChildren<Collider>()) {
        EXPECT_FALSE(c->bounds().Contains(ahead)) << c->gameObject()->name();
    }
    for (const Renderer* r : man->gameObject()->GetComponentsInChildren<Renderer>()) {
        // The skinned body is left out because one box around the whole seated figure, arms
        // included, may well contain the point even when the view is clear. The head distance
        // above covers it instead.
        if (r->gameObject()->GetComponent<SkinnedMeshRenderer>()) continue;  // the body: checked by its bones
        EXPECT_FALSE(r->bounds().Contains(ahead)) << r->gameObject()->name();
    }
}


// A low roof close over the lens would fill the top of the view with its underside (and the
// near clip would cut holes in it): the roof above the mount clears it by a hand's breadth.
TEST_P(FirstPersonMount, clearsTheRoofOverhead) {
    const int id = GetParam();
    if (id == Fleet::kAeroplane) GTEST_SKIP() << "kept for the aeroplane";
    GameObject* car = Fleet::Build(id, {0, 30, 0}, 0.f);
    ASSERT_NE(car, nullptr);
    const Vector3 lens = car->GetComponent<MobileInputGet>()->firstPresonViewTarget->position();
    // Roofs are found by object name, inactive ones included, so renaming a "Roof" part would take
    // it out of this check. An open vehicle has no such part and passes without a comparison.
    for (const Renderer* r : car->GetComponentsInChildren<Renderer>(true)) {
        if (r->gameObject()->name() != "Roof") continue;
        const Bounds b = r->bounds();
        // Skips roof pieces that do not lie over the lens when seen from above. The boxes are
        // aligned with the world axes, and the car is built at yaw 0, so they also line up with
        // the car.
        if (lens.x < b.min().x || lens.x > b.max().x || lens.z < b.min().z || lens.z > b.max().z) continue;
        EXPECT_GT(b.min().y - lens.y, 0.08f);
    }
}

INSTANTIATE_TEST_SUITE_P(Garage, FirstPersonMount, testing::Range(0, Fleet::kGarageSize), GarageName);

class FleetGarage : public FleetFixture {};

TEST_F(FleetGarage, holdsTheEntriesTheGameNamesByIndex) {
    const auto& g = Fleet::Garage();
    // These are assertions that stop the test, because the lines below index the garage by fixed
    // constants and the loop relies on its size.
    ASSERT_GE(g.size(), 65u);
    ASSERT_EQ(Fleet::Templates().size(), g.size());
    EXPECT_EQ(g[Fleet::kCyberTruck].kind, FleetLooks::Kind::CyberTruck);
    EXPECT_EQ(g[Fleet::kCart].kind, FleetLooks::Kind::Cart);
    EXPECT_EQ(g[Fleet::kTank].kind, FleetLooks::Kind::Tank);
    // Wrapping the name in a string compares the text. Comparing the two char pointers would only
    // ask whether they share an address.
    EXPECT_EQ(std::string(g[Fleet::kDeliveryCar].name), "Delivery Car");
    EXPECT_EQ(std::string(g[Fleet::kTaxi].name), "Taxi");
    EXPECT_EQ(g[Fleet::kAeroplane].name, nullptr);
    // Every other slot is a car.
    for (size_t i = 0; i < g.size(); ++i) {
        if (static_cast<int>(i) != Fleet::kAeroplane) {
            EXPECT_NE(g[i].name, nullptr) << i;
        }
    }
}

TEST_F(FleetGarage, givesTheDirectorTheGarageAndTheOrderTemplates) {
    GameManager* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    Fleet::Give(*gm);
    ASSERT_EQ(gm->garageCars.size(), Fleet::Templates().size());
    EXPECT_EQ(gm->garageCars[Fleet::kAeroplane], nullptr);
    // Pairs each order slot the director received with the garage index it should come from, so
    // one loop can check them and a new order car needs just one more row.
    const struct {
        const Prefab* got;
        int id;
    } orders[] = {{gm->O_driftCar, Fleet::kDriftCar}, {gm->O_Lambo, Fleet::kLambo},       {gm->O_Rampy, Fleet::kRampy},
                  {gm->O_Buggati, Fleet::kBuggati},   {gm->O_Kart, Fleet::kKart},         {gm->O_Quad, Fleet::kQuad},
                  {gm->O_MuscleCar, Fleet::kMuscleCar}, {gm->O_Delorean, Fleet::kDelorean}, {gm->O_Formula, Fleet::kFormula},
                  {gm->O_Chair, Fleet::kChair},       {gm->O_Thanos, Fleet::kThanos},     {gm->O_Santa, Fleet::kSanta},
                  {gm->O_Daig, Fleet::kDaig},         {gm->O_TuKTuK, Fleet::kTukTuk}};
    for (const auto& o : orders) {
        ASSERT_NE(o.got, nullptr) << o.id;
        // Pointer equality, not likeness: the order template must be the very prefab in the garage
        // list, so both ways of getting the car lead to one template and one id.
        EXPECT_EQ(o.got, gm->garageCars[static_cast<size_t>(o.id)]);
    }
    // Every order car is its own model.
    for (const auto& a : orders) {
        for (const auto& b : orders) {
            // Compares addresses to skip an entry against itself. Two different rows must have
            // different kinds, even if their ids differ.
            if (&a != &b) {
                EXPECT_NE(Fleet::Garage()[a.id].kind, Fleet::Garage()[b.id].kind) << a.id << " " << b.id;
            }
        }
    }
    // The two-wheelers and the board are garage entries too.
    EXPECT_EQ(gm->O_Sanchez, gm->garageCars[Fleet::kSanchez]);
    EXPECT_EQ(gm->O_Cycle, gm->garageCars[Fleet::kCycle]);
    EXPECT_EQ(gm->O_Segway, gm->garageCars[Fleet::kSegway]);
    EXPECT_EQ(gm->O_Skate, gm->garageCars[Fleet::kSkate]);
    EXPECT_NE(gm->O_Sanchez, nullptr);
}

TEST_F(FleetGarage, theTankRollsOnMoreThanSixWheelsAndSteersByItsTracks) {
    GameObject* tank = Fleet::Build(Fleet::kTank, {0, 1, 0}, 0.f);
    ASSERT_NE(tank, nullptr);
    // Without this step the suspensions would still hold their values from before the presets, and
    // the steering checks in the loop below would read those.
    StepFixed();  // the suspensions take their presets at start
    VehicleParent* vp = tank->GetComponent<VehicleParent>();
    EXPECT_GT(vp->wheels.size(), 6u);
    auto* setter = tank->GetComponent<PropertyToggleSetter>();
    ASSERT_NE(setter, nullptr);
    ASSERT_NE(setter->transmission.get(), nullptr);
    EXPECT_TRUE(setter->transmission->skidSteerDrive);
    EXPECT_NE(tank->GetComponent<TrackSteer>(), nullptr);
    for (Suspension* s : tank->GetComponentsInChildren<Suspension>()) {
        EXPECT_FALSE(s->steerEnabled) << "no wheel of a tank steers";
        EXPECT_TRUE(s->skidSteerBrake);
    }
}

TEST_F(FleetGarage, theTukTukRollsOnThreeWheelsSteeringTheOneInFront) {
    GameObject* car = Fleet::Build(Fleet::kTukTuk, {0, 1, 0}, 0.f);
    ASSERT_NE(car, nullptr);
    VehicleParent* vp = car->GetComponent<VehicleParent>();
    ASSERT_EQ(vp->wheels.size(), 3u);
    // Wheels that steer are recognised by a positive steering range. Exactly one may have it, and
    // it must sit on the car's centre line within 0.1 mm, which rules out a steered wheel of a
    // side-by-side pair.
    int steered = 0;
    for (Suspension* s : car->GetComponentsInChildren<Suspension>()) {
        if (s->steerRangeMax > 0.f) {
            ++steered;
            EXPECT_NEAR(s->transform()->localPosition().x, 0.f, 1e-4f);
        }
    }
    EXPECT_EQ(steered, 1);
}

// ---- the track steering's choice ------------------------------------------------------------------

struct SteerCase {
    const char* name;
    float steer, accel, speed;
    TrackSteer::Preset want;
};

// The rows are chosen around two limits passed by the test, 0.15 for steering and 2 for speed.
// Steer 0.1 counts as centred. Steer 0.8 at speed 0.5 without throttle pivots, while 0.6 at speed
// 5 coasts. Throttle alone turns a pivot into a coast even at speed 0, and -4 coasts as well, so
// speed counts by size and not by sign.
const SteerCase kSteers[] = {
    {"centredDrivesStraight", 0.1f, 1.f, 5.f, TrackSteer::kStraight},
    {"leftAtRestPivots", -1.f, 0.f, 0.f, TrackSteer::kPivotLeft},
    {"rightAtRestPivots", 0.8f, 0.f, 0.5f, TrackSteer::kPivotRight},
    {"leftWithThrottleCoastsTheInside", -0.6f, 1.f, 0.f, TrackSteer::kCoastLeft},
    {"rightWhileRollingCoastsTheInside", 0.6f, 0.f, 5.f, TrackSteer::kCoastRight},
    {"reversingFastCoasts", -0.6f, 0.f, -4.f, TrackSteer::kCoastLeft},
};

// Needs no engine fixture: the choice is a static function of the numbers passed in.
class TrackSteerChoice : public testing::TestWithParam<SteerCase> {};

TEST_P(TrackSteerChoice, picksThePresetForTheInputs) {
    const SteerCase& c = GetParam();
    EXPECT_EQ(TrackSteer::Choose(c.steer, c.accel, c.speed, 0.15f, 2.f), c.want);
}

INSTANTIATE_TEST_SUITE_P(Table, TrackSteerChoice, testing::ValuesIn(kSteers),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- driving -------------------------------------------------------------------------------------

struct DriveCase {
    const char* name;
    int id;
    float minForward;  // metres along its heading after 3 s of full throttle from rest
};

// The distances are floors, not expected values. They are set low enough per kind, from 2 m for
// the chair and the tank to 6 m for the fast cars, that tuning can move without breaking the
// table.
const DriveCase kDrives[] = {
    {"driftCar", Fleet::kDriftCar, 6.f},  {"supercar", Fleet::kLambo, 6.f},    {"rampTruck", Fleet::kRampy, 4.f},
    {"hypercar", Fleet::kBuggati, 6.f},   {"kart", Fleet::kKart, 5.f},         {"quad", Fleet::kQuad, 5.f},
    {"muscleCar", Fleet::kMuscleCar, 6.f}, {"timeCar", Fleet::kDelorean, 5.f}, {"formula", Fleet::kFormula, 6.f},
    {"chair", Fleet::kChair, 2.f},        {"monsterTruck", Fleet::kThanos, 4.f}, {"sleigh", Fleet::kSanta, 4.f},
    {"duneBuggy", Fleet::kDaig, 5.f},     {"tukTuk", Fleet::kTukTuk, 3.f},     {"cyberTruck", Fleet::kCyberTruck, 5.f},
    {"cart", Fleet::kCart, 3.f},          {"tank", Fleet::kTank, 2.f},         {"taxi", Fleet::kTaxi, 5.f},
};

class FleetDrive : public FleetFixture, public testing::WithParamInterface<DriveCase> {};

// Parked, the car sits still and silent; handed the pedals, its engine starts and it pulls
// away straight and upright.
TEST_P(FleetDrive, pullsAwayUnderFullThrottleAndStaysUpright) {
    const DriveCase& c = GetParam();
    Ground();
    MobileInput* pedals = Pedals();
    GameObject* car = BuildAtRest(c.id, {0, 0, 0}, 30.f);
    ASSERT_NE(car, nullptr);
    VehicleParent* vp = car->GetComponent<VehicleParent>();
    MobileInputGet* in = car->GetComponent<MobileInputGet>();
    // The throttle is pressed before the bridge is enabled on purpose. The car must ignore it
    // during the settling second, which shows that a disabled bridge passes nothing on.
    pedals->SetAccel(1.f);
    StepFixed(50);  // settles on its springs; the pedals reach nothing yet
    EXPECT_FALSE(vp->engine->ignition);
    const Vector3 v = car->GetComponent<Rigidbody>()->velocity();
    // Height is left out of the speed, because the body may still be moving a little on its
    // springs.
    EXPECT_LT(Vector3(v.x, 0, v.z).magnitude(), 0.3f) << "stays put";
    // Taken after settling, so the 5 cm drop and any shuffle on landing do not count towards the
    // distance driven.
    const Vector3 from = car->transform()->position();
    const Vector3 heading = car->transform()->forward();

    in->SetEnabled(true);
    StepFixed(150);
    EXPECT_TRUE(vp->engine->ignition);
    const Vector3 moved = car->transform()->position() - from;
    // The car starts at yaw 30, so distance is measured along its heading and not along a world
    // axis. The dot product gives the part ahead, and what remains after removing it is the drift,
    // height change included. With a heading of (0.5, 0, 0.866) and a move of (3, 0, 8), that is
    // about 8.4 m ahead and 1.4 m aside.
    const float forward = Vector3::Dot(moved, heading);
    const float lateral = (moved - heading * forward).magnitude();
    std::printf("%s: %.1f m ahead, %.2f m aside, %.1f m/s\n", c.name, forward, lateral, vp->localVelocity.z);
    EXPECT_GT(forward, c.minForward);
    // The allowance grows with distance but never falls below 1.2 m. The two meet at 8 m: a car
    // that covers 5 m may drift 1.2 m, one that covers 20 m may drift 3 m.
    EXPECT_LT(lateral, std::max(1.2f, forward * 0.15f)) << "pulls straight";
    // The y part of the up vector is the cosine of the tilt, so 0.95 allows a lean of about 18
    // degrees.
    EXPECT_GT(car->transform()->up().y, 0.95f) << "upright";
    EXPECT_LT(std::fabs(car->transform()->position().y - from.y), 0.5f) << "on the ground, not flying";
}

INSTANTIATE_TEST_SUITE_P(Table, FleetDrive, testing::ValuesIn(kDrives),
                         [](const auto& info) { return std::string(info.param.name); });

class FleetHandling : public FleetFixture {};

// The order cars are not one car in many bodies: from rest, three seconds of full throttle
// take them distinctly different distances.
TEST_F(FleetHandling, theOrderCarsPullAwayDifferently) {
    Ground();
    MobileInput* pedals = Pedals();
    pedals->SetAccel(1.f);
    const int ids[] = {Fleet::kDriftCar, Fleet::kLambo, Fleet::kRampy, Fleet::kBuggati, Fleet::kKart, Fleet::kQuad,
                       Fleet::kMuscleCar, Fleet::kDelorean, Fleet::kFormula, Fleet::kChair, Fleet::kThanos,
                       Fleet::kSanta, Fleet::kDaig, Fleet::kTukTuk};
    std::vector<GameObject*> cars;
    // The cars stand 8 m apart along x and face +z, side by side in separate lanes. They cannot
    // hold each other up, and the distance driven is simply the change in z.
    for (size_t i = 0; i < std::size(ids); ++i) cars.push_back(BuildAtRest(ids[i], {static_cast<float>(i) * 8.f, 0, 0}, 0.f));
    StepFixed(50);
    std::vector<float> start;
    // No step runs inside this loop, so the cars are released at the same moment and have the same
    // three seconds, whatever their order in the list.
    for (GameObject* c : cars) {
        start.push_back(c->transform()->position().z);
        c->GetComponent<MobileInputGet>()->SetEnabled(true);
    }
    StepFixed(150);
    std::vector<float> dist;
    for (size_t i = 0; i < cars.size(); ++i) dist.push_back(cars[i]->transform()->position().z - start[i]);
    std::vector<float> sorted = dist;
    std::sort(sorted.begin(), sorted.end());
    // Counts groups in the sorted distances: it starts at one and adds one for each gap wider than
    // 0.3 m. Distances of 5.0, 5.2, 5.4 and 6.0 have one such gap and give 2. Neighbours closer
    // than that merge, so 10 of the 14 cars must be clearly apart.
    int distinct = 1;
    for (size_t i = 1; i < sorted.size(); ++i) distinct += sorted[i] - sorted[i - 1] > 0.3f ? 1 : 0;
    EXPECT_GE(distinct, 10) << "most pull away at a pace of their own";
    EXPECT_GT(sorted.back(), sorted.front() * 2.f) << "the quickest leaves the slowest far behind";
}

// Standing still with the steering full over, the tank spins on its tracks about its middle.
TEST_F(FleetHandling, theTankTurnsOnTheSpot) {
    Ground();
    MobileInput* pedals = Pedals();
    GameObject* tank = BuildAtRest(Fleet::kTank, {0, 0, 0}, 0.f);
    StepFixed(50);
    const Vector3 from = tank->transform()->position();
    const float yaw0 = tank->transform()->eulerAngles().y;
    // Steering alone, with the throttle left at zero: this is the pivot case of the track
    // steering. Any throttle would make the tank coast on the inside track and travel in an arc.
    pedals->SetSteer(1.f);
    tank->GetComponent<MobileInputGet>()->SetEnabled(true);
    StepFixed(200);
    // DeltaAngle gives the shortest signed turn, so a yaw passing through 360 does not upset it:
    // from 350 to 20 reads as 30. Right is positive. A turn beyond half a circle would read as
    // negative, 200 becoming -160, so the four second run has to stay below that.
    const float turned = Mathf::DeltaAngle(yaw0, tank->transform()->eulerAngles().y);
    const Vector3 moved = tank->transform()->position() - from;
    std::printf("tank: turned %.1f degrees, moved %.2f m\n", turned, Vector3(moved.x, 0, moved.z).magnitude());
    EXPECT_GT(turned, 25.f) << "turns right";
    EXPECT_LT(Vector3(moved.x, 0, moved.z).magnitude(), 1.5f) << "on the spot";
    EXPECT_GT(tank->transform()->up().y, 0.97f);
}

// The chair's own animator leans the seat, and the rider in it, back while the nitro is held.
TEST_F(FleetHandling, theChairLeansBackWithTheNitro) {
    Ground();
    MobileInput* pedals = Pedals();
    GameObject* chair = BuildAtRest(Fleet::kChair, {0, 0, 0}, 0.f);
    MobileInputGet* in = chair->GetComponent<MobileInputGet>();
    ASSERT_NE(in->pewChair.get(), nullptr);
    EXPECT_TRUE(HasParameter(*in->pewChair, "Lean", AnimatorControllerParameterType::Bool));
    Transform* seat = chair->transform()->Find("Seat Pivot");
    ASSERT_NE(seat, nullptr);
    EXPECT_TRUE(in->man->transform()->IsChildOf(seat)) << "the rider leans with the seat";
    in->SetEnabled(true);
    in->ShowDriver(true);
    StepFixed(30);
    // Euler angles may be reported between 0 and 360, so a seat leaning back 20 degrees can read
    // 340. DeltaAngle from zero turns that into -20, which lets the checks use a signed limit;
    // negative is the backward lean.
    EXPECT_NEAR(Mathf::DeltaAngle(0.f, seat->localEulerAngles().x), 0.f, 1.f);
    pedals->SetBoost(true);
    StepFixed(30);
    EXPECT_TRUE(in->pewChair->GetBool("Lean"));
    EXPECT_LT(Mathf::DeltaAngle(0.f, seat->localEulerAngles().x), -15.f);
    // The release is checked as well as the press: the seat must come back to within a degree of
    // level, and it gets 40 steps for that against 30 for the lean.
    pedals->SetBoost(false);
    StepFixed(40);
    EXPECT_NEAR(Mathf::DeltaAngle(0.f, seat->localEulerAngles().x), 0.f, 1.f);
}

// The seated driver's graph: steering past a third turns the hands, the nitro pushes back.
TEST_F(FleetHandling, theDriverSteersAndBracesByTheBridge) {
    Ground();
    MobileInput* pedals = Pedals();
    GameObject* car = BuildAtRest(0, {0, 0, 0}, 0.f);
    MobileInputGet* in = car->GetComponent<MobileInputGet>();
    StepFixed(30);
    in->SetEnabled(true);
    in->ShowDriver(true);
    Animator* a = in->manAnim.get();
    ASSERT_NE(a, nullptr);
    StepFixed(40);  // lands on its springs: airborne, the driver braces
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Sit"));
    pedals->SetSteer(-1.f);
    StepFixed(40);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("SteerLeft"));
    // Goes from full left straight to full right without centring, so the graph must be able to
    // cross from one steering state to the other.
    pedals->SetSteer(1.f);
    StepFixed(40);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("SteerRight"));
    // The steering is still held at full right here, so the Boost state has to win over SteerRight
    // and not merely follow from Sit.
    pedals->SetBoost(true);
    StepFixed(20);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Boost"));
}

// ---- the ignition --------------------------------------------------------------------------------

TEST_F(FleetHandling, theEngineRunsOnlyWhileSomeoneDrives) {
    Ground();
    Pedals();
    GameObject* car = BuildAtRest(2, {0, 0, 0}, 0.f);
    Motor* engine = car->GetComponent<VehicleParent>()->engine.get();
    AudioSource* loop = engine->gameObject()->GetComponent<AudioSource>();
    MobileInputGet* in = car->GetComponent<MobileInputGet>();
    StepFixed(10);
    EXPECT_FALSE(engine->ignition);
    EXPECT_FALSE(loop->isPlaying());
    in->SetEnabled(true);
    // Two steps are allowed for the engine to follow the bridge in either direction. The sound is
    // checked along with the ignition, because the two are separate switches that must move
    // together.
    StepFixed(2);
    EXPECT_TRUE(engine->ignition);
    EXPECT_TRUE(loop->enabled());
    EXPECT_TRUE(loop->isPlaying());
    in->SetEnabled(false);
    StepFixed(2);
    EXPECT_FALSE(engine->ignition);
    EXPECT_FALSE(loop->isPlaying());
}

// ---- parked cars ------------------------------------------------------------------------------------

using namespace WorldLayout;

// Distance from v to the nearest street centre line of the grid, and that line's coordinate.
float ToLine(float v, float v0, float& line) {
    const float k = std::round((v - v0) / kCityPitch);
    line = v0 + k * kCityPitch;
    return std::fabs(v - line);
}

TEST(ParkedCarSpots, standAtTheKerbMidBlockClearOfTheAvenuesAndTheStrips) {
    const auto& spots = ParkedCars::Spots();
    EXPECT_GE(spots.size(), 20u);
    int onAvenues = 0;
    for (const auto& s : spots) {
        float lineX = 0, lineZ = 0;
        const float dx = ToLine(s.pos.x, kCityX0, lineX), dz = ToLine(s.pos.z, kCityZ0, lineZ);
        // A spot belongs to the street whose centre line is nearer. That distance is then the
        // offset across the road, and the other one tells how far along the block the spot lies,
        // measured from the nearest crossing street.
        const bool ns = dx < dz;  // beside a north-south street
        const float off = ns ? dx : dz, along = ns ? dz : dx;
        EXPECT_GT(off, 3.5f) << "out of the traffic lane";
        EXPECT_LT(off, kRoadWidth * 0.5f - 0.8f) << "on the road, not the pavement";
        EXPECT_GT(along, 20.f) << "clear of the crossing";
        EXPECT_NEAR(s.pos.y, Fleet::RestHeight(FleetLooks::Get(Fleet::Garage()[s.garageId].kind)) + 0.05f, 1e-4f);
        // Facing the way the kerb's lane runs (right-hand traffic).
        const float side = ns ? s.pos.x - lineX : s.pos.z - lineZ;
        // Yaw 0 faces +z and 90 faces +x. On a north-south street the east side faces north and
        // the west side south; on an east-west street the south side faces east and the north side
        // west.
        const float wantYaw = ns ? (side > 0 ? 0.f : 180.f) : (side < 0 ? 90.f : 270.f);
        EXPECT_NEAR(s.yaw, wantYaw, 1e-3f);
        if ((ns && lineX == 0.f) || (!ns && lineZ == -175.f)) ++onAvenues;
        for (int n = 0; n < CityDistricts::SpikeStripCount(); ++n) {
            EXPECT_GT(Vector3::Distance(s.pos, CityDistricts::SpikeStripSpot(n)), 30.f) << "a spike strip's street";
        }
        // Shared streets are laid in halves: the car goes with the district under it.
        auto block = [](float v, float v0) {
            // Gives the index of the block between two streets. There is one block fewer than
            // there are streets, hence the upper bound of kCityStreets - 2. A spot on the outer
            // kerb of the first street floors to -1 and is clamped back to block 0; the far edge
            // works the same way.
            return std::clamp(static_cast<int>(std::floor((v - v0) / kCityPitch)), 0, kCityStreets - 2);
        };
        EXPECT_EQ(s.district, CityDistricts::DistrictOf(block(s.pos.x, kCityX0), block(s.pos.z, kCityZ0)))
            << "placed with the district that lays the road under it";
        EXPECT_NE(Fleet::Garage()[s.garageId].name, nullptr);
    }
    EXPECT_EQ(onAvenues, 1) << "only the one by the start, at the kerb";
    for (size_t a = 0; a < spots.size(); ++a) {
        // Starting b after a visits each pair once and never compares a spot with itself, whose
        // distance of 0 would fail.
        for (size_t b = a + 1; b < spots.size(); ++b) EXPECT_GT(Vector3::Distance(spots[a].pos, spots[b].pos), 10.f);
    }
}

class ParkedCarsInTheCity : public FleetFixture {};

// The centre district's cars settle on its real streets where they were put: upright, on
// the road, their bridges off and their engines silent.
TEST_F(ParkedCarsInTheCity, settleUprightOnTheRoadAndStaySilent) {
    VehicleGlobals::Build(true);
    CityDistricts::Build(CityDistricts::District::Centre);
    const auto cars = ParkedCars::Place(CityDistricts::District::Centre);
    ASSERT_GE(cars.size(), 8u);
    std::vector<Vector3> from;
    for (GameObject* c : cars) from.push_back(c->transform()->position());
    // Two seconds for the cars to drop onto their springs and come to rest. The start positions
    // were copied beforehand, since the comparison below needs where they were placed.
    StepFixed(100);
    for (size_t i = 0; i < cars.size(); ++i) {
        GameObject* c = cars[i];
        const Vector3 p = c->transform()->position();
        SCOPED_TRACE(c->name());
        EXPECT_GT(c->transform()->up().y, 0.99f);
        EXPECT_LT(Vector3(p.x - from[i].x, 0, p.z - from[i].z).magnitude(), 0.3f) << "stays where it was parked";
        VehicleParent* vp = c->GetComponent<VehicleParent>();
        // Every wheel must touch the ground, so a car with one wheel over a kerb or a gap fails
        // even if it looks level.
        EXPECT_EQ(vp->groundedWheels, static_cast<int>(vp->wheels.size()));
        // Under the car, past its own body, lies the road at street level.
        bool road = false;
        // The ray starts 3 m above the car and so meets its own body first. That is why all the
        // hits are gathered and the car's own parts skipped; the remaining ones must include a
        // surface within 5 cm of y = 0.
        for (const RaycastHit& h : Physics::RaycastAll(p + Vector3(0, 3, 0), Vector3::down, 10.f)) {
            if (h.transform && !h.transform->IsChildOf(c->transform()) && std::fabs(h.point.y) < 0.05f) road = true;
        }
        EXPECT_TRUE(road);
        EXPECT_FALSE(c->GetComponent<MobileInputGet>()->enabled());
        EXPECT_FALSE(vp->engine->ignition);
        EXPECT_FALSE(vp->engine->gameObject()->GetComponent<AudioSource>()->isPlaying());
    }
}

// A parked car stops costing anything once it has settled: its body holds still as a
// kinematic one with the driving parts off. The pedals wake it and it drives at once; left
// at rest it sleeps again; a knock from a moving body wakes it too.
TEST_F(ParkedCarsInTheCity, sleepAtRestAndWakeToThePedalsOrAKnock) {
    VehicleGlobals::Build(true);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({400, 1, 400}); });
    MobileInput* pedals = Pedals();
    std::vector<GameObject*> cars;
    for (int k = 0; k < 2; ++k) {
        GameObject* car = BuildAtRest(0, {k * 10.f, 0, 0}, 0.f);
        // The sleeper is given the bridge and the body of its own car. It works from these two:
        // the bridge wakes it for a driver, and the body is what it holds still.
        car->AddComponent<ParkedCarSleep>([&](ParkedCarSleep& z) {
            z.input = car->GetComponent<MobileInputGet>();
            z.rb = car->GetComponent<Rigidbody>();
        });
        cars.push_back(car);
    }
    StepFixed(120);
    for (GameObject* car : cars) {
        ASSERT_TRUE(car->GetComponent<ParkedCarSleep>()->asleep());
        EXPECT_TRUE(car->GetComponent<Rigidbody>()->isKinematic());
        EXPECT_FALSE(car->GetComponent<VehicleParent>()->enabled());
        for (Wheel* w : car->GetComponentsInChildren<Wheel>()) EXPECT_FALSE(w->enabled());
    }
    const float restY = cars[0]->transform()->position().y;
    StepFixed(50);
    // Practically exact equality is right here, because a kinematic body is not moved by gravity
    // or springs. A car still simulating would show tiny changes over the second.
    EXPECT_FLOAT_EQ(cars[0]->transform()->position().y, restY) << "holds its resting pose";

    // The pedals.
    pedals->SetAccel(1.f);
    cars[0]->GetComponent<MobileInputGet>()->SetEnabled(true);
    const float z0 = cars[0]->transform()->position().z;
    // A single step must be enough to wake. A longer delay would swallow the driver's first press
    // of the throttle.
    StepFixed(1);
    EXPECT_FALSE(cars[0]->GetComponent<ParkedCarSleep>()->asleep());
    EXPECT_FALSE(cars[0]->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(cars[0]->GetComponent<VehicleParent>()->enabled());
    StepFixed(100);
    EXPECT_GT(cars[0]->transform()->position().z - z0, 5.f);
    // Left standing, it goes back to sleep.
    pedals->SetAccel(0.f);
    pedals->SetEbrake(1.f);  // pulled up on the handbrake
    StepFixed(150);
    // Sleep needs the car both at rest and without a driver. It is first braked for three seconds,
    // then the bridge is switched off and its drive input cleared, and only after that does the
    // wait for sleep begin.
    cars[0]->GetComponent<MobileInputGet>()->SetEnabled(false);
    cars[0]->GetComponent<MobileInputGet>()->ResetDriveInput();
    StepFixed(100);
    EXPECT_TRUE(cars[0]->GetComponent<ParkedCarSleep>()->asleep());

    // A knock: a crate thrown at the other car.
    GameObject* crate = GameObject::Create("Crate");
    // The crate starts 3 m to the side of the second car, with its centre 0.3 m above the car's
    // origin, and flies towards it along +x. At 8 m/s it could cover 6.4 m in the 40 steps that
    // follow, so it has time to reach the car and the sleeper has time to react.
    crate->transform()->SetPosition(cars[1]->transform()->position() + Vector3(-3.f, 0.3f, 0));
    crate->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.6f, 0.6f, 0.6f}); });
    crate->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetMass(80.f); })->SetVelocity({8.f, 0, 0});
    StepFixed(40);
    EXPECT_FALSE(cars[1]->GetComponent<ParkedCarSleep>()->asleep()) << "woken by the crate";
    EXPECT_FALSE(cars[1]->GetComponent<Rigidbody>()->isKinematic());
}

// The spawner builds a district's cars into the base scene once, when the district first
// streams in, so they outlive the district.
TEST_F(ParkedCarsInTheCity, areBuiltOnceIntoTheBaseSceneWhenTheirDistrictLoads) {
    constexpr int kDistrictIndex = 930;
    // The builder runs again on each load of the scene, so the second load further down is a true
    // repeat of the first. It lays flat ground under the parking spots in place of the real
    // streets.
    SceneManager::RegisterScene(kDistrictIndex, "Fleet Test District", [] {
        VehicleGlobals::Build(true);
        GameObject* go = GameObject::Create("Flat");
        go->transform()->SetPosition({0, -0.5f, -175.f});
        go->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({900, 1, 900}); });
    });
    // Remembered before the district is loaded, so that it can be compared with the scene the cars
    // end up in.
    const Scene base = SceneManager::GetActiveScene();
    GameObject::Create("Parked Cars")->AddComponent<ParkedCarSpawner>([](ParkedCarSpawner& p) {
        p.districtScenes = {"Fleet Test District"};  // stands in for the centre
    });
    // Counts input bridges, since each car built here carries one. Inactive objects are included,
    // so a car that was merely hidden would still be counted.
    auto countCars = [] {
        int n = 0;
        for (MobileInputGet* in : Object::FindObjectsOfType<MobileInputGet>(true)) n += in ? 1 : 0;
        return n;
    };
    EXPECT_EQ(countCars(), 0);
    SceneManager::LoadScene(kDistrictIndex, LoadSceneMode::Additive);
    StepFixed(3);
    // The expected number is worked out from the spot list, so adding or moving a parking spot
    // does not break this test.
    int centre = 0;
    for (const auto& s : ParkedCars::Spots()) centre += s.district == CityDistricts::District::Centre ? 1 : 0;
    ASSERT_EQ(countCars(), centre);
    for (MobileInputGet* in : Object::FindObjectsOfType<MobileInputGet>(true)) {
        EXPECT_TRUE(in->gameObject()->scene() == base) << "kept by the base scene";
    }
    // Unload and reload check two different things. The count must not fall when the district
    // goes, which shows the cars do not belong to it, and must not rise when it comes back, which
    // shows the spawner remembers what it has built.
    SceneManager::UnloadSceneAsync(kDistrictIndex);
    StepFixed(3);
    EXPECT_EQ(countCars(), centre);
    SceneManager::LoadScene(kDistrictIndex, LoadSceneMode::Additive);
    StepFixed(3);
    EXPECT_EQ(countCars(), centre) << "never twice";
}

// ---- the line-up ---------------------------------------------------------------------------------

TEST(FleetPreviewScenes, lineUpEveryOrderCarAndTheGaragesSpecials) {
    int n = 0;
    const int* orders = FleetPreview::OrderIds(n);
    EXPECT_EQ(n, 14);
    for (int i = 0; i < n; ++i) EXPECT_NE(Fleet::Garage()[orders[i]].name, nullptr);
    // The length of the list comes back through n, and this call overwrites the first one. The
    // loop over the order cars has to be finished before it, or it would run to the wrong length.
    const int* garage = FleetPreview::GarageIds(n);
    for (int want : {Fleet::kCyberTruck, Fleet::kCart, Fleet::kTank, Fleet::kDeliveryCar, Fleet::kTaxi}) {
        EXPECT_NE(std::find(garage, garage + n, want), garage + n) << want;
    }
}

}  // namespace
