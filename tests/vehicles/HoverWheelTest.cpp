#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "director/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/HoverMotor.h"
#include "vehicles/HoverSteer.h"
#include "vehicles/HoverWheel.h"
#include "vehicles/VehicleFixture.h"
#include "vehicles/VehicleParent.h"

namespace {

// A hover rig: a 1 kg body without gravity, its root, and hover wheels placed as asked (each
// facing out of its side like a suspension). With gravity off and the wheel at the centre of
// mass, one step's velocity change is exactly the wheel's acceleration × the step.
struct HoverRig {
    GameObject* root = nullptr;
    Rigidbody* rb = nullptr;
    VehicleParent* vp = nullptr;
    std::vector<HoverWheel*> wheels;
};

struct PodSpot {
    Vector3 at;
    bool left = true;
};

HoverRig BuildHover(Vector3 pos, std::initializer_list<PodSpot> pods, bool gravity,
                    const std::function<void(HoverWheel&)>& tune = {}) {
    HoverRig r;
    r.root = GameObject::Create("Hover Rig");
    r.root->transform()->SetPosition(pos);
    r.rb = r.root->AddComponent<Rigidbody>([&](Rigidbody& b) {
        b.SetMass(1.f);
        b.SetUseGravity(gravity);
        b.SetDrag(0.f);
        b.SetAngularDrag(0.f);
    });
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(r.root->transform(), false);
    body->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({1.6f, 0.3f, 3.f}); });
    int i = 0;
    for (const PodSpot& p : pods) {
        GameObject* go = GameObject::Create("Pod " + std::to_string(i++));
        go->transform()->SetParent(r.root->transform(), false);
        go->transform()->SetLocalPosition(p.at);
        go->transform()->SetLocalEulerAngles({0, p.left ? -90.f : 90.f, 0});
        r.wheels.push_back(go->AddComponent<HoverWheel>([&](HoverWheel& w) {
            w.hoverDistance = 1.f;
            w.floatForce = 2.f;
            w.doFloat = true;
            if (tune) tune(w);
        }));
    }
    r.vp = r.root->AddComponent<VehicleParent>([&](VehicleParent& v) {
        v.hover = true;
        for (HoverWheel* w : r.wheels) v.hoverWheels.push_back(w);
    });
    // The body's mass sits at the root, where a lone pod hangs: no turn from its push.
    r.rb->SetCenterOfMass(Vector3::zero);
    return r;
}

class HoverWheelTest : public VehicleFixture {};

// ---- ground contact ---------------------------------------------------------------------------

TEST_F(HoverWheelTest, withNoGroundInReachItReportsTheFullDistanceAndPushesNothing) {
    Ground();
    HoverRig r = BuildHover({0, 5, 0}, {{{0, 0, 0}}}, false);
    r.rb->SetVelocity({0, 0, 3.f});
    StepFixed();
    const HoverWheel& w = *r.wheels[0];
    EXPECT_FALSE(w.grounded);
    EXPECT_FALSE(w.contactPoint.grounded);
    EXPECT_EQ(w.contactPoint.distance, w.hoverDistance);
    EXPECT_EQ(w.compression, 1.f);
    EXPECT_EQ(w.contactPoint.normal, w.upDir);
    EXPECT_EQ(w.contactPoint.relativeVelocity, Vector3::zero);
    EXPECT_LT(Vector3::Distance(r.rb->velocity(), {0, 0, 3.f}), 1e-5f) << "no float, drive or grip";
}

TEST_F(HoverWheelTest, neverTakesItsOwnVehicleForGround) {
    Ground();
    HoverRig r = BuildHover({0, 5, 0}, {{{0, 0, 0}}}, false);
    // A skid of the vehicle's own right under the pod, well inside its reach.
    GameObject* skid = GameObject::Create("Skid");
    skid->transform()->SetParent(r.root->transform(), false);
    skid->transform()->SetLocalPosition({0, -0.6f, 0});
    skid->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.5f, 0.1f, 0.5f}); });
    StepFixed();
    EXPECT_FALSE(r.wheels[0]->grounded);
    r.root->transform()->SetPosition({0, 0.5f, 0});
    StepFixed();
    EXPECT_TRUE(r.wheels[0]->grounded) << "the road below is ground";
    EXPECT_NEAR(r.wheels[0]->contactPoint.distance, 0.5f, 0.01f);
}

// ---- the float and drive forces ---------------------------------------------------------------

struct ForceCase {
    const char* name;
    bool left;                                // which side the pod faces
    Vector3 velocity;                         // the body's, at the start of the step
    std::function<void(HoverRig&)> setup;     // wheel and input values
    Vector3 expected;                         // acceleration, m/s²
};

// A pod 0.5 m above the road with a 1 m reach (compression 0.5), float force 2 on a linear
// curve: at rest it lifts at 2 × (1 − 0.5) = 1 m/s². The drive and grip are scaled by
// 1 − compression = 0.5.
const ForceCase kForces[] = {
    {"floatsByTheCurveOfItsCompression", true, {}, [](HoverRig&) {}, {0, 1.f, 0}},
    {"raisesTheCurveToItsExponent", true, {}, [](HoverRig& r) { r.wheels[0]->floatExponent = 2.f; }, {0, 0.5f, 0}},
    {"dampsRisingAlongTheGroundNormal", true, {0, 0.5f, 0},
     [](HoverRig& r) { r.wheels[0]->floatDampening = 1.f; }, {0, 0.f, 0}},
    // Rising at 3 m/s counts as 1: 2 × (0.5 − 1), not 2 × (0.5 − 3).
    {"dampingIsClampedToOneMetrePerSecond", true, {0, 3.f, 0},
     [](HoverRig& r) { r.wheels[0]->floatDampening = 1.f; }, {0, -1.f, 0}},
    // Sinking at 0.5 m/s inside the buffer: 2 × curve(0.5 / 0.8) × 0.5 more, upward.
    {"bufferPushesUpWhenSinkingInsideIt", true, {0, -0.5f, 0},
     [](HoverRig& r) { r.wheels[0]->bufferDistance = 0.8f; }, {0, 1.f + 0.625f, 0}},
    {"bufferDoesNothingWhileRising", true, {0, 0.5f, 0},
     [](HoverRig& r) { r.wheels[0]->bufferDistance = 0.8f; }, {0, 1.f, 0}},
    // Drive: clamp(targetSpeed) × targetForce along the car's nose, from either side.
    {"leftPodDrivesForward", true, {}, [](HoverRig& r) {
         r.wheels[0]->targetSpeed = 40.f;
         r.wheels[0]->targetForce = 3.f;
     }, {0, 1.f, 1.5f}},
    {"rightPodDrivesForward", false, {}, [](HoverRig& r) {
         r.wheels[0]->targetSpeed = 40.f;
         r.wheels[0]->targetForce = 3.f;
     }, {0, 1.f, 1.5f}},
    {"negativeTargetSpeedDrivesBack", false, {}, [](HoverRig& r) {
         r.wheels[0]->targetSpeed = -0.5f;
         r.wheels[0]->targetForce = 2.f;
     }, {0, 1.f, -0.5f}},
    // The brake works at least as hard as at 5 m/s: 1 × 5, scaled by 0.5, against the motion.
    {"brakesAgainstForwardMotion", true, {0, 0, 2.f}, [](HoverRig& r) { r.vp->brakeInput = 1.f; },
     {0, 1.f, -2.5f}},
    {"handbrakeTakesItsOwnForce", false, {0, 0, 2.f}, [](HoverRig& r) { r.vp->ebrakeInput = 1.f; },
     {0, 1.f, -5.f}},
    {"gripsAgainstSidewaysMotion", true, {1.f, 0, 0}, [](HoverRig& r) { r.wheels[0]->sideFriction = 2.f; },
     {-1.f, 1.f, 0}},
    // Steering pushes to the right for a positive rate, whichever side the pod is on.
    {"leftPodSteersRight", true, {}, [](HoverRig& r) {
         r.wheels[0]->steerRate = 1.f;
         r.wheels[0]->steerFactor = 2.f;
     }, {1.f, 1.f, 0}},
    {"rightPodSteersRight", false, {}, [](HoverRig& r) {
         r.wheels[0]->steerRate = 1.f;
         r.wheels[0]->steerFactor = 2.f;
     }, {1.f, 1.f, 0}},
};

void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }

class HoverForces : public VehicleFixture, public testing::WithParamInterface<ForceCase> {};

TEST_P(HoverForces, pushAsTheirRuleSays) {
    const ForceCase& c = GetParam();
    Ground();
    HoverRig r = BuildHover({0, 0.5f, 0}, {{{0, 0, 0}, c.left}}, false);
    StepFixed();  // starts, finds the ground; the root orients its normal frame
    r.rb->SetVelocity(c.velocity);
    r.rb->SetAngularVelocity(Vector3::zero);
    r.root->transform()->SetPosition({0, 0.5f, 0});
    c.setup(r);
    // The root writes its inputs from nobody here; keep the brakes as the case set them.
    StepFixed();
    const Vector3 accel = (r.rb->velocity() - c.velocity) / kStep;
    EXPECT_NEAR(accel.x, c.expected.x, 0.02f);
    EXPECT_NEAR(accel.y, c.expected.y, 0.02f);
    EXPECT_NEAR(accel.z, c.expected.z, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Table, HoverForces, testing::ValuesIn(kForces),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- engine, health and the slider ------------------------------------------------------------

struct Hovercraft {
    HoverRig rig;
    HoverMotor* motor = nullptr;
};

// A 4-pod hovercraft with gravity and its engine, resting at its float height.
Hovercraft BuildCraft(Vector3 at) {
    Hovercraft h;
    h.rig = BuildHover(at, {{{-0.8f, 0, 1.3f}, true}, {{0.8f, 0, 1.3f}, false}, {{-0.8f, 0, -1.3f}, true}, {{0.8f, 0, -1.3f}, false}},
                       true, [](HoverWheel& w) {
                           w.hoverDistance = 1.5f;
                           w.floatForce = 8.f;
                           w.floatDampening = 0.6f;
                       });
    GameObject* e = GameObject::Create("Engine");
    e->transform()->SetParent(h.rig.root->transform(), false);
    h.motor = e->AddComponent<HoverMotor>([&](HoverMotor& m) {
        for (HoverWheel* w : h.rig.wheels) m.wheels.push_back(w);
    });
    h.rig.vp->engine = h.motor;
    return h;
}

struct HealthCase {
    const char* name;
    float health;
    bool floats;
};

const HealthCase kHealth[] = {{"aLiveEngineFloats", 1.f, true}, {"aDeadEngineSinks", 0.f, false}};

class HoverHealth : public VehicleFixture, public testing::WithParamInterface<HealthCase> {};

TEST_P(HoverHealth, decidesWhetherThePodsFloat) {
    Ground();
    Hovercraft h = BuildCraft({0, 1.f, 0});
    h.motor->health = GetParam().health;
    StepFixed(150);
    for (const HoverWheel* w : h.rig.wheels) EXPECT_EQ(w->doFloat, GetParam().floats);
    const float bottom = h.rig.root->transform()->position().y - 0.15f;  // the body box's underside
    if (GetParam().floats) {
        EXPECT_GT(bottom, 0.5f) << "held up on the pods";
    } else {
        EXPECT_LT(bottom, 0.05f) << "resting on the road";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HoverHealth, testing::ValuesIn(kHealth),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HoverWheelTest, theSliderSetsTheHeightAtOnceAndLeavesTheBufferAsStartCutIt) {
    Ground();
    HoverRig r = BuildHover({0, 1.f, 0}, {{{0, 0, 0}}, {{0.5f, 0, 0}, false}}, false,
                            [](HoverWheel& w) { w.bufferDistance = 3.f; });
    StepFixed();
    EXPECT_EQ(r.wheels[0]->bufferDistance, 1.f) << "cut to the hover distance at start";
    GameManager* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    for (HoverWheel* w : r.wheels) gm->hoverWheels.push_back(w);
    gm->SetHoverHeight(2.5f);
    for (const HoverWheel* w : r.wheels) {
        EXPECT_EQ(w->hoverDistance, 2.5f);
        EXPECT_EQ(w->bufferDistance, 1.f) << "never recut";
    }
    gm->SetHoverHeight(0.4f);
    StepFixed();
    EXPECT_EQ(r.wheels[0]->bufferDistance, 1.f);
    EXPECT_EQ(r.wheels[0]->contactPoint.distance, 0.4f) << "the ray is the new height long";
}

TEST_F(HoverWheelTest, theEngineSetsEveryPodsTargetsAndBoostsWithNegativeThrottleToo) {
    Ground();
    Hovercraft h = BuildCraft({0, 1.f, 0});
    StepFixed();
    VehicleParent& vp = *h.rig.vp;
    vp.SetAccel(-1.f);
    StepFixed();
    const float plainSpeed = h.rig.wheels[0]->targetSpeed, plainForce = h.rig.wheels[0]->targetForce;
    EXPECT_LT(plainSpeed, 0.f) << "reverses";
    EXPECT_NEAR(plainSpeed, -50.f, 1e-3f) << "full input × the force curve's top speed";
    EXPECT_GT(plainForce, 0.f);
    vp.boostButton = true;
    vp.SetAccel(-1.f);
    StepFixed();
    ASSERT_TRUE(h.motor->boosting) << "a hover car boosts in reverse";
    for (const HoverWheel* w : h.rig.wheels) {
        EXPECT_LT(w->targetSpeed, plainSpeed) << "faster backwards";
        EXPECT_GT(w->targetForce, plainForce);
    }
    h.motor->ignition = false;
    StepFixed();
    for (const HoverWheel* w : h.rig.wheels) {
        EXPECT_EQ(w->targetSpeed, 0.f);
        EXPECT_EQ(w->targetForce, 0.f);
        EXPECT_FALSE(w->doFloat);
    }
}

TEST_F(HoverWheelTest, theRootCountsGroundedPodsAndAveragesTheirNormals) {
    Ground();
    Hovercraft h = BuildCraft({0, 1.f, 0});
    StepFixed(2);
    EXPECT_EQ(h.rig.vp->groundedWheels, 4);
    EXPECT_LT(Vector3::Distance(h.rig.vp->wheelNormalAverage, Vector3::up), 1e-4f);
    h.rig.root->transform()->SetPosition({0, 30.f, 0});
    StepFixed(2);
    EXPECT_EQ(h.rig.vp->groundedWheels, 0);
}

// ---- steering and the visible tilt ------------------------------------------------------------

TEST_F(HoverWheelTest, steeringPushesTheSteeredPodsAndTheirNozzlesTiltAway) {
    Ground();
    Hovercraft h = BuildCraft({0, 1.f, 0});
    std::vector<Transform*> pods;
    for (HoverWheel* w : h.rig.wheels) {
        GameObject* v = GameObject::Create("Nozzle");
        v->transform()->SetParent(w->transform(), false);
        w->visualWheel = v->transform();
        pods.push_back(v->transform());
    }
    GameObject* col = GameObject::Create("Hover Steering");
    col->transform()->SetParent(h.rig.root->transform(), false);
    HoverSteer* steer = col->AddComponent<HoverSteer>([&](HoverSteer& s) {
        s.steerRate = 2.f;
        s.steeredWheels = {h.rig.wheels[0], h.rig.wheels[1]};
        s.rotate = true;
        s.maxDegreesRotation = 30.f;
    });
    h.rig.root->GetComponent<Rigidbody>()->SetIsKinematic(true);  // hold it still: the tilt is all we watch
    StepFixed();
    h.rig.vp->SetSteer(1.f);
    StepFixed(60);
    EXPECT_NEAR(steer->steerAmount, 1.f, 1e-4f) << "full strength at rest";
    EXPECT_NEAR(h.rig.wheels[0]->steerRate, 2.f, 1e-4f);
    EXPECT_NEAR(h.rig.wheels[1]->steerRate, 2.f, 1e-4f);
    EXPECT_EQ(h.rig.wheels[2]->steerRate, 0.f) << "the rear pair is not steered";
    EXPECT_GT(steer->steerRot, 25.f);
    EXPECT_NEAR(col->transform()->localEulerAngles().z, steer->steerRot, 0.01f);
    // The steered nozzles lean out to the left, blowing the car to the right; the rear ones
    // hang straight down.
    for (int i = 0; i < 2; ++i) {
        const Vector3 nozzle = pods[i]->forward();
        EXPECT_LT(nozzle.x, -0.2f) << i;
        EXPECT_LT(nozzle.y, -0.5f) << i;
    }
    for (int i = 2; i < 4; ++i) EXPECT_LT(Vector3::Distance(pods[i]->forward(), Vector3::down), 0.05f) << i;
}

}  // namespace
