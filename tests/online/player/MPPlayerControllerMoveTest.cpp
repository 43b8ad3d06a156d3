// The networked player's movement on one copy, without a network: the walking speed and
// head bob each toggle gives the mover, the aim's scope poses, sensitivity and crosshair,
// the arm sway and "Sprint", the camera's stance height, and the remote body's head and
// body turning and look-at point. The calls to the other copies are checked on the match
// bed (tests/content/online/MovementRoadTest.cpp).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "online/interface/MPUIManager.h"
#include "online/player/AvatarIk.h"
#include "online/player/BodyStance.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "platform/camerashake/CameraShaker.h"
#include "player/FirstPersonController.h"
#include "player/Look.h"
#include "support/EngineFixture.h"

namespace {

// Each test gets a fresh player built in code by the Movement fixture, whose SetUp makes the HUD,
// the view, twelve or so guns' worth of rigs and the body, runs one engine step and leaves gun 1
// in hand. Tests then call the toggles and handlers directly and advance time themselves through
// StepOwnCopy, StepRemoteCopy or EaseCameraHeight. Results are read from the mover, the two
// animators, the view, the HUD objects and the rig. Rules with several cases sit in tables, and
// their suites derive from the same fixture, so each row also starts from a new player.
constexpr float kDt = 1.f / 60.f;

// The parameters are declared here by the names the tests read back. "SprintX" starts at 1, so a
// later write of another value can be told from the starting one.
std::shared_ptr<AnimatorController> ArmsParameters() {
    auto c = std::make_shared<AnimatorController>("arms");
    c->AddTrigger("Jump");
    c->AddFloat("walkSpeed");
    c->AddFloat("Sprint");
    c->AddFloat("SprintX", 1.f);
    for (const char* b : {"Aim", "AimSniper", "AimSniper8x", "ShowFx", "hasPistol", "hasSniper"}) c->AddBool(b);
    c->AddLayer("Arms").AddState("Run");
    return c;
}
// The body has its own parameter set, apart from the arms: its aim flag is "IsAiming" where the
// arms use "Aim", so a check has to ask the right animator.
std::shared_ptr<AnimatorController> BodyParameters() {
    auto c = std::make_shared<AnimatorController>("body");
    c->AddFloat("fwd");
    c->AddFloat("strafe");
    c->AddTrigger("Turn");
    c->AddTrigger("Jump");
    for (const char* b : {"Crouch", "Prone", "IsAiming"}) c->AddBool(b);
    c->AddLayer("Base").AddState("Idle");
    return c;
}

// One player object as the template shapes it: root (arms animator, mover) → camera holder at
// 1.8 m → look camera (Look, shooter with three guns) → arm rig → sway root; and the body with
// its capsule, neck and rig. No network view: every copy runs as told through its steps.
class Movement : public EngineFixture {
protected:
    // The order matters: the arm rig, body, neck, rig and health image exist before the player
    // component is added, because its callback stores pointers to them. One step then runs before
    // a gun is put in hand.
    void SetUp() override {
        // These two values feed the aim checks. With gun 4 and its divisor of 4, the look
        // sensitivity becomes 400 / 4 = 100 and the gyro 0.8 / 4 × 1.5 = 0.3.
        GameObject::Create("Progress")->AddComponent<ProgressManager>([](ProgressManager& p) {
            p.sensitivity = 400.f;
            p.gyro_sensitivity = 0.8f;
        });
        GameObject* hud = GameObject::Create("HUD");
        for (const char* name : {"Dot", "Spread", "Zoom"}) GameObject::Create(name)->transform()->SetParent(hud->transform());
        ui = hud->AddComponent<MPUIManager>([&](MPUIManager& u) {
            u.ch_dot = hud->transform()->Find("Dot")->gameObject();
            u.ch_spread = hud->transform()->Find("Spread")->gameObject();
            u.ch_zoom = hud->transform()->Find("Zoom")->gameObject();
        });

        GameObject* root = GameObject::Create("Ann");
        root->AddComponent<Animator>([](Animator& a) { a.SetRuntimeAnimatorController(ArmsParameters()); });
        root->AddComponent<FirstPersonController>();
        GameObject* holder = GameObject::Create("FirstPersonCharacter");
        holder->transform()->SetParent(root->transform(), false);
        // The same 1.8 is the standing height in kHeights; the two have to change together.
        holder->transform()->SetLocalPosition({0.f, 1.8f, 0.f});
        GameObject* lookObject = GameObject::Create("look");
        lookObject->transform()->SetParent(holder->transform(), false);
        lookObject->AddComponent<Camera>();
        lookObject->AddComponent<Look>();
        GameObject* arms = GameObject::Create("Arm Rig");
        arms->transform()->SetParent(lookObject->transform(), false);
        GameObject* sway = GameObject::Create("Sway Root");
        sway->transform()->SetParent(arms->transform(), false);
        shooter = lookObject->AddComponent<MPShooter>([&](MPShooter& s) {
            // id 1 a rifle (0.95), 4 the 4x sniper (0.85, aim divisor 4), 5 a shotgun of 8 pellets, 11 the 8x.
            for (int id = 0; id < MPPlayerController::kGunCount; ++id) {
                // Guns are appended in id order, so a gun's id is also its index in Guns. One test
                // relies on this when it edits Guns[5] directly.
                GameObject* g = GameObject::Create("Gun " + std::to_string(id), false);
                g->transform()->SetParent(sway->transform(), false);
                s.Guns.emplace_back(g->AddComponent<MPWeapon>([id](MPWeapon& w) {
                    // Gun 4 differs from the common 0.95 so that the speed table can show whether
                    // the gun's factor was applied: standing gives 7.5 × 0.85 = 6.375 with it.
                    w.walkSpeedX = id == 4 ? 0.85f : id == 11 ? 0.8f : 0.95f;
                    w.aimSensitivtyX = id == 4 ? 4 : 2;
                    w.raysPerBullet = id == 5 ? 8 : 1;
                }));
            }
        });

        GameObject* body = GameObject::Create("Body");
        body->transform()->SetParent(root->transform(), false);
        body->AddComponent<Animator>([](Animator& a) { a.SetRuntimeAnimatorController(BodyParameters()); });
        body->AddComponent<CapsuleCollider>();
        GameObject* neck = GameObject::Create("Neck");
        neck->transform()->SetParent(body->transform(), false);
        neck->transform()->SetLocalPosition({0.f, 1.6f, 0.f});
        AvatarIk* rig = body->AddComponent<AvatarIk>();
        GameObject* bar = GameObject::Create("Health");
        bar->transform()->SetParent(root->transform(), false);
        Image* fill = bar->AddComponent<Image>();

        player = root->AddComponent<MPPlayerController>([&](MPPlayerController& p) {
            p.armRig = arms->transform();
            p.avatar = body->transform();
            p.AvatarNeck = neck->transform();
            p.avik = rig;
            p.avtarhealthbar = fill;
        });
        // These two are set once the component exists but before the first step, so they are in
        // place when that frame runs.
        player->swayRoot = sway->transform();
        player->avatarAnim = body->GetComponent<Animator>();
        Step();
        // A test that does not choose a gun works with gun 1: factor 0.95, aim divisor 2 and one
        // pellet per round.
        Hold(1);
    }
    // The axes are registered through static calls and do not belong to the scene, so they are
    // removed here to keep one test's stick out of the next. The check is needed because tests
    // that do not call Stick register nothing.
    void TearDown() override {
        for (const char* axis : {"Vertical", "Horizontal"}) {
            if (VirtualInput::AxisExists(axis)) VirtualInput::UnregisterAxis(axis);
        }
        EngineFixture::TearDown();
    }

    // The gun in hand, as weapon switching leaves it (without its announcements).
    void Hold(int id) {
        // The id and the reference are set together so that code reading either one sees the same
        // gun. The id must be one SetUp filled, below kGunCount.
        shooter->currGunId = id;
        shooter->CurrentGun = shooter->GunAt(id);
    }
    // The vertical value comes first: Stick(1, 0) is full forward and Stick(0, 1) full right. Axes
    // are registered on first use, and the values hold until the next call, so a loop of steps
    // sees a steady stick.
    void Stick(float v, float h) {
        for (const char* axis : {"Vertical", "Horizontal"}) {
            if (!VirtualInput::AxisExists(axis)) VirtualInput::RegisterAxis(axis);
        }
        VirtualInput::SetAxis("Vertical", v);
        VirtualInput::SetAxis("Horizontal", h);
    }
    // SetUp does not assign controller, anim or look; the player component has to have found them
    // itself before these helpers can be used, since they dereference without a check.
    FirstPersonController& Mover() { return *player->controller; }
    Animator& Arms() { return *player->anim; }
    Animator& Body() { return *player->avatarAnim; }
    Look& View() { return *player->look; }
    // Degrees about the vertical. A heading of 300 is the same as -60, so a test that turns left
    // across zero compares through Mathf::DeltaAngle.
    float BodyYaw() const { return player->avatar->eulerAngles().y; }

    MPPlayerController* player = nullptr;
    MPShooter* shooter = nullptr;
    MPUIManager* ui = nullptr;
};

// ---- the speed table ----

// Toggles: 'C' Crouch, 'P' Prone, 'A' Aim, 'W' ApplyWeaponSpeed(1.05).
struct SpeedCase {
    // This becomes part of the test's name, so it must be unique within the table and hold just
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    int gun;
    // Applied from left to right to a standing player who is not aiming.
    const char* toggles;
    // The values expected after the last toggle; what happens in between is not checked.
    float speed, headBob;
    bool crouching, prone, aiming;
};

// The result depends on the path taken as well as the final stance. With gun 4, "A" gives 7.5 ×
// 0.85 × 0.6 = 3.825 and "AC" gives 2.7, which is 4.5 × 0.6 without the gun. Leaving the aim while
// crouched ("ACA") gives 3.825, not the plain crouch speed of 4.5, and aiming once more multiplies
// by 0.6 again, to 2.295. The head bob differs by path too: "A" ends at 0, while "APP" ends aiming
// with 0.15.
const SpeedCase kSpeeds[] = {
    {"crouchWhileAimingIsTwoPointSevenWithTheRifle", 1, "AC", 2.7f, 0.f, true, false, true},
    {"crouchWhileAimingIsTwoPointSevenWithTheSniper", 4, "AC", 2.7f, 0.f, true, false, true},
    {"aimOffWhileCrouchedAppliesTheGun", 4, "ACA", 7.5f * 0.85f * 0.6f, 0.15f, true, false, false},
    {"aimOffAndOnWhileCrouchedAppliesTheGun", 4, "ACAA", 7.5f * 0.85f * 0.6f * 0.6f, 0.f, true, false, true},
    {"crouchAloneIgnoresTheGun", 4, "C", 4.5f, 0.f, true, false, false},
    {"proneIsOneAndAHalf", 4, "P", 1.5f, 0.f, false, true, false},
    {"proneWhileAimingIsStillOneAndAHalf", 4, "AP", 1.5f, 0.f, false, true, true},
    {"aimingWhileProneLeavesSpeedAndBob", 4, "PA", 1.5f, 0.f, false, true, true},
    {"crouchFromProneGoesStraightToCrouch", 1, "PC", 4.5f, 0.f, true, false, false},
    {"proneFromCrouchGoesStraightToProne", 1, "CP", 1.5f, 0.f, false, true, false},
    {"standingUpFromCrouchTakesTheGun", 4, "CC", 7.5f * 0.85f, 0.15f, false, false, false},
    {"standingUpFromProneWhileAimingAims", 4, "APP", 7.5f * 0.85f * 0.6f, 0.15f, false, false, true},
    {"aimStanding", 4, "A", 7.5f * 0.85f * 0.6f, 0.f, false, false, true},
    {"aimOffStanding", 4, "AA", 7.5f * 0.85f, 0.15f, false, false, false},
    {"weaponSpeedStandingLeavesTheBob", 1, "W", 7.5f * 1.05f, 0.15f, false, false, false},
    {"weaponSpeedWhileCrouchedDoesNothing", 1, "CW", 4.5f, 0.f, true, false, false},
    {"weaponSpeedWhileProneDoesNothing", 1, "PW", 1.5f, 0.f, false, true, false},
};

class SpeedTable : public Movement, public testing::WithParamInterface<SpeedCase> {};

// Replays the row's letters as calls on the player, then compares the final speed, bob and stance
// flags.
TEST_P(SpeedTable, givesTheMoverTheSpeedAndHeadBobOfTheLastToggle) {
    const SpeedCase& c = GetParam();
    Hold(c.gun);
    // The walking bob is set first because ApplyWeaponSpeed is expected to leave the bob alone;
    // the "W" row could not expect 0.15 without a known start.
    Mover().SetHeadBob(MPPlayerController::kHeadBob);
    for (const char* t = c.toggles; *t; ++t) {
        // A letter outside these four is skipped without a failure, so a mistyped row shows up
        // just as a wrong result.
        switch (*t) {
            case 'C': player->Crouch(); break;
            case 'P': player->Prone(); break;
            case 'A': player->Aim(); break;
            case 'W': player->ApplyWeaponSpeed(1.05f); break;
        }
    }
    // The speed is held in two places, the mover and the player's currentSpeed, and both must
    // agree after each row.
    EXPECT_NEAR(Mover().GetSpeed(), c.speed, 1e-4f);
    EXPECT_NEAR(player->currentSpeed, c.speed, 1e-4f);
    EXPECT_FLOAT_EQ(Mover().GetHeadBob(), c.headBob);
    EXPECT_EQ(player->IsCrouching, c.crouching);
    EXPECT_EQ(player->IsProne, c.prone);
    EXPECT_EQ(player->IsAiming, c.aiming);
}

INSTANTIATE_TEST_SUITE_P(Table, SpeedTable, testing::ValuesIn(kSpeeds),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- aiming ----

struct ScopeCase {
    const char* name;
    int gun;
    // Exactly one of the three is true in each row, since the poses exclude one another.
    bool aim, sniper, sniper8x;
};
const ScopeCase kScopes[] = {
    {"theFourTimesSniperUsesTheScope", 4, false, true, false},
    {"theEightTimesSniperUsesItsScope", 11, false, false, true},
    {"anyOtherGunAimsPlainly", 1, true, false, false},
};
class ScopePose : public Movement, public testing::WithParamInterface<ScopeCase> {};

// Checks all three flags after aiming, so a scope pose set alongside the plain one would fail. The
// second Aim call is the toggle's way out and must clear whichever pose was set.
TEST_P(ScopePose, aimingSetsOnlyTheGunsPoseAndLeavingClearsIt) {
    const ScopeCase& c = GetParam();
    Hold(c.gun);
    player->Aim();
    EXPECT_EQ(Arms().GetBool("Aim"), c.aim);
    EXPECT_EQ(Arms().GetBool("AimSniper"), c.sniper);
    EXPECT_EQ(Arms().GetBool("AimSniper8x"), c.sniper8x);
    player->Aim();
    EXPECT_FALSE(Arms().GetBool("Aim"));
    EXPECT_FALSE(Arms().GetBool("AimSniper"));
    EXPECT_FALSE(Arms().GetBool("AimSniper8x"));
}

INSTANTIATE_TEST_SUITE_P(Table, ScopePose, testing::ValuesIn(kScopes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Movement, aimingWhileProneChangesOnlyScopeSensitivityAndCrosshair) {
    Hold(4);
    player->Prone();
    // Taken after going prone, so the baseline is the prone speed of 1.5 and a bob of 0, not the
    // standing values.
    const float speed = Mover().GetSpeed(), bob = Mover().GetHeadBob();
    player->Aim();
    EXPECT_FLOAT_EQ(Mover().GetSpeed(), speed);
    EXPECT_FLOAT_EQ(Mover().GetHeadBob(), bob);
    EXPECT_TRUE(Arms().GetBool("AimSniper"));
    const ProgressManager& stored = *ProgressManager::Instance();
    // The expected values are worked out from the stored settings, while leaving the aim is
    // compared with the starting values the view keeps for itself.
    EXPECT_FLOAT_EQ(View().sensitivity, stored.sensitivity / 4.f);
    EXPECT_FLOAT_EQ(View().gyroSensitivity, stored.gyro_sensitivity / 4.f * 1.5f);
    EXPECT_FALSE(ui->ch_dot->activeSelf());
    player->Aim();
    EXPECT_FLOAT_EQ(View().sensitivity, View().iniSensitivity);
    EXPECT_FLOAT_EQ(View().gyroSensitivity, View().inigyroSensitivity);
    EXPECT_TRUE(ui->ch_dot->activeSelf());
    // Toggling the aim on and off must not stand the player up.
    EXPECT_TRUE(player->IsProne);
}

// Gun 5 fires 8 pellets, so its crosshair is the spread one. The dot starts hidden here to show
// that aiming does not bring it up; the next test starts with it shown.
TEST_F(Movement, aGunOfManyPelletsHidesTheSpreadCrosshairWhileAimingAndLeavesTheDot) {
    Hold(5);
    ui->ch_dot->SetActive(false);
    ui->ch_spread->SetActive(true);
    player->Aim();
    EXPECT_FALSE(ui->ch_spread->activeSelf());
    EXPECT_FALSE(ui->ch_dot->activeSelf());
    player->Aim();
    EXPECT_TRUE(ui->ch_spread->activeSelf());
}

// Covers the boundary between the crosshairs: one pellet uses the dot, and two already count as a
// spread.
TEST_F(Movement, twoPelletsAreAlreadyASpreadGun) {
    shooter->Guns[5]->raysPerBullet = 2;
    Hold(5);
    ui->ch_dot->SetActive(true);
    ui->ch_spread->SetActive(true);
    player->Aim();
    EXPECT_FALSE(ui->ch_spread->activeSelf());
    EXPECT_TRUE(ui->ch_dot->activeSelf());  // not the dot's gun: left alone
}

TEST_F(Movement, everyStanceToggleLetsGoOfTheShakersTarget) {
    // A shake left on the camera holder would fight the stance's height easing.
    Transform* holder = player->fpsCam->transform()->parent();
    // Each toggle appears twice, so the four calls cover going into and out of both crouch and
    // prone. The target is set again before each call because the one before has cleared it.
    for (void (MPPlayerController::*toggle)() : {&MPPlayerController::Crouch, &MPPlayerController::Crouch,
                                                 &MPPlayerController::Prone, &MPPlayerController::Prone}) {
        CameraShaker::Instance().SetTarget(holder);
        (player->*toggle)();
        EXPECT_EQ(CameraShaker::Instance().target(), nullptr);
    }
}

// The reload is checked on the gun in hand. A refused aim must leave both the flag and the arms'
// pose untouched, or the two would disagree.
TEST_F(Movement, noAimWhileTheGunReloads) {
    shooter->CurrentGun->IsReloading = true;
    player->Aim();
    EXPECT_FALSE(player->IsAiming);
    EXPECT_FALSE(Arms().GetBool("Aim"));
}

// Uses the 8x gun because its pose has a separate flag, which clearing "Aim" alone would leave on.
TEST_F(Movement, resetFovAlsoLeavesAScope) {
    Hold(11);
    player->Aim();
    player->ResetFov();
    EXPECT_FALSE(Arms().GetBool("AimSniper8x"));
    EXPECT_FALSE(Arms().GetBool("AimSniper"));
}

TEST_F(Movement, resetFovLeavesTheAimAndRestoresTheView) {
    Hold(1);
    player->Aim();
    // No frames run in this test, so the rig, the field of view and the zoom crosshair are moved
    // off their resting values by hand; otherwise the checks after ResetFov could pass with
    // nothing restored.
    player->armRig->SetLocalPosition({-0.1f, 0.1f, 0.f});
    player->armRig->SetLocalEulerAngles({0.f, 3.f, 0.f});
    player->fpsCam->fieldOfView = 45.f;
    ui->ch_zoom->SetActive(true);
    player->ResetFov();
    EXPECT_FALSE(player->IsAiming);
    EXPECT_FALSE(Arms().GetBool("Aim"));
    EXPECT_EQ(player->armRig->localPosition(), Vector3::zero);
    // Compared as an angle because a quaternion and its negative are the same rotation.
    EXPECT_LT(Quaternion::Angle(player->armRig->localRotation(), Quaternion::identity), 1e-3f);
    EXPECT_FLOAT_EQ(player->fpsCam->fieldOfView, 60.f);
    EXPECT_FLOAT_EQ(View().sensitivity, View().iniSensitivity);
    EXPECT_FLOAT_EQ(View().gyroSensitivity, 0.8f);
    EXPECT_TRUE(ui->ch_dot->activeSelf());
    EXPECT_FALSE(ui->ch_zoom->activeSelf());
}

// ---- the owner's frame: sway and "Sprint" ----

TEST_F(Movement, theArmsRollAgainstTheStickAQuarterAsMuchWhileAiming) {
    // Full right stick rolls the arms to -3 degrees, which reads as 357. Aiming cuts that to
    // -0.75, read as 359.25, and half left without the aim gives +1.5.
    Stick(0.f, 1.f);
    // Two seconds of frames let the easing settle: at a fifth of the way per frame, what is left
    // after 120 frames is far below the tolerance.
    for (int i = 0; i < 120; ++i) player->StepOwnCopy(kDt);
    EXPECT_NEAR(player->swayRoot->localEulerAngles().z, 360.f - 3.f, 0.01f);
    player->Aim();
    for (int i = 0; i < 120; ++i) player->StepOwnCopy(kDt);
    EXPECT_NEAR(player->swayRoot->localEulerAngles().z, 360.f - 0.75f, 0.01f);
    Stick(0.f, -0.5f);
    // The second Aim call leaves the aim, so the full roll applies again.
    player->Aim();
    for (int i = 0; i < 120; ++i) player->StepOwnCopy(kDt);
    EXPECT_NEAR(player->swayRoot->localEulerAngles().z, 1.5f, 0.01f);
}

TEST_F(Movement, theSwayEasesAtTheSwaySpeed) {
    // One step moves a share of frame time × 12 of the way.
    Stick(0.f, 1.f);
    player->StepOwnCopy(kDt);
    // The share is 12 / 60 = 0.2, so the first step goes 0.2 × -3 = -0.6 degrees. That reads as
    // 359.4, hence the comparison through DeltaAngle.
    EXPECT_NEAR(Mathf::DeltaAngle(0.f, player->swayRoot->localEulerAngles().z), -3.f * kDt * 12.f, 0.01f);
}

// Each phase runs for one second so that the damped values come close to their targets before they
// are read.
TEST_F(Movement, walkingBackwardsKeepsSprintAndCrouchingDropsIt) {
    Stick(1.f, 0.f);
    for (int i = 0; i < 60; ++i) player->StepOwnCopy(kDt);
    const float forward = Arms().GetFloat("Sprint");
    EXPECT_GT(forward, 0.9f);
    Stick(-1.f, 0.f);
    for (int i = 0; i < 60; ++i) player->StepOwnCopy(kDt);
    EXPECT_FLOAT_EQ(Arms().GetFloat("Sprint"), forward);
    // "walkSpeed" stays high with the stick pulled back, so it does not carry the stick's sign.
    EXPECT_GT(Arms().GetFloat("walkSpeed"), 0.9f);
    // The stick is still held back, so the crouch is the one thing that changes before "Sprint"
    // falls.
    player->Crouch();
    for (int i = 0; i < 60; ++i) player->StepOwnCopy(kDt);
    EXPECT_LT(Arms().GetFloat("Sprint"), 0.05f);
}

// Sprint is brought back between the two causes, so the drop from the fire button cannot be a
// leftover of the reload.
TEST_F(Movement, aReloadOrTheFireButtonDropsSprint) {
    Stick(1.f, 0.f);
    for (int i = 0; i < 60; ++i) player->StepOwnCopy(kDt);
    shooter->CurrentGun->IsReloading = true;
    for (int i = 0; i < 60; ++i) player->StepOwnCopy(kDt);
    EXPECT_LT(Arms().GetFloat("Sprint"), 0.05f);
    shooter->CurrentGun->IsReloading = false;
    for (int i = 0; i < 60; ++i) player->StepOwnCopy(kDt);
    EXPECT_GT(Arms().GetFloat("Sprint"), 0.9f);
    shooter->shoot = true;
    for (int i = 0; i < 60; ++i) player->StepOwnCopy(kDt);
    EXPECT_LT(Arms().GetFloat("Sprint"), 0.05f);
}

// ---- the camera height ----

struct HeightCase {
    const char* name;
    const char* toggles;
    float height;
};
// "PP" goes down and up again before any easing runs, so it checks that the target follows the
// final stance.
const HeightCase kHeights[] = {
    {"standing", "", 1.8f},
    {"crouching", "C", 1.f},
    {"prone", "P", 0.5f},
    {"backUpFromProne", "PP", 1.8f},
};
class CameraHeight : public Movement, public testing::WithParamInterface<HeightCase> {};

// One step of 0.1 s at 5 m/s covers at most 0.5 m. Going prone moves 1.8 to 1.3 in the first step,
// then to 0.8, then stops at 0.5 without passing it; the ten further steps leave ample room for
// every row.
TEST_P(CameraHeight, easesToTheStanceHeightAtFiveMetresASecond) {
    Transform* holder = player->fpsCam->transform()->parent();
    holder->SetLocalPosition({0.f, 1.8f, 0.f});
    // Here every letter other than 'C' counts as prone.
    for (const char* t = GetParam().toggles; *t; ++t) *t == 'C' ? player->Crouch() : player->Prone();
    const float target = GetParam().height;
    // Read after the toggles, so the first step is measured from wherever they left the holder.
    const float start = holder->localPosition().y;
    player->EaseCameraHeight(0.1f);
    EXPECT_NEAR(holder->localPosition().y, Mathf::MoveTowards(start, target, 0.5f), 1e-5f);
    for (int i = 0; i < 10; ++i) player->EaseCameraHeight(0.1f);
    EXPECT_NEAR(holder->localPosition().y, target, 1e-5f);
    // The static lookup must give the same height the easing settled at.
    EXPECT_FLOAT_EQ(MPPlayerController::CameraHeightFor(player->IsCrouching, player->IsProne), target);
}

INSTANTIATE_TEST_SUITE_P(Table, CameraHeight, testing::ValuesIn(kHeights),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the remote body ----

TEST_F(Movement, theBodyTurnsOnlyAtSixtyDegreesThenAtThreeHundredASecondUntilWithinOne) {
    player->StepRemoteCopy(kDt);  // the body's heading is taken: 0
    // Up to just under 60 the head alone follows.
    for (float look : {10.f, 30.f, 59.5f}) {
        player->yRot = look;
        player->StepRemoteCopy(kDt);
        EXPECT_NEAR(BodyYaw(), 0.f, 1e-3f) << look;
        EXPECT_TRUE(player->rotate_neck) << look;
        EXPECT_NEAR(player->x, -look / 60.f * 1.75f, 1e-4f) << look;
    }
    // At 60 the body starts to turn; the next frames turn it 5 degrees a frame at 60 fps.
    player->yRot = 90.f;
    // The frame that first sees a gap of 60 or more just hands over from the neck to the body; the
    // body's heading changes from the following frame on.
    player->StepRemoteCopy(kDt);
    EXPECT_FALSE(player->rotate_neck);
    EXPECT_NEAR(BodyYaw(), 0.f, 1e-3f);
    int frames = 0;
    // The cap of 100 frames makes a turn that does not end fail the count below instead of hanging
    // the run.
    while (!player->rotate_neck && frames < 100) {
        player->StepRemoteCopy(kDt);
        ++frames;
        // The frame that ends the turn is left out of the exact check, since it needs to be just
        // within a degree of the goal.
        if (!player->rotate_neck) {
            EXPECT_NEAR(BodyYaw(), 5.f * static_cast<float>(frames), 1e-2f);
        }
    }
    // 90 degrees at 5 a frame: within a degree after 18 frames.
    EXPECT_EQ(frames, 18);
    EXPECT_NEAR(BodyYaw(), 90.f, 1.f);
}

TEST_F(Movement, theTurnTakesTheShortWayRound) {
    player->StepRemoteCopy(kDt);
    player->yRot = 300.f;  // 60 to the left
    // The short way is 60 degrees, or 12 frames at 5 degrees each. The long way round would be 300
    // degrees and 60 frames, so 40 frames are enough for one and too few for the other.
    for (int i = 0; i < 40; ++i) player->StepRemoteCopy(kDt);
    EXPECT_NEAR(Mathf::DeltaAngle(BodyYaw(), 300.f), 0.f, 1.f);
    EXPECT_TRUE(player->rotate_neck);
}

TEST_F(Movement, theHeadOffsetEasesBackWhileTheBodyTurns) {
    player->StepRemoteCopy(kDt);
    // Under 60, so the body stays still and the offset builds up; the later 170 is far enough to
    // start the turn.
    player->yRot = 50.f;
    player->StepRemoteCopy(kDt);
    const float head = player->x;
    EXPECT_LT(head, -1.f);
    player->yRot = 170.f;
    player->StepRemoteCopy(kDt);  // starts the turn
    player->StepRemoteCopy(kDt);
    // Two steps have run but the expected value holds one easing factor, 1 - 5 / 60, because the
    // frame that starts the turn does not ease yet. About -1.458 becomes about -1.337.
    EXPECT_NEAR(player->x, head * (1.f - kDt * 5.f), 1e-4f);
}

struct PitchCase {
    const char* name;
    // Pitch is in degrees with up negative, so its sign is opposite to that of the rise, which is
    // in metres.
    float pitch, rise;
};
const PitchCase kPitches[] = {
    {"lookingUpRaisesThreeMetres", -70.f, 3.f},
    {"levelLooksLevel", 0.f, 0.f},
    {"lookingDownLowersThreeMetres", 70.f, -3.f},
};
class LookAtHeight : public Movement, public testing::WithParamInterface<PitchCase> {};

// The body's heading is still 0, so the point lies one metre along +z from the neck and the pitch
// moves it straight up or down: for -70 the offset is (0, 3, 1).
TEST_P(LookAtHeight, isTheNeckPlusForwardPlusThePitchsHeight) {
    player->camX = GetParam().pitch;
    player->StepRemoteCopy(kDt);
    const Vector3 neck = player->AvatarNeck->position();
    const Vector3 want = neck + player->avatar->forward() + Vector3::up * GetParam().rise;
    EXPECT_LT(Vector3::Distance(player->avik->lookAtPos, want), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, LookAtHeight, testing::ValuesIn(kPitches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Movement, theLookAtPointMovesToTheSideTheHeadTurns) {
    player->StepRemoteCopy(kDt);
    player->yRot = 30.f;  // looking right
    player->StepRemoteCopy(kDt);
    const Vector3 offset = player->avik->lookAtPos - player->AvatarNeck->position();
    // Projecting on the body's right drops the forward and upward parts and leaves the sideways
    // one: 30 / 60 × 1.75 = 0.875 m.
    EXPECT_NEAR(Vector3::Dot(offset, player->avatar->right()), 30.f / 60.f * 1.75f, 1e-4f);
}

// The two stick values have opposite signs so that swapped or unsigned parameters would fail.
TEST_F(Movement, theRemoteBodyFollowsTheStreamedStickAndHealth) {
    player->fwd = 1.f;
    player->strafe = -1.f;
    player->health = 40.f;
    player->StepRemoteCopy(kDt);
    // One damped step of 0.9 with damp time 0.9 moves part of the way.
    EXPECT_GT(Body().GetFloat("fwd"), 0.1f);
    EXPECT_LT(Body().GetFloat("strafe"), -0.1f);
    for (int i = 0; i < 30; ++i) player->StepRemoteCopy(kDt);
    EXPECT_NEAR(Body().GetFloat("fwd"), 1.f, 0.01f);
    // Health is shown as a share of 100, so 40 fills 0.4 of the bar.
    EXPECT_FLOAT_EQ(player->avtarhealthbar->fillAmount(), 0.4f);
}

// ---- handlers on the other copies ----

struct StanceCase {
    const char* name;
    // A pointer to a member function lets one test body call whichever handler the row names.
    void (MPPlayerController::*handler)();
    bool crouch, prone;
    BodyStance stance;
};
const StanceCase kStances[] = {
    {"crouch", &MPPlayerController::CrouchAvatar, true, false, BodyStance::Crouching},
    {"prone", &MPPlayerController::ProneAvatar, false, true, BodyStance::Prone},
    {"stand", &MPPlayerController::StandAvatar, false, false, BodyStance::Standing},
};
class BodyStanceCall : public Movement, public testing::WithParamInterface<StanceCase> {};

// With three starting stances per row the table covers all nine transitions, including a handler
// called twice in a row. This catches one that sets its own flag but leaves the previous stance's
// on.
TEST_P(BodyStanceCall, setsTheBodysPoseAndCapsule) {
    // From the other two stances in turn.
    for (auto from : {&MPPlayerController::CrouchAvatar, &MPPlayerController::ProneAvatar, &MPPlayerController::StandAvatar}) {
        (player->*from)();
        (player->*GetParam().handler)();
        EXPECT_EQ(Body().GetBool("Crouch"), GetParam().crouch);
        EXPECT_EQ(Body().GetBool("Prone"), GetParam().prone);
        const CapsuleCollider* c = player->avatar->gameObject()->GetComponent<CapsuleCollider>();
        // The expected capsule comes from the shared stance table, so this checks that the handler
        // applies the right row, not what numbers the row holds.
        const BodyCapsule& row = CapsuleFor(GetParam().stance);
        EXPECT_EQ(c->direction(), row.axis);
        EXPECT_EQ(c->center(), row.centre);
        EXPECT_FLOAT_EQ(c->height(), row.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BodyStanceCall, testing::ValuesIn(kStances),
                         [](const auto& info) { return std::string(info.param.name); });

// The aim state is kept in three places on a remote copy: the body's animator, the player and the
// rig. They must change together in both directions.
TEST_F(Movement, theAimRelaySetsTheBodyTheFlagAndTheRig) {
    player->AimStateRPC(true);
    EXPECT_TRUE(Body().GetBool("IsAiming"));
    EXPECT_TRUE(player->IsAiming);
    EXPECT_TRUE(player->avik->IsAiming);
    player->AimStateRPC(false);
    // Joined with "or", so a single flag left on fails the check.
    EXPECT_FALSE(Body().GetBool("IsAiming") || player->IsAiming || player->avik->IsAiming);
}

// Entering sets the mover to 5 and reverses its direction. Leaving sets a fixed 9, not the speed
// of the gun in hand, which for gun 1 would be 7.5 × 0.95 = 7.125.
TEST_F(Movement, selfieModeSwapsTheViewsAndTheSpeeds) {
    GameObject* selfie = GameObject::Create("Selfie Body");
    player->selfieVrel = selfie;
    player->EnableSelfieMode(true);
    EXPECT_TRUE(selfie->activeSelf());
    EXPECT_FALSE(player->armRig->gameObject()->activeSelf());
    EXPECT_FALSE(player->fpsCam->enabled());
    EXPECT_FLOAT_EQ(Mover().GetSpeed(), 5.f);
    EXPECT_FLOAT_EQ(Mover().inverseDirection, -1.f);
    player->EnableSelfieMode(false);
    EXPECT_FALSE(selfie->activeSelf());
    EXPECT_TRUE(player->armRig->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Mover().GetSpeed(), 9.f);
    EXPECT_FLOAT_EQ(Mover().inverseDirection, 1.f);
}

TEST_F(Movement, blurAndSprintSpeedReachTheArms) {
    player->BlurCam(true);
    EXPECT_TRUE(Arms().GetBool("ShowFx"));
    // 1.4 differs from the starting value of 1, so the check can tell that the call reached the
    // animator.
    player->SetSprintAnimationSpeed(1.4f);
    EXPECT_FLOAT_EQ(Arms().GetFloat("SprintX"), 1.4f);
}

}  // namespace
