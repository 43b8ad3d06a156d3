#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/director/WorldDirector.h"
#include "content/hud/Hud.h"
#include "content/population/Pedestrians.h"
#include "content/vehicles/Helicopter.h"
#include "content/vehicles/VehicleGlobals.h"
#include "content/weapons/WeaponTemplates.h"
#include "director/GameManager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"
#include "population/ManAI.h"
#include "support/EngineFixture.h"
#include "vehicles/CameraSmoothFollow.h"
#include "vehicles/HeliController.h"
#include "vehicles/HeliWeapons.h"

namespace {

constexpr float kStep = 0.02f;
constexpr Vector3 kPad{0.f, 0.f, 40.f};

// The world's director and HUD on a wide flat field, the helicopter parked on its pad with
// its nose north, and the first hero 8 m west of it, facing it.
class HeliScenario : public EngineFixture {
protected:
    void SetUp() override {
        Application::SetPersistentDataPath(TempPath("korvath-heli-scenario"));
        Time::SetFixedDeltaTime(kStep);
        VehicleGlobals::Build(false);
        GameObject* field = GameObject::Create("Field");
        field->transform()->SetPosition({0.f, -1.f, 200.f});
        field->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({1500.f, 2.f, 1500.f}); });
        WorldDirector::Setup setup;
        setup.heroPoints[0] = {kPad.x - 8.f, 1.f, kPad.z + 0.3f};
        setup.heroYaw[0] = 90.f;
        setup.heroPoints[1] = {-200.f, 1.f, -300.f};
        gm = WorldDirector::Build(setup);
        WeaponTemplates::Give(*gm);
        ui = Hud::Build();
        heliObj = Helicopter::Build(kPad, 0.f);
        heli = heliObj->GetComponent<HeliController>();
        rb = heliObj->GetComponent<Rigidbody>();
        Run(50);
        ui->ShowTutorial(false);
        Run(1);
    }

    void Run(int steps) {
        for (int i = 0; i < steps; ++i) Step(1, kStep);
    }
    void Key(KeyCode k, bool down) { InputFeed::Key(k, down); }
    void Press(KeyCode key) {
        Key(key, true);
        Run(1);
        Key(key, false);
        Run(1);
    }
    float Height() const { return heliObj->transform()->position().y; }
    float Heading() const {
        const Vector3 f = heliObj->transform()->forward();
        return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    }
    // One step holding the lift key while below `height`, with whatever else is held.
    void Hold(float height) {
        Key(KeyCode::W, Height() < height);
        Run(1);
    }

    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    GameObject* heliObj = nullptr;
    HeliController* heli = nullptr;
    Rigidbody* rb = nullptr;
};

TEST_F(HeliScenario, walkInLiftFlyTurnFireLandAndStepOutOnTheLeft) {
    PlayerController* p = gm->player.get();
    const Vector3 parked = heliObj->transform()->position();
    EXPECT_NEAR(rb->velocity().magnitude(), 0.f, 0.05f) << "it stands still with its engine off";
    EXPECT_FLOAT_EQ(heli->CurEngineForce, 0.f);

    // Walk east to the helicopter's door zone.
    Key(KeyCode::W, true);
    int walked = 0;
    while (!gm->heliToDrive && walked < 400) {
        Run(1);
        ++walked;
    }
    Key(KeyCode::W, false);
    ASSERT_EQ(gm->heliToDrive.get(), heli) << "walked " << walked << " steps";
    EXPECT_EQ(ui->vType, VehicleType::Helicopter);
    Run(5);
    Press(KeyCode::F);
    ASSERT_TRUE(gm->InTheCar);
    ASSERT_TRUE(heli->EnableControls);
    EXPECT_TRUE(ui->HeliControls->activeSelf());
    EXPECT_EQ(gm->heliCam->target.get(), heli->camTarget.get());
    EXPECT_FALSE(p->gameObject()->activeSelf());
    // The drive button, reading EXIT, moves into the helicopter panel's slot.
    ASSERT_NE(ui->driveButton->transform()->parent(), nullptr);
    EXPECT_EQ(ui->driveButton->transform()->parent()->name(), "Exit Slot");
    EXPECT_TRUE(ui->driveButton->transform()->IsChildOf(ui->HeliControls->transform()));
    EXPECT_TRUE(ui->driveButton->activeInHierarchy());

    // Lift to 40 m.
    int lifted = 0;
    while (Height() < 40.f && lifted < 1500) {
        Hold(41.f);
        ++lifted;
    }
    ASSERT_GE(Height(), 40.f) << "after " << lifted << " steps";
    EXPECT_LT(Vector3::Distance({parked.x, 0.f, parked.z}, {heliObj->transform()->position().x, 0.f,
                                                             heliObj->transform()->position().z}),
              3.f)
        << "straight up";

    // Fly 300 m north with the tilt stick pushed forward, holding the height.
    const Vector3 from = heliObj->transform()->position();
    VirtualInput::SetAxis("Vertical3", 1.f);
    int flown = 0;
    while ((heliObj->transform()->position() - from).magnitude() < 300.f && flown < 3000) {
        Hold(42.f);
        ++flown;
    }
    VirtualInput::SetAxis("Vertical3", 0.f);
    const Vector3 travelled = heliObj->transform()->position() - from;
    ASSERT_GE(travelled.magnitude(), 300.f) << "after " << flown << " steps";
    EXPECT_GT(travelled.z, 280.f) << "north";
    EXPECT_GT(Height(), 30.f);
    EXPECT_LE(rb->velocity().magnitude(), heli->MaxSpeed + 1.f);
    // Slow down.
    for (int i = 0; i < 400; ++i) Hold(42.f);

    // Yaw 90 degrees to the right.
    const float start = Heading();
    Key(KeyCode::D, true);
    int turned = 0;
    while (Mathf::DeltaAngle(start, Heading()) < 90.f && turned < 1500) {
        Hold(42.f);
        ++turned;
    }
    Key(KeyCode::D, false);
    ASSERT_GE(Mathf::DeltaAngle(start, Heading()), 90.f) << "after " << turned << " steps";
    for (int i = 0; i < 100; ++i) Hold(42.f);
    EXPECT_NEAR(Mathf::DeltaAngle(start, Heading()), 90.f, 25.f);

    // Fire rockets at a wall ahead.
    const Transform* t = heliObj->transform();
    Vector3 ahead = t->forward();
    ahead.y = 0.f;
    ahead = ahead.normalized();
    const Vector3 wallAt = t->position() + ahead * 80.f;
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPositionAndRotation({wallAt.x, 30.f, wallAt.z}, Quaternion::LookRotation(ahead, Vector3::up));
    wall->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({60.f, 60.f, 2.f}); });
    Key(KeyCode::Space, true);
    for (int i = 0; i < 45; ++i) Hold(42.f);  // 0.9 s: three rockets
    Key(KeyCode::Space, false);
    for (int i = 0; i < 100; ++i) Hold(42.f);
    ASSERT_GE(gm->HeliRockets.size(), 3u);
    for (const Ref<GameObject>& r : gm->HeliRockets) {
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->activeSelf()) << "burst on the wall";
        const float along = Vector3::Dot(r->transform()->position() - wallAt, ahead);
        EXPECT_NEAR(along, -1.f, 2.5f) << "at the wall's face";
    }
    EXPECT_FALSE(heli->IsInvoking("ShootRocket")) << "released";

    // Land: let go of the lift and sink onto the field.
    int sunk = 0;
    Key(KeyCode::W, false);
    while (Height() > Helicopter::kRideHeight + 0.2f && sunk < 3000) {
        Run(1);
        ++sunk;
    }
    Run(150);
    EXPECT_LT(Height(), Helicopter::kRideHeight + 0.3f) << "after " << sunk << " steps";
    EXPECT_LT(rb->velocity().magnitude(), 0.5f);

    // Leave: the body stands 2 m to the helicopter's left (stepped up, the ground being low).
    Press(KeyCode::F);
    ASSERT_FALSE(gm->InTheCar);
    const Vector3 pos = heliObj->transform()->position();
    const Vector3 left = -heliObj->transform()->right();
    const Vector3 body = p->transform()->position();
    EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_FALSE(ui->HeliControls->activeSelf());
    EXPECT_NEAR(Vector3::Dot(body - pos, left), 2.f, 0.15f);
    EXPECT_NEAR(Vector3::Dot(body - pos, heliObj->transform()->forward()), 0.f, 0.15f);
    EXPECT_FALSE(heli->EnableControls);
    Run(2);
    EXPECT_FALSE(ui->driveButton->transform()->IsChildOf(ui->HeliControls->transform())) << "back on foot";
}

// The world's director gives its shots a mask: the chin gun, flown from the pad, reaches a
// pedestrian standing ahead of the nose and deals its 40 after the bullet's flight time.
TEST_F(HeliScenario, theChinGunHitsAPedestrianAheadInTheWorld) {
    ManAI* man = Pedestrians::Place({kPad + Vector3(0.f, 0.f, 25.f), 180.f, Pedestrians::Pose::Phone})->GetComponent<ManAI>();
    Run(5);
    ASSERT_NE(gm->scareMask.value, 0);
    const int before = man->health;
    gm->heliToDrive = heli;
    gm->EnterExitHeli();
    ASSERT_TRUE(heli->EnableControls);
    ui->SetShootBulletsH(true);
    Run(1);
    ui->SetShootBulletsH(false);
    Run(5);  // 0.1 s: the bullet is still on its way (about 23 m, 0.28 s)
    EXPECT_EQ(man->health, before);
    Run(20);
    EXPECT_EQ(man->health, before - HeliWeapons::kGunDamage);
}

// A shot in the world scares the people within 10 m of it (on foot or from the air alike).
TEST_F(HeliScenario, aShotScaresThePeopleNearItInTheWorld) {
    ManAI* near = Pedestrians::Place({kPad + Vector3(20.f, 0.f, 0.f), 0.f, Pedestrians::Pose::Phone})->GetComponent<ManAI>();
    ManAI* far = Pedestrians::Place({kPad + Vector3(-40.f, 0.f, 0.f), 0.f, Pedestrians::Pose::Phone})->GetComponent<ManAI>();
    Run(5);
    gm->ScarePeople(kPad + Vector3(14.f, 1.f, 0.f), false);
    EXPECT_TRUE(near->RunningForLife);
    EXPECT_FALSE(far->RunningForLife);
}

}  // namespace
