/*
 * Flies an aeroplane by moving its transform directly, with high drag holding the physics body
 * still meanwhile. Each frame input changes turning rates and the throttle, the throttle sets a
 * wanted speed, the speed moves the plane, and the ground test decides between rolling, flight,
 * landing and crash. Height change feeds back through gravityMultiplier and speedBoost, so a climb
 * costs speed and a dive gains it. ActivatePlane switches between parked and flown and can be
 * repeated, while DoCrash runs its course once and ends with the behaviour off.
 */
#include "vehicles/EasyAirplaneControls.h"

// Sections: set-up and the parked/flown switch; the frame (inputs, rates, climb term,
// overspeed, model tilt, speed, movement, rotation, stall, ground test); landing and crashing;
// contacts and damage; firing.

#include <cmath>
#include <cstdlib>

#include "director/AudioManager.h"
#include "director/FxManager.h"
#include "director/GameManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Declarations.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Slider.h"
#include "population/AIManager.h"
#include "vehicles/CameraControllerPlanes.h"
#include "vehicles/PlaneEffects.h"
#include "vehicles/PlaneSounds.h"

namespace {

constexpr float kEnableCrashDelay = 2.f;     // s after the plane starts
constexpr float kContactGate = 0.2f;          // s between handled contacts
constexpr float kFlownDrag = 300.f;           // holds the body still while the transform flies
constexpr float kParkedDrag = 1.f;
constexpr float kInputDeadZone = 0.4f;        // stick inputs below this are none
constexpr float kRateSettle = 5.f;            // per second, back to no rate without input
constexpr float kRudderFollow = 10.f;         // per second, toward the rudder's rate
constexpr float kThrottleRate = 0.5f;         // per second on the throttle keys
constexpr float kSmokeThrottle = 0.5f;
constexpr float kSlowTaxiSpeed = 8.f;         // m/s: below it the ground yaw limit is 45
constexpr float kSlowTaxiYaw = 45.f;
constexpr float kClimbGain = 3.f, kDiveGain = 1.5f, kSteepClimbGain = 20.f;
constexpr float kClimbSettle = 0.5f;
constexpr float kOverspeedShare = 0.5f, kMaxOverspeed = 0.8f;
constexpr float kBoostPerGravity = -5.f;
constexpr float kTiltSpeed = 20.f;            // m/s: slower on the ground the model tilts
constexpr float kTiltTurnRate = 10.f;         // degrees per second
constexpr float kTiltMoveRate = 0.1f;         // m per second
constexpr Vector3 kTiltDrop{0.f, -0.15f, 0.f};
constexpr float kAirAcceleration = 0.5f;
constexpr float kSlowDown = 0.2f, kBrakeDown = 0.5f;
constexpr float kIdleThrottleSlider = 0.05f;
constexpr float kMinBoostedSpeed = -30.f, kMaxBoostedSpeed = 100.f;
constexpr float kMinAirThrottle = 0.25f;
constexpr float kGroundAlign = 5.f;           // per second, toward the ground normal
constexpr float kBankTurn = 15.f;             // degrees per second
constexpr float kRayLift = 100.f, kRayLength = 150.f;
constexpr float kTerrainTooFar = 5.f;
constexpr float kTakeOffLift = 5.f;           // m per second of the frame
// Pitch wraps at 360, so the level band is 335 to 360 and 0 to 30: from 25 degrees nose down to 30
// nose up.
constexpr float kLevelBelow = 30.f, kLevelAbove = 335.f;
constexpr float kSoftTouchdown = 0.4f;        // m of sinking in the frame of touchdown
constexpr float kCrashHold = 1.f;             // s a crash landing only repositions after
constexpr float kCrashPitch = 15.f;
constexpr float kHitAboveGear = 0.3f, kHitSpeed = 10.f, kHitSlowDown = 1.2f;
constexpr float kShotSpeed = 350.f;

float Ease(float a, float b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

GameManager* Director() { return GameManager::Instance(); }

float StickAxis(std::string_view name) { return VirtualInput::AxisExists(name) ? VirtualInput::GetAxis(name) : 0.f; }

// The member pointer picks one of the sounds' sources; a plane whose sounds are gone gives null,
// so callers must check.
AudioSource* Source(const Ref<PlaneSounds>& sounds, Ref<AudioSource> PlaneSounds::*which) {
    const PlaneSounds* s = sounds.get();
    return s ? (s->*which).get() : nullptr;
}

}  // namespace

// Invoke and CancelInvoke take some of these names as text, so a renamed method needs its string
// changed here and at those calls.
void EasyAirplaneControls::Declare(Declarations<EasyAirplaneControls>& d) {
    d.Method("ShootRocket", &EasyAirplaneControls::ShootRocket);
    d.Method("EnableRightMissile", &EasyAirplaneControls::EnableRightMissile);
    d.Method("EnableLeftMissile", &EasyAirplaneControls::EnableLeftMissile);
    d.Method("EnableCrash", &EasyAirplaneControls::EnableCrash);
    d.Method("ResetCheck", &EasyAirplaneControls::ResetCheck);
    d.Method("ActivatePlane", &EasyAirplaneControls::ActivatePlane);
    d.Method("TakeDamage", &EasyAirplaneControls::TakeDamage);
}

// --- Set-up and the parked/flown switch -----------------------------------------------------

void EasyAirplaneControls::Awake() {
    if (transform()->parent()) transform()->SetParent(nullptr, true);
    // Seeds the climb term, so the first frame does not count the whole height as a climb.
    lastHeight = transform()->position().y;
    currentSpeed = 0.f;
    throttle = 0.f;
    planeSounds = gameObject()->GetComponentInChildren<PlaneSounds>(true);
    planeEffects = gameObject()->GetComponentInChildren<PlaneEffects>(true);
    enableMobileInput = true;
    if (GameObject* p = pilot.get()) p->SetActive(false);
}

void EasyAirplaneControls::Start() {
    Invoke("EnableCrash", kEnableCrashDelay);
    ActivatePlane(false);
    if (const CameraControllerPlanes* cam = CameraControllerPlanes::instance()) {
        for (AudioSource* s : gameObject()->GetComponentsInChildren<AudioSource>(true)) s->volume *= cam->volume;
    }
    if (AIManager* crowd = AIManager::Instance()) crowd->planes.push_back(transform());
}

// Every behaviour of the plane's own making: the physics and the looks (colliders, renderers,
// particles, trails) stay on, or a parked plane would vanish and fall through the ground.
void EasyAirplaneControls::SetBehavioursEnabled(bool on) {
    for (Behaviour* b : gameObject()->GetComponentsInChildren<Behaviour>(true)) {
        // This one has to stay on: the ground test and the slowing down run on a parked plane too.
        if (b == this) continue;
        if (MatchComponent<Collider>(b, b->componentType()) || MatchComponent<Renderer>(b, b->componentType())) continue;
        b->SetEnabled(on);
    }
}

void EasyAirplaneControls::ActivatePlane(bool active) {
    SetBehavioursEnabled(active);
    Rigidbody* body = GetComponent<Rigidbody>();
    if (body) body->SetUseGravity(!active);
    // Comes after the sweep above, which switches the sounds' behaviour off on a parked plane.
    if (PlaneSounds* s = planeSounds.get()) s->SetEnabled(true);
    if (GameObject* door = doorTrigger.get()) door->SetActive(!active);

    const Cockpit cockpit = FindCockpit();
    CameraControllerPlanes* cam = cockpit.cam;
    Transform* rig = cam ? cam->transform()->parent() : nullptr;
    if (active) {
        if (cam) cam->player = this;
        if (rig) rig->gameObject()->SetActive(true);
        if (Slider* h = cockpit.health) h->SetValue(static_cast<float>(health));
        if (GameObject* panel = cockpit.panel; panel && panel->transform()->childCount() > 0) {
            panel->transform()->GetChild(0)->gameObject()->SetActive(!missilePos.empty());
        }
        if (body) {
            body->SetDrag(kFlownDrag);
            body->SetAngularDrag(kFlownDrag);
        }
    } else {
        throttle = 0.f;
        if (body) {
            body->SetDrag(kParkedDrag);
            body->SetAngularDrag(kParkedDrag);
            body->SetVelocity(Vector3::zero);
            body->SetAngularVelocity(Vector3::zero);
        }
        if (rig) rig->gameObject()->SetActive(false);
        // ShootRocket books its own next call, so without this the firing would go on after the
        // plane is parked.
        CancelInvoke("ShootRocket");
    }
    input_aileron = input_elevator = input_rudder = 0.f;
    if (GameObject* p = pilot.get()) p->SetActive(active);
    // Holds for both states; DoCrash has to switch the behaviour off after this call, not before.
    SetEnabled(true);
}

bool EasyAirplaneControls::Flown() const { return FindCockpit().flown; }

float EasyAirplaneControls::GroundClearance() const {
    const Transform* gear = landingGearPosition.get();
    return gear ? std::abs(gear->localPosition().y) : 0.f;
}

// The plane flies along its negative forward axis, so 0 to 90 is nose up and 270 to 360 nose down.
float EasyAirplaneControls::Pitch() const { return Mathf::Repeat(transform()->eulerAngles().x, 360.f); }
float EasyAirplaneControls::Roll() const { return Mathf::Repeat(transform()->eulerAngles().z, 360.f); }

void EasyAirplaneControls::DebugPlane(const std::string& s) const {
    if (debug) Debug::Log(s);
}

// --- The frame --------------------------------------------------------------------------------

void EasyAirplaneControls::Update() {
    const float dt = Time::deltaTime();
    if (canCrashTimer > 0.f) canCrashTimer -= dt;
    if (Flown()) {
        ReadWingInputs(dt);
        ReadThrottle(dt);
    }
    // From here on the steps run without a pilot too, using whatever rates and throttle are left.
    ClampRates();
    StepClimbTerm(dt);
    StepOverspeed(dt);
    TiltModel(dt);
    // StepSpeed uses the desiredSpeed that Move set a frame ago, and Move then sets it afresh from
    // this frame's throttle and speedBoost.
    StepSpeed(dt);
    Move(dt);
    Rotate(dt);
    GroundTest(dt);
}

// The stick is the on-screen joystick alone (a desktop drags it with the mouse): the keys
// under "Vertical" also brake on the ground, and pulling back must not stop the take-off run.
void EasyAirplaneControls::ReadWingInputs(float dt) {
    input_elevator = StickAxis("Vertical");
    input_rudder = Input::GetAxis("Rudder");
    input_aileron = StickAxis("Horizontal");
    if (std::abs(input_aileron) < kInputDeadZone) input_aileron = 0.f;
    if (std::abs(input_elevator) < kInputDeadZone) input_elevator = 0.f;
    if (enableMobileInput) {
        if (const Slider* s = FindCockpit().turn) input_rudder = s->value();
    }

    // Input changes a turning rate, not an angle; Rotate multiplies the rate by dt again. A stall
    // weakens the change: at stallingPercent 0.25 three quarters are left.
    const float roll = dt * aileronRotationSpeed * (1.f - stallingPercent) * std::abs(input_aileron);
    if (input_aileron < 0.f) currentAileronRotation -= roll;
    else if (input_aileron > 0.f) currentAileronRotation += roll;
    else currentAileronRotation = Ease(currentAileronRotation, 0.f, kRateSettle * dt);

    const float pitch = dt * elevatorRotationSpeed * (1.f - stallingPercent) * (1.f - maxSpeedPercent) *
                        std::abs(input_elevator);
    // The sign is turned over: pulling back, a negative input, raises the nose.
    if (input_elevator > 0.f) currentElevatorRotation -= pitch;
    else if (input_elevator < 0.f) currentElevatorRotation += pitch;
    else currentElevatorRotation = Ease(currentElevatorRotation, 0.f, kRateSettle * dt);

    // Unlike roll and pitch, the rudder's rate eases to a value set by the input instead of
    // building up while it is held.
    currentRudderRotation = Ease(currentRudderRotation, input_rudder * maxRudderRotation, kRudderFollow * dt);
}

void EasyAirplaneControls::ReadThrottle(float dt) {
    const Slider* slider = FindCockpit().speed;
    if (enableMobileInput && slider) throttle = slider->value();
    const float keys = Input::GetAxis("Throttle");
    if (keys > 0.f) {
        const float before = throttle;
        throttle += kThrottleRate * dt;
        // Compares both sides of the step, so smoke comes once as the throttle passes 0.5, say
        // from 0.495 to 0.505, and not on each frame above it.
        if (before < kSmokeThrottle && throttle > kSmokeThrottle && grounded) {
            if (PlaneEffects* fx = planeEffects.get()) fx->EngineSmoke();
        }
    } else if (keys < 0.f) {
        throttle -= kThrottleRate * dt;
    }
    throttle = Mathf::Clamp01(throttle);
}

void EasyAirplaneControls::ClampRates() {
    // At the overspeed cap of 0.8 a fifth of the pitch rate is left. Clamping here also cuts a
    // rate built up before the plane got fast.
    const float pitchLimit = maxElevatorRotation * (1.f - maxSpeedPercent);
    currentElevatorRotation = Mathf::Clamp(currentElevatorRotation, -pitchLimit, pitchLimit);
    currentAileronRotation = Mathf::Clamp(currentAileronRotation, -maxAileronRotation, maxAileronRotation);
    const float yawLimit = grounded && currentSpeed < kSlowTaxiSpeed ? kSlowTaxiYaw : maxRudderRotation;
    currentRudderRotation = Mathf::Clamp(currentRudderRotation, -yawLimit, yawLimit);
}

void EasyAirplaneControls::StepClimbTerm(float dt) {
    const float height = transform()->position().y;
    // Metres since the last frame, not per second; GroundTest reads it again to judge the
    // touchdown.
    heightChange = height - lastHeight;
    gravityMultiplier += heightChange * kClimbGain * dt;
    const float pitch = Pitch();
    if (pitch > 45.f && pitch <= 90.f) {
        // Past 45 degrees nose up the term grows with steepness: 67.5 is halfway to 90 and adds 10
        // per second.
        gravityMultiplier += dt * ((pitch - 45.f) / 45.f) * kSteepClimbGain;
    } else if (heightChange < 0.f && pitch > 270.f && pitch < 315.f) {
        // A dive steeper than 45 degrees: heightChange is negative, so the term falls further and
        // speedBoost rises.
        gravityMultiplier += heightChange * kDiveGain * dt;
    } else {
        // The term fades faster the less the height changes: with no change at 1 / 0.1 * 0.5 = 5
        // per second, with 0.4 m a frame at 1 per second.
        gravityMultiplier = Ease(gravityMultiplier, 0.f, (1.f / (std::abs(heightChange) + 0.1f)) * kClimbSettle * dt);
    }
    lastHeight = height;
}

void EasyAirplaneControls::StepOverspeed(float dt) {
    if (currentSpeed > topSpeed) {
        const float range = maxSpeed - topSpeed;
        // With topSpeed 60, maxSpeed 100 and a speed of 80 the share is 20 / 40 * 0.5 = 0.25.
        // Equal limits would divide by zero and take the cap instead.
        const float share = range > 0.f ? (currentSpeed - topSpeed) / range * kOverspeedShare : kMaxOverspeed;
        maxSpeedPercent = Mathf::Clamp(share, 0.f, kMaxOverspeed);
    } else {
        maxSpeedPercent = Ease(maxSpeedPercent, 0.f, dt);
    }
    // A term of 2 takes 10 m/s off the speed Move aims for.
    speedBoost = kBoostPerGravity * gravityMultiplier;
}

void EasyAirplaneControls::TiltModel(float dt) {
    Transform* model = planeModel.get();
    if (!model) return;
    const bool tilt = tiltPlaneWhenLanded && grounded && currentSpeed < kTiltSpeed;
    // Just the model child tilts; the root, from which speed, pitch and ground clearance are
    // worked out, is left alone. The drop of 0.15 m at 0.1 m per second takes 1.5 s.
    const Quaternion rot = tilt ? Quaternion::Euler(tiltAngle, 0.f, 0.f) : Quaternion::identity;
    const Vector3 pos = tilt ? kTiltDrop : Vector3::zero;
    model->SetLocalRotation(Quaternion::RotateTowards(model->localRotation(), rot, kTiltTurnRate * dt));
    model->SetLocalPosition(Vector3::MoveTowards(model->localPosition(), pos, kTiltMoveRate * dt));
}

void EasyAirplaneControls::StepSpeed(float dt) {
    const bool braking = grounded && Input::GetButton("Brake");
    if (braking) desiredSpeed = 0.f;
    if (desiredSpeed > currentSpeed) {
        if (!grounded) {
            // The throttle scales the gain, so at 0 the plane does not speed up, even in a dive.
            // maxSpeed caps it here; on the ground the wanted speed is the limit.
            currentSpeed = std::min(Ease(currentSpeed, desiredSpeed, throttle * kAirAcceleration * dt), maxSpeed);
        } else {
            currentSpeed = Ease(currentSpeed, desiredSpeed, throttle * groundAccelerationSpeed * dt);
        }
        return;
    }
    const Slider* slider = FindCockpit().speed;
    const bool idle = slider && slider->value() < kIdleThrottleSlider;
    // On the ground the brake or an idle slider closes the gap at 0.5 per second; other losses of
    // speed use 0.2.
    const float rate = grounded && (braking || idle) ? kBrakeDown : kSlowDown;
    currentSpeed = Ease(currentSpeed, desiredSpeed, rate * dt);
}

void EasyAirplaneControls::Move(float dt) {
    const float boosted = Mathf::Clamp(speedBoost + topSpeed, kMinBoostedSpeed, kMaxBoostedSpeed);
    // With topSpeed 60 and a boost of -10 half throttle wants 25 m/s. In the air the throttle
    // counts as at least 0.25, so a closed throttle still leaves a glide.
    desiredSpeed = boosted * (grounded ? throttle : Mathf::Clamp(throttle, kMinAirThrottle, 1.f));
    Transform* t = transform();
    t->SetPosition(t->position() - t->forward() * currentSpeed * dt);
}

void EasyAirplaneControls::Rotate(float dt) {
    Transform* t = transform();
    const Vector3 p = t->position();
    if (grounded) {
        const Vector3 at = t->position();
        // currentTerrainY and terrainNormal come from the GroundTest of the frame before.
        t->SetPosition({at.x, currentTerrainY + GroundClearance(), at.z});
        const float heading = t->eulerAngles().y;
        const Quaternion aligned = Quaternion::FromToRotation(t->up(), terrainNormal) * t->rotation();
        Vector3 e = Quaternion::Slerp(t->rotation(), aligned, kGroundAlign * dt).eulerAngles();
        // Tilting to the slope can shift the yaw angle too; the old heading is put back so that
        // the slope does not steer the plane.
        e.y = heading;
        t->SetEulerAngles(e);
        t->RotateAround(p, t->up(), dt * currentRudderRotation);
        stallingPercent = 0.f;
    } else {
        // Each turn is about the plane's own axis as the one before left it, so changing the order
        // changes the flight. The pivot is the plane's position, which therefore stays put.
        t->RotateAround(p, t->forward(), dt * currentAileronRotation);
        t->RotateAround(p, t->right(), dt * currentElevatorRotation);
        t->RotateAround(p, t->up(), dt * currentRudderRotation);
        Stall(dt);
    }
    const float roll = Roll();
    // A bank turns the plane without the rudder: a roll of 40 yaws it 15 degrees per second one
    // way, 320 the other way.
    if (roll > 30.f && roll <= 180.f) t->RotateAround(p, t->up(), kBankTurn * dt);
    else if (roll > 270.f && roll < 330.f) t->RotateAround(p, t->up(), -kBankTurn * dt);
}

void EasyAirplaneControls::Stall(float dt) {
    if (currentSpeed < stallingSpeed) {
        // At 15 m/s with stallingSpeed 20 a quarter of the control is lost and the plane sinks 5 m
        // per second. ReadWingInputs uses the share in the next frame.
        stallingPercent = stallingSpeed > 0.f ? 1.f - currentSpeed / stallingSpeed : 0.f;
        transform()->SetPosition(transform()->position() - Vector3::up * ((stallingSpeed - currentSpeed) * dt));
    } else {
        stallingPercent = 0.f;
    }
}

void EasyAirplaneControls::GroundTest(float dt) {
    Transform* t = transform();
    const Vector3 start = t->position() + Vector3::up * kRayLift;
    // Without the plane camera every layer but the plane's own is ground.
    const CameraControllerPlanes* cam = CameraControllerPlanes::instance();
    const int mask = cam ? cam->planeGroundMask.value : ~(1 << gameObject()->layer());
    const auto hit = Physics::Raycast(start, Vector3::down, kRayLength, mask, QueryTriggerInteraction::Ignore);
    if (!hit) {
        currentTerrainY = 0.f;
        grounded = false;
        return;
    }
    const Collider* col = hit->collider.get();
    const bool ground = col && col->CompareTag("Ground");
    if (ground) {
        currentTerrainY = hit->point.y;
        terrainNormal = hit->normal;
        const float away = Vector3::Distance(t->position(), hit->point);
        // A plane rolling off an edge: more than 5 m to the ground ends the taxiing, so Rotate
        // does not snap it down to the new height.
        if (grounded && away > kTerrainTooFar) {
            grounded = false;
            const Vector3 hp = hit->point, pp = t->position();
            DebugPlane(Debug::Concat("Terrain too far, hit point (", hp.x, ", ", hp.y, ", ", hp.z, "), (", pp.x, ", ",
                                     pp.y, ", ", pp.z, "), ", away));
        }
    }
    if (!ground || grounded) {
        // The return matters: the lift is small, 0.1 m in a 0.02 s frame, and the test below could
        // take the plane for touching down again.
        if (grounded && currentSpeed >= takeOffSpeed && input_elevator < 0.f) {
            grounded = false;
            t->SetPosition(t->position() + Vector3::up * (kTakeOffLift * dt));
            DebugPlane("Take off!");
            return;
        }
    }
    if (!ground) return;
    // Down to the wheels: the ground lies less than the clearance below the root.
    if (hit->distance >= GroundClearance() + kRayLift) return;
    const float pitch = Pitch();
    // A plane already on the ground leaves by either branch. A level one whose height changed by
    // less than 0.4 m in the frame lands; a level but hard touchdown falls through to the crash,
    // as does a steep one.
    if (pitch < kLevelBelow || pitch > kLevelAbove) {
        if (grounded) return;
        if (std::abs(heightChange) < kSoftTouchdown) {
            Landed();
            return;
        }
    } else if (grounded) {
        return;
    }
    // Set before Crash, so the next frame rolls on the ground and does not count as another
    // touchdown.
    grounded = true;
    Crash();
}

// --- Landing and crashing ---------------------------------------------------------------------

void EasyAirplaneControls::Landed() {
    grounded = true;
    DebugPlane("Landed!");
    // A parked plane is silent: its sources are off.
    if (AudioSource* land = Source(planeSounds, &PlaneSounds::land); land && land->isActiveAndEnabled()) land->Play();
    if (PlaneEffects* fx = planeEffects.get()) fx->Landed();
}

void EasyAirplaneControls::Crash() {
    if (canCrashTimer <= 0.f) {
        canCrashTimer = kCrashHold;
        DebugPlane("Crashed!");
        CrashPlane();
    }
    Transform* t = transform();
    const Vector3 e = t->eulerAngles();
    const Vector3 at = t->position();
    // Runs even where DoCrash does nothing, so a plane that cannot crash yet is put on its wheels,
    // 15 degrees nose up, heading and roll kept.
    t->SetPositionAndRotation({at.x, currentTerrainY + GroundClearance(), at.z}, Quaternion::Euler(kCrashPitch, e.y, e.z));
}

void EasyAirplaneControls::CrashPlane() {
    const Transform* gear = landingGearPosition.get();
    DoCrash(gear ? gear->position() : transform()->position());
}

void EasyAirplaneControls::CrashPlane(Vector3 colPoint) { DoCrash(colPoint); }

void EasyAirplaneControls::DoCrash(Vector3 at) {
    // A second call must do nothing: the door, effects and sounds are destroyed below.
    if (crashed || !canCrash) return;
    crashed = true;
    if (GameObject* door = doorTrigger.get()) Object::Destroy(door);
    if (FxManager* fx = FxManager::Instance()) fx->PlayExplposionPs(at);
    if (AudioManager* bank = AudioManager::Instance()) bank->PlayGrenadeSound();
    // Needs planeSounds, so it comes before they are destroyed, and it enables this behaviour, so
    // the SetEnabled(false) below must stay last.
    ActivatePlane(false);
    if (Flown()) EjectPilot();
    if (PlaneEffects* fx = planeEffects.get()) Object::Destroy(fx->gameObject());
    if (PlaneSounds* s = planeSounds.get()) Object::Destroy(s->gameObject());
    SetEnabled(false);
}

// --- Contacts and damage ----------------------------------------------------------------------

void EasyAirplaneControls::OnCollisionEnter(const Collision& c) {
    if (!canCrash || crashed || !CanCheckCollsion) return;
    CalculateCollsion(c);
    // Contacts are dropped while this is false, so one bump with many touches counts once;
    // ResetCheck is booked for 0.2 s later.
    CanCheckCollsion = false;
    Invoke("ResetCheck", kContactGate);
}

void EasyAirplaneControls::CalculateCollsion(const Collision& c) {
    // A wreck has lost its sounds and effects: nothing more happens to it.
    if (crashed) return;
    const Collider* col = c.collider.get();
    const Transform* other = c.transform.get();
    if (!col || c.contacts.empty()) return;
    if ((other && other->gameObject()->CompareTag("Player")) || col->CompareTag("PPL") || col->CompareTag("NPC")) return;
    const Vector3 point = c.contacts.front().point;
    AudioManager* bank = AudioManager::Instance();
    AudioSource* idle = Source(planeSounds, &PlaneSounds::idle);
    if (col->CompareTag("Ground")) {
        // Landings are judged by GroundTest's ray; a ground contact counts here just when the
        // plane is upside down.
        if (transform()->up().y < 0.f) CrashPlane(point);
        return;
    }
    if (col->CompareTag("Fence")) {
        if (idle && bank) idle->PlayOneShot(bank->GetRandomCollision());
        if (GameManager* gm = Director()) gm->BreakFence(col->transform());
        return;
    }
    const Transform* gear = landingGearPosition.get();
    const float gearY = gear ? gear->position().y : transform()->position().y;
    // Low contacts, up to 0.3 m above the gear, and speeds up to 10 m/s do no harm.
    if (point.y <= gearY + kHitAboveGear || currentSpeed <= kHitSpeed) return;
    FxManager* fx = FxManager::Instance();
    if (const ParticleSystem* smoke = fx ? fx->smokeFirePs.get() : nullptr) {
        GameObject* copy = Object::Instantiate(smoke->gameObject(), point, smoke->transform()->rotation(), transform());
        if (copy && copy->transform()->childCount() > 0) copy->transform()->GetChild(0)->gameObject()->SetActive(true);
    }
    DebugPlane(Debug::Concat("Collided with ", col->gameObject()->name(), " with force of ", currentSpeed));
    if (idle && bank) idle->PlayOneShot(bank->GetRandomCollision());
    // Damage is the speed before the slowdown, cut to whole points: 36.6 m/s costs 36 health and
    // leaves 30.5 m/s. The sound above comes first, since a fatal hit destroys its source.
    TakeDamage(static_cast<int>(currentSpeed));
    currentSpeed /= kHitSlowDown;
    DebugPlane(Debug::Concat(point.y));
}

void EasyAirplaneControls::TakeDamage(int dmg) {
    health -= dmg;
    if (Slider* h = FindCockpit().health) h->SetValue(static_cast<float>(health));
    if (health <= 0 && canCrash) CrashPlane();
}

// --- Firing -------------------------------------------------------------------------------------

void EasyAirplaneControls::ShootRocket() {
    // Both mounts are needed, as the shots alternate; returning here books no further shot.
    if (missilePos.size() < 2) {
        DebugPlane("This plane carries no weapons");
        return;
    }
    missileCounter = missileCounter == 0 ? 1 : 0;
    Transform* muzzle = missilePos[static_cast<std::size_t>(missileCounter)].get();
    GameManager* gm = Director();
    AudioManager* bank = AudioManager::Instance();
    if (muzzle && gm) {
        GameObject* shot = ShootBullets ? gm->GetPlaneBullet() : gm->GetPlaneRocket();
        if (shot) {
            shot->transform()->SetPositionAndRotation(muzzle->position(), muzzle->rotation());
            if (Rigidbody* rb = shot->GetComponent<Rigidbody>()) rb->SetVelocity(muzzle->forward() * kShotSpeed);
        }
        if (ShootBullets) {
            if (shot) shot->SetActive(true);
            if (bank) bank->PlayGlobalAudio(bank->heliBullet);
        } else {
            if (bank) bank->PlayGlobalAudio(bank->missileLaunch);
            if (shot) shot->SetActive(true);
            // The mounted missile hides as its shot leaves and returns after rateOfFire; its turn
            // comes again after two such waits.
            muzzle->gameObject()->SetActive(false);
            Invoke(missileCounter == 1 ? "EnableLeftMissile" : "EnableRightMissile", rateOfFire);
        }
    }
    // rateOfFire is the wait in seconds, so a larger value fires more slowly. The next shot is
    // booked even when this one had no muzzle or shot, and ActivatePlane(false) ends the chain.
    Invoke("ShootRocket", rateOfFire);
}

void EasyAirplaneControls::EnableRightMissile() {
    if (!missilePos.empty()) {
        if (Transform* m = missilePos[0].get()) m->gameObject()->SetActive(true);
    }
}

void EasyAirplaneControls::EnableLeftMissile() {
    if (missilePos.size() > 1) {
        if (Transform* m = missilePos[1].get()) m->gameObject()->SetActive(true);
    }
}
