#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "vehicles/PlaneFixture.h"

// The flight model's formulas one frame at a time: the stick's dead zone, the climb and dive
// term, the overspeed that stiffens the elevator, the speed's easing, the bank turn, the model
// tilt on the ground and leaving the ground when it drops away.

namespace {

constexpr float kDt = 0.02f;

class FlightModel : public PlaneFixture {
protected:
    // Started (its first ground test done), past its first 2 s.
    EasyAirplaneControls* StartedPlane(const PlaneSpec& spec = PlaneSpec()) {
        EasyAirplaneControls* p = MakePlane(spec);
        Run(1);
        p->EnableCrash();
        return p;
    }
    // In the air at `height`, level, at `speed`, with the flown plane's still body.
    static void Airborne(EasyAirplaneControls* p, float height, float speed, Quaternion rot = Quaternion::identity) {
        Rigidbody* b = p->GetComponent<Rigidbody>();
        b->SetUseGravity(false);
        b->SetDrag(300.f);
        b->SetAngularDrag(300.f);
        p->transform()->SetPositionAndRotation({0.f, height, 0.f}, rot);
        p->lastHeight = height;
        p->grounded = false;
        p->currentSpeed = speed;
        p->desiredSpeed = speed;
    }
    static void Stick(float x, float y) {
        VirtualInput::RegisterAxis("Horizontal");
        VirtualInput::RegisterAxis("Vertical");
        VirtualInput::SetAxis("Horizontal", x);
        VirtualInput::SetAxis("Vertical", y);
    }
    void TearDown() override {
        Stick(0.f, 0.f);
        PlaneFixture::TearDown();
    }
    static float NoseHeading(const Transform* t) {
        const Vector3 nose = -t->forward();
        return std::atan2(nose.x, nose.z) * Mathf::Rad2Deg;
    }
};

// --- The stick's dead zone --------------------------------------------------------------------

struct StickCase {
    const char* name;
    float x, y;
    bool rolls, pitches;
};

const StickCase kSticks[] = {
    {"smallRollIsNone", 0.35f, 0.f, false, false},
    {"smallPitchIsNone", 0.f, -0.35f, false, false},
    {"halfRollRolls", 0.5f, 0.f, true, false},
    {"halfPitchPitches", 0.f, -0.5f, false, true},
};

class StickDeadZone : public FlightModel, public testing::WithParamInterface<StickCase> {};

TEST_P(StickDeadZone, inputsBelow04AreNone) {
    const StickCase& c = GetParam();
    EasyAirplaneControls* p = StartedPlane();
    Fly(p);
    Airborne(p, 300.f, 35.f);
    Stick(c.x, c.y);
    Run(5);
    EXPECT_EQ(std::abs(p->currentAileronRotation) > 0.1f, c.rolls) << p->currentAileronRotation;
    EXPECT_EQ(std::abs(p->currentElevatorRotation) > 0.1f, c.pitches) << p->currentElevatorRotation;
}

INSTANTIATE_TEST_SUITE_P(Table, StickDeadZone, testing::ValuesIn(kSticks),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Overspeed --------------------------------------------------------------------------------

struct OverspeedCase {
    const char* name;
    float speed;
    float share;  // maxSpeedPercent: top 40, max 60
};

const OverspeedCase kOverspeeds[] = {
    {"atTopSpeedNone", 40.f, 0.f},
    {"halfwayToMaxAQuarter", 50.f, 0.25f},
    {"atMaxAHalf", 60.f, 0.5f},
    {"farBeyondHeldAt08", 80.f, 0.8f},
};

class Overspeed : public FlightModel, public testing::WithParamInterface<OverspeedCase> {};

// The stick pulled fully back at a held speed: the pitch rate builds and is limited by the
// share of the elevator left to it.
TEST_P(Overspeed, stiffensTheElevatorByItsShare) {
    const OverspeedCase& c = GetParam();
    EasyAirplaneControls* p = StartedPlane();
    Fly(p);
    Airborne(p, 800.f, c.speed);
    Stick(0.f, -1.f);
    p->currentSpeed = c.speed;
    Run(1);
    EXPECT_NEAR(p->maxSpeedPercent, c.share, 1e-4f);
    p->currentElevatorRotation = 0.f;
    p->currentSpeed = c.speed;
    Run(1);
    const float left = 1.f - c.share;
    EXPECT_NEAR(p->currentElevatorRotation, kDt * p->elevatorRotationSpeed * left, 1e-3f);
    for (int i = 0; i < 100; ++i) {
        p->currentSpeed = c.speed;
        Run(1);
    }
    EXPECT_NEAR(p->currentElevatorRotation, p->maxElevatorRotation * left, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, Overspeed, testing::ValuesIn(kOverspeeds),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The climb and dive term ------------------------------------------------------------------

struct ClimbCase {
    const char* name;
    float pitch;        // local Euler x, nose up positive
    float heightChange;  // since the previous frame
    float before, after;  // gravityMultiplier over one frame
};

const ClimbCase kClimbs[] = {
    // 3·hc·dt, then the easing toward 0 by (1 / (|hc| + 0.1))·0.5·dt.
    {"levelSettlesTowardNothing", 0.f, 0.f, 1.f, 1.f - 0.1f},
    {"levelSinkingSettlesSlower", 0.f, -0.4f, 1.f, (1.f - 0.024f) * (1.f - 0.02f)},
    // 45°..90° nose up adds ((pitch - 45) / 45)·20·dt.
    {"steepClimbAddsByItsShareOfTheSteepness", 67.5f, 0.f, 0.f, 0.2f},
    // Nose down 45°..90° and sinking adds 1.5·hc·dt as well.
    {"steepDiveAddsTheSink", -60.f, -1.f, 0.f, -0.06f - 0.03f},
    // A steep dive that is still rising (just pushed over) only settles.
    {"steepDiveStillRisingSettles", -60.f, 0.2f, 1.f, (1.f + 0.012f) * (1.f - 0.01f / 0.3f)},
};

class ClimbTerm : public FlightModel, public testing::WithParamInterface<ClimbCase> {};

TEST_P(ClimbTerm, followsTheHeightChangeAndThePitch) {
    const ClimbCase& c = GetParam();
    EasyAirplaneControls* p = StartedPlane();
    Airborne(p, 800.f, 35.f, Quaternion::Euler(c.pitch, 0.f, 0.f));
    ASSERT_NEAR(Mathf::DeltaAngle(0.f, p->Pitch()), c.pitch, 1e-3f);
    p->lastHeight = 800.f - c.heightChange;
    p->gravityMultiplier = c.before;
    Run(1);
    EXPECT_NEAR(p->heightChange, c.heightChange, 1e-3f);
    EXPECT_NEAR(p->gravityMultiplier, c.after, 2e-3f);
    EXPECT_NEAR(p->speedBoost, -5.f * p->gravityMultiplier, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, ClimbTerm, testing::ValuesIn(kClimbs),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Speed ------------------------------------------------------------------------------------

struct EaseCase {
    const char* name;
    bool grounded;
    float slider;     // the throttle slider
    float from, toward;
    float after;      // one frame later
};

const EaseCase kEases[] = {
    // Slowing: 0.2·dt, or 0.5·dt on the ground with the throttle slider closed.
    {"slowingInTheAir", false, 0.f, 40.f, 10.f, 40.f - 30.f * 0.2f * kDt},
    {"slowingOnTheGroundAtIdle", true, 0.f, 20.f, 0.f, 20.f - 20.f * 0.5f * kDt},
    {"slowingOnTheGroundWithThrottle", true, 0.3f, 20.f, 0.f, 20.f - 20.f * 0.2f * kDt},
    // Speeding up in the air by throttle·0.5·dt, held at maxSpeed (60).
    {"speedingUpInTheAirStopsAtMaxSpeed", false, 1.f, 59.9f, 100.f, 60.f},
};

class SpeedEase : public FlightModel, public testing::WithParamInterface<EaseCase> {};

TEST_P(SpeedEase, easesTowardTheDesiredSpeedAtItsRate) {
    const EaseCase& c = GetParam();
    EasyAirplaneControls* p = StartedPlane();
    if (c.grounded) {
        ASSERT_TRUE(p->grounded);
    } else {
        Airborne(p, 800.f, c.from);
    }
    ui->planeSpeed->SetValueWithoutNotify(c.slider);
    p->throttle = 1.f;  // a parked plane's throttle stays where it was put
    p->currentSpeed = c.from;
    p->desiredSpeed = c.toward;
    Run(1);
    EXPECT_NEAR(p->currentSpeed, c.after, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, SpeedEase, testing::ValuesIn(kEases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlightModel, inTheAirTheThrottleCountsForAtLeastAQuarter) {
    EasyAirplaneControls* p = StartedPlane();
    p->throttle = 0.f;
    Run(1);
    EXPECT_FLOAT_EQ(p->desiredSpeed, 0.f);  // on the ground, idle is idle
    Airborne(p, 800.f, 30.f);
    p->gravityMultiplier = 0.f;
    Run(1);
    EXPECT_NEAR(p->desiredSpeed, (p->topSpeed - 5.f * p->gravityMultiplier) * 0.25f, 1e-3f);
}

// --- Bank turn --------------------------------------------------------------------------------

struct BankCase {
    const char* name;
    float roll;   // local Euler z
    int turn;     // sign of the heading change: +1 clockwise seen from above
};

const BankCase kBanks[] = {
    {"slightRollNoTurn", 20.f, 0},
    {"rolled45TurnsOneWay", 45.f, 1},
    {"upsideDownNoTurn", 200.f, 0},
    {"rolled300TurnsTheOtherWay", 300.f, -1},
    {"rolled340NoTurn", 340.f, 0},
};

class BankTurn : public FlightModel, public testing::WithParamInterface<BankCase> {};

// A banked plane with no rates set turns 15° a second about its up axis.
TEST_P(BankTurn, turnsFifteenDegreesASecondByTheRoll) {
    const BankCase& c = GetParam();
    EasyAirplaneControls* p = StartedPlane();
    Airborne(p, 800.f, 35.f, Quaternion::Euler(0.f, 0.f, c.roll));
    const Quaternion before = p->transform()->rotation();
    const Vector3 upBefore = p->transform()->up();
    Run(50);
    const Quaternion after = p->transform()->rotation();
    EXPECT_NEAR(Quaternion::Angle(before, after), c.turn != 0 ? 15.f : 0.f, 0.5f);
    if (c.turn != 0) {
        // About its own up axis (that axis stays put), in the row's sense.
        EXPECT_GT(Vector3::Dot(upBefore, p->transform()->up()), 0.999f);
        const Vector3 axisTurn = Vector3::Cross(-(before * Vector3::forward), -p->transform()->forward());
        EXPECT_GT(Vector3::Dot(axisTurn, upBefore) * static_cast<float>(c.turn), 0.f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BankTurn, testing::ValuesIn(kBanks),
                         [](const auto& info) { return std::string(info.param.name); });

// --- On the ground ----------------------------------------------------------------------------

TEST_F(FlightModel, slowOnTheGroundTheModelTiltsAndFastItLevels) {
    EasyAirplaneControls* p = MakePlane();
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetParent(p->transform(), false);
    p->planeModel = model->transform();
    p->tiltPlaneWhenLanded = true;
    p->tiltAngle = 6.f;
    Run(100);  // 10°/s and 0.1 m/s: both there within 2 s
    ASSERT_TRUE(p->grounded);
    EXPECT_NEAR(Quaternion::Angle(model->transform()->localRotation(), Quaternion::Euler(6.f, 0.f, 0.f)), 0.f, 0.05f);
    EXPECT_NEAR(model->transform()->localPosition().y, -0.15f, 1e-3f);
    // Partway: 0.2 s turns it 2 degrees back toward level once past 20 m/s.
    p->currentSpeed = p->desiredSpeed = 25.f;
    Run(10);
    EXPECT_NEAR(Quaternion::Angle(model->transform()->localRotation(), Quaternion::identity), 4.f, 0.1f);
    EXPECT_NEAR(model->transform()->localPosition().y, -0.13f, 1e-3f);
}

// Rolling on a slope across its heading: pitch and roll follow the ground, the heading stays.
TEST_F(FlightModel, onASlopeItFollowsTheGroundButKeepsItsHeading) {
    GameObject* slope = GameObject::Create("Slope");
    slope->SetTag("Ground");
    slope->transform()->SetPositionAndRotation({300.f, 5.f, 0.f}, Quaternion::Euler(8.f, 0.f, 12.f));
    slope->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({200.f, 1.f, 200.f}); });
    Run(1);
    EasyAirplaneControls* p = MakePlane(PlaneSpec{.pos = {300.f, 5.5f + kGear, 0.f}, .yaw = 30.f});
    Run(150);
    ASSERT_TRUE(p->grounded);
    EXPECT_NEAR(Mathf::DeltaAngle(p->transform()->eulerAngles().y, 30.f), 0.f, 0.05f);
    EXPECT_GT(Vector3::Dot(p->transform()->up(), slope->transform()->up()), 0.9995f);
}

// The ground falling away under a grounded plane (off a ledge) puts it in the air.
TEST_F(FlightModel, groundFarBelowAGroundedPlaneLeavesItAirborne) {
    GameObject* ledge = GameObject::Create("Ledge");
    ledge->SetTag("Ground");
    ledge->transform()->SetPosition({500.f, 9.5f, 0.f});
    ledge->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({40.f, 1.f, 40.f}); });
    Run(1);
    EasyAirplaneControls* p = MakePlane(PlaneSpec{.pos = {500.f, 10.f + kGear, 0.f}});
    Run(2);
    ASSERT_TRUE(p->grounded);
    logs.clear();
    ledge->transform()->SetPosition({500.f, -50.f, 0.f});  // the ledge gone from under it
    Run(1);
    EXPECT_FALSE(p->grounded);
    bool logged = false;
    for (const std::string& l : logs) logged = logged || l.rfind("Terrain too far, hit point (", 0) == 0;
    EXPECT_TRUE(logged);
}

// --- Fences ---------------------------------------------------------------------------------

// A fence is no building: the plane breaks through it without harm.
TEST_F(FlightModel, aFenceBreaksAndCostsNothing) {
    EasyAirplaneControls* p = StartedPlane();
    Airborne(p, 3.f, 30.f);
    GameObject* fence = GameObject::Create("Fence");
    GameObject* panel = GameObject::Create("Fence Panel");
    panel->transform()->SetParent(fence->transform(), false);
    panel->transform()->SetPosition({0.f, 3.f, -3.f});
    Collider* col = panel->AddComponent<BoxCollider>();
    panel->SetTag("Fence");
    Collision c;
    c.collider = col;
    c.transform = panel->transform();
    ContactPoint cp;
    cp.point = {0.f, 3.5f, -3.f};  // well above the gear
    c.contacts.push_back(cp);
    p->CalculateCollsion(c);
    EXPECT_FALSE(fence->activeSelf());
    EXPECT_EQ(p->health, 100);
    EXPECT_FLOAT_EQ(p->currentSpeed, 30.f);
}

// Half-way into a stall, the ailerons and elevator build their rates at half speed.
TEST_F(FlightModel, aStallWeakensTheControls) {
    EasyAirplaneControls* p = StartedPlane();
    Fly(p);
    Airborne(p, 800.f, 9.f);  // half the stalling speed
    Stick(1.f, -1.f);
    p->currentSpeed = 9.f;
    Run(1);
    ASSERT_NEAR(p->stallingPercent, 0.5f, 1e-3f);
    p->currentAileronRotation = p->currentElevatorRotation = 0.f;
    p->currentSpeed = 9.f;
    Run(1);
    EXPECT_NEAR(p->currentAileronRotation, kDt * p->aileronRotationSpeed * 0.5f, 2e-3f);
    EXPECT_NEAR(p->currentElevatorRotation, kDt * p->elevatorRotationSpeed * 0.5f, 2e-3f);
}

}  // namespace
