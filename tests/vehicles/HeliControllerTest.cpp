#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "director/FxManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "vehicles/HeliFixture.h"

namespace {

class HeliControllerTest : public HeliFixture {
protected:
    // The helicopter high in the air with its engine at `share` of M and the controls on.
    void Airborne(float share, bool controls = true, float drag = 0.f) {
        BuildHeli({0, 60.f, 0}, false, drag);
        StepFixed();
        heli->EnableControls = controls;
        heli->CurEngineForce = share * kM;
        body->SetVelocity(Vector3::zero);
        body->SetAngularVelocity(Vector3::zero);
    }
    void Tilt(float pitch, float roll) {
        heli->transform()->SetRotation(Quaternion::Euler(pitch, 0.f, roll));
        body->SetAngularVelocity(Vector3::zero);
    }
};

// --- Engine and lift ------------------------------------------------------------------------

struct LiftCase {
    const char* name;
    bool controls;
    float startShare;  // F at the start of the step, of M
    float lift;        // the "Vertical2" stick
    float endShareRate;  // change of F per second from the lift rule, of M (drain 0.6/s aside)
    bool airborne;
    int push;          // the vertical force besides gravity: +1 up, -1 down, 0 none
};

const LiftCase kLift[] = {
    {"parkedEngineDrains", false, 0.5f, 0.f, -0.3f, true, 0},
    {"fullLiftRaisesAndLifts", true, 0.5f, 1.f, 0.8f, true, +1},
    {"halfLiftRaisesAtHalfRate", true, 0.5f, 0.5f, 0.4f, true, +1},
    {"liftOnTheGroundRaisesWithoutPushing", true, 0.2f, 1.f, 0.8f, false, 0},
    {"sinkLowersAndPushesDown", true, 0.5f, -1.f, -0.15f, true, -1},
    // Settling: 0.2·F down against mass·9.75 up, which this light an engine outweighs.
    {"noLiftBelowSettlingRisesTowardIt", true, 0.5f, 0.f, 0.9f, true, +1},
    {"noLiftAboveSettlingFallsTowardIt", true, 0.95f, 0.f, -0.9f, true, +1},
    {"noLiftOnTheGroundDoesNotSettle", true, 0.2f, 0.f, 0.f, false, 0},
    {"exactlyAtTheTakeOffForceIsNotAirborne", true, 0.3f, 1.f, 0.8f, false, 0},
};

class HeliLiftTable : public HeliControllerTest, public testing::WithParamInterface<LiftCase> {};

TEST_P(HeliLiftTable, engineForceAndLiftFollowTheStick) {
    const LiftCase& c = GetParam();
    Airborne(c.startShare, c.controls);
    VirtualInput::SetAxis("Vertical2", c.lift);
    StepFixed();
    EXPECT_EQ(heli->_takeOff, c.airborne);
    EXPECT_FLOAT_EQ(heli->_forceToTakeOff, 0.3f * kM);
    const float want = c.startShare * kM - 0.6f * kStep + c.endShareRate * kM * kStep;
    EXPECT_NEAR(heli->CurEngineForce, want, 0.5f);
    // Gravity alone gives -9.81·dt; the lift rule's force shows as the difference.
    const float vy = body->velocity().y;
    const float gravityOnly = -9.81f * kStep;
    if (c.push > 0) {
        EXPECT_GT(vy, gravityOnly + 0.05f);
    } else if (c.push < 0) {
        EXPECT_LT(vy, gravityOnly - 0.01f);
    } else {
        EXPECT_NEAR(vy, gravityOnly, 0.005f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HeliLiftTable, testing::ValuesIn(kLift),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeliControllerTest, withoutLiftTheEngineHuntsRoundNinetyPercentAndTheHoverForceHolds) {
    Airborne(0.5f);
    StepFixed(100);
    EXPECT_NEAR(heli->CurEngineForce, 0.9f * kM, 0.9f * kM * kStep + 1.f);
    // Settling: 0.2·F down and mass·9.75 up on top of gravity.
    const float before = body->velocity().y;
    StepFixed();
    const float expected = (kMass * 9.75f - 0.2f * heli->CurEngineForce) / kMass * kStep - 9.81f * kStep;
    EXPECT_NEAR(body->velocity().y - before, expected, 0.03f);
}

TEST_F(HeliControllerTest, theEngineIsClampedToZeroAndToItsMaximum) {
    Airborne(0.f);
    StepFixed(10);
    EXPECT_FLOAT_EQ(heli->CurEngineForce, 0.f);
    heli->CurEngineForce = kM;
    VirtualInput::SetAxis("Vertical2", 1.f);
    StepFixed();
    EXPECT_FLOAT_EQ(heli->CurEngineForce, kM);
}

TEST_F(HeliControllerTest, afterLeavingTheEngineDrainsAndBelowThirtyPercentTheBodyFallsFreely) {
    Airborne(0.9f);
    VirtualInput::SetAxis("Horizontal3", 1.f);
    StepFixed();
    heli->EnableControls = false;
    const float left = heli->CurEngineForce;
    int airborne = 0;
    while (heli->CurEngineForce > 0.3f * kM && airborne < 500) {
        StepFixed();
        ++airborne;
    }
    // Down to 0.3·M at 0.3·M + 0.6 a second.
    EXPECT_NEAR(airborne * kStep, (left - 0.3f * kM) / (0.3f * kM + 0.6f), 0.03f);
    StepFixed();
    EXPECT_FALSE(heli->_takeOff);
    // Free fall: nothing but gravity acts, the kept tilt input neither.
    const Vector3 v0 = body->velocity(), w0 = body->angularVelocity();
    StepFixed();
    EXPECT_NEAR(body->velocity().y - v0.y, -9.81f * kStep, 1e-3f);
    EXPECT_LT(Vector3::Distance(body->angularVelocity(), w0), 1e-4f);
}

TEST_F(HeliControllerTest, inputsKeptAfterLeavingActUntilTheForceDrops) {
    Airborne(0.9f);
    VirtualInput::SetAxis("Horizontal3", 1.f);
    Step(1, kStep);
    ASSERT_FLOAT_EQ(heli->_input[0], 1.f);
    heli->EnableControls = false;
    VirtualInput::SetAxis("Horizontal3", 0.f);
    StepFixed(5);
    EXPECT_FLOAT_EQ(heli->_input[0], 1.f) << "the frame update reads nothing while the controls are off";
    // Still above 0.3·M: the kept roll-right input turns the helicopter about -forward.
    EXPECT_LT(Vector3::Dot(body->angularVelocity(), heli->transform()->forward()), -0.05f);
}

// --- Tilt limit ---------------------------------------------------------------------------

struct LimitCase {
    const char* name;
    float pitch, roll;
    int input;   // which of the four inputs is pushed
    bool acts;
};

const LimitCase kLimit[] = {
    {"pitchForwardWithinTheLimit", 10.f, 0.f, 2, true},
    {"pitchForwardPastTheLimit", 40.f, 0.f, 2, false},
    {"pitchBackPastTheLimitDoesNotActEither", 40.f, 0.f, 3, false},
    {"pitchBackPastTheLimitOnTheOtherSide", -40.f, 0.f, 3, false},
    {"pitchBackWithinTheLimitOnTheOtherSide", -10.f, 0.f, 3, true},
    {"rollRightWithinTheLimit", 0.f, -10.f, 0, true},
    {"rollRightPastTheLimit", 0.f, -40.f, 0, false},
    {"rollLeftPastTheLimit", 0.f, 40.f, 1, false},
    {"rollLeftWithinTheLimit", 0.f, 10.f, 1, true},
};

class HeliLimitTable : public HeliControllerTest, public testing::WithParamInterface<LimitCase> {};

// Two pushes of different strength on the same axis: within the limit they turn the
// helicopter differently, past it neither acts so the two steps match.
TEST_P(HeliLimitTable, pastMaxAngleNeitherInputOfThatAxisActs) {
    const LimitCase& c = GetParam();
    Airborne(0.9f, false);
    Vector3 w[2];
    for (int k = 0; k < 2; ++k) {
        Tilt(c.pitch, c.roll);
        heli->CurEngineForce = 0.9f * kM;
        heli->_input = {};
        heli->_input[static_cast<std::size_t>(c.input)] = k == 0 ? 1.f : 0.5f;
        heli->_anyInput = true;
        StepFixed();
        w[k] = body->angularVelocity();
    }
    if (c.acts) EXPECT_GT(Vector3::Distance(w[0], w[1]), 1e-3f);
    else EXPECT_LT(Vector3::Distance(w[0], w[1]), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, HeliLimitTable, testing::ValuesIn(kLimit),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeliControllerTest, pastTheLimitTheHelicopterRightsItself) {
    Airborne(0.9f, false);
    Tilt(45.f, 0.f);  // nose down past the limit
    StepFixed();
    // Eased about -right: the nose comes up.
    EXPECT_LT(Vector3::Dot(body->angularVelocity(), heli->transform()->right()), -0.01f);
}

// --- Mouse --------------------------------------------------------------------------------

struct MouseCase {
    const char* name;
    float pixels;  // "Mouse X" reads a tenth of the movement
    float right, left;
};

const MouseCase kMouse[] = {
    {"smallRightFillsRollRight", 15.f, 1.5f, 0.7f},
    {"smallLeftFillsRollLeft", -10.f, 0.3f, 1.f},
    {"stillClearsBoth", 0.f, 0.f, 0.f},
    {"twoIsLeftAlone", 20.f, 0.3f, 0.7f},
    {"minusTwoIsLeftAlone", -20.f, 0.3f, 0.7f},
    {"farOutIsLeftAlone", 55.f, 0.3f, 0.7f},
};

class HeliMouseTable : public HeliControllerTest, public testing::WithParamInterface<MouseCase> {};

TEST_P(HeliMouseTable, mouseValuesOfTwoOrMoreLeaveTheInputsAlone) {
    const MouseCase& c = GetParam();
    Airborne(0.f);
    heli->MouseControl = true;
    heli->_input = {0.3f, 0.7f, 0.f, 0.f};
    InputFeed::MouseDelta({c.pixels, 0.f});
    Step(1, kStep);
    ASSERT_NEAR(Input::GetAxis("Mouse X"), c.pixels * 0.1f, 1e-4f);
    EXPECT_NEAR(heli->_input[0], c.right, 1e-5f);
    EXPECT_NEAR(heli->_input[1], c.left, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, HeliMouseTable, testing::ValuesIn(kMouse),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeliControllerTest, theKeypadTiltsAsAFullPushOfTheStick) {
    Airborne(0.f);
    InputFeed::Key(KeyCode::Keypad8, true);
    InputFeed::Key(KeyCode::Keypad4, true);
    Step(1, kStep);
    EXPECT_FLOAT_EQ(heli->_input[2], 1.f);
    EXPECT_FLOAT_EQ(heli->_input[1], 1.f);
    EXPECT_FLOAT_EQ(heli->_input[0], 0.f);
    EXPECT_TRUE(heli->_anyInput);
    InputFeed::Key(KeyCode::Keypad8, false);
    InputFeed::Key(KeyCode::Keypad4, false);
    VirtualInput::SetAxis("Vertical3", -0.4f);
    Step(1, kStep);
    EXPECT_FLOAT_EQ(heli->_input[3], 0.4f);
    EXPECT_FLOAT_EQ(heli->_input[2], 0.f);
}

// Each direction of the tilt stick fills its own input, and any one of them counts as input.
struct StickCase {
    const char* name;
    float h, v;  // "Horizontal3", "Vertical3"
    int filled;  // the input it fills with |h| or |v|
};

const StickCase kStick[] = {
    {"rightRollsRight", 0.6f, 0.f, 0},
    {"leftRollsLeft", -0.6f, 0.f, 1},
    {"forwardPitchesForward", 0.f, 0.6f, 2},
    {"backPitchesBack", 0.f, -0.6f, 3},
};

class HeliStickTable : public HeliControllerTest, public testing::WithParamInterface<StickCase> {};

TEST_P(HeliStickTable, eachStickDirectionFillsItsInputAndCountsAsInput) {
    const StickCase& c = GetParam();
    Airborne(0.f);
    VirtualInput::SetAxis("Horizontal3", c.h);
    VirtualInput::SetAxis("Vertical3", c.v);
    Step(1, kStep);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(heli->_input[static_cast<std::size_t>(i)], i == c.filled ? 0.6f : 0.f) << i;
    EXPECT_TRUE(heli->_anyInput);
    VirtualInput::SetAxis("Horizontal3", 0.f);
    VirtualInput::SetAxis("Vertical3", 0.f);
    Step(1, kStep);
    EXPECT_FALSE(heli->_anyInput);
}

INSTANTIATE_TEST_SUITE_P(Table, HeliStickTable, testing::ValuesIn(kStick),
                         [](const auto& info) { return std::string(info.param.name); });

// On the ground with the controls on and no lift the only change is the small constant drain.
TEST_F(HeliControllerTest, theEngineAlwaysLosesPointSixASecond) {
    Airborne(0.1f);
    StepFixed(50);
    EXPECT_NEAR(heli->CurEngineForce, 0.1f * kM - 0.6f, 0.01f);
}

// Lifting while sinking pushes harder: 5000 N for each metre dropped since the last step.
TEST_F(HeliControllerTest, liftingWhileDroppingCatchesTheDrop) {
    for (float since : {1.f, -1.f}) {  // the last step's height above (dropped) or below (rose)
        Airborne(0.5f);
        VirtualInput::SetAxis("Vertical2", 1.f);
        heli->_lastPos = heli->transform()->position() + Vector3::up * since;
        StepFixed();
        const float drop = since > 0.f ? since : 0.f;
        const float want = (0.8f * heli->CurEngineForce + 5000.f * drop) / kMass * kStep - 9.81f * kStep;
        EXPECT_NEAR(body->velocity().y, want, 0.005f) << since;
        Object::DestroyImmediate(heli->gameObject());
    }
}

// Tilt gives thrust along the helicopter's own axes: nose down drives it forward, a roll of
// r on the 0..180 side pushes along -right, the far side along +right.
struct ThrustCase {
    const char* name;
    float pitch, roll;
    Vector3 velocity;  // after one step from rest, besides gravity and the hover forces
};

const float kThrustStep = 10.f * 500.f / 1000.f * 0.02f;  // 10 degrees × Acceleration / mass × dt

const ThrustCase kThrust[] = {
    {"noseDownGoesForward", 10.f, 0.f, {0.f, 0.f, kThrustStep * 0.98481f}},
    {"noseUpGoesBack", 350.f, 0.f, {0.f, 0.f, -kThrustStep * 0.98481f}},
    {"rollTenGoesAlongMinusRight", 0.f, 10.f, {-kThrustStep * 0.98481f, 0.f, 0.f}},
    {"rollThreeFiftyGoesAlongRight", 0.f, 350.f, {kThrustStep * 0.98481f, 0.f, 0.f}},
};

class HeliThrustTable : public HeliControllerTest, public testing::WithParamInterface<ThrustCase> {};

TEST_P(HeliThrustTable, tiltingThrustsAlongTheHelicoptersOwnAxes) {
    const ThrustCase& c = GetParam();
    Airborne(0.9f, false);
    Tilt(c.pitch, c.roll);
    StepFixed();
    const Vector3 v = body->velocity();
    EXPECT_NEAR(v.x, c.velocity.x, 0.004f);
    EXPECT_NEAR(v.z, c.velocity.z, 0.004f);
}

INSTANTIATE_TEST_SUITE_P(Table, HeliThrustTable, testing::ValuesIn(kThrust),
                         [](const auto& info) { return std::string(info.param.name); });

// Without tilt input the helicopter coasts to rest by a fifth of its speed per second; any
// tilt input keeps it going.
TEST_F(HeliControllerTest, withoutTiltInputItCoastsToRest) {
    for (bool input : {false, true}) {
        Airborne(0.9f, false);
        heli->_anyInput = input;
        body->SetVelocity({10.f, 0.f, 0.f});
        StepFixed();
        EXPECT_NEAR(body->velocity().x, input ? 10.f : 10.f * (1.f - 0.2f * kStep), 1e-3f) << input;
        Object::DestroyImmediate(heli->gameObject());
    }
}

// Letting go of the yaw stick stops the turn StabilizationForce times faster than the stick
// turns it; the four tilt easings (no tilt input) pull the spin toward zero too.
TEST_F(HeliControllerTest, lettingGoOfTheYawStopsTheTurnAtTheStabilisationRate) {
    Airborne(0.9f);
    body->SetAngularVelocity({0.f, 1.f, 0.f});
    StepFixed();
    const float want = (1.f - kStep * 2.f) * std::pow(1.f - kStep, 4.f);
    EXPECT_NEAR(body->angularVelocity().y, want, 0.003f);
}

// --- Speed cap, ceiling, knife edge, pivot -------------------------------------------------

TEST_F(HeliControllerTest, theSpeedIsCappedOnlyWhileAirborne) {
    for (float share : {0.9f, 0.1f}) {
        Airborne(share, false);
        heli->_anyInput = true;  // no coasting to rest
        body->SetVelocity({50.f, 0.f, 0.f});
        StepFixed();
        if (share > 0.3f) EXPECT_NEAR(body->velocity().x, 30.f, 0.1f);
        else EXPECT_NEAR(body->velocity().x, 50.f, 0.1f);
        Object::DestroyImmediate(heli->gameObject());
    }
}

TEST_F(HeliControllerTest, aboveTheCeilingTheHelicopterIsPulledDownInProportion) {
    float pulled[2];
    for (int k = 0; k < 2; ++k) {
        BuildHeli({0, 150.f + 10.f * (k + 1), 0}, false);
        StepFixed();
        body->SetVelocity(Vector3::zero);
        StepFixed();
        pulled[k] = body->velocity().y + 9.81f * kStep;  // beyond gravity
        Object::DestroyImmediate(heli->gameObject());
    }
    EXPECT_NEAR(pulled[0], -10.f * kStep, 0.01f);
    EXPECT_NEAR(pulled[1], -20.f * kStep, 0.01f);
}

struct EdgeCase {
    const char* name;
    float roll, startAcc, endAcc;  // thrust factor before and after one step (Acceleration 500)
};

const EdgeCase kEdge[] = {
    {"onTheRightEdgeLosesTenAndRegainsTwo", 90.f, 500.f, 500.f - 8.f * 0.02f},
    {"onTheLeftEdgeToo", 270.f, 500.f, 500.f - 8.f * 0.02f},
    {"levelKeepsFull", 20.f, 500.f, 500.f},
    {"levelRegains", 20.f, 400.f, 400.f + 2.f * 0.02f},
    {"emptyLosesNoMore", 90.f, 0.f, 2.f * 0.02f},
};

class HeliEdgeTable : public HeliControllerTest, public testing::WithParamInterface<EdgeCase> {};

TEST_P(HeliEdgeTable, knifeEdgeLosesThrust) {
    const EdgeCase& c = GetParam();
    Airborne(0.9f, false);
    Tilt(0.f, c.roll);
    heli->_curAcceleration = c.startAcc;
    StepFixed();
    EXPECT_NEAR(heli->_curAcceleration, c.endAcc, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, HeliEdgeTable, testing::ValuesIn(kEdge),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeliControllerTest, thePivotTakesThePositionAndTheHeadingOfTheHorizontalForward) {
    Airborne(0.f, false);
    heli->transform()->SetRotation(Quaternion::Euler(20.f, 130.f, 25.f));
    StepFixed();
    const Transform* pivot = heli->_heliPivot.get();
    ASSERT_NE(pivot, nullptr);
    EXPECT_LT(Vector3::Distance(pivot->position(), heli->transform()->position()), 1e-4f);
    Vector3 flat = heli->transform()->forward();
    flat.y = 0.f;
    EXPECT_LT(Vector3::Distance(pivot->forward(), flat.normalized()), 1e-4f);
    EXPECT_LT(Vector3::Distance(pivot->up(), Vector3::up), 1e-4f);
}

// The four tilt easings pull the whole spin toward their (here zero) targets too, so level
// flight turns at about a fifth of RotationSpeed.
TEST_F(HeliControllerTest, yawInputTurnsAndLettingGoStopsTheTurn) {
    Airborne(0.9f);
    VirtualInput::SetAxis("Horizontal2", 1.f);
    StepFixed(60);
    EXPECT_NEAR(body->angularVelocity().y, 0.2f, 0.03f);
    VirtualInput::SetAxis("Horizontal2", 0.f);
    StepFixed(100);
    EXPECT_NEAR(body->angularVelocity().y, 0.f, 0.02f);
}

// --- Firing -------------------------------------------------------------------------------

TEST_F(HeliControllerTest, firingShootsAtThePressAndEveryRateOfFireFromMuzzleOneFirst) {
    BuildHeli();
    StepFixed();
    GameObject* right = heli->missilePos[0]->gameObject();
    GameObject* left = heli->missilePos[1]->gameObject();
    heli->ShootRocket();
    ASSERT_EQ(gm->HeliRockets.size(), 1u);
    GameObject* first = gm->HeliRockets[0].get();
    EXPECT_TRUE(first->activeSelf());
    EXPECT_LT(Vector3::Distance(first->transform()->position(), left->transform()->position()), 1e-4f);
    EXPECT_NEAR(first->GetComponent<Rigidbody>()->velocity().z, 100.f, 1e-3f);
    EXPECT_FALSE(left->activeSelf()) << "the fired rocket's model hides";
    EXPECT_TRUE(right->activeSelf());

    StepFixed(19);  // 0.38 s
    EXPECT_EQ(gm->HeliRockets.size(), 1u);
    EXPECT_FALSE(left->activeSelf());
    StepFixed(2);  // past 0.4 s: the second shot from the right, the left rocket back
    ASSERT_EQ(gm->HeliRockets.size(), 2u);
    EXPECT_TRUE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    EXPECT_EQ(heli->missileCounter, 0);
    StepFixed(21);
    EXPECT_EQ(gm->HeliRockets.size(), 3u);
    // Letting go cancels the next shot.
    heli->CancelInvoke("ShootRocket");
    StepFixed(60);
    EXPECT_EQ(gm->HeliRockets.size(), 3u);
    EXPECT_TRUE(left->activeSelf());
    EXPECT_TRUE(right->activeSelf());
}

TEST_F(HeliControllerTest, bulletsLeaveTheMuzzleAtThreeHundredAndFiftyAndHideNoModel) {
    BuildHeli();
    heli->ShootBullets = true;
    StepFixed();
    heli->ShootRocket();
    heli->CancelInvoke("ShootRocket");
    ASSERT_EQ(gm->planeBullets.size(), 1u);
    EXPECT_NEAR(gm->planeBullets[0]->GetComponent<Rigidbody>()->velocity().magnitude(), 350.f, 1e-2f);
    EXPECT_TRUE(heli->missilePos[1]->gameObject()->activeSelf());
    EXPECT_TRUE(gm->HeliRockets.empty());
}

// --- Contacts -----------------------------------------------------------------------------

TEST_F(HeliControllerTest, flyingIntoATreeOrAFenceBreaksIt) {
    for (const char* kind : {"Tree", "Fence"}) {
        GameObject* whole = GameObject::Create(std::string(kind) + " Whole");
        whole->transform()->SetPosition({0, 0, 8});
        if (std::string(kind) == "Tree") whole->SetTag("Tree");
        GameObject* piece = GameObject::Create("Piece");
        piece->transform()->SetParent(whole->transform(), false);
        piece->transform()->SetLocalPosition({0, 2, 0});
        if (std::string(kind) == "Fence") piece->SetTag("Fence");
        piece->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({3, 4, 0.5f}); });
        BuildHeli({0, 2.5f, 0}, false);
        body->SetUseGravity(false);
        StepFixed();
        body->SetVelocity({0, 0, 10});
        for (int i = 0; i < 60 && whole->activeSelf(); ++i) StepFixed();
        EXPECT_FALSE(whole->activeSelf()) << kind;
        EXPECT_EQ(gm->fences.back().get(), whole) << kind;
        Object::DestroyImmediate(heli->gameObject());
    }
}

}  // namespace
