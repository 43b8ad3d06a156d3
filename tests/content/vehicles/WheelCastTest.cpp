#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content/vehicles/Saloon.h"
#include "content/vehicles/VehicleGlobals.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/DriveForce.h"
#include "vehicles/Suspension.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/Wheel.h"
#include "PoseBits.h"
#include "SaloonCourse.h"

// A wheel's ground ray passes through its own car's body instead of hitting it and dropping
// the hit. Each row drives a saloon over a course twice, in fresh engines, casting against
// everything and casting past the body; every body's pose and velocities, every wheel's
// contact and every part's local pose must agree to the bit on every step.

namespace {

constexpr float kStep = 0.02f;

struct CastCase {
    const char* name;
    int steps;
    std::function<void(SaloonCourse&)> build;  // obstacles on the ground
    std::function<void(SaloonCourse&, int step)> script;
};

void Box(const char* name, Vector3 at, Vector3 size, float pitch = 0.f) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->transform()->SetRotation(Quaternion::Euler(pitch, 0.f, 0.f));
    go->AddComponent<BoxCollider>([&](BoxCollider& b) { b.SetSize(size); });
}

using PoseBits::Add;

void Record(std::vector<std::uint32_t>& out, GameObject* go) {
    PoseBits::AddTree(out, *go->transform());
    const Rigidbody* b = go->GetComponent<Rigidbody>();
    Add(out, b->position());
    Add(out, b->rotation());
    Add(out, b->velocity());
    Add(out, b->angularVelocity());
    for (const Wheel* w : go->GetComponentsInChildren<Wheel>()) {
        out.push_back(w->grounded ? 1u : 0u);
        Add(out, w->contactPoint.point);
        Add(out, w->contactPoint.normal);
        Add(out, w->frictionForce);
        out.push_back(std::bit_cast<std::uint32_t>(w->contactPoint.distance));
        out.push_back(std::bit_cast<std::uint32_t>(w->currentRPM));
    }
}

struct Trace {
    std::vector<std::vector<std::uint32_t>> steps;
    int groundedSteps = 0;  // wheel-steps with ground under them
    float travelled = 0.f;  // how far the first car got
    float highest = 0.f;    // the first car's highest point
};

Trace RunCase(const CastCase& c, bool pastOwnBody) {
    Wheel::castPastOwnBody = pastOwnBody;
    Trace run;
    {
        Engine engine;
        Engine::Scope scope(engine);
        SaloonCourse s = SaloonCourse::Build(kStep, {0.6f, 0.8f, 40}, 90.f);
        if (c.build) c.build(s);
        const Vector3 start = s.car->transform()->position();
        for (int i = 0; i < c.steps; ++i) {
            c.script(s, i);
            engine.Step(kStep);
            std::vector<std::uint32_t> state;
            Record(state, s.car);
            Record(state, s.other);
            run.steps.push_back(std::move(state));
            for (const Wheel* w : s.car->GetComponentsInChildren<Wheel>()) run.groundedSteps += w->grounded ? 1 : 0;
            run.highest = std::max(run.highest, s.car->transform()->position().y);
        }
        run.travelled = Vector3::Distance(start, s.car->transform()->position());
        engine.DestroyAllObjects();
    }
    Wheel::castPastOwnBody = true;
    return run;
}

const CastCase kCases[] = {
    {"straightCourse", 300, nullptr,
     [](SaloonCourse& s, int i) {
         s.Drive(i < 200 ? 2500.f : 0.f, i < 200 ? 0.06f : 0.f);
         s.vp->SetBrake(i < 200 ? 0.f : 1.f);
     }},
    {"slalom", 320, nullptr,
     [](SaloonCourse& s, int i) {
         s.Drive(1800.f, 0.05f);
         s.vp->SetSteer((i / 60) % 2 == 0 ? 0.7f : -0.7f);
     }},
    // A kerb across the way, then a ramp the car leaves the ground from.
    {"overAKerbAndARamp", 360,
     [](SaloonCourse&) {
         Box("Kerb", {0, 0.07f, 8}, {12, 0.14f, 0.4f});
         Box("Ramp", {0, 0.35f, 22}, {12, 0.2f, 6}, -12.f);
     },
     [](SaloonCourse& s, int i) { s.Drive(i < 260 ? 2500.f : 0.f, i < 260 ? 0.07f : 0.f); }},
    // Straight into the other saloon: wheels meet a moving body under them.
    {"intoAnotherCar", 320, nullptr, [](SaloonCourse& s, int) { s.Drive(3000.f, 0.08f); }},
};

class WheelCastTest : public testing::TestWithParam<CastCase> {};

TEST_P(WheelCastTest, castingPastTheOwnBodyChangesNoContactPoseOrVelocity) {
    const Trace all = RunCase(GetParam(), false);
    const Trace past = RunCase(GetParam(), true);
    ASSERT_EQ(all.steps.size(), past.steps.size());
    for (std::size_t i = 0; i < all.steps.size(); ++i) {
        ASSERT_EQ(all.steps[i], past.steps[i]) << "first difference after step " << i + 1;
    }
    // The course was really driven on the ground.
    EXPECT_GT(past.travelled, 5.f);
    EXPECT_GT(past.groundedSteps, GetParam().steps * 2);
}

INSTANTIATE_TEST_SUITE_P(Table, WheelCastTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The ramp throws the car: its wheels leave the ground and find it again.
TEST(WheelCast, theRampLiftsTheCarOffItsWheels) {
    const Trace t = RunCase(kCases[2], true);
    EXPECT_LT(t.groundedSteps, kCases[2].steps * 4);
    EXPECT_GT(t.highest, 1.2f);
}

}  // namespace
