/*
 * Checks the director's handling of a plane from the door zone to the exit, the jump, the wreck
 * and the arrest. Fly seats the player and Run advances the world; the tests then compare the
 * plane, its camera, the HUD and the player's body. The plane's nose points along minus forward,
 * so a body that faces the plane's yaw less 180 degrees looks along the flight. The camera's link
 * to the plane matters beyond the view, since the fire button acts through it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/Mathf.h"
#include "interface/MobileInputGet.h"
#include "player/Look.h"
#include "player/PlayerController.h"
#include "vehicles/PlaneFixture.h"

namespace {

class PlaneDirector : public PlaneFixture {
protected:
    void SetUp() override {
        PlaneFixture::SetUp();
        // A yaw of 70 keeps the plane off the world axes, so a side or heading taken from the
        // wrong axis shows up in the placement checks.
        plane = MakePlane(PlaneSpec{.pos = {0.f, kGear - 0.01f, 30.f}, .yaw = 70.f});
        Run(1);
        plane->EnableCrash();
    }
    EasyAirplaneControls* plane = nullptr;
};

TEST_F(PlaneDirector, gettingInHandsThePlaneToThePlayerAndSwapsThePanels) {
    gm->carToDrive = {};
    Fly(plane);
    EXPECT_TRUE(gm->InTheCar);
    EXPECT_EQ(gm->planeToDrive.get(), plane->transform());
    EXPECT_EQ(gm->carToDrive.get(), nullptr);
    EXPECT_FALSE(gm->heliToDrive);
    EXPECT_FALSE(player->gameObject()->activeSelf());
    EXPECT_TRUE(ui->planeControls->activeSelf());
    EXPECT_FALSE(ui->FPSControls->activeSelf());
    EXPECT_TRUE(planeCam->gameObject()->activeInHierarchy());
    EXPECT_EQ(planeCam->player.get(), plane);
    EXPECT_TRUE(plane->planeEffects->enabled());
}

TEST_F(PlaneDirector, gettingOutPutsTheBodyOnThePlanesLeftFacingBack) {
    Fly(plane);
    // The slider is moved off zero first, so the zero slider and zero throttle after the exit
    // prove a reset.
    ui->planeSpeed->SetValue(0.8f);
    Run(5);
    const Transform* t = plane->transform();
    const Vector3 expected = t->position() - t->right() * 2.f + Vector3(0.f, 1.5f, 0.f);  // low ground: a step up
    // The heading is read before the exit so that the expected values come from the plane as it
    // was left.
    const float heading = t->eulerAngles().y;
    Look* look = player->gameObject()->AddComponent<Look>();
    player->look = look;
    gm->EnterExitPlane();
    EXPECT_FALSE(gm->InTheCar);
    EXPECT_EQ(gm->planeToDrive.get(), nullptr);
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_LT(Vector3::Distance(player->transform()->position(), expected), 1e-3f);
    // Taking 180 from the transform's yaw gives the direction of minus forward, which the jump
    // test uses as the nose.
    EXPECT_NEAR(Mathf::DeltaAngle(player->transform()->eulerAngles().y, heading - 180.f), 0.f, 0.1f);
    EXPECT_NEAR(Mathf::DeltaAngle(look->yaw, heading - 180.f), 0.f, 0.1f);
    EXPECT_EQ(ui->planeSpeed->value(), 0.f);
    EXPECT_FALSE(ui->planeControls->activeSelf());
    EXPECT_TRUE(ui->FPSControls->activeSelf());
    EXPECT_FALSE(planeCam->gameObject()->activeInHierarchy());
    EXPECT_EQ(plane->throttle, 0.f);
    EXPECT_TRUE(plane->doorTrigger->activeSelf());
}

TEST_F(PlaneDirector, highUpTheBodyStepsOutAtThePlanesHeight) {
    Fly(plane);
    plane->transform()->SetPosition({0.f, 60.f, 30.f});
    // The plane is moved by hand, so its grounded flag is cleared by hand too. At a height of 60
    // the exit adds no step up.
    plane->grounded = false;
    const Vector3 expected = plane->transform()->position() - plane->transform()->right() * 2.f;
    gm->EnterExitPlane();
    EXPECT_LT(Vector3::Distance(player->transform()->position(), expected), 1e-3f);
}

TEST_F(PlaneDirector, theHiddenBodyRidesAlongFacingBackAlongThePlane) {
    Fly(plane);
    ui->planeSpeed->SetValue(1.f);
    Run(80);
    const Transform* t = plane->transform();
    EXPECT_LT(Vector3::Distance(player->transform()->position(), t->position()), 1.5f);  // a physics step behind
    EXPECT_NEAR(Mathf::DeltaAngle(player->transform()->eulerAngles().y, t->eulerAngles().y - 180.f), 0.f, 1.f);
    // Only the heading is passed on: the body stays level whatever the pitch of the plane, unlike
    // in the helicopter, where the whole tilt is copied.
    EXPECT_NEAR(player->transform()->eulerAngles().x, 0.f, 1e-3f);
    gm->busted = true;
    // The place is noted at the moment of the arrest; twenty more steps of flight must not move
    // the body from it.
    const Vector3 held = player->transform()->position();
    Run(20);
    EXPECT_LT(Vector3::Distance(player->transform()->position(), held), 1e-3f);
    gm->busted = false;
}

TEST_F(PlaneDirector, jumpingOutThrowsTheRagdollOnAlongTheFlight) {
    Fly(plane);
    plane->transform()->SetPosition({0.f, 60.f, 30.f});
    plane->grounded = false;
    const Vector3 nose = -plane->transform()->forward();
    gm->JumpFromVehicle();
    EXPECT_FALSE(gm->InTheCar);
    // The launch is the nose times 9 and nothing more here. The exit distance is 0 for a plane,
    // where the helicopter gives 1.
    EXPECT_LT(Vector3::Distance(gm->carLastVelocity, nose * 9.f), 1e-3f);
    EXPECT_EQ(gm->carExitDist, 0.f);
    EXPECT_TRUE(player->PlayerRagdoll->gameObject()->activeSelf());
    EXPECT_FALSE(player->gameObject()->activeSelf());
}

TEST_F(PlaneDirector, theDoorZoneOffersThePlaneAndWalkingAwayTakesItBack) {
    GameObject* door = plane->doorTrigger.get();
    Collider* zone = door->GetComponent<Collider>();
    // The trigger events are delivered by hand, so the body needs no physics and does not have to
    // be moved into the zone.
    ComponentEvents::TriggerEnter(*player, *zone);
    EXPECT_EQ(gm->planeToDrive.get(), plane->transform());
    EXPECT_EQ(ui->vType, VehicleType::Plane);
    EXPECT_TRUE(ui->driveButton->activeSelf());
    ComponentEvents::TriggerExit(*player, *zone);
    EXPECT_EQ(gm->planeToDrive.get(), nullptr);
    EXPECT_FALSE(ui->driveButton->activeSelf());
}

TEST_F(PlaneDirector, theDriveButtonGetsInAndOutOfThePlane) {
    ComponentEvents::TriggerEnter(*player, *plane->doorTrigger->GetComponent<Collider>());
    ui->EnterExitCar();
    EXPECT_TRUE(gm->InTheCar);
    EXPECT_EQ(gm->planeToDrive.get(), plane->transform());
    ui->EnterExitCar();
    EXPECT_FALSE(gm->InTheCar);
}

TEST_F(PlaneDirector, aWreckCannotBeEnteredAgain) {
    Fly(plane);
    plane->TakeDamage(100);
    // The fatal damage has to put the player out by itself, before the attempt to get in again.
    ASSERT_FALSE(gm->InTheCar);
    Run(1);
    EXPECT_EQ(plane->doorTrigger.get(), nullptr);
    // Setting the field by hand goes round the destroyed door, so the refusal has to come from
    // EnterExitPlane itself.
    gm->planeToDrive = plane->transform();  // still in reach by hand
    gm->EnterExitPlane();
    EXPECT_FALSE(gm->InTheCar);
}

TEST_F(PlaneDirector, theRudderSpringsBackOnlyWhenLetGo) {
    Fly(plane);
    ui->SetPlaneTurnerState(true);
    ui->planeTurn->SetValue(0.8f);
    // While the slider counts as held, thirty steps leave it at exactly 0.8. Once released it
    // drifts back and is under 0.1 after sixty.
    Run(30);
    EXPECT_EQ(ui->planeTurn->value(), 0.8f);
    ui->SetPlaneTurnerState(false);
    Run(60);
    EXPECT_LT(std::abs(ui->planeTurn->value()), 0.1f);
}

TEST_F(PlaneDirector, theFireButtonActsOnThePlaneTheCameraFollows) {
    // The camera has no plane yet, so the press finds nothing to fire. After Fly the same press
    // fires one rocket at once and starts the repeating call.
    ui->ShootFromPlane(true);  // on foot: no plane in the camera
    EXPECT_TRUE(gm->planeRockets.empty());
    Fly(plane);
    ui->ShootFromPlane(true);
    EXPECT_EQ(gm->planeRockets.size(), 1u);
    EXPECT_TRUE(plane->IsInvoking("ShootRocket"));
    ui->ShootFromPlane(false);
    EXPECT_FALSE(plane->IsInvoking("ShootRocket"));
}

TEST_F(PlaneDirector, anArrestInThePlaneLeavesItWhenThePlayerWakes) {
    Fly(plane);
    // The arrest runs as a coroutine over many frames. The player stays in the plane through the
    // first 600 and is out of it by the end of the next 800.
    gm->StartCoroutine("GotBusted");
    ASSERT_TRUE(gm->busted);
    Run(600);  // the slow arrest, then into the station scene
    EXPECT_TRUE(gm->InTheCar) << "still in the plane at the station";
    Run(800);
    EXPECT_FALSE(gm->busted);
    EXPECT_FALSE(gm->InTheCar);
    EXPECT_EQ(gm->planeToDrive.get(), nullptr);
    EXPECT_FALSE(ui->planeControls->activeSelf());
    EXPECT_TRUE(plane->GetComponent<Rigidbody>()->useGravity());  // parked again
}

}  // namespace
