// The match director's vehicles and player services on the real player template, match HUD
// and sound bank with the world's own car, helicopter and plane templates, headless and
// without a network: where the body steps out, what a jump-out throws, the taxi and hover
// rules, the car buttons, stunt mode, the body riding along at the physics step, the stand-up
// after a ragdoll, the running cue and the pause blur.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "activities/CrazyTaxi.h"
#include "activities/StuntDetect.h"
#include "content/online/MPPlayerTemplate.h"
#include "content/online/MatchHud.h"
#include "content/online/MatchSounds.h"
#include "content/vehicles/Aeroplane.h"
#include "content/vehicles/ChaseRig.h"
#include "content/vehicles/Fleet.h"
#include "content/vehicles/Helicopter.h"
#include "content/vehicles/PlaneRig.h"
#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "interface/MobileInputGet.h"
#include "online/interface/MPUIManager.h"
#include "online/match/LumoManager.h"
#include "online/match/MPAudioManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/MPPlayerController.h"
#include "platform/multiplayer/NetView.h"
#include "population/ManAI.h"
#include "support/EngineFixture.h"
#include "vehicles/BasicCameraInput.h"
#include "vehicles/CameraControl.h"
#include "vehicles/CameraControllerPlanes.h"
#include "vehicles/CameraSmoothFollow.h"
#include "vehicles/EasyAirplaneControls.h"
#include "vehicles/FlipControl.h"
#include "vehicles/HeliController.h"
#include "vehicles/HoverWheel.h"
#include "vehicles/VehicleParent.h"

namespace {

// Frame length passed to Step throughout, and in SetUp also the fixed physics step. Keeping both
// at 0.02 s ties one frame to one physics step, which the tests that step a single frame and then
// read a pose depend on.
constexpr float kDt = 0.02f;

// Sounds long enough to be still playing when counted.
std::shared_ptr<AudioClip> LongClip(const char* name) { return AudioClip::Create(name, 30 * 1000, 1, 1000); }

// Shared stage for the tests below: SetUp wires a director to a player, HUD, sound bank, camera
// rigs and taxi job, and the helpers build vehicles and board them. Tests talk to the director
// directly, setting a vehicle reference and then calling its enter-or-exit method, so the same
// call is used for getting in and for getting out.
class MatchVehicles : public EngineFixture {
protected:
    // Order matters here: GiveCarWidgets reads the HUD, so it follows MatchHud::Build, and the
    // rigs and the taxi job are handed to the director before the closing frame runs, so that
    // frame already finds them set.
    void SetUp() override {
        AudioSystem::Get().UseSilent();
        // A fixed seed makes random draws repeat from run to run, so a failure can be reproduced.
        Random::InitState(3);
        Time::SetFixedDeltaTime(kDt);
        GameObject::Create("Boot")->AddComponent<LumoManager>([](LumoManager& l) {
            // Three blank entries are enough for selectedMapId 0 to be a valid index.
            l.mapInfos = {MPMapInfo{}, MPMapInfo{}, MPMapInfo{}};
            l.selectedMapId = 0;
            l.selected_game_mode = LumoManager::kFreeForAll;
        });
        GameObject::Create("Progress")->AddComponent<ProgressManager>();
        GameObject* ground = GameObject::Create("Ground");
        // The box is 1 m high and centred at -0.5, which puts its top face at y = 0. Heights in
        // the tests are therefore heights above the ground, and the floor reaches 300 m from the
        // origin along x and z.
        ground->transform()->SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({600.f, 1.f, 600.f}); });

        gm = GameObject::Create("Game Manager")->AddComponent<MPGameManager>();
        bank = MatchSounds::Build();
        ui = MatchHud::Build();
        GiveCarWidgets();
        me = MPPlayerTemplate::Build()->GetComponent<MPPlayerController>();
        // Twenty metres from the origin, where many tests build their vehicle, so the player
        // starts clear of it and a body found at the car must have been moved there.
        me->transform()->SetPosition({0.f, 0.f, -20.f});
        gm->playerAvatar = me;
        const ChaseRig::Rig chase = ChaseRig::Build();
        gm->carCam = chase.control;
        gm->carCamInput = chase.input;
        gm->heliCam = Helicopter::CameraRig();
        gm->planeCam = PlaneRig::Build();
        GameObject* job = GameObject::Create("Crazy Taxi");
        taxiJob = job->AddComponent<CrazyTaxi>();
        // Starts switched off so that the taxi tests can tell from enabled() whether boarding a
        // car turned it on.
        taxiJob->SetEnabled(false);
        gm->crazyTaxi = taxiJob;
        Step(1, kDt);
    }

    // The car panel's widgets the match HUD's vehicle controls carry; made here when the HUD
    // content has not made them.
    void GiveCarWidgets() {
        // Without a car panel the widgets made below stay at the scene root; tests that look only
        // at a widget's own switch still work then.
        Transform* panel = ui->CarControls ? ui->CarControls->transform() : nullptr;
        // The loop walks over pointers to members, so ui->*w names the HUD field itself and can be
        // both tested and filled. A widget the HUD already carries is left untouched.
        for (Ref<GameObject> MPUIManager::*w : {&MPUIManager::driftBtn, &MPUIManager::carJumpBtn,
                                                &MPUIManager::carShootBtn, &MPUIManager::jumpOutCarBtn,
                                                &MPUIManager::heightSlider, &MPUIManager::carResetBtn,
                                                &MPUIManager::driveButton, &MPUIManager::PlayMG_Btn}) {
            if (ui->*w) continue;
            GameObject* g = GameObject::Create("Widget");
            if (panel) g->transform()->SetParent(panel, false);
            ui->*w = g;
        }
        // These four need a specific component and not just an object, so they can't go through
        // the loop above. Tests read their text, sprite or value.
        if (!ui->stuntTxt) ui->stuntTxt = GameObject::Create("Stunt Text")->AddComponent<Text>();
        if (!ui->stuntScoreText) ui->stuntScoreText = GameObject::Create("Stunt Score")->AddComponent<Text>();
        if (!ui->stuntImg) ui->stuntImg = GameObject::Create("Stunt Image")->AddComponent<Image>();
        if (!ui->planeSpeed) ui->planeSpeed = GameObject::Create("Plane Speed")->AddComponent<Slider>();
    }

    // Rounds to the nearest frame, since a float division such as 1.1 / 0.02 can land just under
    // 55 and a plain cast would then drop a frame.
    void Seconds(float s) { Step(static_cast<int>(std::lround(s / kDt)), kDt); }
    // Reads the object's own switch and ignores its parents, so a button can count as on inside a
    // hidden panel. A missing object counts as off, which means EXPECT_FALSE(On(x)) also passes
    // when x was never set.
    static bool On(const Ref<GameObject>& g) { return g && g->activeSelf(); }

    // Returns null when the fleet builds nothing for the id or the car has no MobileInputGet,
    // which is why many callers assert on the result before driving.
    MobileInputGet* Car(int id, Vector3 at, float yaw = 0.f) {
        GameObject* car = Fleet::Build(id, at, yaw);
        return car ? car->GetComponent<MobileInputGet>() : nullptr;
    }
    // The car must be set before the call, because the director takes its vehicle from carToDrive.
    // EnterOrExitCar is a toggle, so this belongs to a player on foot.
    void DriveCar(MobileInputGet* car) {
        gm->carToDrive = car;
        gm->EnterOrExitCar();
    }
    // Searches the children too, so the controller may sit below the object that Build returns.
    HeliController* Heli(Vector3 at, float yaw = 0.f) {
        return Helicopter::Build(at, yaw)->GetComponentInChildren<HeliController>();
    }
    // Gives back the transform because planeToDrive takes one, and null when the built object
    // lacks the controls that would fly it.
    Transform* Plane(Vector3 at, float heading = 0.f) {
        GameObject* plane = Aeroplane::Build(at, heading);
        return plane->GetComponent<EasyAirplaneControls>() ? plane->transform() : nullptr;
    }
    // The dot's parent holds the whole crosshair group, so its switch stands for all of the
    // crosshair parts.
    GameObject* Crosshairs() const { return ui->ch_dot->transform()->parent()->gameObject(); }

    // Filled in SetUp and not freed here. The director's playerAvatar refers to the same player as
    // me.
    MPGameManager* gm = nullptr;
    MPAudioManager* bank = nullptr;
    MPUIManager* ui = nullptr;
    MPPlayerController* me = nullptr;
    CrazyTaxi* taxiJob = nullptr;
};

// ---- cars ----

TEST_F(MatchVehicles, aCarTakesTheBodyAndPanelsAndLeavingGivesThemBackOnItsLeft) {
    // Turned a quarter so that the car's left is not the world's left; an exit placed along the
    // world x axis would fail the position check at the end.
    MobileInputGet* car = Car(0, {0.f, 1.f, 0.f}, 90.f);
    ASSERT_TRUE(car);
    Step(5, kDt);
    DriveCar(car);
    EXPECT_TRUE(gm->InTheCar);
    EXPECT_FALSE(me->gameObject()->activeSelf());
    EXPECT_TRUE(car->isActiveAndEnabled());
    EXPECT_TRUE(gm->carCam->gameObject()->activeSelf());
    EXPECT_EQ(gm->carCam->target.get(), car->transform());
    EXPECT_TRUE(On(ui->CarControls));
    EXPECT_FALSE(On(ui->FPSControls));
    EXPECT_FALSE(On(ui->PlayMG_Btn));
    // The reset button is offered through a pending timed call, so the test looks for the call
    // itself and not for a visible button. Leaving must cancel it, or it would fire with the
    // player on foot.
    EXPECT_TRUE(ui->IsInvoking("ShowCarReset"));
    EXPECT_TRUE(On(ui->jumpOutCarBtn));

    // The expected spot is worked out before leaving, and no frame runs in between, so the car's
    // pose is the same one the director uses. The local pointer is needed because leaving clears
    // carToDrive.
    const float exitDist = car->vp->exitDist;
    Transform* t = car->transform();
    const Vector3 side = t->position() - t->right() * exitDist;
    gm->EnterOrExitCar();
    EXPECT_FALSE(gm->InTheCar);
    EXPECT_FALSE(gm->carToDrive);
    EXPECT_TRUE(me->gameObject()->activeSelf());
    EXPECT_FALSE(car->isActiveAndEnabled());
    EXPECT_FALSE(gm->carCam->gameObject()->activeSelf());
    EXPECT_FALSE(On(ui->CarControls));
    EXPECT_TRUE(On(ui->FPSControls));
    EXPECT_FALSE(ui->IsInvoking("ShowCarReset"));
    EXPECT_FALSE(On(ui->driveButton));
    EXPECT_TRUE(Crosshairs()->activeSelf());
    // The director keeps the exit distance of the car just left, even though its reference to that
    // car is gone.
    EXPECT_FLOAT_EQ(gm->carExitDist, exitDist);
    // Low ground: one step up from the side position.
    ASSERT_LT(side.y, 2.f);
    // Below 2 m the body is lifted 1.5 m: a side position at y = 1 puts it at 2.5. The assertion
    // above guards this, since from a higher spot no lift would be due and the sum would be wrong.
    EXPECT_LT(Vector3::Distance(me->transform()->position(), side + Vector3(0.f, 1.5f, 0.f)), 1e-3f);
}

// One row per height band, pairing where the vehicle stands with the lift the body should get on
// top of the position beside it.
struct LeaveCase {
    const char* name;
    float height;  // of the vehicle's root
    float lift;    // added to the side position
};

// The rows sit on both sides of the 2 m limit: 0.5 becomes 2.0 and 1.9 becomes 3.4, while 6 stays
// 6. Exactly 2 is not covered.
const LeaveCase kLeaves[] = {
    {"lowGroundStepsUp", 0.5f, 1.5f},
    {"justBelowTwoStepsUp", 1.9f, 1.5f},
    {"highGroundKeepsTheHeight", 6.f, 0.f},
};

class LeaveHeight : public MatchVehicles, public testing::WithParamInterface<LeaveCase> {};

// Both vehicles share one test because they follow the same rule for place and lift, but they
// differ in facing: the helicopter's pilot keeps its heading, the plane's turns half round.
TEST_P(LeaveHeight, theHelicopterAndThePlaneLetTheBodyOutTwoMetresLeftAndLiftItOnLowGround) {
    const LeaveCase& c = GetParam();
    HeliController* heli = Heli({0.f, 0.f, 0.f}, 30.f);
    // Sixty metres away, so the two vehicles can't touch while both are in the scene.
    Transform* plane = Plane({60.f, 0.f, 0.f}, 0.f);
    ASSERT_TRUE(heli && plane);
    Step(1, kDt);

    // No frame runs between setting the height and stepping out, so gravity has no chance to
    // change the value under test.
    heli->transform()->SetPosition({0.f, c.height, 0.f});
    gm->heliToDrive = heli;
    gm->EnterExitHeli();
    EXPECT_TRUE(gm->InTheCar && heli->EnableControls);
    EXPECT_TRUE(On(ui->HeliControls));
    const Transform* h = heli->transform();
    // The 2 m are fixed for helicopter and plane, unlike the car, which brings its own exitDist.
    // With the helicopter turned 30 degrees, the step has to follow its own right axis.
    const Vector3 heliSide = h->position() - h->right() * 2.f + Vector3(0.f, c.lift, 0.f);
    gm->EnterExitHeli();
    EXPECT_FALSE(heli->EnableControls || gm->heliToDrive);
    EXPECT_LT(Vector3::Distance(me->transform()->position(), heliSide), 1e-3f);
    // Compares through DeltaAngle because equal headings may be written as 359.99 and 0.
    EXPECT_NEAR(Mathf::DeltaAngle(me->transform()->eulerAngles().y, h->eulerAngles().y), 0.f, 0.01f);

    gm->planeToDrive = plane;
    gm->EnterExitPlane();
    EXPECT_TRUE(gm->InTheCar && On(ui->planeControls));
    // Raised only after boarding, so the exit has to use the plane's place at the moment of
    // leaving and not the one where it was entered.
    plane->SetPosition({60.f, c.height, 0.f});
    const Vector3 planeSide = plane->position() - plane->right() * 2.f + Vector3(0.f, c.lift, 0.f);
    gm->EnterExitPlane();
    EXPECT_FALSE(On(ui->planeControls));
    EXPECT_LT(Vector3::Distance(me->transform()->position(), planeSide), 1e-3f);
    // Facing back along the plane: its door opens toward the tail.
    EXPECT_NEAR(Mathf::DeltaAngle(me->transform()->eulerAngles().y, plane->eulerAngles().y - 180.f), 0.f, 0.01f);
}

// The row's name becomes part of the test's name, so new rows need unique names made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Table, LeaveHeight, testing::ValuesIn(kLeaves),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- jumping out ----

enum class Ride { Car, Heli, Plane };

// One row per kind of vehicle. The table also feeds EndOfTheRide further down, so a row added here
// runs in both suites.
struct JumpCase {
    const char* name;
    Ride ride;
};

const JumpCase kJumps[] = {
    {"carThrowsItsNosePlusItsVelocity", Ride::Car},
    {"helicopterThrowsAlongItsNose", Ride::Heli},
    {"planeThrowsAlongItsFlight", Ride::Plane},
};

class JumpOut : public MatchVehicles, public testing::WithParamInterface<JumpCase> {};

// The switch boards one ride and works out the throw it should give; the shared checks below then
// compare that with what the director stored and with how fast the ragdoll really moves.
TEST_P(JumpOut, theRagdollCarriesTheVehiclesMomentumFiveTimes) {
    const Vector3 at{0.f, 1.f, 0.f};
    Vector3 expected;
    float exitDist = 0.f;
    switch (GetParam().ride) {
        case Ride::Car: {
            MobileInputGet* car = Car(0, at, 40.f);
            ASSERT_TRUE(car);
            Step(2, kDt);
            DriveCar(car);
            // Set after boarding and with no frame before the jump, so the director sees exactly
            // this velocity and neither friction nor the engine has altered it.
            car->vp->rb->SetVelocity({3.f, 0.f, 4.f});
            // The nose adds 9 m/s to the car's own velocity and the sum is multiplied by five. The
            // velocity of (3, 0, 4) alone thus contributes (15, 0, 20), and the nose a further 45
            // along the car's heading.
            expected = (car->transform()->forward() * 9.f + car->vp->rb->velocity()) * 5.f;
            exitDist = car->vp->exitDist;
            break;
        }
        case Ride::Heli: {
            HeliController* heli = Heli({0.f, 0.f, 0.f}, 40.f);
            gm->heliToDrive = heli;
            gm->EnterExitHeli();
            // The same 9 m/s times five, but with no share of the vehicle's own velocity.
            expected = heli->transform()->forward() * 45.f;
            exitDist = 1.f;
            break;
        }
        case Ride::Plane: {
            Transform* plane = Plane({0.f, 0.f, 0.f}, 40.f);
            ASSERT_TRUE(plane);
            gm->planeToDrive = plane;
            gm->EnterExitPlane();
            // The sign is turned because the plane flies toward the back of its transform, the
            // same reversal that makes its pilot step out facing yaw minus 180.
            expected = -plane->forward() * 45.f;
            exitDist = 0.f;
            break;
        }
    }
    ASSERT_TRUE(gm->InTheCar);
    gm->JumpFromVehicle();
    EXPECT_FALSE(gm->InTheCar);
    EXPECT_FLOAT_EQ(gm->carExitDist, exitDist);
    // carLastVelocity holds the throw before the factor of five, so it is scaled here; the
    // ragdoll's root below must already move at the full value.
    EXPECT_LT(Vector3::Distance(gm->carLastVelocity * 5.f, expected), 1e-3f);
    EXPECT_FALSE(me->gameObject()->activeSelf()) << "the body is a ragdoll now";
    EXPECT_LT(Vector3::Distance(me->PlayerRoot->velocity(), expected), 1e-3f);
    // Getting up is left to a pending call that waits for the ragdoll to rest, which the stand-up
    // test below follows to its end.
    EXPECT_TRUE(gm->IsInvoking("TryStandUp"));
}

INSTANTIATE_TEST_SUITE_P(Table, JumpOut, testing::ValuesIn(kJumps),
                         [](const auto& info) { return std::string(info.param.name); });

// The same button press with no vehicle must neither turn the player into a ragdoll nor leave a
// stand-up pending.
TEST_F(MatchVehicles, jumpingOutOnFootDoesNothing) {
    gm->JumpFromVehicle();
    EXPECT_TRUE(me->gameObject()->activeSelf());
    EXPECT_FALSE(gm->IsInvoking("TryStandUp"));
}

// ---- dying in a seat or in a jump-out's tumble ----

class EndOfTheRide : public MatchVehicles, public testing::WithParamInterface<JumpCase> {
protected:
    // Into the ride at the origin; the vehicle's root.
    Transform* Board(Ride ride) {
        // Each branch sets the director's reference for its kind and then calls the matching
        // toggle. The reference must match the call, as the director holds one for each kind.
        switch (ride) {
            case Ride::Car: {
                MobileInputGet* car = Car(0, {0.f, 1.f, 0.f}, 40.f);
                Step(2, kDt);
                DriveCar(car);
                return car->transform();
            }
            case Ride::Heli: {
                HeliController* heli = Heli({0.f, 0.f, 0.f}, 40.f);
                gm->heliToDrive = heli;
                gm->EnterExitHeli();
                return heli->transform();
            }
            case Ride::Plane: {
                Transform* plane = Plane({0.f, 0.f, 0.f}, 40.f);
                gm->planeToDrive = plane;
                gm->EnterExitPlane();
                return plane;
            }
        }
        // Reached only for a value outside the enum; it gives the function a result on every path.
        return nullptr;
    }
};

// The others see the driver's body in the seat and may shoot it there: the death takes him
// out of the vehicle, and the respawned body is not pulled back into it.
TEST_P(EndOfTheRide, leavesTheVehicleAndTheRespawnStaysWhereItIsPut) {
    ASSERT_TRUE(Board(GetParam().ride));
    ASSERT_TRUE(gm->InTheCar);
    // Called directly with a default RpcInfo, so the death runs locally and needs no network.
    me->Die(nullptr, 0, false, RpcInfo{});
    EXPECT_FALSE(gm->InTheCar);
    // All three references have to be empty. One left behind could let the physics step go on
    // placing the body at the vehicle, which the position check below would show.
    EXPECT_FALSE(gm->carToDrive || gm->heliToDrive || gm->planeToDrive);
    EXPECT_TRUE(me->gameObject()->activeSelf());
    EXPECT_FALSE(On(ui->CarControls) || On(ui->HeliControls) || On(ui->planeControls));
    // About 85 m from the ride at the origin, so a body pulled back misses by far, while the 1 m
    // tolerance leaves room for it to settle on the ground.
    const Vector3 spawn{60.f, 0.f, 60.f};
    me->transform()->SetPosition(spawn);
    // Twenty-five physics steps, each of them a chance for the riding code to move the body.
    Seconds(0.5f);
    EXPECT_LT(Vector3::Distance(me->transform()->position(), spawn), 1.f);
}

// The results and the podium come on their own cameras and panels, not the seat's.
TEST_P(EndOfTheRide, theMatchsEndTakesHimOutOfTheVehicle) {
    ASSERT_TRUE(Board(GetParam().ride));
    // Ends the match while seated, with no call to leave first, so the director itself has to do
    // the leaving.
    gm->EndMatch();
    EXPECT_FALSE(gm->InTheCar);
    EXPECT_FALSE(gm->carToDrive || gm->heliToDrive || gm->planeToDrive);
    // Both cameras are checked whichever ride was taken, so a camera switched on by mistake for
    // another kind would show as well.
    EXPECT_FALSE(gm->carCam->gameObject()->activeSelf());
    EXPECT_FALSE(gm->heliCam->gameObject()->activeSelf());
    EXPECT_FALSE(On(ui->CarControls) || On(ui->HeliControls) || On(ui->planeControls));
}

// The names come from the ride because the rows' own names describe the throw, which these tests
// are not about.
INSTANTIATE_TEST_SUITE_P(Table, EndOfTheRide, testing::ValuesIn(kJumps), [](const auto& info) {
    return std::string(info.param.ride == Ride::Car ? "car" : info.param.ride == Ride::Heli ? "helicopter" : "plane");
});

TEST_F(MatchVehicles, dyingInAJumpOutsTumbleEndsItWhereTheRagdollLiesAndNothingStandsUpLater) {
    MobileInputGet* car = Car(0, {0.f, 1.f, 0.f});
    Step(2, kDt);
    DriveCar(car);
    gm->JumpFromVehicle();
    // Half a second of tumbling carries the ragdoll away from the car, so the place where it lies
    // differs from where the jump began.
    Seconds(0.5f);
    ASSERT_FALSE(me->gameObject()->activeSelf());
    // Read before the death, which switches the ragdoll off and must bring the player's body to
    // this spot.
    const Vector3 lies = me->PlayerRoot->transform()->position();
    me->Die(nullptr, 0, false, RpcInfo{});
    EXPECT_TRUE(me->gameObject()->activeSelf());
    EXPECT_FALSE(me->PlayerRagdoll->gameObject()->activeSelf());
    EXPECT_LT(Vector3::Distance(me->transform()->position(), lies), 1e-3f);
    EXPECT_FALSE(gm->IsInvoking("TryStandUp"));
    // The respawn puts him elsewhere; no stand-up brings him back to the tumble.
    const Vector3 spawn{60.f, 0.f, 60.f};
    me->transform()->SetPosition(spawn);
    // Well past the 1.1 s in which the stand-up test below sees a resting ragdoll get up, so a
    // call that survived the death would have moved him by now.
    Seconds(4.f);
    EXPECT_LT(Vector3::Distance(me->transform()->position(), spawn), 1.f);
}

// ---- the taxi and hover cars ----

TEST_F(MatchVehicles, theTaxiHidesTheJumpOutButtonAndLeavingItClearsRidersAndStreak) {
    MobileInputGet* taxi = Car(Fleet::kTaxi, {0.f, 1.f, 0.f});
    // The flag must come from the fleet's own build; the test does not set it, unlike the hover
    // car test below.
    ASSERT_TRUE(taxi && taxi->vp->crazyTaxi);
    Step(2, kDt);
    DriveCar(taxi);
    EXPECT_FALSE(On(ui->jumpOutCarBtn));
    EXPECT_TRUE(taxiJob->enabled());
    EXPECT_EQ(taxiJob->taxiRB.get(), taxi->vp->rb.get());
    // Gives the streak something to lose, since a value that was already 0 would pass the check
    // without any clearing.
    taxiJob->streak = 4;
    gm->EnterOrExitCar();
    EXPECT_EQ(taxiJob->streak, 0);
    EXPECT_TRUE(taxiJob->currentRiders.empty());

    // The next car shows the button again.
    MobileInputGet* saloon = Car(0, {20.f, 1.f, 0.f});
    Step(2, kDt);
    DriveCar(saloon);
    // The hidden button belongs to the taxi ride alone and must not carry over to the next car.
    EXPECT_TRUE(On(ui->jumpOutCarBtn));
}

TEST_F(MatchVehicles, aHoverCarMarkedAsTheTaxiStartsNoTaxiJobAndShowsItsHeightSlider) {
    MobileInputGet* hover = Car(Fleet::kHoverTimeCar, {0.f, 1.f, 0.f});
    ASSERT_TRUE(hover);
    // Set by hand before boarding to bring the two kinds into conflict. Being a hover car wins:
    // the job stays off and the jump-out button stays on.
    hover->vp->crazyTaxi = true;
    Step(2, kDt);
    DriveCar(hover);
    EXPECT_FALSE(taxiJob->enabled());
    EXPECT_TRUE(On(ui->jumpOutCarBtn));
    EXPECT_TRUE(On(ui->heightSlider));
    // Guards the loop below, which would pass without checking anything on an empty list.
    ASSERT_FALSE(gm->hoverWheels.empty());
    gm->SetHoverHeight(2.5f);
    for (const auto& w : gm->hoverWheels) EXPECT_FLOAT_EQ(w->hoverDistance, 2.5f);
    gm->EnterOrExitCar();
    EXPECT_FALSE(On(ui->heightSlider));
    // Because the list outlives the ride, a list with wheels in it does not mean that a hover car
    // is being driven.
    EXPECT_FALSE(gm->hoverWheels.empty()) << "the last hover car's wheels are kept";
}

// ---- the car's buttons ----

class CarButtons : public MatchVehicles, public testing::WithParamInterface<int> {};

// Drift wants four wheels or more, the car jump a back wheel; the table holds a car of each.
TEST_P(CarButtons, followTheCarsWheels) {
    // Expectations are read from the car itself, so the table needs only ids. Four wheels show the
    // drift button and three hide it.
    MobileInputGet* car = Car(GetParam(), {0.f, 1.f, 0.f});
    ASSERT_TRUE(car);
    Step(2, kDt);
    DriveCar(car);
    EXPECT_EQ(On(ui->driftBtn), car->vp->wheels.size() > 3);
    EXPECT_EQ(On(ui->carJumpBtn), static_cast<bool>(car->backWheel));
    EXPECT_EQ(On(ui->carShootBtn), car->vp->rocket != nullptr);
}

// The same ids are repeated in the next test, which checks that the choice still covers both
// outcomes; change the two lists together.
INSTANTIATE_TEST_SUITE_P(Garage, CarButtons,
                         testing::Values(0, Fleet::kTukTuk, Fleet::kSegway, Fleet::kSkate, Fleet::kArmedTruck),
                         [](const auto& info) { return "car" + std::to_string(info.param); });

// Guards the table above. If the fleet changed so that no listed car had three wheels or lacked a
// back wheel, the button test would still pass while no longer trying those cases.
TEST_F(MatchVehicles, theButtonTableHoldsAThreeWheelerAndACarWithoutABackWheel) {
    bool three = false, noBack = false;
    for (int id : {0, Fleet::kTukTuk, Fleet::kSegway, Fleet::kSkate, Fleet::kArmedTruck}) {
        // Spacing by id keeps the cars apart, as no two ids in the list are the same: id 0 stands
        // at x = 0, and each id after it ten times its number along x.
        GameObject* car = Fleet::Build(id, {id * 10.f, 1.f, 0.f}, 0.f);
        const MobileInputGet* in = car->GetComponent<MobileInputGet>();
        three |= in->vp->wheels.size() == 3;
        noBack |= !in->backWheel;
    }
    EXPECT_TRUE(three && noBack);
}

// ---- stunt mode ----

TEST_F(MatchVehicles, stuntModeOffClearsTheStuntTextAndRestoresRotationCorrection) {
    MobileInputGet* car = Car(0, {0.f, 1.f, 0.f});
    ASSERT_TRUE(car);
    Step(2, kDt);
    DriveCar(car);
    // Switched off up front so that the check after stunt mode ends can tell whether the mode left
    // it on.
    car->useAccelerometer = false;
    FlipControl* flip = car->GetComponent<FlipControl>();
    StuntDetect* stunt = car->GetComponent<StuntDetect>();
    ASSERT_TRUE(flip && stunt);
    // A toggle that returns the new state: true when stunts are now on, false when they are off.
    EXPECT_TRUE(gm->ActivateStunts());
    EXPECT_EQ(ui->stunter.get(), stunt);
    EXPECT_EQ(flip->rotationCorrection, Vector3::zero) << "no correction while stunting";
    EXPECT_TRUE(flip->enabled() && stunt->enabled());
    // Leaves text and flags behind as a stunt in progress would, so that switching off has
    // something to clear.
    ui->stuntTxt->SetText("Drift!");
    stunt->drifting = stunt->dejaVu = true;
    EXPECT_FALSE(gm->ActivateStunts());
    EXPECT_FALSE(car->useAccelerometer);
    EXPECT_FALSE(ui->stunter);
    EXPECT_EQ(ui->stuntTxt->text(), "");
    EXPECT_FALSE(flip->enabled() || stunt->enabled());
    EXPECT_FALSE(stunt->drifting || stunt->dejaVu);
    // Checks only that some correction is back, not that it equals the value from before stunt
    // mode.
    EXPECT_NE(flip->rotationCorrection, Vector3::zero) << "the correction is back";
}

// The HUD's own stunt button on the car panel: on shows the stunt-on picture and a zero
// score, and a second press turns the mode off again with the stunt-off picture and no score.
TEST_F(MatchVehicles, theStuntButtonOnTheCarPanelTurnsStuntModeOnAndOff) {
    MobileInputGet* car = Car(0, {0.f, 1.f, 0.f});
    ASSERT_TRUE(car);
    Step(2, kDt);
    DriveCar(car);
    car->useAccelerometer = false;
    ASSERT_TRUE(On(ui->CarControls));
    // Found by its object name, so renaming the button in the HUD breaks this test even if the
    // button still works.
    Transform* found = ui->CarControls->transform()->Find("Stunt Mode");
    Button* button = found ? found->GetComponent<Button>() : nullptr;
    ASSERT_TRUE(button) << "the car panel carries the stunt button";
    // Two different pictures are required, otherwise the sprite checks below could not tell on
    // from off.
    ASSERT_TRUE(ui->stuntOn && ui->stuntOff && ui->stuntOn != ui->stuntOff);
    EXPECT_EQ(ui->stuntImg->sprite(), ui->stuntOff) << "a car is entered with stunts off";

    // Presses the real button instead of calling ActivateStunts, so the link from the HUD to the
    // director is tested too.
    button->Press();
    EXPECT_EQ(ui->stuntImg->sprite(), ui->stuntOn);
    EXPECT_EQ(ui->stuntScoreText->text(), "Score: 0");
    EXPECT_EQ(ui->stunter.get(), car->GetComponent<StuntDetect>());

    button->Press();
    EXPECT_EQ(ui->stuntImg->sprite(), ui->stuntOff);
    EXPECT_EQ(ui->stuntScoreText->text(), "");
    EXPECT_FALSE(ui->stunter);
}

// The chase camera feeds the match HUD's speedometer each physics step, as it does the city's:
// twice the car's speed in m/s, in whole km/h.
TEST_F(MatchVehicles, theSpeedometerReadsTheDrivenCarsSpeed) {
    MobileInputGet* car = Car(0, {0.f, 1.f, 0.f});
    ASSERT_TRUE(car);
    Step(2, kDt);
    DriveCar(car);
    ASSERT_TRUE(ui->speedTxt && ui->speedNeedle);
    Rigidbody* body = car->vp->rb.get();
    ASSERT_TRUE(body);
    body->SetVelocity({0.f, 0.f, 15.f});
    Step(1, kDt);
    // Taken after the step because the car may have lost speed in it. At an unchanged 15 m/s the
    // text would read "30 kmh".
    const float kmh = 2.f * body->velocity().magnitude();
    // Makes sure the car is really moving, so the text can't match merely because both sides say
    // zero.
    ASSERT_GT(kmh, 10.f);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.0f kmh", kmh);
    EXPECT_EQ(ui->speedTxt->text(), expected);
    // The needle turns one degree per unit, clockwise as a negative z: 30 on the text means -30,
    // which the engine may report as 330, hence DeltaAngle.
    EXPECT_NEAR(Mathf::DeltaAngle(ui->speedNeedle->transform()->localEulerAngles().z, -kmh), 0.f, 1.f);
}

// The drive button that offered the vehicle stays offered inside it: it docks into the car's,
// the helicopter's and the plane's panel (over the plane's own exit, so one exit shows) and
// goes back among the context buttons on foot.
TEST_F(MatchVehicles, theDriveButtonDocksIntoEachVehiclesPanelAndComesBackOnFoot) {
    MobileInputGet* car = Car(0, {0.f, 1.f, 0.f});
    // The three stand at least 30 m apart, so each can be entered in turn without the others in
    // the way.
    HeliController* heli = Heli({30.f, 0.f, 0.f});
    Transform* plane = Plane({80.f, 0.f, 0.f});
    ASSERT_TRUE(car && heli && plane);
    Step(2, kDt);
    GameObject* button = ui->driveButton.get();
    ASSERT_TRUE(button);
    // Remembered before the first ride, since docking changes the button's parent and each exit
    // must restore this one.
    const Transform* home = button->transform()->parent();
    // Climbs from the button to the scene root and reports whether the panel is met on the way, so
    // the button may sit at any depth below it. A missing panel counts as not inside.
    auto inside = [button](const Ref<GameObject>& panel) {
        for (const Transform* t = button->transform(); t; t = t->parent()) {
            if (panel && t == panel->transform()) return true;
        }
        return false;
    };
    // The panel is kept as a pointer to a HUD member, so the same value serves to look the panel
    // up and, further down, to choose the matching exit call.
    struct Case {
        const char* vehicle;
        std::function<void()> enter;
        Ref<GameObject> MPUIManager::*panel;
    };
    const Case cases[] = {
        {"car", [&] { DriveCar(car); }, &MPUIManager::CarControls},
        {"helicopter", [&] { gm->heliToDrive = heli; gm->EnterExitHeli(); }, &MPUIManager::HeliControls},
        {"plane", [&] { gm->planeToDrive = plane; gm->EnterExitPlane(); }, &MPUIManager::planeControls},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vehicle);
        ui->ShowDriveButton(true);  // its door zone offered it
        c.enter();
        Step(1, kDt);
        ASSERT_TRUE(gm->InTheCar);
        EXPECT_TRUE(inside(ui->*c.panel)) << "the exit is in the vehicle's panel";
        // Uses activeInHierarchy and not On, because here the panel around the button has to be
        // showing as well.
        EXPECT_TRUE(button->activeInHierarchy());
        const Transform* slot = button->transform()->parent();
        // The panel slot may have a caption of its own, which must be hidden while the docked
        // button brings its own. A slot without a "Label" child passes too.
        const Transform* ownCaption = slot ? slot->Find("Label") : nullptr;
        EXPECT_FALSE(ownCaption && ownCaption->gameObject()->activeSelf()) << "one caption on the exit";
        if (c.panel == &MPUIManager::CarControls) gm->EnterOrExitCar();
        else if (c.panel == &MPUIManager::HeliControls) gm->EnterExitHeli();
        else gm->EnterExitPlane();
        // One frame after leaving, so that docking done during an update has run before the parent
        // is compared.
        Step(1, kDt);
        ASSERT_FALSE(gm->InTheCar);
        EXPECT_EQ(button->transform()->parent(), home) << "back among the context buttons";
    }
}

// ---- riding along ----

// Each vehicle held still (kinematic, its own movers off) so the pose the body takes at the
// physics step is the one the test gave it.
void Hold(GameObject* vehicle) {
    // Kinematic bodies ignore gravity and forces, so a pose set afterwards survives the step. The
    // tests call this once the player is aboard and before moving the vehicle.
    for (Rigidbody* b : vehicle->GetComponentsInChildren<Rigidbody>()) b->SetIsKinematic(true);
    if (auto* plane = vehicle->GetComponent<EasyAirplaneControls>()) plane->SetEnabled(false);
}

TEST_F(MatchVehicles, theBodyFollowsEachVehicleAtThePhysicsStep) {
    MobileInputGet* car = Car(0, {0.f, 1.f, 0.f}, 30.f);
    Step(2, kDt);
    DriveCar(car);
    Hold(car->gameObject());
    // Moves and turns the car at once; after a single step the body must have both, with nothing
    // left over from the pose at boarding.
    car->transform()->SetPositionAndRotation({5.f, 1.f, 7.f}, Quaternion::Euler(0.f, 80.f, 0.f));
    Step(1, kDt);
    EXPECT_LT(Vector3::Distance(me->transform()->position(), car->transform()->position()), 1e-3f);
    EXPECT_LT(Quaternion::Angle(me->transform()->rotation(), car->transform()->rotation()), 0.1f);
    // Leaves before the next vehicle is taken, since each enter call is a toggle and expects a
    // player on foot.
    gm->EnterOrExitCar();

    HeliController* heli = Heli({40.f, 0.f, 0.f}, 0.f);
    gm->heliToDrive = heli;
    gm->EnterExitHeli();
    Hold(heli->gameObject());
    // A small pitch shows that the helicopter passes on its full rotation and not just its
    // heading.
    heli->transform()->SetPositionAndRotation({40.f, 12.f, 3.f}, Quaternion::Euler(5.f, 120.f, 0.f));
    Step(1, kDt);
    EXPECT_LT(Vector3::Distance(me->transform()->position(), heli->transform()->position()), 1e-3f);
    EXPECT_LT(Quaternion::Angle(me->transform()->rotation(), heli->transform()->rotation()), 0.1f);
    gm->EnterExitHeli();

    Transform* plane = Plane({-60.f, 0.f, 0.f}, 70.f);
    gm->planeToDrive = plane;
    gm->EnterExitPlane();
    Hold(plane->gameObject());
    // Pitched and rolled on purpose. The body takes the plane's place but only its heading, turned
    // half round: a yaw of 70 becomes -110, while pitch and roll stay at 0.
    plane->SetPositionAndRotation({-60.f, 30.f, 8.f}, Quaternion::Euler(10.f, 70.f, 15.f));
    Step(1, kDt);
    EXPECT_LT(Vector3::Distance(me->transform()->position(), plane->position()), 1e-3f);
    const Vector3 e = me->transform()->eulerAngles();
    EXPECT_NEAR(Mathf::DeltaAngle(e.y, plane->eulerAngles().y - 180.f), 0.f, 0.01f);
    EXPECT_NEAR(Mathf::DeltaAngle(e.x, 0.f), 0.f, 0.01f);
    EXPECT_NEAR(Mathf::DeltaAngle(e.z, 0.f), 0.f, 0.01f);
}

TEST_F(MatchVehicles, thePlaneFliesOnTheMatchDirectorsCameraAndPanel) {
    Transform* plane = Plane({0.f, 0.f, 0.f}, 0.f);
    ASSERT_TRUE(plane);
    CameraControllerPlanes* cam = gm->planeCam.get();
    gm->planeToDrive = plane;
    gm->EnterExitPlane();
    EXPECT_EQ(cam->player.get(), plane->gameObject()->GetComponent<EasyAirplaneControls>());
    // The camera's parent carries the switch for the whole rig, so that object is checked and not
    // the camera's own.
    EXPECT_TRUE(cam->transform()->parent()->gameObject()->activeSelf());
    ui->planeSpeed->SetValue(0.8f);
    Step(1, kDt);
    EXPECT_FLOAT_EQ(plane->gameObject()->GetComponent<EasyAirplaneControls>()->throttle, 0.8f)
        << "the match HUD's throttle flies it";
    gm->EnterExitPlane();
    EXPECT_FALSE(cam->transform()->parent()->gameObject()->activeSelf());
    // The slider goes back to zero on leaving, so the next flight does not begin with the old
    // throttle.
    EXPECT_FLOAT_EQ(ui->planeSpeed->value(), 0.f);
}

// ---- standing up ----

TEST_F(MatchVehicles, theStandUpWaitsUntilTheRagdollRestsAndOneThatKeepsSlidingNeverStands) {
    MobileInputGet* car = Car(0, {0.f, 1.f, 0.f});
    Step(2, kDt);
    DriveCar(car);
    gm->JumpFromVehicle();
    // Collected after the jump, once the ragdoll is in use. All of its bodies are needed, as one
    // still moving freely could keep it from counting as at rest.
    std::vector<Rigidbody*> bodies = me->PlayerRagdoll->gameObject()->GetComponentsInChildren<Rigidbody>();
    ASSERT_FALSE(bodies.empty());
    // Holds every body at `v` for up to `seconds`, stopping at the frame he stands up.
    auto hold = [&](Vector3 v, float seconds) {
        // Ends early once he stands, so the ragdoll is not driven any further and its last place
        // can be compared with the body's.
        for (int i = 0; i < std::lround(seconds / kDt) && !me->gameObject()->activeSelf(); ++i) {
            // Repeated each frame because joints and contacts would change the speeds during the
            // step; gravity is off for the same reason.
            for (Rigidbody* b : bodies) {
                b->SetUseGravity(false);
                b->SetVelocity(v);
                b->SetAngularVelocity(Vector3::zero);
            }
            Step(1, kDt);
        }
    };
    // 400 frames at a steady 0.5 m/s. The pending call has to keep trying through all of them
    // without giving up.
    hold({0.5f, 0.f, 0.f}, 8.f);
    EXPECT_FALSE(me->gameObject()->activeSelf()) << "still sliding at 0.5 m/s";
    EXPECT_TRUE(gm->IsInvoking("TryStandUp"));
    // 55 frames at rest, enough for the repeated check to come round and let him stand.
    hold({0.f, 0.f, 0.f}, 1.1f);
    EXPECT_TRUE(me->gameObject()->activeSelf());
    EXPECT_FALSE(me->PlayerRagdoll->gameObject()->activeSelf());
    EXPECT_TRUE(Crosshairs()->activeSelf());
    EXPECT_LT(Vector3::Distance(me->transform()->position(), me->PlayerRoot->transform()->position()), 1e-3f)
        << "he stands where the ragdoll's hips came to rest";
    EXPECT_FALSE(gm->IsInvoking("TryStandUp"));
}

// ---- scaring people ----

class Crowd : public MatchVehicles {
protected:
    // Builds a walker for the scare search: tagged, with a collider to be found by. The agent is
    // off since this fixture builds no navigation mesh, and ManAI goes on last, when the parts
    // beside it are in place.
    ManAI* Person(Vector3 at) {
        GameObject* go = GameObject::Create("Walker");
        go->SetTag("PPL");
        go->transform()->SetPosition(at);
        go->AddComponent<SphereCollider>();
        go->AddComponent<NavMeshAgent>()->SetEnabled(false);
        ManAI* man = go->AddComponent<ManAI>();
        return man;
    }
    // Only the cue sounds on the bank here: the walkers have no voices of their own.
    int Cues() const { return static_cast<int>(bank->aud->voices().oneShots.size()); }
    void SetUp() override {
        MatchVehicles::SetUp();
        // Opens the search to every layer, so the walkers need no particular one.
        gm->scareMask = LayerMask(LayerMask::kEverything);
        // The clip lasts 30 s, longer than any test here, so an earlier cue is still among the
        // playing sounds when a later one is counted.
        bank->runMusic = LongClip("Run Cue");
        // Drops whatever the setup may have started, so Cues counts from zero.
        bank->aud->Stop();
    }
};

TEST_F(Crowd, aGunAmongRunningPeopleScaresThemAgainButNeverPlaysTheCue) {
    // Two walkers within 10 m, at 2 m and about 3.2 m, and one at 30 m that must stay calm.
    ManAI* a = Person({2.f, 0.f, 0.f});
    ManAI* b = Person({-3.f, 0.f, 1.f});
    ManAI* far = Person({30.f, 0.f, 0.f});
    Step(2, kDt);
    // The flag tells a throw from a gun: false scares without the cue, true may play it.
    gm->ScarePeople(Vector3::zero, false);
    EXPECT_TRUE(a->RunningForLife && b->RunningForLife);
    EXPECT_FALSE(far->RunningForLife) << "beyond 10 m";
    gm->ScarePeople(Vector3::zero, false);
    EXPECT_EQ(Cues(), 0);
    // Since no cue was played, the waiting time has not begun either, and a throw could still
    // sound it.
    EXPECT_TRUE(gm->CanPlayRunMusic);
}

TEST_F(Crowd, twoThrowsWithinFiveSecondsPlayTheCueOnceAndFrozenPeopleStayPut) {
    ManAI* frozen = Person({1.f, 0.f, 0.f});
    frozen->IsFrozen = true;
    Person({2.f, 0.f, 0.f});
    Step(2, kDt);
    gm->ScarePeople(Vector3::zero, true);
    EXPECT_EQ(Cues(), 1);
    EXPECT_FALSE(frozen->RunningForLife);
    // Needed because a throw among people who are all running already is silent anyway. With
    // someone calm in reach, only the waiting time can explain the missing second cue.
    Person({-2.f, 0.f, 0.f});  // someone fresh for the second throw
    Seconds(2.f);
    gm->ScarePeople(Vector3::zero, true);
    EXPECT_EQ(Cues(), 1);
    // Makes 5.1 s since the first throw, just past the five-second wait.
    Seconds(3.1f);
    EXPECT_TRUE(gm->CanPlayRunMusic);
    // Another calm walker, as those scared by the earlier throws no longer count toward the cue.
    Person({0.f, 0.f, 2.f});
    gm->ScarePeople(Vector3::zero, true);
    EXPECT_EQ(Cues(), 2);
}

TEST_F(Crowd, aThrowAmongPeopleAlreadyRunningPlaysNoCue) {
    Person({2.f, 0.f, 0.f});
    Step(2, kDt);
    // The gun sets the walker running without a cue, so the throw that follows finds nobody newly
    // scared although the waiting time is not in force.
    gm->ScarePeople(Vector3::zero, false);
    gm->ScarePeople(Vector3::zero, true);
    EXPECT_EQ(Cues(), 0);
}

// ---- the pause blur and the marker ----

TEST_F(MatchVehicles, pausingInAVehicleBlursTheMainCameraAndOnFootThePlayersCamera) {
    MobileInputGet* car = Car(0, {0.f, 1.f, 0.f});
    Step(2, kDt);
    DriveCar(car);
    // One frame after boarding, so the main camera looked up next is the one used for driving.
    Step(1, kDt);
    Camera* main = Camera::main();
    ASSERT_TRUE(main);
    Animator* carFx = main->gameObject()->GetComponent<Animator>();
    ASSERT_TRUE(carFx);
    gm->BlurCams(true);
    EXPECT_TRUE(carFx->GetBool("ShowFx"));
    EXPECT_FALSE(me->anim->GetBool("ShowFx"));
    // Cleared before leaving, so the last check sees what the second blur did and not a leftover
    // of the first. carFx is kept from the drive because on foot the main camera may be another
    // one.
    gm->BlurCams(false);
    gm->EnterOrExitCar();
    gm->BlurCams(true);
    EXPECT_TRUE(me->anim->GetBool("ShowFx"));
    EXPECT_FALSE(carFx->GetBool("ShowFx"));
}

TEST_F(MatchVehicles, theMarkerShowsWithABlipAndHidesWithADun) {
    gm->worldMarker = GameObject::Create("Marker")->transform();
    gm->worldArrow = GameObject::Create("Arrow")->transform();
    auto shots = [&] { return bank->aud->voices().oneShots.size(); };
    bank->aud->Stop();
    // Only the blip can sound first, only the dun afterwards.
    bank->blip = LongClip("Blip");
    // With no clip set, hiding the marker adds no sound, so the count staying at 1 below shows
    // that the blip belongs to showing alone.
    bank->Dun = nullptr;
    gm->ActivateMarker(true);
    EXPECT_TRUE(gm->worldMarker->gameObject()->activeSelf() && gm->worldArrow->gameObject()->activeSelf());
    EXPECT_EQ(shots(), 1u);
    gm->ActivateMarker(false);
    EXPECT_EQ(shots(), 1u);
    bank->blip = nullptr;
    bank->Dun = LongClip("Dun");
    // The roles are now swapped: showing is silent and the first blip still plays, so the count
    // stays at 1 until hiding adds the second sound.
    gm->ActivateMarker(true);
    EXPECT_EQ(shots(), 1u);
    gm->ActivateMarker(false);
    EXPECT_FALSE(gm->worldMarker->gameObject()->activeSelf() || gm->worldArrow->gameObject()->activeSelf());
    EXPECT_EQ(shots(), 2u);
}

TEST_F(MatchVehicles, theDistanceIsFromTheLocalBody) {
    // A 3-4-5 triangle: sqrt(9 + 16) gives exactly 5.
    me->transform()->SetPosition({3.f, 0.f, 4.f});
    EXPECT_FLOAT_EQ(gm->DistanceFromPlayer(Vector3::zero), 5.f);
}

}  // namespace
