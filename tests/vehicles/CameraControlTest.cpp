/*
 * Takes the car camera through getting in, the chase, the view switch, the speedometer, the frame
 * effects, the busted shot and its removal. CameraRig builds the objects; a test usually calls
 * Enter to hand the car to CameraControl, steps frames, then reads the rig, its look frame or the
 * camera's local pose. Look input and the view button go through BasicCameraInput. Tests add the
 * director, HUD or music they need, and the table suites run one body over several rows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "director/AudioManager.h"
#include "director/GameManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "shared/CameraAngle.h"
#include "vehicles/BasicCameraInput.h"
#include "vehicles/CameraControl.h"
#include "vehicles/Motor.h"
#include "VehicleFixture.h"

namespace {

float AngleBetween(Vector3 a, Vector3 b) { return Vector3::Angle(a, b); }

// The rig as the world builds it (rig → anchor → pose → camera) behind the small test car,
// which carries an engine switched off so the test sets its boost flag, and a first-person
// mount in its cabin.
class CameraRig : public VehicleFixture {
protected:
    void SetUp() override {
        Ground();
        car = Car({.pos = {0, 0.7f, 0}});
        GameObject* engineObj = GameObject::Create("Engine");
        engineObj->transform()->SetParent(car.root->transform(), false);
        motor = engineObj->AddComponent<Motor>();
        motor->SetEnabled(false);
        mount = GameObject::Create("FPV Mount")->transform();
        mount->SetParent(car.root->transform(), false);
        mount->SetLocalPosition({-0.35f, 0.6f, 0.1f});
        mount->SetLocalEulerAngles({4.f, 0.f, 0.f});

        rig = GameObject::Create("Car Camera Rig");
        anchor = GameObject::Create("Cam Anchor")->transform();
        anchor->SetParent(rig->transform(), false);
        pose = GameObject::Create("Cam Pose")->transform();
        pose->SetParent(anchor, false);
        GameObject* camObj = GameObject::Create("Car Camera");
        camObj->transform()->SetParent(pose, false);
        camera = camObj->AddComponent<Camera>([](Camera& c) { c.nearClipPlane = 0.1f; });
        camObj->AddComponent<AudioListener>();
        lines = GameObject::Create("Speed Lines");
        lines->transform()->SetParent(camObj->transform(), false);
        lines->SetActive(false);
        cc = rig->AddComponent<CameraControl>([&](CameraControl& c) {
            c.iniHeight = 2.f;
            c.iniDist = 6.f;
            c.camAnchor = anchor;
            c.speedAirPs = lines;
        });
        input = rig->AddComponent<BasicCameraInput>([](BasicCameraInput& b) {
            b.xInputAxis = "Mouse X";
            b.yInputAxis = "Mouse Y";
        });
    }

    // Kept out of SetUp because the car's offsets and engine are picked up at this call: tests
    // that change the offsets or remove the engine do so first.
    void Enter() { cc->SetTargets(car.root->transform(), mount); }

    // One frame of 0.02 s: one physics step, then the frame's effects.
    void Frames(int n = 1) { StepFixed(n); }

    Transform* camTr() const { return camera->transform(); }
    // Signed roll: an Euler angle may come back as 359 for a roll of -1, and the difference from
    // zero turns it into -1 again.
    float camRoll() const { return Mathf::DeltaAngle(0.f, camTr()->localEulerAngles().z); }

    TestCar car;
    Motor* motor = nullptr;
    Transform* mount = nullptr;
    GameObject* rig = nullptr;
    Transform* anchor = nullptr;
    Transform* pose = nullptr;
    Camera* camera = nullptr;
    GameObject* lines = nullptr;
    CameraControl* cc = nullptr;
    BasicCameraInput* input = nullptr;
};

// ---- getting in ------------------------------------------------------------------------------

TEST_F(CameraRig, gettingInTiltsTheAnchorTakesTheCarsPartsAndAddsItsOffsets) {
    car.vp->cameraDistanceChange = 1.5f;
    car.vp->cameraHeightChange = -0.5f;
    std::set<int> rolls;
    // Enough draws over 20 possible rolls to reach both ends, with fixed seeds so that the outcome
    // repeats.
    for (int seed = 0; seed < 200; ++seed) {
        Random::InitState(seed);
        Enter();
        const Vector3 e = anchor->localEulerAngles();
        EXPECT_NEAR(Mathf::DeltaAngle(0.f, e.x), -10.f, 1e-3f);
        // The angle has been through a quaternion, so -10 may read as -9.9999. Rounding restores
        // it, where a plain cast would cut it to -9 and spoil the set's lower end.
        rolls.insert(static_cast<int>(std::lround(Mathf::DeltaAngle(0.f, e.z))));
    }
    // Whole degrees from -10 to 9.
    EXPECT_EQ(*rolls.begin(), -10);
    EXPECT_EQ(*rolls.rbegin(), 9);
    EXPECT_EQ(cc->target.get(), car.root->transform());
    EXPECT_EQ(cc->FPVTarget.get(), mount);
    EXPECT_EQ(cc->motor.get(), motor);
    EXPECT_EQ(cc->vp.get(), car.vp);
    EXPECT_EQ(cc->targetBody.get(), car.rb);
    // 6 + 1.5, still so after 200 entries: an entry starts again from iniDist and iniHeight, so
    // the offsets don't pile up.
    EXPECT_FLOAT_EQ(cc->distance, 7.5f);
    EXPECT_FLOAT_EQ(cc->height, 1.5f);
    ASSERT_TRUE(cc->lookObj);
    EXPECT_EQ(cc->lookObj->gameObject()->name(), "Camera Looker");
    EXPECT_EQ(camTr()->gameObject()->GetComponent<AudioListener>()->velocityUpdateMode, AudioVelocityUpdateMode::Fixed);
    // A second car reuses the look frame.
    const Transform* looker = cc->lookObj.get();
    Enter();
    EXPECT_EQ(cc->lookObj.get(), looker);
}

TEST_F(CameraRig, theEntryTiltSettlesLevel) {
    Enter();
    Frames(150);
    EXPECT_LT(Quaternion::Angle(anchor->localRotation(), Quaternion::identity), 0.1f);
}

// ---- the chase -------------------------------------------------------------------------------

TEST_F(CameraRig, aStillCarIsWatchedFromBehindAndAboveAlongItsHeading) {
    Enter();
    Frames(200);
    const Vector3 carPos = car.root->transform()->position();
    const Vector3 off = car.root->transform()->InverseTransformPoint(rig->transform()->position());
    EXPECT_NEAR(off.x, 0.f, 0.05f);
    EXPECT_NEAR(off.z, -6.f, 0.1f);
    EXPECT_NEAR(off.y, 2.f, 0.1f);
    EXPECT_LT(AngleBetween(rig->transform()->forward(), car.root->transform()->forward()), 0.5f);
    EXPECT_GT(rig->transform()->position().y, carPos.y);
}

TEST_F(CameraRig, lookingBackTurnsTheViewRoundByTheSphericalBlendAndBackAgain) {
    Enter();
    Frames(200);
    // The angles below are shares of what is left to turn, so they hold only from a start at
    // forward.
    ASSERT_LT(AngleBetween(cc->lookDir, Vector3::forward), 0.01f);
    input->SetLookRotation(true);
    EXPECT_FLOAT_EQ(input->lookRotY, -1.f);
    Frames(1);
    // 0.1 per 0.01 s of physics time: a fifth of the half turn in one 0.02 s step, at full
    // length all the way round and through the side, never over the car or under the road.
    EXPECT_NEAR(AngleBetween(cc->lookDir, Vector3::forward), 36.f, 0.5f);
    EXPECT_NEAR(cc->lookDir.magnitude(), 1.f, 1e-4f);
    EXPECT_NEAR(cc->lookDir.y, 0.f, 1e-5f);
    Frames(1);
    // A step takes a fifth of what is left: 180 - 36 leaves 144, and the second step leaves 144 ·
    // 0.8 = 115.2 degrees to go.
    EXPECT_NEAR(AngleBetween(cc->lookDir, Vector3::back), 144.f * 0.8f, 0.5f);
    Frames(150);
    EXPECT_LT(AngleBetween(cc->lookDir, Vector3::back), 0.5f);
    const Vector3 off = car.root->transform()->InverseTransformPoint(rig->transform()->position());
    EXPECT_NEAR(off.z, 6.f, 0.1f);  // now ahead of the car, looking back at it
    EXPECT_LT(AngleBetween(rig->transform()->forward(), -car.root->transform()->forward()), 0.5f);

    input->SetLookRotation(false);
    Frames(150);
    EXPECT_LT(AngleBetween(cc->lookDir, Vector3::forward), 0.5f);
}

TEST_F(CameraRig, theLookValuesPassOnlyWhenBothAxisNamesAreSet) {
    // One empty name is enough to hold back both values, so the look-back set below doesn't reach
    // the camera.
    input->yInputAxis.clear();
    Enter();
    input->SetLookRotation(true);
    Frames(20);
    EXPECT_FLOAT_EQ(cc->yInput, 0.f);
    EXPECT_LT(AngleBetween(cc->lookDir, Vector3::forward), 0.01f);
    input->yInputAxis = "Mouse Y";
    // Look-back is still held from above, so once the name is back a single frame passes both -1
    // and 0.25.
    input->SetLookRotX(0.25f);
    Frames(1);
    EXPECT_FLOAT_EQ(cc->yInput, -1.f);
    EXPECT_FLOAT_EQ(cc->xInput, 0.25f);
}

TEST_F(CameraRig, aWallBehindTheCarPutsTheCameraNearClipPlusAThirdOfAMetreTowardsIt) {
    GameObject* wall = GameObject::Create("Wall");
    // Between the car and its camera point 6 m behind. Half the wall's 0.4 m depth puts the near
    // face at -4 + 0.2 = -3.8.
    wall->transform()->SetPosition({0.f, 2.f, -4.f});
    wall->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({10.f, 6.f, 0.4f}); });
    Enter();
    Frames(200);
    const Vector3 carPos = car.root->transform()->position();
    const Vector3 wanted = car.root->transform()->TransformPoint({0.f, 2.f, -6.f});
    const Vector3 towardsCar = (carPos - wanted).normalized();
    // The wall's face toward the car is at z = -3.8.
    const Vector3 rigPos = rig->transform()->position();
    // The share of the line from the car to the wanted point at which it crosses the face: with
    // the car at z = 0, -3.8 / -6 is about 0.63. Lerp by this share also gives the crossing's
    // height.
    const float faceT = (-3.8f - carPos.z) / (wanted.z - carPos.z);
    const Vector3 face = Vector3::Lerp(carPos, wanted, faceT);
    EXPECT_LT(Vector3::Distance(rigPos, face + towardsCar * (0.1f + 0.3f)), 0.05f);
    // The car's own body and cabin never count as a wall.
    Object::DestroyImmediate(wall);
    Frames(100);
    EXPECT_LT(Vector3::Distance(rig->transform()->position(), wanted), 0.1f);
}

TEST_F(CameraRig, inTheAirTheLookFrameKeepsItsHeadingAndOnlyItsUpFollowsTheCar) {
    Enter();
    Frames(150);
    ASSERT_LT(AngleBetween(cc->forwardLook, Vector3::forward), 1.f);
    // Thrown high; once no wheel touches anything, turned right round and rolled over.
    car.rb->SetUseGravity(false);
    car.root->transform()->SetPosition({0.f, 30.f, 0.f});
    car.rb->SetVelocity(Vector3::zero);
    // Waits for the wheel count to reach zero. If the car were turned while a wheel still counted
    // as grounded, the look frame could take up the new heading, which it must not do in the air.
    for (int i = 0; i < 10 && car.vp->groundedWheels > 0; ++i) Frames(1);
    ASSERT_EQ(car.vp->groundedWheels, 0);
    // The 90 degrees of yaw must not show in the look frame's forward, while the 30 degrees of
    // roll must show in its up.
    car.root->transform()->SetRotation(Quaternion::Euler(0.f, 90.f, 30.f));
    car.rb->SetAngularVelocity(Vector3::zero);
    Frames(150);
    ASSERT_EQ(car.vp->groundedWheels, 0);
    EXPECT_LT(AngleBetween(cc->forwardLook, Vector3::forward), 1.f);
    EXPECT_LT(AngleBetween(cc->upLook, car.root->transform()->up()), 1.f);
}

// A level car hanging over a face, its wheels touching nothing: the ground probe 1 m down
// meets the face and leans the look frame's up into its normal, unless the face is steeper
// than 60 degrees.
struct SlopeCase {
    const char* name;
    float slope;  // degrees
    bool leans;
};

const SlopeCase kSlopes[] = {
    {"aGentleSlopeLeansTheFrame", 25.f, true},
    {"aSteepFaceIsIgnored", 70.f, false},
};

class CameraGroundLean : public CameraRig, public testing::WithParamInterface<SlopeCase> {};

TEST_P(CameraGroundLean, followsTheProbesNormalWithinSixtyDegrees) {
    const SlopeCase& c = GetParam();
    const Vector3 carPos{0.f, 20.f, 0.f};
    const Quaternion tilt = Quaternion::Euler(0.f, 0.f, c.slope);
    const Vector3 normal = tilt * Vector3::up;
    GameObject* face = GameObject::Create("Face");
    // The plate is 0.2 m thick, so its centre lies half of that below its surface along the
    // normal. The surface then passes 0.8 m straight under the car's origin at either slope,
    // within reach of the 1 m probe.
    face->transform()->SetPositionAndRotation(carPos - Vector3(0.f, 0.8f, 0.f) - normal * 0.1f, tilt);
    face->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({1.f, 0.2f, 1.f}); });
    car.rb->SetUseGravity(false);
    car.root->transform()->SetPositionAndRotation(carPos, Quaternion::identity);
    Enter();
    for (int i = 0; i < 200; ++i) {
        // Cleared before each frame, so a push received in one step can't build up and carry the
        // car off the plate.
        car.rb->SetVelocity(Vector3::zero);
        car.rb->SetAngularVelocity(Vector3::zero);
        Frames(1);
    }
    // With a wheel on the plate the lean could come from ground contact, and the test would say
    // nothing about the probe.
    ASSERT_EQ(car.vp->groundedWheels, 0);
    const Vector3 expected = c.leans ? normal : Vector3::up;
    EXPECT_LT(AngleBetween(cc->upLook, expected), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Table, CameraGroundLean, testing::ValuesIn(kSlopes),
                         [](const auto& info) { return std::string(info.param.name); });

// On a slope the look frame follows the car's pitch, unless the rig is set to stay flat: then
// its forward keeps only its level part and its up is the world's.
struct FlatCase {
    const char* name;
    bool stayFlat;
    float pitchSeen;  // degrees of the look frame's forward above the horizon
};

const FlatCase kFlat[] = {
    {"followsTheSlope", false, 12.f},
    {"stayingFlatKeepsItLevel", true, 0.f},
};

class CameraOnASlope : public CameraRig, public testing::WithParamInterface<FlatCase> {};

TEST_P(CameraOnASlope, pitchesTheLookFrameAsSet) {
    const FlatCase& c = GetParam();
    const Vector3 carPos{0.f, 20.f, 0.f};
    const Quaternion tilt = Quaternion::Euler(-12.f, 0.f, 0.f);  // nose up
    const Vector3 normal = tilt * Vector3::up;
    GameObject* slope = GameObject::Create("Slope");
    // The slab is 1 m thick, so a centre 0.95 m down the normal puts its surface 0.45 m under the
    // car's origin, near enough for the wheels to touch, as the assert below demands.
    slope->transform()->SetPositionAndRotation(carPos - normal * 0.95f, tilt);
    slope->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({30.f, 1.f, 30.f}); });
    car.rb->SetUseGravity(false);
    car.root->transform()->SetPositionAndRotation(carPos, tilt);
    cc->stayFlat = c.stayFlat;
    Enter();
    for (int i = 0; i < 200; ++i) {
        car.rb->SetVelocity(Vector3::zero);
        car.rb->SetAngularVelocity(Vector3::zero);
        Frames(1);
    }
    ASSERT_GT(car.vp->groundedWheels, 0);
    const Vector3 f = cc->forwardLook;
    // Turning by -12 about x lifts the forward, so its angle above the horizon is +12. With y at
    // zero, as the flat row expects, the result is 0.
    const float pitch = std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z)) * Mathf::Rad2Deg;
    EXPECT_NEAR(pitch, c.pitchSeen, 1.f);
    if (c.stayFlat) {
        EXPECT_LT(AngleBetween(cc->upLook, Vector3::up), 0.5f);
    } else {
        EXPECT_LT(AngleBetween(cc->upLook, normal), 1.f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CameraOnASlope, testing::ValuesIn(kFlat),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraRig, theChasePointFallsBackWithSpeedUpToTwoMetres) {
    Enter();
    Frames(200);
    const float still = -car.root->transform()->InverseTransformPoint(rig->transform()->position()).z;
    // Pushed along at 20 m/s then 60 m/s: one more metre, then the full two (wheels off the
    // ground would freeze the frame, so the body floats just above the road).
    car.rb->SetUseGravity(false);
    for (float speed : {20.f, 60.f}) {
        // The chase is stepped directly with no physics step between, so the car stays where it is
        // while its velocity reads 20 or 60, and the distance can settle.
        for (int i = 0; i < 5; ++i) {
            car.rb->SetVelocity({0.f, 0.f, speed});
            car.rb->SetAngularVelocity(Vector3::zero);
            cc->ChaseStep();
        }
        const Vector3 carPos = car.root->transform()->position();
        const float behind = carPos.z - rig->transform()->position().z;
        // The cap is reached at 40 m/s: 60 · 0.05 would give 3 m, and 2 is expected.
        EXPECT_NEAR(behind - still, std::min(speed * 0.05f, 2.f), 0.05f) << speed;
    }
}

// ---- views -----------------------------------------------------------------------------------

TEST_F(CameraRig, theAngleButtonCyclesFarFirstPersonTopDownWithThePoseAndTheLookBackButton) {
    GameObject* back = GameObject::Create("Look Back");
    UIManager* ui = GameObject::Create("HUD")->AddComponent<UIManager>([&](UIManager& u) { u.backViewCamBtn = back; });
    ASSERT_EQ(UIManager::Instance(), ui);
    Enter();
    // The rows are successive presses, not separate cases: each starts from the view the one
    // before it left, so their order matters and the last returns to the first view.
    struct Row {
        CameraAngle angle;
        Vector3 pos;
        Vector3 euler;
        bool lookBack;
        const char* log;
    };
    const Row rows[] = {
        {CameraAngle::FirstPerson, Vector3::zero, Vector3::zero, false, "1"},
        {CameraAngle::TopDown, {0.f, 25.f, -5.f}, {50.f, 0.f, 0.f}, false, "2"},
        {CameraAngle::Far, Vector3::zero, Vector3::zero, true, "0"},
    };
    for (const Row& r : rows) {
        logs.clear();
        input->ChangeCameraAngle();
        EXPECT_EQ(cc->angle, r.angle);
        EXPECT_LT(Vector3::Distance(pose->localPosition(), r.pos), 1e-4f);
        EXPECT_LT(Quaternion::Angle(pose->localRotation(), Quaternion::Euler(r.euler)), 0.01f);
        EXPECT_EQ(back->activeSelf(), r.lookBack);
        EXPECT_TRUE(Logged(r.log)) << r.log;
    }
}

TEST_F(CameraRig, theAngleButtonWithoutACameraDoesNothing) {
    GameObject* lone = GameObject::Create("Lone Input");
    BasicCameraInput* b = lone->AddComponent<BasicCameraInput>();
    // The lone object has no CameraControl to find, and the one on the fixture's rig must not be
    // picked up in its place.
    b->ChangeCameraAngle();
    EXPECT_FALSE(b->cam);
    EXPECT_EQ(cc->angle, CameraAngle::Far);
}

TEST_F(CameraRig, firstPersonSitsOnTheMountWithNoChaseAndKeepsTheSpeedometer) {
    Text* speed = GameObject::Create("Speed")->AddComponent<Text>();
    GameObject::Create("HUD")->AddComponent<UIManager>([&](UIManager& u) { u.speedTxt = speed; });
    Enter();
    Frames(50);
    input->ChangeCameraAngle();
    ASSERT_EQ(cc->angle, CameraAngle::FirstPerson);
    const Vector3 lookerBefore = cc->lookObj->position() + Vector3(1.f, 0.f, 0.f);
    cc->lookObj->SetPosition(lookerBefore);  // the chase would put it back on the car
    // Some speed, so that the readout must differ from the "0 kmh" of a standing car; the empty
    // text is ruled out separately.
    car.rb->SetVelocity({0.f, 0.f, 5.f});
    Frames(1);
    EXPECT_LT(Vector3::Distance(rig->transform()->position(), mount->position()), 1e-3f);
    EXPECT_LT(Quaternion::Angle(rig->transform()->rotation(), mount->rotation()), 0.01f);
    EXPECT_LT(Vector3::Distance(cc->lookObj->position(), lookerBefore), 1e-4f);
    EXPECT_NE(speed->text(), "0 kmh");
    EXPECT_NE(speed->text(), "");
}

// ---- speedometer -----------------------------------------------------------------------------

TEST_F(CameraRig, theSpeedometerShowsTwiceTheSpeedEachPhysicsStepInEveryView) {
    Text* speed = GameObject::Create("Speed")->AddComponent<Text>();
    GameObject* needleObj = GameObject::Create("Needle");
    RectTransform* needle = needleObj->AddComponent<RectTransform>();
    GameObject::Create("HUD")->AddComponent<UIManager>([&](UIManager& u) {
        u.speedTxt = speed;
        u.speedNeedle = needle;
    });
    // Floating clear of the ground, so nothing changes its speed.
    car.root->transform()->SetPosition({0.f, 50.f, 0.f});
    car.rb->SetUseGravity(false);
    Enter();
    // Lengths 5, 12.5 and 10, doubled on the display. The reversing and the climbing one show that
    // the whole speed counts, not its forward part.
    const Vector3 velocities[] = {{3.f, 0.f, 4.f}, {0.f, 0.f, -12.5f}, {0.f, 6.f, 8.f}};
    const CameraAngle angles[] = {CameraAngle::Far, CameraAngle::FirstPerson, CameraAngle::TopDown};
    const char* texts[] = {"10 kmh", "25 kmh", "20 kmh"};
    for (int i = 0; i < 3; ++i) {
        cc->angle = angles[i];
        car.rb->SetVelocity(velocities[i]);
        car.rb->SetAngularVelocity(Vector3::zero);
        Frames(1);
        EXPECT_EQ(speed->text(), texts[i]) << i;
        // The needle turns by minus the number shown: 10 kmh is -10 degrees, which may read as 350
        // before DeltaAngle.
        EXPECT_NEAR(Mathf::DeltaAngle(0.f, needle->transform()->localEulerAngles().z),
                    -2.f * velocities[i].magnitude(), 0.01f) << i;
    }
}

// ---- frame effects ---------------------------------------------------------------------------

struct EffectCase {
    const char* name;
    bool boosting;
    CameraAngle angle;
    float steer;
    float fovGoal;
    bool posesCamera;   // the shake or steering roll acts on the camera's local pose
    // Without boost it is -1.5 times the steering: 1 gives -1.5 and -0.6 gives 0.9. With boost it
    // is the tarZRot of -1 that the test sets.
    float rollGoal;     // degrees, when it does (boosting: the shake target)
};

const EffectCase kEffects[] = {
    {"boostingWidensToEightyAndShakes", true, CameraAngle::Far, 0.f, 80.f, true, -1.f},
    {"drivingNarrowsToSixtyAndRollsAgainstTheSteering", false, CameraAngle::Far, 1.f, 60.f, true, -1.5f},
    {"steeringLeftRollsTheOtherWay", false, CameraAngle::Far, -0.6f, 60.f, true, 0.9f},
    {"firstPersonStillGetsTheBoostLook", true, CameraAngle::FirstPerson, 0.f, 80.f, true, -1.f},
    {"topDownChangesTheViewButNeverTheCameraPose", true, CameraAngle::TopDown, 0.f, 80.f, false, 0.f},
    {"topDownSkipsTheSteeringRoll", false, CameraAngle::TopDown, 1.f, 60.f, false, 0.f},
};

class CameraEffects : public CameraRig, public testing::WithParamInterface<EffectCase> {};

TEST_P(CameraEffects, setTheFieldOfViewAndTheCameraPose) {
    const EffectCase& c = GetParam();
    Enter();
    cc->angle = c.angle;
    camera->fieldOfView = 70.f;
    // Off-centre and rolled, so that a pose left alone in the top-down rows differs from one reset
    // to zero.
    const Vector3 startPos{0.02f, -0.02f, 0.f};
    const Quaternion startRot = Quaternion::Euler(0.f, 0.f, 3.f);
    camTr()->SetLocalPosition(startPos);
    camTr()->SetLocalRotation(startRot);
    motor->boosting = c.boosting;
    car.vp->steerInput = c.steer;
    cc->CancelInvoke();  // hold the shake targets still
    cc->tarZRot = -1.f;
    cc->tarPos = {0.03f, 0.01f, 0.f};

    Frames(1);
    // One frame of 0.02 s: the first blend step, by the rate of each effect.
    const float rate = 2.f * 0.02f;
    EXPECT_NEAR(camera->fieldOfView, 70.f + (c.fovGoal - 70.f) * rate, 1e-3f);
    // With 0.96 of the gap kept each frame, 300 more shrink the 10 degrees to far less than the
    // 0.05 allowed.
    Frames(300);
    EXPECT_NEAR(camera->fieldOfView, c.fovGoal, 0.05f);
    if (c.posesCamera) {
        EXPECT_NEAR(camRoll(), c.rollGoal, 0.05f);
        const Vector3 posGoal = c.boosting ? cc->tarPos : Vector3::zero;
        EXPECT_LT(Vector3::Distance(camTr()->localPosition(), posGoal), 1e-4f);
    } else {
        EXPECT_LT(Vector3::Distance(camTr()->localPosition(), startPos), 1e-6f);
        EXPECT_LT(Quaternion::Angle(camTr()->localRotation(), startRot), 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CameraEffects, testing::ValuesIn(kEffects),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraRig, theSteeringRollFollowsTheDirectorsDrivenCar) {
    GameManager* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    GameObject* other = GameObject::Create("Driven Car");
    VehicleParent* drivenRoot = other->AddComponent<VehicleParent>();
    MobileInputGet* bridge = other->AddComponent<MobileInputGet>();
    ASSERT_EQ(bridge->vp.get(), drivenRoot);
    gm->carToDrive = bridge;
    Enter();
    car.vp->steerInput = 1.f;
    // The two cars steer opposite ways, so the sign of the roll tells whose input was used: -1
    // gives +1.5.
    drivenRoot->steerInput = -1.f;
    Frames(300);
    EXPECT_NEAR(camRoll(), 1.5f, 0.05f);
    // On foot the director drives nothing: the rig's own car steers the roll.
    gm->carToDrive = nullptr;
    Frames(300);
    EXPECT_NEAR(camRoll(), -1.5f, 0.05f);
}

TEST_F(CameraRig, aCarWithoutAnEngineGetsNoViewEffectsButTheAnchorStillSettles) {
    // Removed at once, because Enter looks for the engine right after, with no frame in between.
    Object::DestroyImmediate(motor->gameObject());
    Enter();
    EXPECT_FALSE(cc->motor);
    camera->fieldOfView = 70.f;
    // Steering is held so that a roll of zero means the effect was skipped, not that it had
    // nothing to act on.
    car.vp->steerInput = 1.f;
    Frames(100);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 70.f);
    EXPECT_NEAR(camRoll(), 0.f, 1e-4f);
    EXPECT_LT(Quaternion::Angle(anchor->localRotation(), Quaternion::identity), 1.f);
}

TEST_F(CameraRig, speedLinesComeWithBoostAboveThirtyAndGoWithoutIt) {
    Enter();
    car.rb->SetUseGravity(false);
    // Sets the speed again before every frame, so that nothing a step does to the body can take it
    // across the limit of thirty during a run.
    auto drive = [&](float speed, bool boost, int frames) {
        motor->boosting = boost;
        for (int i = 0; i < frames; ++i) {
            car.rb->SetVelocity({0.f, 0.f, speed});
            Frames(1);
        }
    };
    drive(25.f, true, 5);
    EXPECT_FALSE(lines->activeSelf());
    drive(32.f, true, 2);
    EXPECT_TRUE(lines->activeSelf());
    drive(10.f, true, 5);  // once on, they stay on while boosting
    EXPECT_TRUE(lines->activeSelf());
    // Same speed as in the run before, so it is the loss of boost that takes the lines away.
    drive(10.f, false, 1);
    EXPECT_FALSE(lines->activeSelf());
}

TEST_F(CameraRig, outOfADriftTheDriftMusicStopsAndTheSpeedLinesGo) {
    AudioSystem::Get().UseSilent();
    AudioSource* music = GameObject::Create("Drift Music")->AddComponent<AudioSource>([](AudioSource& a) {
        // Looping rules out that the one-second clip came to its end by itself.
        a.loop = true;
        a.playOnAwake = false;
        a.clip = AudioClip::Create("drift", 44100, 1, 44100);
    });
    GameObject::Create("AudioManager")->AddComponent<AudioManager>([&](AudioManager& b) { b.driftMusic = music; });
    Enter();
    Frames(1);
    music->Play();
    // Set by hand, with the music, to the state a drift would leave behind, while the car itself
    // isn't drifting.
    lines->SetActive(true);
    motor->boosting = true;  // boosting keeps the lines; only the drift's end takes them
    car.rb->SetUseGravity(false);
    Frames(1);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(lines->activeSelf());
}

TEST_F(CameraRig, theShakeRollTargetIsMinusOneOrZeroNeverPlusOneWithinFiveCentimetres) {
    Random::InitState(7);
    std::set<float> rolls;
    for (int i = 0; i < 400; ++i) {
        cc->SetBumpRotation();
        rolls.insert(cc->tarZRot);
        EXPECT_LE(cc->tarPos.magnitude(), 0.05f + 1e-6f);
        EXPECT_FLOAT_EQ(cc->tarPos.z, 0.f);
    }
    // Compared as a whole set: both values must have turned up, and no third.
    EXPECT_EQ(rolls, (std::set<float>{-1.f, 0.f}));
}

TEST_F(CameraRig, theShakeTargetsChangeByTheirRepeatingCall) {
    // Already scheduled without Enter: the shake targets change even while the rig has no car.
    EXPECT_TRUE(cc->IsInvoking("SetBumpRotation"));
    Random::InitState(3);
    std::set<float> xs;
    Frames(50);  // 1 s: the first call
    for (int i = 0; i < 20; ++i) {
        Frames(3);  // 0.06 s: at least one call each time
        xs.insert(cc->tarPos.x);
    }
    // A call that had stopped, or came far too seldom, would repeat the same x and fall short of
    // this count.
    EXPECT_GT(xs.size(), 15u);
}

TEST_F(CameraRig, bustedTheCameraCreepsForwardAndRollsToTenInsteadOfTheEffects) {
    GameManager* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    // Nothing here hands the director to the camera, so make sure the shared instance is the
    // object whose flag is set below.
    ASSERT_EQ(GameManager::Instance(), gm);
    Enter();
    input->ChangeCameraAngle();  // first person: the mount pose stops too
    Frames(2);
    // Taken after two first-person frames, so this is the place on the mount. The car drives off
    // below, and the rig must not follow it.
    const Vector3 placed = rig->transform()->position();
    gm->busted = true;
    motor->boosting = true;
    camera->fieldOfView = 60.f;
    Frames(1);
    // 0.2 and 0.6 per second of the frame's time.
    EXPECT_NEAR(camTr()->localPosition().z, 0.2f * 0.02f, 1e-4f);
    EXPECT_NEAR(camRoll(), 10.f * 0.6f * 0.02f, 0.02f);
    car.rb->SetVelocity({0.f, 0.f, 8.f});
    // The creep keeps 0.996 of the gap per frame, so it takes these 30 s to bring the metre down
    // to about 2.5 mm, within the 1 cm allowed.
    Frames(1500);
    EXPECT_LT(Vector3::Distance(camTr()->localPosition(), {0.f, 0.f, 1.f}), 0.01f);
    EXPECT_NEAR(camRoll(), 10.f, 0.05f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60.f);
    EXPECT_LT(Vector3::Distance(rig->transform()->position(), placed), 1e-4f);
}

TEST_F(CameraRig, switchedOffTheRigStaysWhereItIs) {
    Enter();
    Frames(50);
    cc->SetEnabled(false);
    const Vector3 at = rig->transform()->position();
    car.rb->SetVelocity({0.f, 0.f, 8.f});
    Frames(20);
    EXPECT_LT(Vector3::Distance(rig->transform()->position(), at), 1e-5f);
}

TEST_F(CameraRig, withNoCarTheChaseIsSkipped) {
    const Vector3 at = rig->transform()->position();
    Frames(20);
    EXPECT_LT(Vector3::Distance(rig->transform()->position(), at), 1e-6f);
    Enter();
    // The second case: a car was given and then lost. Just the target is cleared, while the body
    // and engine found by Enter stay set.
    cc->target = nullptr;
    Frames(20);
    EXPECT_LT(Vector3::Distance(rig->transform()->position(), at), 1e-6f);
}

TEST_F(CameraRig, theLookFrameGoesWithTheRig) {
    Enter();
    // Held in a Ref because it tests false once its object is destroyed, where a plain pointer
    // would dangle. The frames after Destroy give the removal time to take effect.
    Ref<Transform> looker = cc->lookObj;
    Object::Destroy(rig);
    Frames(2);
    EXPECT_FALSE(looker);
}

}  // namespace
