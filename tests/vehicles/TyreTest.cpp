/*
 * Checks how a vehicle's wheels behave as their tyres leak, burst, land, come off and change
 * looks, by building a test car and reading wheel fields after fixed physics steps. Layered
 * fixtures supply the shared moves: rolling at a held speed, sending a gun hit, hopping the car
 * off the ground and dressing a wheel with materials. The usual order is to set up wheel fields
 * and meshes, step so the wheel starts and settles, change its state, then step again before
 * checking. Fields that the physics overwrites, such as velocity and drive rpm, are therefore
 * written again before each step of a loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "VehicleFixture.h"
#include "director/FxManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "director/ProgressManager.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "shared/HitRoutes.h"
#include "vehicles/GroundSurfaceMaster.h"
#include "vehicles/VehicleLayers.h"

namespace {

class TyreFixture : public VehicleFixture {
protected:
    // Rolls the car forward at `speed` m/s for `steps` physics steps.
    void Roll(TestCar& car, float speed, int steps) {
        // The velocity is set anew before each step so that friction and drag cannot slow the car.
        // The y part is kept so gravity and the suspension still act, while any sideways drift is
        // cleared.
        for (int i = 0; i < steps; ++i) {
            car.rb->SetVelocity({0, car.rb->velocity().y, speed});
            StepFixed();
        }
    }

    // A shot at the wheel's trigger sphere, through the hit table as the guns send it.
    int Shoot(Wheel* w) {
        // Parenting with false keeps the sphere's local pose, so it sits at the wheel's own
        // origin. The tag must be set before the lookup, since the row is found from the source
        // and this object.
        GameObject* sphere = GameObject::Create("Wheel Trigger");
        sphere->SetTag("Wheel");
        sphere->transform()->SetParent(w->transform(), false);
        const HitRow& row = HitRoutes::Get().Find(HitSource::Gun, *sphere);
        Hit h;
        h.target = sphere;
        return HitRoutes::Get().Deliver(row, h);
    }
};

// Follows one tyre through the whole chain: a hit starts the leak at 0, pressure runs out while
// the car stands, and distance rolled on the flat then drives airLeakTime up to the burst. The
// value -1 means no leak is running, both before a hit and after the burst.
TEST_F(TyreFixture, aShotTyreIsFlatInTwoSecondsButBurstsOnlyAfterRollingOnFlat) {
    Ground();
    TestCar car = Car({.pos = {0, 0.5f, 0}});
    StepFixed(30);
    Wheel* w = car.wheels[0];
    EXPECT_EQ(Shoot(w), 1);
    EXPECT_EQ(w->airLeakTime, 0.f);
    StepFixed(101);  // 2 s standing
    EXPECT_EQ(w->tirePressure, 0.f);
    EXPECT_FALSE(w->popped);
    EXPECT_NEAR(w->actualRadius, w->rimRadius, 1e-5f) << "flat, it rolls on the rim";
    EXPECT_LT(w->airLeakTime, 5.f) << "standing still it hardly grows";
    // The burst resets airLeakTime to -1 within the step, so the value from just before that step
    // has to be kept to see how far the leak had got. The 1000-step cap ends the loop if the tyre
    // never bursts.
    float before = w->airLeakTime;
    for (int i = 0; i < 1000 && !w->popped; ++i) {
        before = w->airLeakTime;
        Roll(car, 10.f, 1);
    }
    ASSERT_TRUE(w->popped) << "rolling on flat bursts it";
    // The last value before the burst lies between 980 and 1000, which leaves room for one step's
    // growth of less than 20 below the threshold.
    EXPECT_GT(before, 980.f) << "not before it has rolled 1000";
    EXPECT_LE(before, 1000.f);
    EXPECT_EQ(w->airLeakTime, -1.f);
    EXPECT_FALSE(car.wheels[1]->popped) << "only the shot tyre";
}

TEST_F(TyreFixture, aPoppedWheelRollsOnTheRimWithRimGripHidesItsTyreAndIsFixedAgain) {
    Ground();
    TestCar car = Car({.pos = {0, 0.5f, 0}});
    Wheel* w = car.wheels[0];
    // With both rim grips at 0, any force left on this wheel after the pop would have to come from
    // the tyre's own grip, which must no longer count.
    w->forwardRimFriction = 0.f;
    w->sidewaysRimFriction = 0.f;
    StepFixed(30);
    const float side = w->rimRadius;
    // Sets the flag directly, without a leak, so the next step has to notice the change by itself:
    // it drops the radius to the rim, hides the tyre and raises updatedPopped for that one step.
    w->popped = true;
    StepFixed();
    EXPECT_EQ(w->actualRadius, side);
    EXPECT_TRUE(w->updatedPopped);
    EXPECT_FALSE(w->tire->gameObject()->activeSelf());
    StepFixed();
    EXPECT_FALSE(w->updatedPopped) << "for one step only";
    // No rim grip: the popped wheel pushes nothing however it slides, sideways or braked.
    Roll(car, 3.f, 1);
    car.vp->SetBrake(1.f);
    for (int i = 0; i < 15; ++i) {
        // Equal sideways and forward speed makes the wheels slip both ways at once, so a force
        // along either axis would show. The second wheel, under the same motion, proves that the
        // slide does produce friction on an intact tyre.
        car.rb->SetVelocity({3, car.rb->velocity().y, 3});
        StepFixed();
    }
    EXPECT_LT(w->frictionForce.magnitude(), 1e-3f);
    EXPECT_GT(car.wheels[1]->frictionForce.magnitude(), 1e-3f);

    // Repair is checked after one more step, because the radius and the tyre object follow the
    // wheel's state during stepping.
    w->FixTire();
    StepFixed();
    EXPECT_FALSE(w->popped);
    EXPECT_EQ(w->tirePressure, 1.f);
    EXPECT_TRUE(w->tire->gameObject()->activeSelf());
    EXPECT_NEAR(w->actualRadius, w->tireRadius, 1e-5f);
}

// One row of the strip table: the wheel's state before it meets the strip, and whether a new leak
// should begin. A leakBefore of -1 stands for no leak, and 300 for one already well under way.
struct StripCase {
    const char* name;
    bool canPop;
    float leakBefore;
    bool poppedBefore;
    bool expectLeakStarted;
};

const StripCase kStrips[] = {
    {"aPoppableTyreStartsLeaking", true, -1.f, false, true},
    {"aTyreThatCannotPopIgnoresIt", false, -1.f, false, false},
    {"aLeakingTyreKeepsItsLeak", true, 300.f, false, false},
    {"aPoppedTyreIgnoresIt", true, -1.f, true, false},
};

class SpikeStripTest : public TyreFixture, public testing::WithParamInterface<StripCase> {};

TEST_P(SpikeStripTest, startsOneLeakOnly) {
    const StripCase& c = GetParam();
    // The tag turns the whole ground into the strip, so the wheel stays in contact with it for the
    // rest of the run and has many chances to start a leak wrongly.
    Ground()->SetTag("Pop Tire");
    TestCar car = Car({.pos = {0, 0.5f, 0}});
    Wheel* w = car.wheels[0];
    w->canPop = c.canPop;
    StepFixed();  // started, not yet down
    // The state is written after the wheel has started but before it touches the ground, so the
    // first contact already sees the row's values.
    w->airLeakTime = c.leakBefore;
    w->popped = c.poppedBefore;
    int starts = 0;  // a leak begun, or begun again from 0
    float last = w->airLeakTime;
    for (int i = 0; i < 60; ++i) {
        car.rb->SetVelocity({0, car.rb->velocity().y, 5.f});
        StepFixed();
        // A start is either a step from negative to 0 or more, or a fall in a running leak. Going
        // from -1 to 0 counts once; 300 rising to 301 does not count, but 301 dropping back to 0
        // would.
        if (w->airLeakTime >= 0.f && (last < 0.f || w->airLeakTime < last)) ++starts;
        last = w->airLeakTime;
    }
    EXPECT_EQ(starts, c.expectLeakStarted ? 1 : 0);
    if (c.expectLeakStarted) {
        EXPECT_GT(w->airLeakTime, 0.f) << "the strip does not restart it";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SpikeStripTest, testing::ValuesIn(kStrips),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- detaching ------------------------------------------------------------------------------

TEST_F(TyreFixture, aPoppedWheelSpinsABurnoutHalfAsHard) {
    // Two cars side by side, each burning out on its front-left wheel alone with every grip
    // at 0, so the burnout spin is the only sideways push on either body.
    Ground();
    // The cars stand 10 apart on the same ground and get identical input, so the popped wheel on
    // the second is the one difference between them.
    std::array<TestCar, 2> cars = {Car({.pos = {-5, 0.5f, 0}, .hardColliders = false}),
                                   Car({.pos = {5, 0.5f, 0}, .hardColliders = false})};
    for (TestCar& car : cars) {
        for (Wheel* w : car.wheels) {
            w->forwardFriction = w->sidewaysFriction = 0.f;
            w->forwardRimFriction = w->sidewaysRimFriction = 0.f;
        }
    }
    cars[1].wheels[0]->popped = true;
    StepFixed(40);
    std::array<float, 2> spin{};  // body acceleration per unit of wheel speed and burnout
    for (int i = 0; i < 20; ++i) {
        std::array<Vector3, 2> before{};
        for (int c = 0; c < 2; ++c) {
            TestCar& car = cars[c];
            // Throttle, brake and steering are held together to bring on the burnout, and the
            // steering gives its spin a direction. Just the first suspension is driven, so the
            // push comes from that wheel.
            car.vp->SetAccel(1.f);
            car.vp->SetBrake(1.f);
            car.vp->SetSteer(1.f);
            car.sus[0]->targetDrive->rpm = 2000.f;  // what the transmission writes
            car.sus[0]->targetDrive->torque = 0.05f;
            before[c] = car.rb->velocity();
        }
        StepFixed();
        for (int c = 0; c < 2; ++c) {
            const Wheel* w = cars[c].wheels[0];
            Vector3 dv = cars[c].rb->velocity() - before[c];
            // Vertical change is dropped because gravity and the springs would otherwise be mixed
            // into the push being measured.
            dv.y = 0.f;
            // Dividing by wheel speed and burnout makes the two cars comparable even if their
            // wheels turn at different rates. Each pass overwrites the result, so the ratio below
            // uses the last of the 20 steps, when the burnout has had time to build.
            spin[c] = dv.magnitude() / kStep / std::fabs(w->currentRPM * cars[c].vp->burnout);
        }
    }
    // Without a real burnout the ratio would be noise divided by noise, so both its strength and
    // the intact wheel's push are required first.
    ASSERT_GT(cars[0].vp->burnout, 0.1f);
    ASSERT_GT(spin[0], 1e-6f) << "the intact wheel spins the car";
    EXPECT_NEAR(spin[1] / spin[0], 0.5f, 0.02f);
}

// ---- landing -----------------------------------------------------------------------------

class TyreLanding : public TyreFixture {
protected:
    // Silent output still keeps voices and their playing time, which is what the landing test
    // reads.
    void SetUp() override { AudioSystem::Get().UseSilent(); }

    // A silent clip `seconds` long: which one played shows in how long its voice lasts.
    static std::shared_ptr<AudioClip> Clip(float seconds) {
        // One channel at 8000 samples a second, so a clip of 0.1 s gets 800 samples.
        std::vector<float> samples(static_cast<size_t>(seconds * 8000.f), 0.f);
        return AudioClip::Create("land", samples, 1, 8000);
    }

    // The test car settled on the ground with a sound source on its first wheel.
    AudioSource* Settle() {
        Ground();
        car = Car({.pos = {0, 0.5f, 0}});
        StepFixed(60);
        rest = car.rb->position();
        // The source is added after the 60 settling steps, so the car's first drop onto the ground
        // does not play through it. The rest position is taken at the same point and is where each
        // hop returns to.
        AudioSource* snd = car.wheels[0]->gameObject()->AddComponent<AudioSource>([](AudioSource& a) {
            a.playOnAwake = false;
        });
        car.wheels[0]->impactSnd = snd;
        return snd;
    }

    // Lifts the car clear for `airSteps` physics steps and sets it back down for one.
    void Hop(int airSteps) {
        // Gravity is off while the car hangs 30 up, so it neither falls nor gains speed however
        // long the hop lasts. Putting it back at rest height with zero velocity makes the landing
        // happen in the single step that follows.
        car.rb->SetUseGravity(false);
        car.rb->SetPosition(rest + Vector3(0, 30, 0));
        car.rb->SetVelocity(Vector3::zero);
        car.rb->SetAngularVelocity(Vector3::zero);
        StepFixed(airSteps);
        car.rb->SetUseGravity(true);
        car.rb->SetPosition(rest);
        car.rb->SetVelocity(Vector3::zero);
        StepFixed();
    }

    // Filled by Settle, which has to run before Hop uses either of these.
    TestCar car;
    Vector3 rest;
};

TEST_F(TyreLanding, everyTyreClipTakesItsTurn) {
    AudioSource* snd = Settle();
    Wheel* w = car.wheels[0];
    // Lengths are 0.2 s apart and matched within 0.05 s, so a measured time can fit at most one
    // clip.
    const std::array<float, 3> lengths = {0.1f, 0.3f, 0.5f};
    for (float l : lengths) w->tireHitClips.push_back(Clip(l));
    std::array<int, 3> played{};
    for (int hop = 0; hop < 30; ++hop) {
        Hop(50);  // the last landing's clip has long ended in the air
        ASSERT_EQ(snd->voices().oneShots.size(), 1u);
        int steps = 0;
        // Counts steps until the voice ends, which tells the clip by its length. The cap of 40
        // steps lies beyond the longest clip and stops a voice that never ends from hanging the
        // test.
        while (snd->isPlaying() && steps < 40) {
            StepFixed();
            ++steps;
        }
        const float seconds = steps * kStep;
        for (size_t i = 0; i < lengths.size(); ++i) {
            if (std::fabs(seconds - lengths[i]) < 0.05f) ++played[i];
        }
    }
    // The sum reaches 30 only if every landing's time matched one of the lengths, so an unexpected
    // duration shows up here too.
    EXPECT_EQ(played[0] + played[1] + played[2], 30) << "each landing played one of the clips";
    for (size_t i = 0; i < lengths.size(); ++i) EXPECT_GT(played[i], 0) << "clip " << i << " never played";
}

// ---- knocked off -------------------------------------------------------------------------

TEST_F(TyreFixture, detachingMovesTheWheelsMassOffTheBodyAndBack) {
    Ground();
    TestCar car = Car({.pos = {0, 0.5f, 0}});
    Wheel* w = car.wheels[0];
    // A detachForce is set before the first step, because the spare wheel object is built while
    // the wheel starts up and then waits inactive until it is needed.
    w->detachForce = 100.f;
    w->mass = 20.f;
    GameObject* tyre = w->transform()->GetChild(0)->GetChild(0)->gameObject();
    tyre->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::GetMesh(PrimitiveType::Cylinder));
    tyre->transform()->SetLocalScale({0.6f, 0.1f, 0.6f});
    StepFixed(30);
    ASSERT_TRUE(w->detachedWheel);
    EXPECT_EQ(w->detachedWheel->name(), "Test Car's Detached Wheel");
    EXPECT_FALSE(w->detachedWheel->activeSelf());
    car.rb->SetVelocity({0, 0, 4});
    w->Detach();
    EXPECT_FALSE(w->connected);
    // The body starts at 1000 and gives up the wheel's 20, leaving 980. A second Detach must not
    // take the mass again, which would leave 960, and a second Reattach must not push it to 1020.
    EXPECT_NEAR(car.rb->mass(), 980.f, 1e-3f);
    EXPECT_TRUE(w->detachedWheel->activeSelf());
    EXPECT_EQ(w->detachedWheel->layer(), VehicleLayers::kDetachablePart);
    // The loose wheel has to carry on at the car's speed rather than drop from standstill.
    EXPECT_NEAR(w->detachedBody->velocity().z, 4.f, 0.1f);
    EXPECT_FALSE(w->rim->gameObject()->activeSelf());
    w->Detach();
    EXPECT_NEAR(car.rb->mass(), 980.f, 1e-3f) << "only once";
    w->Reattach();
    EXPECT_TRUE(w->connected);
    EXPECT_NEAR(car.rb->mass(), 1000.f, 1e-3f);
    EXPECT_FALSE(w->detachedWheel->activeSelf());
    EXPECT_TRUE(w->rim->gameObject()->activeSelf());
    w->Reattach();
    EXPECT_NEAR(car.rb->mass(), 1000.f, 1e-3f) << "only once";
}

// One row of the table of knocked-off wheels. The shape is recognised by the distance of its
// farthest point from the hub, which differs for each possible source mesh.
struct LooseShapeCase {
    const char* name;
    bool leaking, popped;
    bool looseMeshes;    // the wheel carries its own loose rim and tyre shapes
    float expectReach;   // farthest hull point from the hub
};

// The tyre: a cylinder 0.3 in radius and 0.2 wide across the axle (reach √(0.3² + 0.1²));
// the rim's own mesh: a sphere of radius 0.5. The loose shapes: cubes of half-size 0.5, the
// tyre's placed as the tyre sits (reach √(0.3² + 0.05² + 0.3²)).
const LooseShapeCase kLooseShapes[] = {
    {"anIntactWheelRollsOnItsTyre", false, false, false, 0.3162f},
    {"aLeakingWheelRollsOnItsRim", true, false, false, 0.5f},
    {"aBurstWheelRollsOnItsRim", false, true, false, 0.5f},
    {"theLooseTyreShapeWinsOverTheTyreMesh", false, false, true, 0.4272f},
    {"theLooseRimShapeWinsOverTheRimMesh", false, true, true, 0.866f},
};

class LooseShapeTest : public TyreFixture, public testing::WithParamInterface<LooseShapeCase> {};

TEST_P(LooseShapeTest, theKnockedOffWheelCollidesAsWhatIsLeftOfIt) {
    const LooseShapeCase& c = GetParam();
    Ground();
    TestCar car = Car({.pos = {0, 0.5f, 0}});
    Wheel* w = car.wheels[0];
    // Meshes, loose shapes and detachForce all go in before the first step, so that they are there
    // when the wheel prepares its detached copy.
    w->detachForce = 100.f;
    GameObject* rim = w->transform()->GetChild(0)->gameObject();
    rim->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::GetMesh(PrimitiveType::Sphere));
    GameObject* tyre = rim->transform()->GetChild(0)->gameObject();
    tyre->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::GetMesh(PrimitiveType::Cylinder));
    tyre->transform()->SetLocalScale({0.6f, 0.1f, 0.6f});
    tyre->transform()->SetLocalEulerAngles({90.f, 0, 0});
    if (c.looseMeshes) {
        w->tireMeshLoose = Primitives::GetMesh(PrimitiveType::Cube);
        w->rimMeshLoose = Primitives::GetMesh(PrimitiveType::Cube);
    }
    StepFixed(30);
    ASSERT_TRUE(w->detachFilter && w->detachTireFilter);
    EXPECT_EQ(w->detachFilter->sharedMesh(), rim->GetComponent<MeshFilter>()->sharedMesh()) << "it shows the rim";
    EXPECT_EQ(w->detachTireFilter->sharedMesh(), tyre->GetComponent<MeshFilter>()->sharedMesh());
    // Leak and pop are set right before Detach with no step between, so the collision shape has to
    // be chosen at the moment of detaching and not when the spare wheel was built.
    if (c.leaking) w->airLeakTime = 10.f;
    w->popped = c.popped;
    w->Detach();
    ASSERT_TRUE(w->detachedCol && w->detachedCol->sharedMesh());
    float reach = 0.f;
    // Reach ignores direction, so the tyre's quarter turn does not affect it. For the burst wheel
    // with loose shapes the farthest point is a cube corner, √(3 × 0.5²) = 0.866.
    for (const Vector3& v : w->detachedCol->sharedMesh()->vertices) reach = std::max(reach, v.magnitude());
    EXPECT_NEAR(reach, c.expectReach, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, LooseShapeTest, testing::ValuesIn(kLooseShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// Here detachForce keeps its default, under which Detach does nothing: no spare wheel is built and
// the mass stays whole. The single step lets the wheel start, and the height keeps it clear of any
// contact.
TEST_F(TyreFixture, aWheelThatCannotDetachStaysOn) {
    TestCar car = Car({.pos = {0, 50, 0}});
    StepFixed();
    car.wheels[0]->Detach();
    EXPECT_TRUE(car.wheels[0]->connected);
    EXPECT_FALSE(car.wheels[0]->detachedWheel);
    EXPECT_EQ(car.rb->mass(), 1000.f);
}

// Tests both ends of the bias in one run: the first wheel at 1 must report rawRPM and the second
// at 0 must report currentRPM.
TEST_F(TyreFixture, aFeedbackBiasOfOneReportsTheRawRpm) {
    Ground();
    TestCar car = Car({.pos = {0, 0.5f, 0}});
    for (Wheel* w : car.wheels) w->feedbackRpmBias = 1.f;
    car.wheels[1]->feedbackRpmBias = 0.f;
    StepFixed(30);
    for (int i = 0; i < 10; ++i) {
        for (Suspension* s : car.sus) {  // what the transmission writes
            s->targetDrive->rpm = 3000.f;
            s->targetDrive->torque = 0.05f;
        }
        Roll(car, 2.f, 1);
    }
    EXPECT_NEAR(car.wheels[0]->targetDrive->feedbackRPM, car.wheels[0]->rawRPM, 1e-3f);
    EXPECT_NEAR(car.wheels[1]->targetDrive->feedbackRPM, car.wheels[1]->currentRPM, 1e-3f);
    // The two speeds must really differ, or the checks above would pass whatever the bias did.
    EXPECT_GT(std::fabs(car.wheels[1]->currentRPM - car.wheels[1]->rawRPM), 1.f) << "driven, it spins ahead of the ground";
}

TEST_F(TyreFixture, wheelDimensionsAreMeasuredFromTheMeshesPlusTheMargins) {
    TestCar car = Car({.pos = {0, 50, 0}});
    Wheel* w = car.wheels[0];
    // With no mesh to measure, the call fails and logs its reason instead of returning made-up
    // sizes.
    EXPECT_FALSE(w->GetWheelDimensions(0.f, 0.f));
    EXPECT_TRUE(Logged("No rim or tire meshes found for getting wheel dimensions."));
    // A tyre disc of radius 0.3 and half-width 0.1 across the axle (the cylinder's axis is y,
    // turned onto the rim's z).
    GameObject* tyre = w->transform()->GetChild(0)->GetChild(0)->gameObject();
    tyre->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::GetMesh(PrimitiveType::Cylinder));
    tyre->transform()->SetLocalScale({0.6f, 0.1f, 0.6f});
    tyre->transform()->SetLocalEulerAngles({90.f, 0, 0});
    // The first argument is added to radii and the second to widths, and widths are measured from
    // the centre to one side: 0.3 + 0.01 = 0.31 and 0.1 + 0.02 = 0.12. Without a rim mesh the
    // tyre's bare sizes are halved before the margins go on: 0.15 + 0.01 = 0.16 and 0.05 + 0.02 =
    // 0.07.
    ASSERT_TRUE(w->GetWheelDimensions(0.01f, 0.02f));
    EXPECT_NEAR(w->tireRadius, 0.31f, 2e-3f);
    EXPECT_NEAR(w->tireWidth, 0.12f, 2e-3f);
    EXPECT_NEAR(w->rimRadius, 0.16f, 2e-3f) << "half the tyre without a rim mesh";
    EXPECT_NEAR(w->rimWidth, 0.07f, 2e-3f);
}

// ---- looks -------------------------------------------------------------------------------

struct LookedWheel {
    // Keeps the original materials beside the renderers, so a test can tell the wheel's own copies
    // from them and see that the originals stay unchanged.
    TestCar car;
    MeshRenderer* rim = nullptr;
    MeshRenderer* tire = nullptr;
    std::shared_ptr<Material> sharedRim, sharedTire;
};

class TyreLooksFixture : public TyreFixture {
protected:
    // Must be followed by a step before rimMat or tireMat is read, since the wheel makes its
    // copies when it starts. Deform and glow amounts are set here, ahead of that start.
    LookedWheel Looked(float deform = 1.f, float glow = 2.f) {
        LookedWheel l;
        l.car = Car({.pos = {0, 0.5f, 0}});
        Wheel* w = l.car.wheels[0];
        w->deformAmount = deform;
        w->rimGlow = glow;
        l.sharedRim = Material::Create("Vehicle/Rim");
        l.sharedTire = Material::Create("Vehicle/Tyre");
        GameObject* rim = w->transform()->GetChild(0)->gameObject();
        l.rim = rim->AddComponent<MeshRenderer>();
        l.rim->SetSharedMaterial(l.sharedRim);
        l.tire = rim->transform()->GetChild(0)->gameObject()->AddComponent<MeshRenderer>();
        l.tire->SetSharedMaterial(l.sharedTire);
        return l;
    }
};

TEST_F(TyreLooksFixture, eachWheelGetsItsOwnRimAndTyreMaterials) {
    Ground();
    LookedWheel l = Looked();
    StepFixed();
    Wheel* w = l.car.wheels[0];
    ASSERT_TRUE(w->rimMat && w->tireMat);
    EXPECT_NE(w->rimMat, l.sharedRim);
    EXPECT_NE(w->tireMat, l.sharedTire);
    EXPECT_EQ(l.rim->sharedMaterial(), w->rimMat);
    EXPECT_EQ(l.tire->sharedMaterial(), w->tireMat);
    // The glow keyword is switched on in the copy alone; setting it on the shared material would
    // affect other wheels drawn with it.
    EXPECT_TRUE(w->rimMat->IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(l.sharedRim->IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(l.car.wheels[1]->rimMat) << "no renderer, no copy";
}

TEST_F(TyreLooksFixture, qualityOneDrawsTyresFlatBlack) {
    auto black = std::make_shared<Texture2D>(2, 2);
    // The quality level and the black texture have to exist before the first step, when the wheel
    // picks its tyre material.
    GameObject::Create("Progress")->AddComponent<ProgressManager>([](ProgressManager& p) { p.qualityLevel = 1; });
    GameObject::Create("Fx")->AddComponent<FxManager>([&](FxManager& f) { f.black2x2 = black; });
    Ground();
    LookedWheel l = Looked();
    StepFixed();
    Wheel* w = l.car.wheels[0];
    ASSERT_TRUE(w->tireMat);
    EXPECT_EQ(w->tireMat->shader(), Shader::Find("Mobile/Diffuse"));
    EXPECT_EQ(w->tireMat->mainTexture(), black);
    EXPECT_EQ(l.sharedTire->shader(), Shader::Find("Vehicle/Tyre"));
}

TEST_F(TyreLooksFixture, aFlatTyreSquashesAlongTheGroundNormal) {
    Ground();
    LookedWheel l = Looked(0.5f);
    Wheel* w = l.car.wheels[0];
    StepFixed(40);
    ASSERT_TRUE(w->grounded);
    // Pressure is written by hand after the car has settled, and the second run of steps lets the
    // wheel sink to its new radius before the squash is read.
    w->tirePressure = 0.f;  // flat, no leak running: it settles on the rim
    StepFixed(40);
    ASSERT_TRUE(w->grounded);
    const Vector4 n = w->tireMat->GetVector("_DeformNormal");
    // The squash is at least the lost pressure: (1 − 0) × 0.5 along the ground's up.
    EXPECT_GE(n.y, 0.5f - 1e-4f);
    // On level ground the normal has no sideways part, so the squash must not have one either.
    EXPECT_NEAR(n.x, 0.f, 1e-3f);
}

TEST_F(TyreLooksFixture, aPoppedRimGlowsOnlyWhereItScrapesOnASparkingSurface) {
    GameObject::Create("Surfaces")->AddComponent<GroundSurfaceMaster>([](GroundSurfaceMaster& m) {
        // A single surface type that leaves sparks is registered, since the glow depends on the
        // surface under the wheel as well as on the popped rim.
        m.surfaceTypes.resize(1);
        m.surfaceTypes[0].leaveSparks = true;
    });
    Ground();
    LookedWheel l = Looked();
    Wheel* w = l.car.wheels[0];
    StepFixed(40);
    Roll(l.car, 6.f, 30);
    EXPECT_EQ(w->rimMat->GetColor("_EmissionColor"), Color::black) << "an intact tyre never glows";
    w->popped = true;
    w->forwardSlip = 0.f;
    for (int i = 0; i < 60; ++i) {
        l.car.rb->SetVelocity({0, l.car.rb->velocity().y, 6.f});
        // Speed and wheel rpm are both rewritten before each step, because the step would
        // otherwise spin the wheel up to match the ground and end the scraping. Repeating it for
        // 60 steps gives the glow time to build.
        l.car.wheels[0]->currentRPM = 0.f;  // locked: the rim scrapes
        StepFixed();
    }
    EXPECT_GT(w->glowAmount, 0.f);
    EXPECT_GT(w->rimMat->GetColor("_EmissionColor").r, 0.f);
    // A repaired tyre lifts the rim off the ground, and the glow has to be gone after one step,
    // with no slow fade.
    w->FixTire();
    StepFixed();
    EXPECT_EQ(w->glowAmount, 0.f);
    EXPECT_EQ(w->rimMat->GetColor("_EmissionColor"), Color::black);
}

}  // namespace
