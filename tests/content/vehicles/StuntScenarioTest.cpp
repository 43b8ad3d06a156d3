#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "content/hud/CarPedals.h"
#include "content/hud/Hud.h"
#include "content/vehicles/Fleet.h"
#include "content/vehicles/VehicleGlobals.h"
#include "director/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "interface/MobileInput.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "support/EngineFixture.h"
#include "vehicles/FlipControl.h"
#include "vehicles/HoverMotor.h"
#include "vehicles/HoverWheel.h"
#include "vehicles/VehicleAssist.h"
#include "vehicles/VehicleBalance.h"
#include "vehicles/VehicleParent.h"

// The fleet's bikes, hover cars and stunts driven the way the player drives them: the director
// hands the car the HUD's pedals, the pedals are pressed step by step, and the car is watched.

namespace {

constexpr float kStep = 0.02f;

class StuntScenario : public EngineFixture {
protected:
    void SetUp() override {
        Time::SetFixedDeltaTime(kStep);
        VehicleGlobals::Build(true);
        Box("Ground", {0, -0.5f, 0}, {800, 1, 800});
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        ui = Hud::Build();
        ui->ShowTutorial(false);
        pedals = ui->gameObject()->GetComponent<MobileInput>();
        // The test presses the pedals itself: the touch panel would let them go every frame.
        if (CarPedals* touch = ui->gameObject()->GetComponentInChildren<CarPedals>(true)) touch->SetEnabled(false);
    }

    GameObject* Box(const char* name, Vector3 at, Vector3 size, Vector3 euler = {}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPositionAndRotation(at, Quaternion::Euler(euler));
        go->AddComponent<BoxCollider>([&](BoxCollider& b) { b.SetSize(size); });
        return go;
    }

    // Builds garage car `id` resting on the ground and gets the player into it.
    GameObject* Drive(int id, Vector3 at, float yaw = 0.f, Quaternion tilt = Quaternion::identity) {
        const auto& e = Fleet::Garage()[static_cast<size_t>(id)];
        GameObject* car = Fleet::Build(id, at + Vector3(0, Fleet::RestHeight(FleetLooks::Get(e.kind)) + 0.05f, 0), yaw);
        car->transform()->SetRotation(car->transform()->rotation() * tilt);
        vp = car->GetComponent<VehicleParent>();
        bridge = car->GetComponent<MobileInputGet>();
        gm->carToDrive = bridge;
        gm->EnterCar();
        return car;
    }

    void Run(int steps) { Step(steps, kStep); }

    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    MobileInput* pedals = nullptr;
    VehicleParent* vp = nullptr;
    MobileInputGet* bridge = nullptr;
};

// ---- the motorbike's slalom ------------------------------------------------------------------

// Gates every 30 m, 3 m either side of the line, ridden at 15 m/s on the touch pedals with the
// steering a rider would use (toward the next gate). The bike never tips past 45° and leans
// toward each turn while it makes it.
TEST_F(StuntScenario, theMotorbikeRidesASlalomUprightLeaningIntoEveryTurn) {
    GameObject* bike = Drive(Fleet::kSanchez, {0, 0, 0});
    Run(50);
    Transform* t = bike->transform();
    const Rigidbody* body = bike->GetComponent<Rigidbody>();
    float lowestUp = 1.f;
    int turning = 0, leaningIn = 0;
    float worstOut = 0.f;
    int steps = 0;
    while (t->position().z < 300.f && steps < 60 * 50) {
        const Vector3 p = t->position();
        const int gate = static_cast<int>(std::floor(p.z / 30.f)) + 1;
        const Vector3 target{(gate % 2 == 0 ? -3.f : 3.f), 0.f, gate * 30.f};
        const Vector3 fwd = t->forward();
        const float heading = std::atan2(fwd.x, fwd.z);
        const float wanted = std::atan2(target.x - p.x, target.z - p.z);
        const float speed = body->velocity().magnitude();
        pedals->steer = Mathf::Clamp((wanted - heading) * 1.5f, -1.f, 1.f);
        pedals->accel = speed < 15.f ? 1.f : 0.f;
        pedals->brake = speed > 16.f ? 0.3f : 0.f;
        Run(1);
        ++steps;
        if (p.z < 20.f) continue;  // getting up to speed
        lowestUp = std::min(lowestUp, vp->upDot);
        const float yawRate = body->angularVelocity().y;
        if (std::fabs(yawRate) > 0.25f) {
            ++turning;
            const float lean = -vp->rightDot;  // > 0: leaning to the right
            if (lean * yawRate > 0.f) ++leaningIn;
            worstOut = std::max(worstOut, -lean * Mathf::Sign(yawRate));
        }
    }
    EXPECT_GE(t->position().z, 300.f) << "rode the whole course";
    EXPECT_GT(lowestUp, 0.7f);
    ASSERT_GT(turning, 50) << "the course has turns";
    EXPECT_GT(static_cast<float>(leaningIn) / turning, 0.85f) << "leans into the turns";
    std::printf("slalom: lowest up %.3f, leaning in %d of %d, worst outward lean %.3f, %.1f s\n", lowestUp, leaningIn,
                turning, worstOut, steps * kStep);
}

// ---- a car on its roof -----------------------------------------------------------------------

TEST_F(StuntScenario, aCarDroppedOnItsRoofRollsBackOntoItsWheels) {
    GameObject* car = Drive(0, {0, 1.2f, 0}, 0.f, Quaternion::Euler(0, 0, 178.f));
    auto* assist = car->GetComponent<VehicleAssist>();
    ASSERT_TRUE(assist->enabled()) << "the director switched it on";
    bool sawRolledOver = false;
    for (int i = 0; i < 400 && !(vp->groundedWheels == 4 && vp->upDot > 0.95f && vp->velMag < 0.2f); ++i) {
        Run(1);
        sawRolledOver = sawRolledOver || assist->rolledOver;
    }
    EXPECT_TRUE(sawRolledOver);
    EXPECT_GT(vp->upDot, 0.95f);
    EXPECT_EQ(vp->groundedWheels, 4);
}

// ---- a hover car over a kerb -----------------------------------------------------------------

// The pods' height above the ground straight under them.
float PodHeight(const HoverWheel& w) { return w.contactPoint.grounded ? w.contactPoint.distance : w.hoverDistance; }

TEST_F(StuntScenario, aHoverCarFloatsOverAKerbAndRisesWithTheSlider) {
    Box("Kerb", {0, 0.09f, 40.f}, {20.f, 0.18f, 30.f});
    GameObject* car = Drive(Fleet::kHoverTimeCar, {0, 0, 0});
    Run(150);
    const auto* motor = car->GetComponentInChildren<HoverMotor>();
    ASSERT_NE(motor, nullptr);
    ASSERT_EQ(gm->hoverWheels.size(), 4u);
    const HoverWheel& pod = *gm->hoverWheels[0].get();
    const float height = pod.hoverDistance;
    const float before = PodHeight(pod);
    EXPECT_GT(before, 0.4f * height) << "floating, not resting on its body";
    EXPECT_LT(before, height);
    EXPECT_GT(vp->groundedWheels, 0);
    // Over the kerb at a walk: the float keeps its height above whatever is under it.
    const Rigidbody* body = car->GetComponent<Rigidbody>();
    float lowest = height;
    for (int i = 0; i < 1000 && car->transform()->position().z < 45.f; ++i) {
        pedals->accel = body->velocity().magnitude() < 5.f ? 0.6f : 0.f;
        Run(1);
        lowest = std::min(lowest, PodHeight(pod));
    }
    EXPECT_GT(car->transform()->position().z, 44.f);
    EXPECT_GT(lowest, 0.3f * height) << "never dropped onto the kerb";
    pedals->accel = 0.f;
    Run(150);
    const float onKerb = PodHeight(pod);
    EXPECT_NEAR(onKerb, before, 0.1f) << "the same height above the kerb as above the road";
    // The slider's value goes to every pod at once and the car rises.
    ui->hoverSlider.get()->SetValue(2.5f);
    for (const Ref<HoverWheel>& w : gm->hoverWheels) EXPECT_FLOAT_EQ(w->hoverDistance, 2.5f);
    Run(200);
    EXPECT_GT(PodHeight(pod), onKerb + 0.5f);
    std::printf("hover: %.2f m over the road, %.2f m over the kerb, %.2f m raised, lowest %.2f\n", before, onKerb,
                PodHeight(pod), lowest);
}

// ---- a flip off a ramp -----------------------------------------------------------------------

// In stunt mode the phone's tilt pitches the car in the air: tilted forward from the ramp's lip
// it turns one whole front flip, the tilt is let go near the end, and it lands on its wheels.
TEST_F(StuntScenario, inStuntModeACarOffARampTurnsAFullFlipAndLandsOnItsWheels) {
    // Steep and high enough that the whole turn happens in the air: touching down on the roof
    // part-way round is a crash, and a crashing car has no air control.
    Box("Ramp", {0, 1.5f, 40.f}, {8.f, 0.4f, 10.f}, {-20.f, 0, 0});
    GameObject* car = Drive(2, {0, 0, 0});
    Run(30);
    ASSERT_TRUE(gm->ActivateStunts());
    const Rigidbody* body = car->GetComponent<Rigidbody>();
    InputFeed::AccelerometerAvailable(true);
    float turned = 0.f;
    bool flew = false, landed = false;
    int airborne = 0;
    for (int i = 0; i < 1500 && !landed; ++i) {
        const bool air = vp->groundedWheels == 0;
        pedals->accel = !air && car->transform()->position().z < 45.f && body->velocity().magnitude() < 24.f ? 1.f : 0.f;
        if (air && car->transform()->position().z > 40.f) {
            flew = true;
            ++airborne;
            // Tilt forward until most of the turn is done, then let it settle.
            InputFeed::Accelerometer({0, -1, turned < 300.f ? -1.f : 0.f});
            turned += vp->localAngularVel.x * Mathf::Rad2Deg * kStep;
        } else {
            InputFeed::Accelerometer({0, -1, 0});
            if (flew && airborne > 10) landed = true;
        }
        Run(1);
    }
    ASSERT_TRUE(flew) << "left the ramp";
    EXPECT_GT(turned, 330.f);
    EXPECT_LT(turned, 420.f);
    Run(100);
    EXPECT_GT(vp->upDot, 0.9f) << "on its wheels";
    EXPECT_GE(vp->groundedWheels, 3);
    std::printf("flip: turned %.0f° in %.2f s of air\n", turned, airborne * kStep);
}

// ---- the new order vehicles pull away --------------------------------------------------------

struct PullCase {
    const char* name;
    int id;
    float minSpeed;  // m/s after 3 s at full throttle
};

const PullCase kPulls[] = {
    {"motorbike", Fleet::kSanchez, 12.f},   {"bicycle", Fleet::kCycle, 4.f},
    {"segway", Fleet::kSegway, 3.f},        {"skateboard", Fleet::kSkate, 3.f},
    {"hoverTimeCar", Fleet::kHoverTimeCar, 8.f}, {"hoverSleigh", Fleet::kHoverSleigh, 8.f},
};

void PrintTo(const PullCase& c, std::ostream* os) { *os << c.name; }

class OrderPull : public StuntScenario, public testing::WithParamInterface<PullCase> {};

// Driven by the player from rest: away at its own pace, upright, and it turns when steered.
TEST_P(OrderPull, pullsAwayUprightAndTurns) {
    GameObject* car = Drive(GetParam().id, {0, 0, 0});
    Run(50);
    const Rigidbody* body = car->GetComponent<Rigidbody>();
    pedals->accel = 1.f;
    Run(150);
    const float speed = body->velocity().magnitude();
    EXPECT_GT(speed, GetParam().minSpeed);
    EXPECT_GT(vp->upDot, 0.9f);
    const float heading = car->transform()->eulerAngles().y;
    pedals->accel = 0.5f;
    pedals->steer = 1.f;
    Run(30);
    const float turned = Mathf::DeltaAngle(heading, car->transform()->eulerAngles().y);
    EXPECT_GT(turned, 10.f) << "turned right";
    EXPECT_LT(turned, 120.f) << "not spun round";
    EXPECT_GT(vp->upDot, 0.7f);
    std::printf("%s: %.1f m/s after 3 s\n", GetParam().name, speed);
}

INSTANTIATE_TEST_SUITE_P(Table, OrderPull, testing::ValuesIn(kPulls),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
