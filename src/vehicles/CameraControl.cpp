/*
 * Runs the driving camera at two rates. Physics steps move the rig through the ChaseCamera
 * functions and feed the speedometer; LateUpdate then eases the field of view, the camera's local
 * pose and the anchor's roll. SetTargets swaps in a car's parts, and the later steps test those
 * references before using them, so a rig without a car stays idle. The repeating SetBumpRotation
 * picks shake targets, and the frame effects ease towards them. While the director reports busted,
 * the zoom replaces the other frame effects.
 */
#include "vehicles/CameraControl.h"

// Sections: set-up (targets, initialise, shake targets), the chase step, the frame's
// effects (busted zoom, boost and drift-mode looks, anchor roll, first-person pose).

#include <cmath>
#include <optional>

#include "activities/StuntDetect.h"
#include "activities/TaxiFx.h"
#include "engine/anim/Animator.h"
#include "director/AudioManager.h"
#include "director/GameManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Declarations.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "interface/MobileInputGet.h"
#include "interface/UIManager.h"
#include "online/interface/MPUIManager.h"
#include "vehicles/ChaseCameraRig.h"
#include "vehicles/GlobalControl.h"
#include "vehicles/Motor.h"
#include "vehicles/TimeMaster.h"
#include "vehicles/VehicleAssist.h"
#include "vehicles/VehicleParent.h"

namespace {

// Effects, per second.
constexpr float kBoostFov = 80.f, kDriftModeFov = 45.f, kNormalFov = 60.f;
// Rates are multiplied by the frame time to give a Lerp fraction, so a value covers part of the
// remaining gap each frame and slows as it arrives. At 0.02 s a rate of 2 closes 4%: a field of
// view of 60 heading for 80 becomes 60.8.
constexpr float kBoostFovRate = 2.f, kDriftModeFovRate = 12.f, kNormalFovRate = 2.f;
constexpr float kShakePosRate = 20.f, kShakeRotRate = 30.f, kSteerRollRate = 5.f;
constexpr float kSteerRoll = 1.5f;        // degrees at full steer, against the steering
constexpr float kSpeedLinesSpeed = 30.f;  // m/s before boosting shows speed lines
constexpr float kDriftRoll = 5.f;         // degrees per rad/s of the drifting yaw rate
constexpr float kDriftRollRate = 2.f, kSettleRate = 3.f;
constexpr Vector3 kBustedCreep{0.f, 0.f, 1.f};
constexpr float kBustedCreepRate = 0.2f, kBustedRoll = 10.f, kBustedRollRate = 0.6f;

constexpr float kEntryPitch = -10.f;
constexpr float kShakeStart = 1.f, kShakePeriod = 0.05f;  // s
Quaternion Roll(float z) { return Quaternion::Euler(0.f, 0.f, z); }

}  // namespace

void CameraControl::Declare(Declarations<CameraControl>& d) {
    d.Method("SetBumpRotation", &CameraControl::SetBumpRotation);
}

// --- Set-up -------------------------------------------------------------------------------

void CameraControl::Awake() {
    tr = transform();
    cam = GetComponentInChildren<Camera>(true);
    Initialize();
    InvokeRepeating(&CameraControl::SetBumpRotation, kShakeStart, kShakePeriod);
}

void CameraControl::SetTargets(Ref<Transform> car, Ref<Transform> fpv) {
    // The director may hand over a car before the rig has ever been shown.
    if (!tr) tr = transform();
    if (!cam) cam = GetComponentInChildren<Camera>(true);
    if (Transform* a = camAnchor.get()) {
        // AnchorRoll eases this tilt away over the following frames, so the view swings level
        // after entry.
        a->SetLocalRotation(Quaternion::Euler(kEntryPitch, 0.f, static_cast<float>(Random::Range(-10, 10))));
    }
    target = car;
    FPVTarget = fpv;
    Transform* t = target.get();
    // An empty car is accepted: motor, assist and stunt become null, which stops the motor effects
    // and makes Drifting and DriftMusicMode read false.
    motor = t ? t->gameObject()->GetComponentInChildren<Motor>() : nullptr;
    assist = t ? t->gameObject()->GetComponent<VehicleAssist>() : nullptr;
    stunt = t ? t->gameObject()->GetComponent<StuntDetect>() : nullptr;
    Initialize();
}

void CameraControl::Initialize() { ChaseCamera::Initialize(*this); }

void CameraControl::SetInput(float x, float y) {
    xInput = x;
    yInput = y;
}

void CameraControl::SetBumpRotation() { ChaseCamera::NextBump(*this, shakeRandom_); }

void CameraControl::OnDestroy() {
    // The look frame lives in an object of its own, which has to be removed along with the rig.
    if (Transform* l = lookObj.get()) Destroy(l->gameObject());
}

// --- Chase ----------------------------------------------------------------------------------

void CameraControl::FixedUpdate() {
    // First person is placed in Effects instead; chasing as well would have two places writing the
    // rig's pose. Top down still chases, so the rig follows the car while the camera keeps its
    // raised local pose.
    if (angle != CameraAngle::FirstPerson && target && targetBody) ChaseStep();
    FeedSpeedometer();
}

// Called outside the chase test, so the dial is fed in every view, first person included. Without
// a car body nothing is sent.
void CameraControl::FeedSpeedometer() {
    VehicleParent* v = vp.get();
    Rigidbody* body = v ? v->rb.get() : nullptr;
    if (!body) return;
    const float kmh = 2.f * body->velocity().magnitude();
    if (UIManager* ui = UIManager::Instance()) ui->UpdateSpeedometer(kmh);
    // The match HUD carries the same dial on its car panel.
    if (MPUIManager* ui = MPUIManager::Instance()) ui->UpdateSpeedometer(kmh);
}

void CameraControl::ChaseStep() { ChaseCamera::Step(*this); }

// --- Frame effects --------------------------------------------------------------------------

void CameraControl::LateUpdate() {
    const float dt = Time::deltaTime();
    const GameManager* gm = GameManager::Instance();
    // Busted returns before Effects, so the field of view, anchor roll, drift music and
    // first-person placement are left as they were. With no director the normal effects run.
    if (gm && gm->busted) {
        BustedZoom(dt);
        return;
    }
    Effects(dt);
}

void CameraControl::BustedZoom(float dt) {
    Camera* c = cam.get();
    if (!c) return;
    Transform* ct = c->transform();
    // A slow creep: at 0.02 s a frame the position closes 0.4% of its remaining gap and the roll
    // 1.2%.
    ct->SetLocalPosition(Vector3::Lerp(ct->localPosition(), kBustedCreep, kBustedCreepRate * dt));
    ct->SetLocalRotation(Quaternion::Lerp(ct->localRotation(), Roll(kBustedRoll), kBustedRollRate * dt));
}

void CameraControl::Effects(float dt) {
    if (motor) MotorEffects(dt);
    AnchorRoll(dt);
    if (angle == CameraAngle::FirstPerson) {
        // The mount's pose is copied without smoothing, which fixes the view rigidly to the car.
        // It is done every frame because no chase step moves the rig in this view.
        if (Transform* mount = FPVTarget.get()) {
            if (tr) tr->SetPositionAndRotation(mount->position(), mount->rotation());
        }
    }
}

// Chooses one look in a fixed order: boost, then drift music mode, then normal. Boost returns
// early, so it wins over the drift look and leaves the passenger's dance flag unchanged while it
// lasts.
void CameraControl::MotorEffects(float dt) {
    Camera* c = cam.get();
    Motor* m = motor.get();
    if (!c || !m) return;
    Transform* ct = c->transform();
    const bool topDown = angle == CameraAngle::TopDown;
    VehicleParent* v = vp.get();
    Rigidbody* body = v ? v->rb.get() : nullptr;
    const float speed = body ? body->velocity().magnitude() : 0.f;

    if (m->boosting) {
        c->fieldOfView = Mathf::Lerp(c->fieldOfView, kBoostFov, kBoostFovRate * dt);
        // Top down keeps the pose that BasicCameraInput gave the camera; easing towards the anchor
        // here would pull the camera down to it.
        if (!topDown) {
            ct->SetLocalPosition(Vector3::Lerp(ct->localPosition(), tarPos, kShakePosRate * dt));
            ct->SetLocalRotation(Quaternion::Lerp(ct->localRotation(), Roll(tarZRot), kShakeRotRate * dt));
        }
        GameObject* lines = speedAirPs.get();
        // The speed matters only for lighting the lines. If the car slows below the limit while
        // still boosting they stay on, until the normal look clears them.
        if (lines && !lines->activeSelf() && speed > kSpeedLinesSpeed) lines->SetActive(true);
        return;
    }

    bool dance = false;
    if (DriftMusicMode()) {
        c->fieldOfView = Mathf::Lerp(c->fieldOfView, kDriftModeFov, kDriftModeFovRate * dt);
        if (!topDown) {
            ct->SetLocalPosition(Vector3::Lerp(ct->localPosition(), Vector3::zero, kShakePosRate * dt));
            ct->SetLocalRotation(Quaternion::Lerp(ct->localRotation(), Roll(tarZRot), kShakeRotRate * dt));
        }
        dance = true;
    } else {
        c->fieldOfView = Mathf::Lerp(c->fieldOfView, kNormalFov, kNormalFovRate * dt);
        if (!topDown) {
            const VehicleParent* driven = DrivenCar();
            const float steer = driven ? driven->steerInput : 0.f;
            ct->SetLocalPosition(Vector3::Lerp(ct->localPosition(), Vector3::zero, kShakePosRate * dt));
            ct->SetLocalRotation(Quaternion::Lerp(ct->localRotation(), Roll(-kSteerRoll * steer), kSteerRollRate * dt));
        }
        // The drift look above does not clear the lines, because AnchorRoll lights them when it
        // starts the music.
        SetSpeedLines(false);
    }
    // In the taxi its passenger dances while the drift music plays.
    const VehicleParent* driven = DrivenCar();
    if (driven && driven->crazyTaxi) {
        const TaxiFx* fx = driven->GetComponent<TaxiFx>();
        // Sent false as well as true, so the dance ends as soon as the normal look is back.
        if (Animator* rider = fx ? fx->passenger.get() : nullptr) rider->SetBool("Dance", dance);
    }
}

void CameraControl::AnchorRoll(float dt) {
    Transform* a = camAnchor.get();
    AudioManager* am = AudioManager::Instance();
    AudioSource* music = am ? am->driftMusic.get() : nullptr;
    // A missing anchor skips only the roll; the music below is still started and stopped.
    if (Drifting()) {
        // The car's driving-assist body is the car's own body.
        const Rigidbody* body = targetBody.get();
        const float yawRate = body ? body->angularVelocity().y : 0.f;
        // The roll opposes the yaw rate: at 0.5 rad/s the target is -2.5 degrees.
        if (a) a->SetLocalRotation(Quaternion::Lerp(a->localRotation(), Roll(-kDriftRoll * yawRate), kDriftRollRate * dt));
        // The isPlaying test lets Play run once per start instead of on every drifting frame, and
        // ties the speed lines to that start.
        if (DriftMusicMode() && music && !music->isPlaying()) {
            music->Play();
            SetSpeedLines(true);
        }
        return;
    }
    if (a) a->SetLocalRotation(Quaternion::Lerp(a->localRotation(), Quaternion::identity, kSettleRate * dt));
    // The music ends with the drift, not with the music mode: if the mode goes off in mid-drift,
    // it plays on until Drifting is false.
    if (music && music->isPlaying()) {
        music->Stop();
        SetSpeedLines(false);
    }
}

// The director's driven car, whose steering rolls the view; where no director drives one (the
// online match, a preview), the car this rig follows.
const VehicleParent* CameraControl::DrivenCar() const {
    if (const GameManager* gm = GameManager::Instance()) {
        if (const MobileInputGet* bridge = gm->carToDrive.get()) {
            if (const VehicleParent* v = bridge->vp.get()) return v;
        }
    }
    return vp.get();
}

// Drifting and the drift music mode are the car's stunt detector's.
bool CameraControl::Drifting() const {
    const StuntDetect* s = stunt.get();
    return s && s->drifting;
}
bool CameraControl::DriftMusicMode() const {
    const StuntDetect* s = stunt.get();
    return s && s->dejaVu;
}

void CameraControl::SetSpeedLines(bool on) {
    if (GameObject* lines = speedAirPs.get()) {
        // Callers ask for the same state frame after frame, so SetActive is called only on a
        // change.
        if (lines->activeSelf() != on) lines->SetActive(on);
    }
}
