#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "VehicleFixture.h"

namespace {

using Mode = Wheel::SlipDependenceMode;

// ---- slip dependence -----------------------------------------------------------------------

struct DependenceCase {
    const char* name;
    Mode mode;
    float forwardFactor, sidewaysFactor;  // for a forward slip 0.3 and a sideways slip 0.5
};

const DependenceCase kDependence[] = {
    {"dependentReducesBoth", Mode::dependent, 0.3f - 0.5f, 0.5f - 0.3f},
    {"forwardReducesOnlyTheForward", Mode::forward, 0.3f - 0.5f, 0.5f},
    {"sidewaysReducesOnlyTheSideways", Mode::sideways, 0.3f, 0.5f - 0.3f},
    {"independentKeepsBoth", Mode::independent, 0.3f, 0.5f},
};

class SlipDependenceTest : public testing::TestWithParam<DependenceCase> {};

TEST_P(SlipDependenceTest, letsTheSlipsReduceEachOtherAsTheModeSays) {
    const auto [forward, sideways] = Wheel::SlipFactors(GetParam().mode, 0.3f, 0.5f);
    EXPECT_NEAR(forward, GetParam().forwardFactor, 1e-6f);
    EXPECT_NEAR(sideways, GetParam().sidewaysFactor, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Table, SlipDependenceTest, testing::ValuesIn(kDependence),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- wheel speed ---------------------------------------------------------------------------

TEST_F(VehicleFixture, torqueShapingWithATargetOfZeroStaysFinite) {
    TestCar car = Car({.pos = {0, 30, 0}});
    Wheel* w = car.wheels[0];
    w->rpmBiasCurveLimit = 100.f;
    w->rpmBiasCurve = AnimationCurve::Linear(0, 0, 1, 0.5f);
    w->actualTargetRPM = 0.f;
    w->rawRPM = 50.f;
    // A target of 0 counts as forwards: halfway to the limit, halfway from the curve to t.
    EXPECT_NEAR(w->EvaluateTorque(0.8f), 0.6f, 1e-5f);
    w->actualTargetRPM = -10.f;
    EXPECT_NEAR(w->EvaluateTorque(0.8f), 0.4f, 1e-5f);  // backwards the shaping stays on
}

TEST_F(VehicleFixture, rollingWheelsReadTheirSpeedFromTheGroundOnBothSides) {
    Ground();
    TestCar car = Car({.pos = {0, 0.5f, 0}});
    StepFixed(60);
    for (int i = 0; i < 5; ++i) {
        car.rb->SetVelocity({0, car.rb->velocity().y, 3.f});
        StepFixed();
    }
    // 3 m/s on a 0.3 m tyre: the same positive raw speed left (flipped) and right.
    const float expected = 3.f / (2.f * Mathf::PI * 0.3f) * 100.f * Mathf::PI;
    EXPECT_NEAR(car.wheels[0]->rawRPM, expected, expected * 0.05f);
    EXPECT_NEAR(car.wheels[1]->rawRPM, expected, expected * 0.05f);
    // Undriven and unbraked, the wheel turns with the ground: no forward slip.
    EXPECT_NEAR(car.wheels[1]->forwardSlip, 0.f, 0.05f);
}

TEST_F(VehicleFixture, drivenWheelsPushTheCarForwardAndBrakesStopIt) {
    Ground();
    TestCar car = Car({.pos = {0, 0.5f, 0}});
    StepFixed(60);
    for (int i = 0; i < 150; ++i) {
        for (Suspension* s : car.sus) {
            s->targetDrive->rpm = 1500.f;
            s->targetDrive->torque = 0.05f;
        }
        StepFixed();
    }
    const float driven = car.vp->localVelocity.z;
    EXPECT_GT(driven, 3.f);
    EXPECT_LT(car.wheels[0]->forwardSlip, 0.f);  // the wheel turns faster than the ground
    for (int i = 0; i < 250; ++i) {
        for (Suspension* s : car.sus) {
            s->targetDrive->rpm = 0.f;
            s->targetDrive->torque = 0.f;
        }
        car.vp->SetBrake(1.f);
        StepFixed();
    }
    EXPECT_LT(std::fabs(car.vp->localVelocity.z), 0.3f);
}

TEST_F(VehicleFixture, aSidewaysSlideIsResistedBySidewaysFriction) {
    Ground();
    TestCar car = Car({.pos = {0, 0.5f, 0}});
    StepFixed(60);
    car.rb->SetVelocity({4, 0, 0});  // sliding to the car's right
    StepFixed();
    EXPECT_GT(car.wheels[1]->sidewaysSlip, 0.f);  // the right wheel's axle points right
    StepFixed(100);
    EXPECT_LT(std::fabs(car.rb->velocity().x), 0.3f);
}

TEST_F(VehicleFixture, aWheelOnAMovingPlatformMeasuresSlipAgainstItAndPushesItBack) {
    // A heavy slab sliding freely on an icy ground, the car parked on it; tyres grip the slab.
    Ground()->GetComponent<BoxCollider>()->SetMaterial(PhysicMaterial::Frictionless());
    GameObject* slab = GameObject::Create("Platform");
    slab->transform()->SetPosition({0, 0.25f, 0});
    slab->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({30, 0.5f, 30}); });
    Rigidbody* platform = slab->AddComponent<Rigidbody>([](Rigidbody& r) {
        r.SetMass(5000.f);
        r.SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
    });
    TestCar car = Car({.pos = {0, 1.f, 0}});
    StepFixed(80);
    ASSERT_EQ(car.vp->groundedWheels, 4);
    // Both moving together: no sideways slip against the platform.
    platform->SetVelocity({2, 0, 0});
    car.rb->SetVelocity({2, car.rb->velocity().y, 0});
    StepFixed();
    EXPECT_NEAR(car.wheels[1]->sidewaysSlip, 0.f, 0.02f);
    EXPECT_NEAR(car.wheels[1]->contactVelocity.x, 2.f, 0.05f);
    // The platform alone moves: the tyres drag the car along and push the platform back.
    car.rb->SetVelocity({0, car.rb->velocity().y, 0});
    platform->SetVelocity({2, 0, 0});
    StepFixed(10);
    EXPECT_GT(car.rb->velocity().x, 0.3f);
    EXPECT_LT(platform->velocity().x, 1.9f);
}

TEST_F(VehicleFixture, theRimSpinsWithTheWheelAndSteeredWheelsTurn) {
    Ground();
    TestCar car = Car({.pos = {0, 0.5f, 0}, .steering = true});
    StepFixed(60);
    const float before = car.wheels[1]->rim->localEulerAngles().z;
    for (int i = 0; i < 5; ++i) {
        car.rb->SetVelocity({0, car.rb->velocity().y, 3.f});
        car.vp->SetSteer(1.f);
        StepFixed();
    }
    EXPECT_NE(car.wheels[1]->rim->localEulerAngles().z, before);
    // Steering right turns both front wheels' rolling direction towards the car's right.
    for (int i : {0, 1}) {
        const Vector3 rolling = -car.wheels[i]->transform()->right() * car.sus[i]->flippedSideFactor;
        EXPECT_GT(rolling.x, 0.05f) << "wheel " << i;
        EXPECT_GT(rolling.z, 0.5f) << "wheel " << i;
    }
}

}  // namespace

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

namespace {

struct LandingCase {
    const char* name;
    float airTime;
    float volume, pitch;
    bool popped = false;  // lands on the bare rim: the rim clip, not a tyre one
};

const LandingCase kLandings[] = {
    {"aSecondInTheAirLandsAtFullVolumeAndPitch", 1.f, 1.f, 1.f},
    {"halfASecondLandsAtAQuarterAndNinetyPercent", 0.5f, 0.25f, 0.9f},
    {"aBurstWheelLandsOnItsRim", 1.f, 1.f, 1.f, true},
};

class LandingTest : public VehicleFixture, public testing::WithParamInterface<LandingCase> {};

TEST_P(LandingTest, playsTheTyreClipByTheTimeInTheAir) {
    AudioSystem::Get().UseSilent();
    Ground();
    // Hold the car above the ground for a while, then drop it onto its wheels from close by.
    TestCar car = Car({.pos = {0, 0.62f, 0}});
    AudioSource* snd = car.root->AddComponent<AudioSource>();
    auto clip = AudioClip::Create("Tyre Thud", 441, 1, 44100);
    car.wheels[0]->impactSnd = snd;
    car.wheels[0]->tireHitClips = {clip};
    car.wheels[0]->rimHitClip = AudioClip::Create("Rim Clang", 22050, 1, 44100);  // half a second
    car.wheels[0]->popped = GetParam().popped;
    StepFixed(40);
    const float air = GetParam().airTime;
    car.rb->SetIsKinematic(true);
    car.root->transform()->SetPosition({0, 3, 0});
    StepFixed(static_cast<int>(std::lround(air / kStep)));
    ASSERT_FALSE(car.wheels[0]->grounded);
    snd->voices().oneShots.clear();
    car.root->transform()->SetPosition({0, 0.5f, 0});  // within the wheel's reach
    StepFixed();
    ASSERT_TRUE(car.wheels[0]->grounded);
    EXPECT_NEAR(snd->pitch, GetParam().pitch, 0.011f);
    ASSERT_FALSE(snd->voices().oneShots.empty());
    EXPECT_NEAR(snd->voices().oneShots.back().volumeScale, GetParam().volume, 0.03f);
    EXPECT_EQ(snd->voices().oneShots.size(), 1u) << "one clip per landing";
    StepFixed(5);  // the tyre's thud is over, the rim's clang is not
    EXPECT_EQ(snd->isPlaying(), GetParam().popped);
}

INSTANTIATE_TEST_SUITE_P(Table, LandingTest, testing::ValuesIn(kLandings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
