/*
 * Runs the director, the HUD and a helicopter together in a stepped world and checks what each
 * action leaves in the others. A test puts the helicopter in gm->heliToDrive, by hand or by moving
 * the body into the door zone, then calls EnterExitHeli or the HUD's button. Being in reach and
 * being flown are separate states: FlownHeli stays null until InTheCar is set as well. Getting in
 * hides the player's body, so later checks read the body's transform, the HUD and the list of
 * rockets after some fixed steps.
 */
#include <gtest/gtest.h>

#include <string>

#include "director/FxManager.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "interface/MobileInputGet.h"
#include "player/Look.h"
#include "vehicles/CameraSmoothFollow.h"
#include "vehicles/HeliFixture.h"

namespace {

// The director's helicopter duties: in and out, riding along, the jump out, the door zone,
// the fire button and the freeze power, on the test helicopter with a camera rig.
class HeliDirectorTest : public HeliFixture {
protected:
    void SetUp() override {
        HeliFixture::SetUp();
        GameObject* rig = GameObject::Create("Heli Camera Rig");
        GameObject::Create("Heli Camera")->transform()->SetParent(rig->transform(), false);
        gm->heliCam = rig->AddComponent<CameraSmoothFollow>();
        // The rig starts switched off so that the tests can see getting in turn it on and getting
        // out turn it off again.
        rig->SetActive(false);
        points[0]->SetPosition({0.f, 0.f, -10.f});
        gm->SpawnPlayer(0);
        BuildHeli({0.f, 1.f, 0.f}, false);
        StepFixed();
    }
    // EnterExitHeli is a toggle, so this helper gets in only when the player is on foot; called
    // during a flight it would get out.
    void GetIn() {
        gm->heliToDrive = heli;
        gm->EnterExitHeli();
    }
};

TEST_F(HeliDirectorTest, gettingInHandsTheHelicopterToThePlayerAndGettingOutTakesItBack) {
    // A car and a plane are left on offer beforehand, so the null checks below prove that getting
    // in clears them.
    gm->carToDrive = GameObject::Create("Stray Car")->AddComponent<MobileInputGet>();
    gm->planeToDrive = GameObject::Create("Stray Plane")->transform();
    GetIn();
    EXPECT_TRUE(gm->InTheCar);
    EXPECT_TRUE(heli->EnableControls);
    EXPECT_FALSE(gm->carToDrive);
    EXPECT_FALSE(gm->planeToDrive);
    EXPECT_EQ(gm->FlownHeli(), heli);
    EXPECT_TRUE(gm->heliCam->gameObject()->activeSelf());
    EXPECT_EQ(gm->heliCam->target.get(), heli->camTarget.get());
    // No step runs between getting in and this check, so the camera has to be put on its target at
    // once rather than glide there.
    EXPECT_LT(Vector3::Distance(gm->heliCam->transform()->position(), heli->camTarget->position()), 1e-4f);
    EXPECT_FALSE(player->gameObject()->activeSelf());
    EXPECT_TRUE(heliPanel->activeSelf());
    EXPECT_TRUE(heliPanel->transform()->GetChild(0)->gameObject()->activeSelf()) << "the panel's first child";
    EXPECT_FALSE(ui->FPSControls->activeSelf());
    EXPECT_FALSE(ui->PlayMG_Btn->activeSelf());

    // The same call now takes the other branch, because InTheCar is true.
    gm->EnterExitHeli();
    EXPECT_FALSE(gm->InTheCar);
    EXPECT_FALSE(heli->EnableControls);
    EXPECT_FALSE(gm->heliToDrive);
    EXPECT_FALSE(gm->heliCam->gameObject()->activeSelf());
    EXPECT_FALSE(heliPanel->activeSelf());
    EXPECT_TRUE(ui->FPSControls->activeSelf());
    EXPECT_TRUE(player->gameObject()->activeSelf());
}

struct HeliExitCase {
    const char* name;
    Vector3 heliAt;
    float yaw;
    Vector3 bodyAt;
};

// The left side turns with the heading. At yaw 90 it is +z, so z goes from 5 to 7; at yaw 180 it
// is +x, so x goes from 0 to 2. A height of 1 gains a step of 1.5 and becomes 2.5, while 40 is
// kept.
const HeliExitCase kHeliExits[] = {
    {"lowGroundStepsUp", {0.f, 1.f, 0.f}, 0.f, {-2.f, 2.5f, 0.f}},
    {"turnedRightLeavesOnItsLeft", {10.f, 1.f, 5.f}, 90.f, {10.f, 2.5f, 7.f}},
    {"inTheAirStaysAtItsHeight", {0.f, 40.f, 0.f}, 180.f, {2.f, 40.f, 0.f}},
};

class HeliExitPlacement : public HeliDirectorTest, public testing::WithParamInterface<HeliExitCase> {};

TEST_P(HeliExitPlacement, theBodyStandsTwoMetresToTheHelicoptersLeftFacingItsHeading) {
    const HeliExitCase& c = GetParam();
    // Kinematic, so gravity cannot pull the helicopter off the table's pose during the steps
    // before the exit.
    body->SetIsKinematic(true);
    heli->transform()->SetPositionAndRotation(c.heliAt, Quaternion::Euler(0.f, c.yaw, 0.f));
    Look* look = player->look ? player->look.get() : player->gameObject()->AddComponent<Look>();
    player->look = look;
    GetIn();
    StepFixed(3);
    gm->ExitHeli();
    EXPECT_LT(Vector3::Distance(player->transform()->position(), c.bodyAt), 1e-3f);
    // DeltaAngle compares around the circle, so 0 and 360 degrees count as the same heading.
    EXPECT_NEAR(Mathf::DeltaAngle(player->transform()->eulerAngles().y, c.yaw), 0.f, 1e-3f);
    EXPECT_NEAR(Mathf::DeltaAngle(look->yaw, c.yaw), 0.f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, HeliExitPlacement, testing::ValuesIn(kHeliExits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeliDirectorTest, theHiddenBodyRidesAlongButNotWhileBusted) {
    body->SetIsKinematic(true);
    GetIn();
    // Pitch and roll are set besides the yaw, because the hidden body copies the helicopter's
    // whole rotation and not just its heading.
    heli->transform()->SetPositionAndRotation({30.f, 20.f, 40.f}, Quaternion::Euler(10.f, 45.f, 5.f));
    StepFixed();
    EXPECT_LT(Vector3::Distance(player->transform()->position(), {30.f, 20.f, 40.f}), 1e-4f);
    EXPECT_LT(Quaternion::Angle(player->transform()->rotation(), heli->transform()->rotation()), 1e-2f);
    // An arrest stops the following: the helicopter moves on to x = 60 and the body has to stay at
    // x = 30.
    gm->busted = true;
    heli->transform()->SetPosition({60.f, 20.f, 40.f});
    StepFixed();
    EXPECT_LT(Vector3::Distance(player->transform()->position(), {30.f, 20.f, 40.f}), 1e-4f);
}

TEST_F(HeliDirectorTest, jumpingOutLaunchesTheRagdollAlongTheNose) {
    body->SetIsKinematic(true);
    heli->transform()->SetRotation(Quaternion::Euler(0.f, 90.f, 0.f));
    GetIn();
    gm->JumpFromVehicle();
    EXPECT_FALSE(gm->InTheCar);
    // The launch is the nose direction times 9. At yaw 90 the nose is +x, and the kinematic
    // helicopter adds no speed of its own.
    EXPECT_LT(Vector3::Distance(gm->carLastVelocity, {9.f, 0.f, 0.f}), 1e-4f);
    EXPECT_FLOAT_EQ(gm->carExitDist, 1.f);
    EXPECT_TRUE(player->PlayerRagdoll->gameObject()->activeSelf());
}

TEST_F(HeliDirectorTest, leavingWithTheFireButtonHeldStopsTheGuns) {
    GetIn();
    ui->ShootFromHelicopter(true);
    ASSERT_EQ(gm->HeliRockets.size(), 1u);
    ASSERT_TRUE(heli->IsInvoking("ShootRocket"));
    gm->ExitHeli();
    EXPECT_FALSE(heli->IsInvoking("ShootRocket"));
    // The press itself fired one rocket. Sixty more steps would bring others if the repeating
    // ShootRocket call had outlived the exit.
    StepFixed(60);
    EXPECT_EQ(gm->HeliRockets.size(), 1u);
}

TEST_F(HeliDirectorTest, theFireButtonShootsAtOnceThenAtTheRateOfFireUntilReleased) {
    GetIn();
    ui->ShootFromHelicopter(true);
    // The first rocket leaves on the press and the second falls due within these 21 steps, which
    // makes two.
    StepFixed(21);
    EXPECT_EQ(gm->HeliRockets.size(), 2u);
    ui->ShootFromHelicopter(false);
    StepFixed(60);
    EXPECT_EQ(gm->HeliRockets.size(), 2u);
    ui->SetShootRockets(true);
    ui->SetShootBulletsH(true);
    EXPECT_TRUE(ui->shootRockets);
    EXPECT_TRUE(ui->shootBulletsH);
    ui->SetShootRockets(false);
    EXPECT_FALSE(ui->shootRockets);
}

// A door whose vehicle has both a car's input bridge and a flight model offers the car.
TEST_F(HeliDirectorTest, aDoorOfAVehicleWithAnInputBridgeOffersTheCarFirst) {
    // The bridge sits on the same object as the flight model, so the one door could offer either
    // kind of vehicle.
    MobileInputGet* bridge = heli->gameObject()->AddComponent<MobileInputGet>();
    player->gameObject()->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.5f, 1.8f, 0.5f}); });
    player->gameObject()->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
    player->transform()->SetPosition({-2.5f, 1.f, 0.f});
    StepFixed(2);
    EXPECT_EQ(gm->carToDrive.get(), bridge);
    EXPECT_EQ(ui->vType, VehicleType::Car);
    EXPECT_FALSE(gm->heliToDrive);
}

TEST_F(HeliDirectorTest, theDoorZoneOffersTheHelicopterAndTheDriveButtonEntersIt) {
    // The body steps into the door zone (the fixture's door reaches 3 m out to the sides).
    player->gameObject()->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.5f, 1.8f, 0.5f}); });
    // The body needs a collider to touch the trigger zone, and being kinematic it stays where the
    // test puts it.
    player->gameObject()->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
    player->transform()->SetPosition({-2.5f, 1.f, 0.f});
    StepFixed(2);
    EXPECT_EQ(gm->heliToDrive.get(), heli);
    EXPECT_EQ(ui->vType, VehicleType::Helicopter);
    EXPECT_TRUE(ui->driveButton->activeSelf());
    EXPECT_FALSE(gm->InTheCar) << "in reach is not flown";
    EXPECT_EQ(gm->FlownHeli(), nullptr);
    ui->EnterExitCar();
    EXPECT_TRUE(gm->InTheCar);
    EXPECT_EQ(gm->FlownHeli(), heli);
    ui->EnterExitCar();
    EXPECT_FALSE(gm->InTheCar);

    // Stepping out lands inside the zone with the helicopter withdrawn: out and back offers it again.
    player->transform()->SetPosition({-30.f, 1.f, 0.f});
    // The zone reports a body when it enters, so the body has to be seen outside for some steps
    // before it can be offered the helicopter again.
    StepFixed(3);
    player->transform()->SetPosition({-2.5f, 1.f, 0.f});
    StepFixed(3);
    ASSERT_EQ(gm->heliToDrive.get(), heli);
    player->transform()->SetPosition({-30.f, 1.f, 0.f});
    StepFixed(3);
    EXPECT_FALSE(gm->heliToDrive);
    EXPECT_FALSE(ui->driveButton->activeSelf());
}

TEST_F(HeliDirectorTest, theFreezeSparesTheFlownHelicoptersOwnPartsOnly) {
    // A bodiless "Car" panel on the helicopter and one on a wreck, each with its own body.
    auto panel = [](Transform* under, Vector3 at) {
        GameObject* shell = GameObject::Create("Shell");
        shell->transform()->SetParent(under, false);
        GameObject* p = GameObject::Create("Panel");
        p->SetTag("Car");
        p->transform()->SetParent(shell->transform(), false);
        p->transform()->SetLocalPosition(at);
        p->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({0.3f, 0.3f, 0.3f}); });
        // Without gravity the panels hang where they were placed until the freeze is tried.
        return p->AddComponent<Rigidbody>([](Rigidbody& b) { b.SetUseGravity(false); });
    };
    Rigidbody* own = panel(heli->transform(), {0.f, 5.f, 0.f});
    Rigidbody* wreck = panel(GameObject::Create("Wreck")->transform(), {20.f, 5.f, 0.f});
    body->SetIsKinematic(true);
    StepFixed();

    gm->heliToDrive = heli;  // only in reach: the player is on foot
    gm->FreezeStuffAround();
    EXPECT_TRUE(own->isKinematic());
    EXPECT_TRUE(wreck->isKinematic());
    // Both panels are released here; otherwise the helicopter's own panel would still be kinematic
    // from the first freeze and the second half would prove nothing.
    gm->UnFreezeRBs();

    // The helicopter was already in reach, so the one difference from the first freeze is that it
    // is now flown.
    GetIn();
    gm->FreezeStuffAround();
    EXPECT_FALSE(own->isKinematic());
    EXPECT_TRUE(wreck->isKinematic());
    gm->UnFreezeRBs();
}

}  // namespace
