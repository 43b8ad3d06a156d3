#include "vehicles/HeliController.h"

// Sections: creation and calls by name, the tilt inputs (frame), the flight model (physics
// step: engine and lift, pivot, flight, ceiling), firing, contacts.

#include <cmath>

#include "director/AudioManager.h"
#include "director/GameManager.h"
#include "engine/app/Debug.h"
#include "engine/core/Declarations.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr float kEngineDrain = 0.6f;        // F per second, always
constexpr float kParkedDrain = 0.3f;        // of M per second without controls
constexpr float kSettleShare = 0.9f;        // of M: F hunts round it without lift input
constexpr float kSettleRate = 0.9f;         // of M per second
constexpr float kSettleDown = 0.2f;         // of F, pushing down while settling or sinking
constexpr float kLiftRate = 0.8f;           // of M per second at full lift input
constexpr float kLiftShare = 0.8f;          // of F, pushing up while lifting
constexpr float kDropCatch = 5000.f;        // N per metre dropped since the last step
constexpr float kSinkRate = 0.15f;          // of M per second at full sink input
constexpr float kHoverLift = 9.75f;         // N per kg while settling
constexpr float kMouseLimit = 2.f;          // mouse axis values this far out are ignored
constexpr float kKnifeEdgeLoss = 10.f;      // thrust factor lost per second rolled on edge
constexpr float kThrustRegain = 2.f;        // and regained per second
constexpr float kLevelFactor = 0.01f;
constexpr float kCentring = 0.1f;
constexpr float kCoast = 0.2f;              // velocity eased to rest per second without tilt
constexpr float kBulletSpeed = 350.f, kRocketSpeed = 100.f;  // m/s

}  // namespace

void HeliController::Declare(Declarations<HeliController>& d) {
    d.Method("ShootRocket", &HeliController::ShootRocket);
    d.Method("EnableRightMissile", &HeliController::EnableRightMissile);
    d.Method("EnableLeftMissile", &HeliController::EnableLeftMissile);
}

void HeliController::Awake() {
    if (!_heliPivot) _heliPivot = transform()->Find("HeliPivot");
    _rigidbody = GetComponent<Rigidbody>();
    _minAngle = 360.f - MaxAngle;
    _curAcceleration = Acceleration;
    if (!_rigidbody) Debug::LogError("HeliController: no rigid body on the helicopter");
}

void HeliController::RotateAround(float force) {
    Rigidbody* rb = _rigidbody.get();
    if (!rb || CurEngineForce <= 0.f || MaxEngineForce <= 0.f) return;
    const Vector3 w = rb->angularVelocity();
    const Vector3 to(w.x, -(CurEngineForce / MaxEngineForce) * force, w.z);
    rb->SetAngularVelocity(Vector3::Lerp(w, to, Time::deltaTime()));
}

void HeliController::EngineSlowDown(float value) {
    if (CurEngineForce > 0.75f * MaxEngineForce) CurEngineForce -= MaxEngineForce * value * Time::deltaTime();
}

float HeliController::GetEngineForceValue() const {
    return MaxEngineForce > 0.f ? CurEngineForce / MaxEngineForce : 0.f;
}

// --- Tilt inputs, each frame ----------------------------------------------------------------

void HeliController::Update() {
    // While the director has the controls off the inputs keep their last values.
    if (!EnableControls) return;
    ReadTiltInputs();
}

// A mouse axis fills one of its pair: 0 < m < 2 the positive side, -2 < m < 0 the negative
// one, 0 clears both, anything further out leaves both as they were.
void HeliController::ReadMouseAxis(float m, float& positive, float& negative) const {
    if (m > 0.f && m < kMouseLimit) {
        positive = m;
    } else if (m < 0.f && m > -kMouseLimit) {
        negative = std::fabs(m);
    } else if (m == 0.f) {
        positive = 0.f;
        negative = 0.f;
    }
}

void HeliController::ReadTiltInputs() {
    if (MouseControl) {
        ReadMouseAxis(Input::GetAxis("Mouse X"), _input[0], _input[1]);
        ReadMouseAxis(Input::GetAxis("Mouse Y"), _input[2], _input[3]);
    } else {
        const float h = VirtualInput::GetAxis("Horizontal3");
        const float v = VirtualInput::GetAxis("Vertical3");
        // The keypad tilts as a full push of the stick would, unless the stick is pushed that way.
        _input[0] = h > 0.f ? h : (Input::GetKey(KeyCode::Keypad6) ? 1.f : 0.f);
        _input[1] = h < 0.f ? -h : (Input::GetKey(KeyCode::Keypad4) ? 1.f : 0.f);
        _input[2] = v > 0.f ? v : (Input::GetKey(KeyCode::Keypad8) ? 1.f : 0.f);
        _input[3] = v < 0.f ? -v : (Input::GetKey(KeyCode::Keypad2) ? 1.f : 0.f);
    }
    _anyInput = _input[0] > 0.f || _input[1] > 0.f || _input[2] > 0.f || _input[3] > 0.f;
}

// --- The flight model, each physics step ------------------------------------------------------

void HeliController::FixedUpdate() {
    Rigidbody* rb = _rigidbody.get();
    if (!rb) return;
    const float dt = Time::deltaTime();
    const float M = MaxEngineForce;

    _forceToTakeOff = kTakeOffShare * M;
    _takeOff = CurEngineForce > _forceToTakeOff;
    CurEngineForce -= kEngineDrain * dt;

    EngineAndLift(dt);
    CurEngineForce = Mathf::Clamp(CurEngineForce, 0.f, M);
    FollowPivot();
    if (_takeOff) Fly(dt);

    Transform* t = transform();
    const float height = t->position().y;
    if (height > MaxHeight) {
        rb->SetVelocity(Vector3::Lerp(rb->velocity(), Vector3::down * (height - MaxHeight), dt));
    }
    _lastPos = t->position();
}

void HeliController::EngineAndLift(float dt) {
    Rigidbody* rb = _rigidbody.get();
    const float M = MaxEngineForce;
    if (!EnableControls) {
        CurEngineForce -= kParkedDrain * M * dt;
        return;
    }
    const float v = VirtualInput::GetAxis("Vertical2");
    if (v == 0.f && _takeOff) {
        // No stop at the settling force: it steps over it and back, hunting round it.
        CurEngineForce += (CurEngineForce > kSettleShare * M ? -1.f : 1.f) * kSettleRate * M * dt;
        rb->AddForce(Vector3::down * (kSettleDown * CurEngineForce));
    } else if (v > 0.f) {
        CurEngineForce += v * kLiftRate * M * dt;
        if (_takeOff) {
            const float nowY = transform()->position().y;
            const float drop = nowY < _lastPos.y ? _lastPos.y - nowY : 0.f;
            rb->AddForce(Vector3::up * (kLiftShare * CurEngineForce + kDropCatch * drop));
        }
    } else if (v < 0.f) {
        CurEngineForce += v * kSinkRate * M * dt;
        if (_takeOff) rb->AddForce(Vector3::down * (kSettleDown * CurEngineForce));
    }
    if (v == 0.f && _takeOff) rb->AddForce(Vector3::up * (rb->mass() * kHoverLift));
}

// The pivot keeps the helicopter's place and heading without its tilt: the yaw of its
// forward axis laid flat. Pointing straight up or down it has no heading, and the pivot
// keeps the one it had.
void HeliController::FollowPivot() {
    Transform* pivot = _heliPivot.get();
    if (!pivot) return;
    const Transform* t = transform();
    Vector3 flat = t->forward();
    flat.y = 0.f;
    const Quaternion heading = flat.sqrMagnitude() > 1e-8f ? Quaternion::LookRotation(flat.normalized(), Vector3::up)
                                                           : pivot->rotation();
    // Parked, nothing moves: the pivot is not written, so the resting body is left alone.
    if (pivot->position() == t->position() && Quaternion::Dot(pivot->rotation(), heading) > 1.f - 1e-9f) return;
    pivot->SetPositionAndRotation(t->position(), heading);
}

void HeliController::EaseAngular(Vector3 toward, float t) {
    Rigidbody* rb = _rigidbody.get();
    rb->SetAngularVelocity(Vector3::Lerp(rb->angularVelocity(), toward, t));
}

void HeliController::Fly(float dt) {
    Rigidbody* rb = _rigidbody.get();
    const Transform* t = transform();
    const Vector3 forward = t->forward(), right = t->right();

    if (EnableControls) {
        const float y = VirtualInput::GetAxis("Horizontal2");
        const Vector3 w = rb->angularVelocity();
        if (y != 0.f) EaseAngular({w.x, y * RotationSpeed, w.z}, dt);
        else EaseAngular({w.x, 0.f, w.z}, dt * StabilizationForce);
    }

    const Vector3 euler = t->localEulerAngles();
    const float pitch = euler.x, roll = euler.z;
    const bool rollFree = WithinLimit(roll), pitchFree = WithinLimit(pitch);
    if (rollFree) EaseAngular(-forward * (TiltSpeed * _input[0]), dt);
    if (rollFree) EaseAngular(forward * (TiltSpeed * _input[1]), dt);
    if (pitchFree) EaseAngular(right * (TiltSpeed * _input[2]), dt);
    if (pitchFree) EaseAngular(-right * (TiltSpeed * _input[3]), dt);

    if (rb->velocity().magnitude() > MaxSpeed) rb->SetVelocity(rb->velocity().normalized() * MaxSpeed);

    rb->AddForce(forward * (pitch <= 180.f ? pitch * _curAcceleration : -(360.f - pitch) * _curAcceleration));
    rb->AddForce(right * (roll <= 180.f ? -roll * _curAcceleration : (360.f - roll) * _curAcceleration));

    // On its side the rotor pushes sideways: the tilt gives less thrust for a while.
    if (roll > 80.f && roll < 100.f && _curAcceleration > 0.f) _curAcceleration -= kKnifeEdgeLoss * dt;
    if (roll > 260.f && roll < 280.f && _curAcceleration > 0.f) _curAcceleration -= kKnifeEdgeLoss * dt;
    if (_curAcceleration < Acceleration) _curAcceleration += kThrustRegain * dt;

    // Past the limit the helicopter rights itself, harder the further it leans. The far side
    // keeps the raw angle (180..360), so it pulls harder than the near side.
    const float kPitch = TiltSpeed * pitch * StabilizationForce * kLevelFactor;
    if (pitch > MaxAngle && pitch < 180.f) EaseAngular(-right * kPitch, dt);
    else if (pitch > 180.f && pitch < _minAngle) EaseAngular(right * kPitch, dt);
    const float kRoll = TiltSpeed * roll * StabilizationForce * kLevelFactor;
    if (roll > MaxAngle && roll < 180.f) EaseAngular(-forward * kRoll, dt);
    else if (roll > 180.f && roll < _minAngle) EaseAngular(forward * kRoll, dt);

    if (_input[0] == 0.f && _input[1] == 0.f) {
        if (roll > 180.f && roll < 360.f) EaseAngular(forward * ((360.f - roll) * kCentring), dt);
        if (roll > 0.f && roll < 180.f) EaseAngular(-forward * (roll * kCentring), dt);
    }
    if (_input[2] == 0.f && _input[3] == 0.f) {
        if (pitch > 180.f && pitch < 360.f) EaseAngular(right * ((360.f - pitch) * kCentring), dt);
        if (pitch > 0.f && pitch < 180.f) EaseAngular(-right * (pitch * kCentring), dt);
    }
    if (!_anyInput) rb->SetVelocity(Vector3::Lerp(rb->velocity(), Vector3::zero, kCoast * dt));
}

// --- Firing ------------------------------------------------------------------------------------

void HeliController::ShootRocket() {
    missileCounter = missileCounter == 0 ? 1 : 0;
    Transform* muzzle = missilePos[static_cast<std::size_t>(missileCounter)].get();
    GameManager* gm = GameManager::Instance();
    AudioManager* bank = AudioManager::Instance();
    if (muzzle && gm) {
        if (ShootBullets) {
            if (GameObject* bullet = gm->GetPlaneBullet()) {
                bullet->transform()->SetPositionAndRotation(muzzle->position(), muzzle->rotation());
                if (Rigidbody* b = bullet->GetComponent<Rigidbody>()) b->SetVelocity(muzzle->forward() * kBulletSpeed);
                bullet->SetActive(true);
            }
            if (bank) bank->PlayGlobalAudio(bank->heliBullet);
        } else {
            if (GameObject* rocket = gm->GetHeliRocket()) {
                rocket->transform()->SetPositionAndRotation(muzzle->position(), muzzle->rotation());
                if (Rigidbody* b = rocket->GetComponent<Rigidbody>()) {
                    b->SetVelocity(Vector3::zero);
                    b->SetAngularVelocity(Vector3::zero);
                    b->SetVelocity(muzzle->forward() * kRocketSpeed);
                }
                if (bank) bank->PlayGlobalAudio(bank->missileLaunch);
                rocket->SetActive(true);
            }
            muzzle->gameObject()->SetActive(false);
            Invoke(missileCounter == 1 ? "EnableLeftMissile" : "EnableRightMissile", rateOfFire);
        }
    }
    Invoke("ShootRocket", rateOfFire);
}

void HeliController::EnableRightMissile() {
    if (Transform* m = missilePos[0].get()) m->gameObject()->SetActive(true);
}

void HeliController::EnableLeftMissile() {
    if (Transform* m = missilePos[1].get()) m->gameObject()->SetActive(true);
}

// --- Contacts ----------------------------------------------------------------------------------

void HeliController::OnCollisionEnter(const Collision& c) {
    const Collider* other = c.collider.get();
    GameManager* gm = GameManager::Instance();
    if (!other || !gm) return;
    Transform* parent = other->transform()->parent();
    if (parent && parent->gameObject()->CompareTag("Tree")) {
        gm->BreakTree(parent);
    } else if (other->CompareTag("Fence")) {
        gm->BreakFence(other->transform());
    }
}
