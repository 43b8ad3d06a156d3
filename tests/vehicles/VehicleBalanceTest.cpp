/*
 * Drives a two-wheeled test vehicle through the physics and checks how VehicleBalance limits its
 * pitch input, holds it at a lean, turns it on one wheel and eases its lean target. BuildBike
 * assembles the vehicle with or without the balance; the tests then write velocity and input, step
 * the simulation and read the balance, the VehicleParent or the body. Inputs must go in before the
 * step that is meant to use them. Where gravity or the tyres act as well, a test compares with a
 * bike that has no balance or with a run without steering.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/DriveForce.h"
#include "vehicles/Suspension.h"
#include "vehicles/VehicleBalance.h"
#include "vehicles/VehicleFixture.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/Wheel.h"

namespace {

// `balance` stays null on a bike built without it, so only a test that asked for a balanced bike
// may follow it.
struct TestBike {
    GameObject* root = nullptr;
    Rigidbody* rb = nullptr;
    VehicleParent* vp = nullptr;
    Wheel* front = nullptr;
    Wheel* rear = nullptr;
    VehicleBalance* balance = nullptr;
};

// Two sprung wheels in line under a narrow body: it falls over on its own.
TestBike BuildBike(Vector3 pos, bool balanced) {
    // The wheels are built before the VehicleParent because its list needs their pointers, and the
    // balance goes on last, once the root has its body and its VehicleParent.
    TestBike b;
    b.root = GameObject::Create("Test Bike");
    b.root->transform()->SetPosition(pos);
    b.rb = b.root->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetMass(200.f); });
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(b.root->transform(), false);
    body->transform()->SetLocalPosition({0, 0.3f, 0});
    body->AddComponent<BoxCollider>([](BoxCollider& c) { c.SetSize({0.3f, 0.4f, 1.4f}); });
    // Builds one wheel assembly under the root at `z`: Suspension, Wheel 0.2 m below it, Rim,
    // Tire. The suspension is told its wheel at the end, because the wheel is created as its
    // child.
    auto wheel = [&](float z) {
        GameObject* s = GameObject::Create("Suspension");
        s->transform()->SetParent(b.root->transform(), false);
        s->transform()->SetLocalPosition({0, 0, z});
        s->transform()->SetLocalEulerAngles({0, 90.f, 0});
        s->AddComponent<DriveForce>();
        Suspension* su = s->AddComponent<Suspension>([](Suspension& x) {
            x.suspensionDistance = 0.2f;
            x.springForce = 16.f;
            x.springDampening = 0.6f;
        });
        GameObject* w = GameObject::Create("Wheel");
        w->transform()->SetParent(s->transform(), false);
        w->transform()->SetLocalPosition({0, -0.2f, 0});
        w->AddComponent<DriveForce>();
        GameObject* rim = GameObject::Create("Rim");
        rim->transform()->SetParent(w->transform(), false);
        GameObject::Create("Tire")->transform()->SetParent(rim->transform(), false);
        Wheel* wh = w->AddComponent<Wheel>([](Wheel& x) {
            x.tireRadius = 0.3f;
            x.rimRadius = 0.2f;
            x.tireWidth = 0.1f;
            x.rimWidth = 0.08f;
            x.forwardFrictionCurve = AnimationCurve::Linear(0, 0, 0.2f, 5.f);
            x.sidewaysFrictionCurve = AnimationCurve::Linear(0, 0, 0.2f, 5.f);
        });
        su->wheel = wh;
        return wh;
    };
    b.front = wheel(0.7f);
    b.rear = wheel(-0.7f);
    // The front wheel is entry 0, so cutting the list to one entry, as the pitch test does, leaves
    // the front wheel in it.
    b.vp = b.root->AddComponent<VehicleParent>([&](VehicleParent& v) { v.wheels = {b.front, b.rear}; });
    if (balanced) {
        b.balance = b.root->AddComponent<VehicleBalance>([](VehicleBalance& x) {
            x.leanFactor = {0.3f, 2.f, 0.5f};
            x.endoSpeedThreshold = 2.f;
            x.pitchExponent = 1.f;
            x.slideLeanFactor = 0.f;
        });
    }
    return b;
}

class VehicleBalanceTest : public VehicleFixture {};

// ---- pitch input -----------------------------------------------------------------------------

struct PitchCase {
    const char* name;
    float speed;  // m/s forward
    float pitch;
    bool oneWheel;
    float expected;
};

// Threshold 2 m/s: above it only the forward lean (−1..0); at or below, −1..1; a unicycle none.
const PitchCase kPitch[] = {
    {"fastKeepsTheForwardLean", 5.f, -1.f, false, -1.f},
    {"fastCutsTheWheelie", 5.f, 1.f, false, 0.f},
    {"slowAllowsTheWheelie", 0.f, 1.f, false, 1.f},
    {"slowAllowsTheForwardLean", 0.f, -0.6f, false, -0.6f},
    {"oneWheelNeverPitches", 0.f, 1.f, true, 0.f},
};

void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.name; }

class BalancePitch : public VehicleBalanceTest, public testing::WithParamInterface<PitchCase> {};

// The bike is 80 m up with no ground laid, so the tyres have no part in the result. At 5 m/s,
// above the threshold of 2, an input of 1 is cut to 0 while −1 passes unchanged.
TEST_P(BalancePitch, limitsThePitchInputBySpeed) {
    const PitchCase& c = GetParam();
    TestBike b = BuildBike({0, 80, 0}, true);
    StepFixed();
    // Cut after the first step, so the bike has already run with two wheels, and before the step
    // whose result is read.
    if (c.oneWheel) b.vp->wheels.resize(1);
    b.rb->SetVelocity({0, 0, c.speed});
    b.vp->SetPitch(c.pitch);
    StepFixed();
    EXPECT_FLOAT_EQ(b.balance->actualPitchInput, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, BalancePitch, testing::ValuesIn(kPitch),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- leaning ---------------------------------------------------------------------------------

struct LeanCase {
    const char* name;
    float roll, steer;
    float lean;  // sign of the wanted lean: + to the right, − to the left, 0 upright
};

const LeanCase kLeans[] = {
    {"standsUprightWithoutInput", 0.f, 0.f, 0.f},
    {"leansRightIntoARightTurn", 1.f, 1.f, 1.f},
    {"leansLeftIntoALeftTurn", -1.f, -1.f, -1.f},
};

void PrintTo(const LeanCase& c, std::ostream* os) { *os << c.name; }

class BalanceLean : public VehicleBalanceTest, public testing::WithParamInterface<LeanCase> {};

// Holds speed and input for 75 steps of 0.02 s, 1.5 s in all, then judges the lean the bike has
// settled at. The loose bike shows that the balance, not the build, keeps the other one up.
TEST_P(BalanceLean, holdsTheBikeAtItsTargetLean) {
    const LeanCase& c = GetParam();
    Ground();
    TestBike b = BuildBike({0, 0.62f, 0}, true);
    TestBike loose = BuildBike({5, 0.62f, 0}, false);
    loose.root->transform()->SetRotation(Quaternion::Euler(0, 0, 3.f));  // a nudge
    StepFixed(10);
    // Rolling at 10 m/s, where the roll curve gives the whole lean factor.
    for (int i = 0; i < 75; ++i) {
        const Vector3 v = b.rb->velocity();
        // The speed is written anew along the current heading, which changes as the bike turns.
        // The vertical part is kept so that gravity and the springs still act.
        b.rb->SetVelocity(b.root->transform()->forward() * 10.f + Vector3(0, v.y, 0));
        b.vp->SetRoll(c.roll);
        b.vp->SetSteer(c.steer);
        StepFixed();
    }
    const float lean = -b.vp->rightDot;  // + when the right side is down
    // A 45° lean has an up dot of 0.71, so the limit of 0.6 lets the bike tip to about 53°.
    EXPECT_GT(b.vp->upDot, 0.6f) << "held up";
    // A lean is multiplied by its wanted sign, so −0.71 to the left passes as 0.71 and a lean to
    // the wrong side fails.
    if (c.lean == 0.f) {
        EXPECT_NEAR(lean, 0.f, 0.02f);
    } else {
        // The target leans 0.5 across for 0.5 up: 45°.
        EXPECT_NEAR(lean * c.lean, std::sqrt(0.5f), 0.08f);
    }
    EXPECT_LT(loose.vp->upDot, 0.5f) << "without the balance it falls over";
}

INSTANTIATE_TEST_SUITE_P(Table, BalanceLean, testing::ValuesIn(kLeans),
                         [](const auto& info) { return std::string(info.param.name); });

// On the back wheel alone, steering turns the bike (the wheelie turn); on both, the yaw step
// leaves it to the tyres.
TEST_F(VehicleBalanceTest, aWheelieTurnsOnTheSteeringOnlyOnOneWheel) {
    // Each figure is a steered run less an unsteered one, so a turn the bike makes without
    // steering drops out.
    Ground();
    float x = 0.f;
    auto turn = [&](bool frontUp, float steer) {
        // Earlier bikes stay in the scene, so each new one stands 6 m further along.
        TestBike b = BuildBike({x += 6.f, 0.62f, 0}, true);
        StepFixed(20);
        if (frontUp) {
            b.front->getContact = false;  // keeps its last state: off the ground
            b.front->grounded = false;
        }
        for (int i = 0; i < 10; ++i) {
            b.vp->SetSteer(steer);
            StepFixed();
        }
        EXPECT_EQ(b.vp->groundedWheels, frontUp ? 1 : 2);
        return b.rb->angularVelocity().y;
    };
    const float wheelie = turn(true, 1.f) - turn(true, 0.f);
    const float both = turn(false, 1.f) - turn(false, 0.f);
    EXPECT_GT(wheelie, 0.5f) << "turns right on the back wheel";
    EXPECT_LT(std::fabs(both), 0.05f);
}

// The smoothed lean target follows the wanted lean by (1 − leanSmoothness) × 2 of the way
// each 0.02 s step (a fifth at 0.9), and jumps straight there without smoothing.
TEST_F(VehicleBalanceTest, theLeanTargetEasesInBySmoothness) {
    // One step at smoothness 0.9 covers 0.2 of the way from upright to 45°, about 9°, in the
    // middle of the 5 to 13° window. At 0 the share works out as 2, yet the target must stop at
    // 45° and not overshoot.
    Ground();
    float x = 0.f;
    auto firstStep = [&](float smoothness) {
        TestBike b = BuildBike({x += 6.f, 0.62f, 0}, true);
        b.balance->leanSmoothness = smoothness;
        StepFixed(20);
        // The angle read after the next step is one step's share only if the target starts out
        // upright.
        EXPECT_LT(Vector3::Angle(b.balance->targetLeanActual, Vector3::up), 1.f) << "upright at rest";
        b.rb->SetVelocity(b.root->transform()->forward() * 10.f);
        b.vp->SetRoll(1.f);  // wants 45° (0.5 across for 0.5 up)
        StepFixed();
        return Vector3::Angle(b.balance->targetLeanActual, Vector3::up);
    };
    const float eased = firstStep(0.9f);
    EXPECT_GT(eased, 5.f);
    EXPECT_LT(eased, 13.f);
    EXPECT_NEAR(firstStep(0.f), 45.f, 3.f);
}

}  // namespace
