// The world's small prop animators on small scenes: the turntable's world turn, spinners
// about their own axes, the Ferris wheel's level seats.

#include <gtest/gtest.h>

#include <string>

#include "activities/FerrisWheel.h"
#include "activities/ObjectRotater.h"
#include "activities/Rotate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "support/EngineFixture.h"

namespace {

// Fifty frames make one second; the frame counts in the tests below rest on this.
constexpr float kDt = 0.02f;

// Measures the angle between two orientations, so equal rotations with different Euler readings,
// such as 350 and -10 degrees, compare as the same.
float AngleBetween(Quaternion a, Quaternion b) { return Quaternion::Angle(a, b); }

class PropAnimators : public EngineFixture {};

// --- Rotate -------------------------------------------------------------------------------

struct TurnCase {
    const char* name;
    Vector3 start;    // world Euler angles at creation
    float seconds;
    Vector3 expected;  // world Euler angles read back then
};
// At 100 degrees a second, 350 + 100 = 450, which reads as 90. The last row makes ten whole turns
// over 1800 frames, so error building up from frame to frame would show there.
const TurnCase kTurns[] = {
    {"fromThreeFiftyWrapsToNinety", {0, 350, 0}, 1.f, {0, 90, 0}},
    {"halfASecondIsFifty", {0, 0, 0}, 0.5f, {0, 50, 0}},
    {"pitchAndRollHeldWhileYawTurns", {20, 10, 30}, 1.f, {20, 110, 30}},
    {"manyTurnsLandWhereOneWould", {0, 0, 0}, 36.f, {0, 0, 0}},  // 3600 degrees
};

class RotateTurn : public PropAnimators, public testing::WithParamInterface<TurnCase> {};

TEST_P(RotateTurn, turnsAHundredDegreesASecondAboutTheWorldVertical) {
    const TurnCase& c = GetParam();
    // Tipped parent: the written angles are world angles, not local ones.
    GameObject* parent = GameObject::Create("Showroom Floor");
    parent->transform()->SetEulerAngles({0.f, 40.f, 5.f});
    GameObject* table = GameObject::Create("Turntable");
    table->transform()->SetParent(parent->transform(), false);
    // Written after parenting, so the start angles hold in the world even though the floor beneath
    // is tipped.
    table->transform()->SetEulerAngles(c.start);
    table->AddComponent<Rotate>();
    // Rounded rather than cut off, because a quotient just under a whole number would otherwise
    // lose a frame, worth 2 degrees.
    Step(static_cast<int>(std::lround(c.seconds / kDt)), kDt);
    const Quaternion want = Quaternion::Euler(c.expected);
    EXPECT_LT(AngleBetween(table->transform()->rotation(), want), 0.05f)
        << "yaw " << table->transform()->eulerAngles().y;
}

INSTANTIATE_TEST_SUITE_P(Table, RotateTurn, testing::ValuesIn(kTurns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropAnimators, aTurntableCreatedAtThreeFiftyReadsNinetyASecondLater) {
    GameObject* table = GameObject::Create("Turntable");
    table->transform()->SetEulerAngles({0.f, 350.f, 0.f});
    Rotate* r = table->AddComponent<Rotate>();
    // Read before any frame has run: the component must take over the object's present angles when
    // it is added, or the turn would start from zero.
    EXPECT_NEAR(r->angle.y, 350.f, 1e-3f);
    Step(50, kDt);
    EXPECT_NEAR(table->transform()->eulerAngles().y, 90.f, 0.05f);
    EXPECT_NEAR(table->transform()->eulerAngles().x, 0.f, 0.05f);
    EXPECT_NEAR(table->transform()->eulerAngles().z, 0.f, 0.05f);
}

TEST_F(PropAnimators, aTurntableSwitchedOffStopsAndGoesOnFromWhereItStood) {
    GameObject* table = GameObject::Create("Turntable");
    Rotate* r = table->AddComponent<Rotate>();
    Step(10, kDt);  // 20 degrees
    r->SetEnabled(false);
    // Half a second switched off would be worth 50 degrees. The final reading of 40 shows that the
    // missed time is not made up afterwards.
    Step(25, kDt);
    EXPECT_NEAR(table->transform()->eulerAngles().y, 20.f, 0.05f);
    r->SetEnabled(true);
    Step(10, kDt);
    EXPECT_NEAR(table->transform()->eulerAngles().y, 40.f, 0.05f);
}

// --- ObjectRotater ----------------------------------------------------------------------------

TEST_F(PropAnimators, spinnersTurnAboutTheirOwnAxesAtTheirOwnRates) {
    // A fan tipped forward 90 degrees: its own up is the world's forward.
    GameObject* fan = GameObject::Create("Fan");
    fan->transform()->SetEulerAngles({90.f, 0.f, 0.f});
    const Quaternion fanStart = fan->transform()->rotation();
    GameObject* sign = GameObject::Create("Sign");
    const Quaternion signStart = sign->transform()->rotation();
    GameObject::Create("Props")->AddComponent<ObjectRotater>([&](ObjectRotater& o) {
        // Each entry holds a transform, an axis in that object's own space and a rate in degrees
        // per second; a negative rate turns the other way.
        o.objectsToRotate = {{fan->transform(), {0.f, 1.f, 0.f}, 90.f}, {sign->transform(), {1.f, 0.f, 0.f}, -30.f}};
    });
    Step(50, kDt);
    // 90 degrees about the fan's own up, which the world sees as its forward axis.
    const Quaternion fanWant = fanStart * Quaternion::AngleAxis(90.f, Vector3::up);
    EXPECT_LT(AngleBetween(fan->transform()->rotation(), fanWant), 0.05f);
    // Puts the same turn on the left, which makes it a turn about the world's up. The result must
    // be clearly different, so the check above cannot pass for both meanings.
    EXPECT_GT(AngleBetween(fan->transform()->rotation(), Quaternion::AngleAxis(90.f, Vector3::up) * fanStart), 10.f)
        << "turned about its own up, not the world's";
    EXPECT_LT(AngleBetween(sign->transform()->rotation(), signStart * Quaternion::AngleAxis(-30.f, Vector3::right)),
              0.05f);
}

TEST_F(PropAnimators, aSpinnerWhoseObjectIsGoneIsPassedOver) {
    GameObject* gone = GameObject::Create("Gone");
    GameObject* left = GameObject::Create("Left");
    GameObject::Create("Props")->AddComponent<ObjectRotater>([&](ObjectRotater& o) {
        // The object to be destroyed is listed first, so the loop has to go on past it to reach
        // the second one.
        o.objectsToRotate = {{gone->transform(), Vector3::up, 90.f}, {left->transform(), Vector3::up, 90.f}};
    });
    Object::Destroy(gone);
    Step(50, kDt);
    // The full 90 degrees show that the remaining spinner lost no frame to the missing one.
    EXPECT_NEAR(left->transform()->eulerAngles().y, 90.f, 0.05f);
    EXPECT_TRUE(errors.empty());
}

// --- FerrisWheel ------------------------------------------------------------------------------

TEST_F(PropAnimators, seatsHangLevelWhileTheWheelTurns) {
    GameObject* wheel = GameObject::Create("Wheel");
    wheel->transform()->SetPosition({0.f, 15.f, 0.f});
    std::vector<Ref<Transform>> seats;
    for (int i = 0; i < 8; ++i) {
        GameObject* seat = GameObject::Create("Seat " + std::to_string(i));
        seat->transform()->SetParent(wheel->transform(), false);
        const float a = i * 45.f * Mathf::Deg2Rad;
        // Seats stand 45 degrees apart on a 12 m circle. Seat 0 has sine 0 and cosine 1, so it
        // starts at the top, at a world height of 15 + 12 = 27.
        seat->transform()->SetLocalPosition({12.f * std::sin(a), 12.f * std::cos(a), 0.f});
        seats.push_back(seat->transform());
    }
    // The wheel turns about its axle (its own forward); the seats' keeper is added first, so
    // it runs before the turning each frame.
    GameObject* keeper = GameObject::Create("Ferris Wheel");
    keeper->AddComponent<FerrisWheel>([&](FerrisWheel& f) { f.seats = seats; });
    keeper->AddComponent<ObjectRotater>([&](ObjectRotater& o) {
        o.objectsToRotate = {{wheel->transform(), Vector3::forward, 20.f}};
    });
    // Checked after each frame, not just at the end. Seats levelled before the wheel's turn and
    // not after it would be off by 20 * 0.02 = 0.4 degrees, far over the 0.01 allowed.
    for (int frame = 0; frame < 100; ++frame) {
        Step(1, kDt);
        for (const Ref<Transform>& s : seats) {
            ASSERT_LT(AngleBetween(s->rotation(), Quaternion::identity), 0.01f) << s->name() << " frame " << frame;
        }
    }
    // Two seconds at 20 degrees each give 40, which proves that the wheel really turned while the
    // seats stayed level.
    EXPECT_NEAR(Quaternion::Angle(wheel->transform()->rotation(), Quaternion::identity), 40.f, 0.1f);
    // The seats still ride round with the rim.
    EXPECT_GT(Vector3::Distance(seats[0]->position(), {0.f, 27.f, 0.f}), 5.f);
    // Only the seats' rotation is corrected, never their place: a 40 degree turn carries seat 0
    // about 8.2 m from the top, yet it stays 12 m from the hub.
    EXPECT_NEAR(Vector3::Distance(seats[0]->position(), wheel->transform()->position()), 12.f, 1e-3f);
}

}  // namespace
