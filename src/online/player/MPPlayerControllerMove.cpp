// The networked player's movement and look. The owner's copy walks with the first-person
// mover, looks with Look, crouches, lies down, jumps and aims, and sways its arms with the
// stick. The other copies show him as a body: its walk from the streamed stick, its head and
// then its whole body turning toward the streamed look, and the stance, jump and aim poses
// the owner's calls bring.
//
// Sections: the frame of the owner's copy; the frame of a remote copy; the camera height;
// stances; aiming; small switches; handlers on the other copies.

#include <algorithm>
#include <array>
#include <cmath>

#include "director/ProgressManager.h"
#include "engine/anim/Animator.h"
#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "online/interface/MPUIManager.h"
#include "online/match/MPGameManager.h"
#include "online/player/AvatarIk.h"
#include "online/player/BodyStance.h"
#include "online/player/MPPlayerController.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"
#include "platform/camerashake/CameraShaker.h"
#include "platform/multiplayer/NetworkView.h"
#include "platform/multiplayer/RemoteCalls.h"
#include "player/FirstPersonController.h"
#include "player/Look.h"

namespace {
// The arms' floats are damped at a fixed step per frame, not the frame's time.
constexpr float kArmsDamp = 0.2f;
constexpr float kBodyDamp = 0.9f;     // the body's stick floats, damp time and step alike
constexpr float kAimSwayShare = 0.25f;  // the sway left while aiming
constexpr float kPitchRange = 70.f;   // look pitch mapped onto the head's height...
constexpr float kHeadRise = 3.f;      // ...from 3 m up (looking up) to 3 m down
constexpr float kNeckEase = 5.f;      // the head's offset back to the middle, per second
constexpr float kTurnDoneDegrees = 1.f;
constexpr float kAimCrossFade = 0.1f;
constexpr float kPlainFov = 60.f;
constexpr float kPlainGyro = 0.8f;
constexpr float kGyroAimFactor = 1.5f;
constexpr int kScopeGun = 4;          // the 4x sight
constexpr int kScope8xGun = 11;       // the 8x sight

// Camera heights by stance: standing, crouching, prone (metres above the feet).
constexpr std::array<float, 3> kCameraHeights = {1.8f, 1.f, 0.5f};

void Send(MPPlayerController& p, const char* call) {
    if (NetworkView* v = p.networkView()) {
        v->RPC(call, RpcTarget::Others);
    } else {
        Debug::LogErrorF("player: ", call, " not sent, the player is not networked");
    }
}

// v mapped linearly from [a0, a1] onto [b0, b1], beyond the ends too.
float Map(float v, float a0, float a1, float b0, float b1) { return b0 + (v - a0) / (a1 - a0) * (b1 - b0); }
}  // namespace

// ---- the frame of the owner's copy -------------------------------------------------------------

void MPPlayerController::StepOwnCopy(float dt) {
    Animator* arms = anim.get();
    const bool jumpButton = VirtualInput::ButtonExists("Jump") && VirtualInput::GetButtonDown("Jump");
    if (jumpButton || Input::GetKeyDown(KeyCode::Space)) {
        // The jump itself is the mover's; the others see the body jump, the arms dip.
        Send(*this, "Jump");
        const CharacterController* cc = charCtrl.get();
        if (!IsAiming && cc && cc->isGrounded() && arms) arms->SetTrigger("Jump");
    }
    if (Input::GetKeyDown(KeyCode::LeftControl)) Crouch();

    const float v = Input::GetAxis("Vertical");
    const float h = Input::GetAxis("Horizontal");
    if (arms) arms->SetFloat("walkSpeed", std::abs(v) + std::abs(h), kArmsDamp, kArmsDamp);
    RegenerateHealth(dt);

    if (Transform* sway = swayRoot.get()) {
        const float roll = -(h * swayDist) * (IsAiming ? kAimSwayShare : 1.f);
        sway->SetLocalRotation(Quaternion::Lerp(sway->localRotation(), Quaternion::Euler(0.f, 0.f, roll), dt * swaySpeed));
    }

    if (!arms) return;
    // The shooter's `shoot` is its firing state: firing keeps the arms from sprinting.
    const MPShooter* shooter = myShooter.get();
    const MPWeapon* gun = shooter ? shooter->CurrentGun.get() : nullptr;
    const bool busy = (shooter && shooter->shoot) || IsCrouching || IsProne || (gun && gun->IsReloading);
    if (busy) {
        arms->SetFloat("Sprint", 0.f, kArmsDamp, kArmsDamp);
    } else if (v >= 0.f) {
        arms->SetFloat("Sprint", v, kArmsDamp, kArmsDamp);
    }
    // Walking backwards leaves "Sprint" where it was.
}

// ---- the frame of a remote copy ----------------------------------------------------------------

void MPPlayerController::StepRemoteCopy(float dt) {
    if (Animator* body = avatarAnim.get()) {
        body->SetFloat("fwd", fwd, kBodyDamp, kBodyDamp);
        body->SetFloat("strafe", strafe, kBodyDamp, kBodyDamp);
    }
    Transform* body = avatar.get();
    if (body) {
        // The root turns with the owner's view as the stream says; the body keeps a heading
        // of its own and turns only as below.
        if (!bodyYawTaken_) {
            f_yRot = body->eulerAngles().y;
            bodyYawTaken_ = true;
        }
        body->SetRotation(Quaternion::Euler(0.f, f_yRot, 0.f));
        const float d = Mathf::DeltaAngle(yRot, body->eulerAngles().y);
        if (rotate_neck) {
            if (std::abs(d) < max_neck_angle) {
                x = Map(d, -max_neck_angle, max_neck_angle, -look_angle, look_angle);
            } else {
                rotate_neck = false;
                if (Animator* a = avatarAnim.get()) a->SetTrigger("Turn");
            }
        } else {
            x = Mathf::Lerp(x, 0.f, dt * kNeckEase);
            f_yRot = Mathf::MoveTowardsAngle(f_yRot, yRot, dt * m_speed);
            body->SetRotation(Quaternion::Euler(0.f, f_yRot, 0.f));
            if (std::abs(Mathf::DeltaAngle(body->eulerAngles().y, yRot)) <= kTurnDoneDegrees) rotate_neck = true;
        }
    }

    AvatarIk* rig = avik.get();
    const Transform* neck = AvatarNeck.get();
    if (rig && neck && body) {
        const float rise = Map(camX, -kPitchRange, kPitchRange, kHeadRise, -kHeadRise);
        rig->lookAtPos = neck->position() + body->forward() + Vector3::up * rise + body->right() * -x;
    }
    if (Image* bar = avtarhealthbar.get()) bar->SetFillAmount(health / 100.f);
}

// ---- the camera height -------------------------------------------------------------------------

float MPPlayerController::CameraHeightFor(bool crouching, bool prone) {
    return kCameraHeights[static_cast<std::size_t>(StanceOf(crouching, prone))];
}

void MPPlayerController::LateUpdate() {
    if (ownCopy_) {
        EaseCameraHeight(Time::deltaTime());
        return;
    }
    // The root may have turned since this frame's step (the stream turns it): the body
    // keeps its own heading on screen.
    if (Transform* body = avatar.get(); body && bodyYawTaken_) body->SetRotation(Quaternion::Euler(0.f, f_yRot, 0.f));
    FollowViewAndMap();
}

void MPPlayerController::EaseCameraHeight(float dt) {
    const Camera* cam = fpsCam.get();
    Transform* holder = cam ? cam->transform()->parent() : nullptr;
    if (!holder) return;
    const Vector3 target(0.f, CameraHeightFor(IsCrouching, IsProne), 0.f);
    holder->SetLocalPosition(Vector3::MoveTowards(holder->localPosition(), target, kCameraEaseSpeed * dt));
}

// ---- stances -----------------------------------------------------------------------------------

float MPPlayerController::GunWalkFactor() const {
    const MPShooter* shooter = myShooter.get();
    const MPWeapon* gun = shooter ? shooter->CurrentGun.get() : nullptr;
    return gun ? gun->walkSpeedX : 1.f;
}

void MPPlayerController::GiveSpeed(float speed, float headBob, bool withHeadBob) {
    currentSpeed = speed;
    FirstPersonController* mover = controller.get();
    if (!mover) return;
    mover->SetWalkSpeed(speed);
    if (withHeadBob) mover->SetHeadBob(headBob);
}

void MPPlayerController::StandUp() {
    IsCrouching = false;
    IsProne = false;
    GiveSpeed(walkSpeed * GunWalkFactor() * (IsAiming ? aimSpeedX : 1.f), kHeadBob, true);
    Send(*this, "StandAvatar");
}

namespace {
void AfterStanceToggle(const MPPlayerController& p) {
    if (MPUIManager* ui = MPUIManager::Instance()) ui->UpdateSitProneButtons(p.IsCrouching, p.IsProne);
    CameraShaker::Instance().ClearTarget();
}
}  // namespace

void MPPlayerController::Crouch() {
    if (IsCrouching) {
        StandUp();
    } else {
        // Straight from prone too: the crouch speed ignores the gun.
        IsCrouching = true;
        IsProne = false;
        GiveSpeed(walkSpeed * crouchSpeedX * (IsAiming ? aimSpeedX : 1.f), 0.f, true);
        Send(*this, "CrouchAvatar");
    }
    AfterStanceToggle(*this);
}

void MPPlayerController::Prone() {
    if (IsProne) {
        StandUp();
    } else {
        IsProne = true;
        IsCrouching = false;
        GiveSpeed(walkSpeed * proneSpeedX, 0.f, true);
        Send(*this, "ProneAvatar");
    }
    AfterStanceToggle(*this);
}

void MPPlayerController::ApplyWeaponSpeed(float speedX) {
    if (IsCrouching || IsProne) return;
    GiveSpeed(walkSpeed * speedX, 0.f, false);
}

// ---- aiming ------------------------------------------------------------------------------------

float MPPlayerController::AimSensitivityDivisor() const {
    const MPShooter* shooter = myShooter.get();
    const MPWeapon* gun = shooter ? shooter->CurrentGun.get() : nullptr;
    // A divisor below 1 would make the aimed view faster than the plain one.
    return gun ? static_cast<float>(std::max(gun->aimSensitivtyX, 1)) : 1.f;
}

void MPPlayerController::SetAimPoses() {
    Animator* arms = anim.get();
    if (!arms) return;
    const MPShooter* shooter = myShooter.get();
    const int gunId = shooter ? shooter->currGunId : 0;
    arms->SetBool("AimSniper", gunId == kScopeGun && IsAiming);
    arms->SetBool("AimSniper8x", gunId == kScope8xGun && IsAiming);
    arms->SetBool("Aim", gunId != kScopeGun && gunId != kScope8xGun && IsAiming);
}

void MPPlayerController::SetCrosshairsForAim() {
    MPUIManager* ui = MPUIManager::Instance();
    if (!ui) return;
    const MPGameManager* gm = MPGameManager::Instance();
    const MPShooter* shooter = gm && gm->shooter ? gm->shooter.get() : myShooter.get();
    const MPWeapon* gun = shooter ? shooter->CurrentGun.get() : nullptr;
    const bool pellets = gun && gun->raysPerBullet >= 2;
    GameObject* crosshair = pellets ? ui->ch_spread.get() : ui->ch_dot.get();
    if (crosshair) crosshair->SetActive(!IsAiming);
}

void MPPlayerController::Aim() {
    const MPShooter* shooter = myShooter.get();
    const MPWeapon* gun = shooter ? shooter->CurrentGun.get() : nullptr;
    if (gun && gun->IsReloading) return;
    if (Animator* arms = anim.get()) arms->CrossFade("Run", kAimCrossFade);
    IsAiming = !IsAiming;
    if (!IsProne) {
        const float speed = walkSpeed * GunWalkFactor() * (IsCrouching ? crouchSpeedX : 1.f) * (IsAiming ? aimSpeedX : 1.f);
        GiveSpeed(speed, IsAiming ? 0.f : kHeadBob, true);
    }
    SetAimPoses();
    SendAimRPC();
    if (Look* l = look.get()) {
        if (IsAiming) {
            const ProgressManager* pm = ProgressManager::Instance();
            const float touch = pm ? pm->sensitivity : l->iniSensitivity;
            const float gyro = pm ? pm->gyro_sensitivity : l->inigyroSensitivity;
            const float divisor = AimSensitivityDivisor();
            l->sensitivity = touch / divisor;
            l->gyroSensitivity = gyro / divisor * kGyroAimFactor;
        } else {
            l->ResetSensitivity();
        }
    }
    SetCrosshairsForAim();
}

void MPPlayerController::ResetFov() {
    // Out of the aim on this client only: the vehicle or the wheel hides the body anyway.
    if (Transform* arms = armRig.get()) {
        arms->SetLocalPosition(Vector3::zero);
        arms->SetLocalRotation(Quaternion::identity);
    }
    if (Camera* cam = fpsCam.get()) cam->fieldOfView = kPlainFov;
    IsAiming = false;
    // The scope poses too: left on, a sniper would stay zoomed behind the reticle with the
    // aim over.
    SetAimPoses();
    if (Look* l = look.get()) {
        l->ResetSensitivity();
        l->gyroSensitivity = kPlainGyro;
    }
    if (MPUIManager* ui = MPUIManager::Instance()) {
        if (GameObject* dot = ui->ch_dot.get()) dot->SetActive(true);
        if (GameObject* zoom = ui->ch_zoom.get()) zoom->SetActive(false);
    }
}

// ---- small switches ----------------------------------------------------------------------------

void MPPlayerController::BlurCam(bool blur) {
    if (Animator* a = anim.get()) a->SetBool("ShowFx", blur);
}

void MPPlayerController::SetSprintAnimationSpeed(float speed_) {
    if (Animator* a = anim.get()) a->SetFloat("SprintX", speed_);
}

void MPPlayerController::EnableSelfieMode(bool on) {
    if (GameObject* body = selfieVrel.get()) body->SetActive(on);
    if (Camera* cam = selfieCam.get()) cam->gameObject()->SetActive(on);
    if (Transform* arms = armRig.get()) arms->gameObject()->SetActive(!on);
    if (Camera* cam = fpsCam.get()) cam->SetEnabled(!on);
    // 5 exactly turns the stick round for the mirrored view.
    if (FirstPersonController* mover = controller.get()) mover->SetWalkSpeed(on ? kSelfieOnSpeed : kSelfieOffSpeed);
}

// ---- handlers on the other copies --------------------------------------------------------------

void MPPlayerController::SetBodyStance(bool crouch, bool prone) {
    bodyStance_ = static_cast<int>(StanceOf(crouch, prone));
    if (Animator* body = avatarAnim.get()) {
        body->SetBool("Crouch", crouch);
        body->SetBool("Prone", prone);
    }
    CapsuleCollider* capsule = avatar ? avatar->gameObject()->GetComponent<CapsuleCollider>() : nullptr;
    if (!capsule) return;
    const BodyCapsule& row = CapsuleFor(StanceOf(crouch, prone));
    capsule->SetDirection(row.axis);
    capsule->SetCenter(row.centre);
    capsule->SetHeight(row.height);
}

void MPPlayerController::Jump() {
    Debug::LogF("jump of ", gameObject()->name());
    if (Animator* body = avatarAnim.get()) body->SetTrigger("Jump");
}

void MPPlayerController::CrouchAvatar() {
    Debug::LogF("crouch of ", gameObject()->name());
    SetBodyStance(true, false);
}
void MPPlayerController::ProneAvatar() {
    Debug::LogF("prone of ", gameObject()->name());
    SetBodyStance(false, true);
}
void MPPlayerController::StandAvatar() {
    Debug::LogF("stand of ", gameObject()->name());
    SetBodyStance(false, false);
}

void MPPlayerController::AimStateRPC(bool aiming) {
    if (Animator* body = avatarAnim.get()) body->SetBool("IsAiming", aiming);
    IsAiming = aiming;
    if (AvatarIk* rig = avik.get()) rig->IsAiming = aiming;
}
