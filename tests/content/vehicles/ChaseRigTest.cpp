/*
 * Checks the chase camera rig on its own, in the world the director builds, and behind a car
 * steered through the city streets. A rig comes either straight from ChaseRig::Build or through
 * the GameManager that WorldDirector::Build returns, and in both cases it is expected to start
 * switched off. The tests that use a lone rig activate its root themselves, while the pause test
 * gets its car camera on screen by entering a car. The scenes with cars set the fixed time step
 * and build the vehicle globals before any car, then step the engine and read the camera's
 * transform.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/director/WorldDirector.h"
#include "content/vehicles/ChaseRig.h"
#include "content/vehicles/Fleet.h"
#include "content/vehicles/Saloon.h"
#include "content/vehicles/VehicleGlobals.h"
#include "content/world/CityDistricts.h"
#include "content/world/WorldLayout.h"
#include "director/GameManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/BoxCollider.h"
#include "interface/MobileInputGet.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "support/EngineFixture.h"
#include "vehicles/BasicCameraInput.h"
#include "vehicles/CameraControl.h"
#include "vehicles/VehicleParent.h"

namespace {

using namespace WorldLayout;

// Used both as the fixed delta time and as the length of each driving step, so 50 steps make one
// simulated second.
constexpr float kStep = 0.02f;

class ChaseRigTest : public EngineFixture {};

TEST_F(ChaseRigTest, theRigIsAnchorPoseAndCameraWithSpeedLinesAndStartsSwitchedOff) {
    const ChaseRig::Rig rig = ChaseRig::Build();
    EXPECT_FALSE(rig.root->activeSelf());
    CameraControl* c = rig.control;
    ASSERT_TRUE(c->camAnchor);
    EXPECT_EQ(c->camAnchor->parent(), rig.root->transform());
    // Fatal on purpose, because the next line takes child 0 without looking.
    ASSERT_EQ(c->camAnchor->childCount(), 1);
    Transform* pose = c->camAnchor->GetChild(0);
    EXPECT_EQ(rig.camera->transform()->parent(), pose);
    EXPECT_TRUE(rig.camera->gameObject()->CompareTag("MainCamera"));
    EXPECT_EQ(rig.input->gameObject(), rig.root);
    EXPECT_FLOAT_EQ(c->iniHeight, ChaseRig::kHeight);
    EXPECT_FLOAT_EQ(c->iniDist, ChaseRig::kDistance);
    ASSERT_EQ(c->speedAirPs.get(), rig.speedLines);
    EXPECT_FALSE(rig.speedLines->activeSelf());
    EXPECT_TRUE(rig.speedLines->transform()->IsChildOf(rig.camera->transform()));
    // The root and the speed lines are both inactive here, so the search has to include inactive
    // objects.
    EXPECT_GE(rig.speedLines->GetComponentsInChildren<ParticleSystem>(true).size(), 8u);
    EXPECT_FALSE(rig.input->xInputAxis.empty());
    EXPECT_FALSE(rig.input->yInputAxis.empty());
}

TEST_F(ChaseRigTest, shownSpeedLinesKeepStreaksFlyingPastTheLens) {
    const ChaseRig::Rig rig = ChaseRig::Build();
    // The speed lines hang below the root, so both flags must be on before they are active in the
    // scene. The search that follows does not ask for inactive objects and has to come after this.
    rig.root->SetActive(true);
    rig.speedLines->SetActive(true);
    const auto streaks = rig.speedLines->GetComponentsInChildren<ParticleSystem>();
    int framesWithMotes = 0, mostFiring = 0;
    // Two seconds at 60 frames a second. Needing more than 100 frames with particles leaves at
    // most 19 empty ones, which covers the wait for the first streaks.
    for (int f = 0; f < 120; ++f) {
        Step(1, 1.f / 60.f);
        int motes = 0, firing = 0;
        for (const ParticleSystem* p : streaks) {
            motes += p->particleCount();
            firing += p->isEmitting() ? 1 : 0;
        }
        if (motes > 0) ++framesWithMotes;
        // Keeps the largest number emitting in the same frame. The checks below want at least
        // three together, but fail if the whole set fires at once even in a single frame.
        mostFiring = std::max(mostFiring, firing);
    }
    EXPECT_GT(framesWithMotes, 100);
    EXPECT_GE(mostFiring, 3);
    EXPECT_LT(mostFiring, static_cast<int>(streaks.size()));
    rig.speedLines->SetActive(false);
    Step(1);
}

TEST_F(ChaseRigTest, theWorldDirectorHoldsTheRigAndItsInput) {
    const auto dir = std::filesystem::temp_directory_path() / "korvath-chaserig-world";
    // Emptied and set before the world is built, so data saved by an earlier run cannot shape this
    // one.
    std::filesystem::remove_all(dir);
    Application::SetPersistentDataPath(dir);
    WorldDirector::Setup setup;
    GameManager* gm = WorldDirector::Build(setup);
    Step();
    ASSERT_TRUE(gm->carCam);
    ASSERT_TRUE(gm->carCamInput);
    EXPECT_EQ(gm->carCamInput->gameObject(), gm->carCam->gameObject());
    EXPECT_FALSE(gm->carCam->gameObject()->activeSelf());
    // Switched off, it is not the view the player sees on foot.
    EXPECT_NE(Camera::main()->gameObject(), gm->carCam->cam ? gm->carCam->cam->gameObject() : nullptr);
}

// Pausing at the wheel dims the car camera's view as it dims the on-foot one, and the view
// clears on resuming; the pause freezes scaled time, so the veil must not wait for it.
TEST_F(ChaseRigTest, pausingInACarVeilsTheCarCameraAndResumingClearsIt) {
    const auto dir = std::filesystem::temp_directory_path() / "korvath-chaserig-pause";
    std::filesystem::remove_all(dir);
    Application::SetPersistentDataPath(dir);
    Time::SetFixedDeltaTime(kStep);
    VehicleGlobals::Build(true);
    GameObject* ground = GameObject::Create("Ground");
    // The box is 1 m thick and centred at -0.5, which puts its top face at y = 0.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({200, 1, 200}); });
    WorldDirector::Setup setup;
    GameManager* gm = WorldDirector::Build(setup);
    GameObject* car = Fleet::Build(0, {0, 1.f, 10.f}, 0.f);
    Step(5, kStep);
    // Handing over the car directly stands in for walking up to its door. EnterOrExitCar then has
    // a car to enter.
    gm->carToDrive = car->GetComponent<MobileInputGet>();
    gm->EnterOrExitCar();
    Step(5, kStep);
    ASSERT_TRUE(gm->InTheCar);
    Camera* view = gm->carCam->cam.get();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Camera::main(), view) << "the car camera is the one on screen";
    Transform* veil = view->transform()->Find(ChaseRig::kPauseVeil);
    ASSERT_NE(veil, nullptr);
    EXPECT_FALSE(veil->gameObject()->activeSelf());
    // In front of the lens, past its near clip.
    EXPECT_GT(veil->localPosition().z, view->nearClipPlane);

    Time::SetTimeScale(0.f);
    gm->BlurCams(true);
    Step(2, kStep);
    EXPECT_TRUE(veil->gameObject()->activeSelf());
    gm->BlurCams(false);
    Time::SetTimeScale(1.f);
    Step(2, kStep);
    EXPECT_FALSE(veil->gameObject()->activeSelf());
}

// The saloon under its own engine up the avenue and round the corner east, the chase rig
// following as the director hands it the car.
TEST_F(ChaseRigTest, theChaseStaysBehindASaloonRoundACornerAndNeverDipsIntoTheRoad) {
    Time::SetFixedDeltaTime(kStep);
    VehicleGlobals::Build(true);
    CityDistricts::Build(CityDistricts::District::Centre);
    CityDistricts::Build(CityDistricts::District::Harbour);
    constexpr float kLane = 3.f;
    constexpr float kTurnStreetZ = kCityZ0 + 3 * kCityPitch;
    GameObject* car = Saloon::BuildVariant(Saloon::SaloonVariant(), {kLane, 0.8f, -462.f}, 0.f);
    VehicleParent* vp = car->GetComponent<VehicleParent>();
    Rigidbody* rb = car->GetComponent<Rigidbody>();
    const ChaseRig::Rig rig = ChaseRig::Build();
    // Half a second for the car to settle on its wheels before the camera takes it as a target.
    for (int i = 0; i < 25; ++i) Engine::Get().Step(kStep);
    // The target is set while the rig is still inactive, so the camera already has a car to follow
    // on its first active step.
    rig.control->SetTargets(car->transform(), nullptr);
    rig.root->SetActive(true);
    Transform* camTr = rig.camera->transform();

    // Degrees clockwise from +z: a forward of (0, 0, 1) gives 0 and (1, 0, 0) gives 90, which is
    // east.
    auto heading = [&] {
        const Vector3 f = car->transform()->forward();
        return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    };
    int steps = 0, ahead = 0;
    float minClearance = 1e9f, minGap = 1e9f, maxGap = 0.f, worstAim = 0.f;
    bool turned = false;
    // Stops once the car is 40 m east, or after 3000 steps, which is 60 simulated seconds. The
    // position check after the loop tells the two apart.
    for (; steps < 3000 && car->transform()->position().x < 40.f; ++steps) {
        const Vector3 p = car->transform()->position();
        const float laneZ = kTurnStreetZ - kLane;
        const bool near = p.z > kTurnStreetZ - 35.f;
        // Slows to 5 m/s from 35 m before the cross street until the car is 20 m east, and asks
        // for 10 m/s elsewhere.
        const float want = near && p.x < 20.f ? 5.f : 10.f;
        vp->SetAccel(vp->localVelocity.z < want ? 0.7f : 0.f);
        // Between the wanted speed and 1.5 above it the car coasts, so the pedals do not fight.
        // With 5 wanted, 6 coasts and 7 brakes.
        vp->SetBrake(vp->localVelocity.z > want + 1.5f ? 0.5f : 0.f);
        // Aims 5 m ahead along the current lane and swaps to the cross street's lane 5 m before
        // reaching it. The max keeps the aim east of the first lane even if the car has drifted
        // west: at x = 2 it aims for x = 8.
        const Vector3 aim = p.z < laneZ - 5.f ? Vector3(kLane, 0, p.z + 5.f) : Vector3(std::max(p.x, kLane) + 5.f, 0, laneZ);
        const float wantHeading = std::atan2(aim.x - p.x, aim.z - p.z) * Mathf::Rad2Deg;
        // An error of 20 degrees or more gives full lock and 10 degrees gives half, positive to
        // the right. DeltaAngle takes the shorter way round.
        vp->SetSteer(Mathf::Clamp(Mathf::DeltaAngle(heading(), wantHeading) / 20.f, -1.f, 1.f));
        Engine::Get().Step(kStep);
        if (steps < 100) continue;  // the chase settles in from the entry

        const Vector3 carPos = car->transform()->position();
        const Vector3 cam = camTr->position();
        Vector3 flatFwd = car->transform()->forward();
        flatFwd.y = 0.f;
        flatFwd = flatFwd.normalized();
        const Vector3 toCam = cam - carPos;
        // Counts a step unless the lens is at least 1 m behind the car along its level heading: 6
        // m behind gives -6 and passes, 0.5 m behind gives -0.5 and counts.
        if (Vector3::Dot(toCam, flatFwd) > -1.f) ++ahead;
        const float gap = Vector3(toCam.x, 0.f, toCam.z).magnitude();
        minGap = std::min(minGap, gap);
        maxGap = std::max(maxGap, gap);
        // Above the road under the lens, and looking at the car.
        if (auto ground = Physics::Raycast(cam + Vector3(0.f, 5.f, 0.f), Vector3::down, 20.f)) {
            // The ray starts 5 m above the lens, so a lens that had sunk below the road would
            // still find the surface and give a negative clearance.
            minClearance = std::min(minClearance, cam.y - ground->point.y);
        }
        // Only the direction to the car is flattened, so this angle holds the camera's downward
        // tilt as well as any sideways error.
        worstAim = std::max(worstAim, Vector3::Angle(camTr->forward(), Vector3(-toCam.x, 0.f, -toCam.z)));
        if (std::fabs(Mathf::DeltaAngle(heading(), 90.f)) < 10.f) turned = true;
    }
    std::printf("chase: %d steps, gap %.2f..%.2f m, lowest %.2f m over the road, worst aim %.1f deg\n", steps, minGap,
                maxGap, minClearance, worstAim);
    // Fatal, since the extremes gathered above say nothing about cornering unless the car really
    // took the corner.
    ASSERT_TRUE(turned);
    ASSERT_GT(car->transform()->position().x, 40.f);
    EXPECT_EQ(ahead, 0);
    EXPECT_GT(minGap, 4.f);
    EXPECT_LT(maxGap, 9.5f);
    EXPECT_GT(minClearance, 1.2f);
    EXPECT_LT(worstAim, 25.f);
    EXPECT_GT(rb->velocity().magnitude(), 3.f);
}

}  // namespace
