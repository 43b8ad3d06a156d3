/*
 * Checks that PartPose's shortcut of leaving out writes that change nothing cannot be seen in the
 * simulation. Rows of a table script two saloons, and RunCase plays a row in an engine of its own,
 * returning the recorded bits of each step and a count of parts written late in the run. The
 * parametrised test compares the two recordings, and another uses the counts to show that the
 * shortcut really takes effect. The last test sets PartPose's helpers beside the plain Transform
 * calls without any vehicle. The switch between the two modes is a global, so RunCase sets it
 * before building anything and turns it back on at the end.
 */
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
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/DriveForce.h"
#include "engine/math/SameBits.h"
#include "vehicles/PartPose.h"
#include "vehicles/Suspension.h"
#include "vehicles/SuspensionPart.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/Wheel.h"
#include "PoseBits.h"
#include "SaloonCourse.h"

// Wheels, rims, hubs and arms leave a transform unwritten when it would get the bits it holds.
// Each row runs a saloon through a script twice, in fresh engines: writing every time (as the
// parts always did) and skipping same-value writes; every body's pose and velocities and every
// part's local pose must agree to the bit on every step.

namespace {

constexpr float kStep = 0.02f;

// The script runs just before each engine step and gets the step's index from 0. A row needs at
// least 50 steps, because RunCase takes its version snapshot at steps - 50 and reads it
// afterwards.
struct PoseCase {
    const char* name;
    int steps;
    std::function<void(SaloonCourse&, int step)> script;
};

using PoseBits::Add;

// Appends nothing for a null object, which is how the crate is recorded until a row creates it.
// The body's own position and rotation are added next to the transform's, so a difference between
// the two stores shows up as well.
void Record(std::vector<std::uint32_t>& out, GameObject* go) {
    if (!go) return;
    PoseBits::AddTree(out, *go->transform());
    if (Rigidbody* b = go->GetComponent<Rigidbody>()) {
        Add(out, b->position());
        Add(out, b->rotation());
        Add(out, b->velocity());
        Add(out, b->angularVelocity());
        out.push_back(b->IsSleeping() ? 1u : 0u);
    }
}

struct Trace {
    std::vector<std::vector<std::uint32_t>> steps;  // what each step left
    int partsWrittenLate = 0;  // wheels, rims, hubs and arms written over the last 50 steps
};

// The inner block ends the engine's life before the switch goes back to true, so the whole run,
// teardown included, uses one mode.
Trace RunCase(const PoseCase& c, bool skip) {
    PartPose::skipSameWrites = skip;
    Trace run;
    {
        Engine engine;
        Engine::Scope scope(engine);
        SaloonCourse s = SaloonCourse::Build(kStep, {6, 0.8f, 0}, 90.f);
        std::vector<const Transform*> parts;
        for (GameObject* car : {s.car, s.other}) {
            for (const Wheel* w : car->GetComponentsInChildren<Wheel>()) {
                parts.push_back(w->transform());
                // A rim may be null; it is kept in the list so indices line up with the versions,
                // and both loops over parts check for it.
                parts.push_back(w->rim.get());
            }
            for (const SuspensionPart* p : car->GetComponentsInChildren<SuspensionPart>()) parts.push_back(p->transform());
        }
        std::vector<std::uint64_t> lateVersions;
        for (int i = 0; i < c.steps; ++i) {
            c.script(s, i);
            // Taken after the script and before the step, so the window holds exactly the last 50
            // steps: with 150 steps, those with index 100 to 149.
            if (i == c.steps - 50) {
                for (const Transform* t : parts) lateVersions.push_back(t ? t->version() : 0);
            }
            engine.Step(kStep);
            std::vector<std::uint32_t> state;
            Record(state, s.car);
            Record(state, s.other);
            Record(state, s.crate);
            run.steps.push_back(std::move(state));
        }
        for (std::size_t k = 0; k < parts.size(); ++k) {
            // A part counts once however often it was written, since only the version before and
            // after is compared.
            if (parts[k] && parts[k]->version() != lateVersions[k]) ++run.partsWrittenLate;
        }
        engine.DestroyAllObjects();
    }
    PartPose::skipSameWrites = true;
    return run;
}

// heldSaloonsStopWritingTheirParts picks the held row by its index 1, so new rows must not go in
// front of it.
const PoseCase kCases[] = {
    {"parkedCarsSettle", 300, [](SaloonCourse&, int) {}},
    // Bodies held where they stand with their wheels still running (a car on a lift).
    {"heldBodiesKeepTheirParts", 150,
     [](SaloonCourse& s, int i) {
         // Held from step 60 of 150, the parts have 40 steps to come to rest before the late
         // window opens at step 100.
         if (i != 60) return;
         s.car->GetComponent<Rigidbody>()->SetIsKinematic(true);
         s.other->GetComponent<Rigidbody>()->SetIsKinematic(true);
     }},
    {"drivingOffAndBraking", 300,
     [](SaloonCourse& s, int i) {
         s.Drive(i < 150 ? 2500.f : 0.f, i < 150 ? 0.06f : 0.f);
         s.vp->SetBrake(i < 150 ? 0.f : 1.f);
     }},
    {"steeringWhileDriving", 260,
     [](SaloonCourse& s, int i) {
         s.Drive(1500.f, 0.05f);
         s.vp->SetSteer(i < 120 ? 0.8f : -0.5f);
     }},
    {"steeredWhileParked", 240, [](SaloonCourse& s, int i) { s.vp->SetSteer(i < 100 ? 1.f : 0.f); }},
    {"parkedCarHitByACrate", 320,
     [](SaloonCourse& s, int i) {
         // The second saloon stands at x = 6, z = 0. From z = -5 at 12 m/s the crate needs about
         // 21 steps to cover those 5 m, so the hit and its aftermath fit into the remaining 120.
         if (i != 200) return;
         s.crate = GameObject::Create("Crate");
         s.crate->transform()->SetPosition({6, 1.2f, -5});
         s.crate->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.8f, 0.8f, 0.8f}); });
         s.crate->AddComponent<Rigidbody>([](Rigidbody& b) {
             b.SetMass(300.f);
             b.SetVelocity({0, 0, 12.f});
         });
     }},
    {"damagedRimsWobble", 260,
     [](SaloonCourse& s, int i) {
         if (i == 0) {
             for (Wheel* w : s.car->GetComponentsInChildren<Wheel>()) w->damage = 4.f;
         }
         s.Drive(i < 150 ? 800.f : 0.f, 0.04f);
     }},
};

class PartPoseTest : public testing::TestWithParam<PoseCase> {};

TEST_P(PartPoseTest, skippingSameValueWritesChangesNoPoseOrVelocity) {
    const Trace always = RunCase(GetParam(), false);
    const Trace skipping = RunCase(GetParam(), true);
    ASSERT_EQ(always.steps.size(), skipping.steps.size());
    for (std::size_t i = 0; i < always.steps.size(); ++i) {
        // Stopping at the first unequal step matters, as later steps build on it and would differ
        // too.
        ASSERT_EQ(always.steps[i], skipping.steps[i]) << "first difference after step " << i + 1;
    }
    EXPECT_LE(skipping.partsWrittenLate, always.partsWrittenLate);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Table, PartPoseTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two saloons held still with their wheels running: no wheel, rim, hub or arm is written.
TEST(PartPose, heldSaloonsStopWritingTheirParts) {
    const Trace skipping = RunCase(kCases[1], true);
    const Trace always = RunCase(kCases[1], false);
    EXPECT_EQ(skipping.partsWrittenLate, 0);
    EXPECT_GT(always.partsWrittenLate, 20);
}

// The memo's readings and builds equal the transform's own, whatever it held before.
TEST(PartPose, eulerMemoReadsAndWritesAsTheTransformDoes) {
    Engine engine;
    Engine::Scope scope(engine);
    GameObject* parent = GameObject::Create("Parent");
    // A moved and turned parent makes local and world values differ, so the world setters have to
    // convert and are not compared on trivial input.
    parent->transform()->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(10, 20, 30));
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->transform()->SetParent(parent->transform(), false);
    b->transform()->SetParent(parent->transform(), false);
    PartPose::EulerMemo memo;
    // The zero vector returns after other angles, -0 equals 0 under == but has other bits, and
    // 89.9 and 270 lie near or at the pitch where Euler angles become ambiguous.
    const Vector3 angles[] = {{0, 0, 0}, {0, 0, 359.99f}, {-0.f, 0, 0}, {89.9f, 10, 5}, {0, 0, 0}, {270, 45, -30}};
    for (const Vector3 e : angles) {
        a->transform()->SetLocalEulerAngles(e);
        // Object a is written directly as the reference and b through the memo. From the second
        // round on, b's rotation was last set by SetRotation below, behind the memo's back, so
        // remembered angles alone are not enough.
        memo.SetLocalEuler(*b->transform(), e);
        EXPECT_TRUE(SameBits(a->transform()->localRotation(), b->transform()->localRotation()));
        EXPECT_TRUE(SameBits(a->transform()->localEulerAngles(), memo.LocalEuler(*b->transform())));
        const Vector3 p{e.x * 0.01f, -e.y * 0.02f, 0.5f};
        a->transform()->SetPosition(p);
        PartPose::SetPosition(*b->transform(), p);
        EXPECT_TRUE(SameBits(a->transform()->localPosition(), b->transform()->localPosition()));
        const Quaternion q = Quaternion::Euler(e.z, e.x, e.y);
        a->transform()->SetRotation(q);
        PartPose::SetRotation(*b->transform(), q);
        EXPECT_TRUE(SameBits(a->transform()->localRotation(), b->transform()->localRotation()));
    }
    // The same angles or place again: nothing is written.
    memo.SetLocalEuler(*b->transform(), {3, 4, 5});
    PartPose::SetPosition(*b->transform(), {0.5f, 0.25f, -1});
    // Read after the first pair of writes, which may well change the transform, so that only the
    // repeated pair can move the version.
    const std::uint64_t v = b->transform()->version();
    memo.SetLocalEuler(*b->transform(), {3, 4, 5});
    PartPose::SetPosition(*b->transform(), {0.5f, 0.25f, -1});
    EXPECT_EQ(b->transform()->version(), v);
    engine.DestroyAllObjects();
}

}  // namespace
