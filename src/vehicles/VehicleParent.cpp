#include "vehicles/VehicleParent.h"

#include <cmath>

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "vehicles/GlobalControl.h"
#include "vehicles/HoverWheel.h"
#include "vehicles/Motor.h"
#include "vehicles/Suspension.h"
#include "vehicles/Wheel.h"

// --- start ------------------------------------------------------------------------------

void VehicleParent::Start() {
    tr = transform();
    rb = gameObject()->GetComponent<Rigidbody>();
    norm = GameObject::Create(gameObject()->name() + "'s Normal Orientation")->transform();
    SetCenterOfMass();
    // Towing (instantiating `towVehicle` and joining it here) waits for the car set's joints;
    // a towed vehicle still copies its puller's inputs through `inputInherit`.
    // Crash sparks play from the shared effect, not from under the car.
    if (ParticleSystem* ps = sparks.get()) ps->transform()->SetParent(nullptr, true);
    if (!wheelGroups.empty()) StartWheelLoop();
    StartGameLayer();
}

// The helper objects go with the car.
void VehicleParent::OnDestroy() {
    if (Transform* n = norm.get()) Object::Destroy(n->gameObject());
    if (ParticleSystem* ps = sparks.get()) Object::Destroy(ps->gameObject());
    if (GameObject* cube = myCullerCube.get()) Object::Destroy(cube);
}

void VehicleParent::SetCenterOfMass() {
    float average = 0.f;
    if (suspensionCenterOfMass) {
        bool first = true;
        if (hover) {
            for (const Ref<HoverWheel>& h : hoverWheels) {
                const HoverWheel* hw = h.get();
                if (!hw) continue;
                average = first ? hw->hoverDistance : (average + hw->hoverDistance) * 0.5f;
                first = false;
            }
        }
        for (const Ref<Wheel>& w : wheels) {
            if (hover) break;
            const Wheel* wh = w.get();
            const Transform* parent = wh ? wh->transform()->parent() : nullptr;
            const Suspension* s = parent ? parent->gameObject()->GetComponent<Suspension>() : nullptr;
            if (!s) continue;
            average = first ? s->suspensionDistance : (average + s->suspensionDistance) * 0.5f;
            first = false;
        }
    }
    Rigidbody* body = rb.get();
    if (!body) return;
    body->SetCenterOfMass(centerOfMassOffset + Vector3(0, -average, 0));
    // Writing the tensor back pins it: moving the centre of mass later does not re-derive it.
    body->SetInertiaTensor(body->inertiaTensor());
}

// --- setters ----------------------------------------------------------------------------

void VehicleParent::SetAccel(float f) { accelInput = Mathf::Clamp(f, -1.f, 1.f); }

void VehicleParent::SetBrake(float f) {
    brakeInput = accelAxisIsBrake ? -Mathf::Clamp(accelInput, -1.f, 0.f) : Mathf::Clamp(f, -1.f, 1.f);
}

void VehicleParent::SetSteer(float f) { steerInput = Mathf::Clamp(f, -1.f, 1.f); }
void VehicleParent::SetPitch(float f) { pitchInput = Mathf::Clamp(f, -1.f, 1.f); }
void VehicleParent::SetYaw(float f) { yawInput = Mathf::Clamp(f, -1.f, 1.f); }
void VehicleParent::SetRoll(float f) { rollInput = Mathf::Clamp(f, -1.f, 1.f); }

void VehicleParent::SetEbrake(float f) {
    const bool parked = (f > 0.f || ebrakeInput > 0.f) && velMag < 1.f && accelInput == 0.f &&
                        (brakeInput == 0.f || !brakeIsReverse);
    ebrakeInput = holdEbrakePark && parked ? 1.f : Mathf::Clamp01(f);
}

void VehicleParent::InheritInput() {
    const VehicleParent* from = inputInherit.get();
    if (!from) return;
    accelInput = from->accelInput;
    brakeInput = from->brakeInput;
    steerInput = from->steerInput;
    ebrakeInput = from->ebrakeInput;
    pitchInput = from->pitchInput;
    yawInput = from->yawInput;
    rollInput = from->rollInput;
}

void VehicleParent::InheritInputOneShot() {
    const VehicleParent* from = inputInherit.get();
    if (!from) return;
    upshiftPressed = from->upshiftPressed;
    downshiftPressed = from->downshiftPressed;
}

// --- the physics step -------------------------------------------------------------------

void VehicleParent::Update() {
    // A gear press is seen from the frame it is made until the next frame's update.
    if (stopUpshift) {
        upshiftPressed = false;
        stopUpshift = false;
    }
    if (stopDownShift) {
        downshiftPressed = false;
        stopDownShift = false;
    }
    if (upshiftPressed) stopUpshift = true;
    if (downshiftPressed) stopDownShift = true;
    if (inputInherit) InheritInputOneShot();
}

void VehicleParent::FixedUpdate() {
    Rigidbody* body = rb.get();
    Transform* t = tr.get();
    if (!body || !t) return;
    speed = body->velocity().magnitude() * 2.f;
    if (std::isnan(t->position().x)) {
        Debug::Log("transform is NAN");
        t->SetPosition(Vector3::zero);
        return;
    }
    if (inputInherit) InheritInput();
    if (wheelLoopDone && !wheelGroups.empty()) {
        wheelLoopDone = false;
        StartWheelLoop();
    }
    WheelCheckLoop();
    GetGroundedWheels();
    if (groundedWheels > 0) crashing = false;

    localVelocity = t->InverseTransformDirection(body->velocity() - wheelContactsVelocity);
    localAngularVel = t->InverseTransformDirection(body->angularVelocity());
    velMag = body->velocity().magnitude();
    sqrVelMag = body->velocity().sqrMagnitude();
    forwardDir = t->forward();
    rightDir = t->right();
    upDir = t->up();
    const Vector3 worldUp = GlobalControl::worldUpDir();
    forwardDot = Vector3::Dot(forwardDir, worldUp);
    rightDot = Vector3::Dot(rightDir, worldUp);
    upDot = Vector3::Dot(upDir, worldUp);

    if (Transform* n = norm.get()) {
        n->SetPosition(t->position());
        n->SetRotation(Quaternion::LookRotation(groundedWheels > 0 ? wheelNormalAverage : upDir, forwardDir));
    }
    UpdateBurnout(Time::fixedDeltaTime());
    UpdateReversing();
}

void VehicleParent::GetGroundedWheels() {
    groundedWheels = 0;
    wheelContactsVelocity = Vector3::zero;
    if (hover) {
        // Hover wheels give only their normal: nothing under them moves the vehicle along.
        for (size_t i = 0; i < hoverWheels.size(); ++i) {
            const HoverWheel* h = hoverWheels[i].get();
            if (!h || !h->grounded) continue;
            wheelNormalAverage = i == 0 ? h->contactPoint.normal : (wheelNormalAverage + h->contactPoint.normal).normalized();
            ++groundedWheels;
        }
        return;
    }
    for (size_t i = 0; i < wheels.size(); ++i) {
        const Wheel* w = wheels[i].get();
        if (!w || !w->grounded) continue;
        if (i == 0) {
            wheelContactsVelocity = w->contactVelocity;
            wheelNormalAverage = w->contactPoint.normal;
        } else {
            wheelContactsVelocity = (wheelContactsVelocity + w->contactVelocity) * 0.5f;
            wheelNormalAverage = (wheelNormalAverage + w->contactPoint.normal).normalized();
        }
        ++groundedWheels;
    }
}

void VehicleParent::UpdateBurnout(float dt) {
    const float rate = dt * (1.f - burnoutSmoothness) * 10.f;
    if (groundedWheels > 0 && !hover && !accelAxisIsBrake && burnoutThreshold >= 0.f &&
        accelInput > burnoutThreshold && brakeInput > burnoutThreshold) {
        const float target = (5.f - std::min(5.f, std::fabs(localVelocity.z))) / 5.f * std::fabs(accelInput);
        burnout = Mathf::Lerp(burnout, target, rate);
    } else if (burnout > 0.01f) {
        burnout = Mathf::Lerp(burnout, 0.f, rate);
    } else {
        burnout = 0.f;
    }
    if (const Motor* m = engine.get()) burnout *= m->health;
}

void VehicleParent::UpdateReversing() {
    if (brakeIsReverse && brakeInput > 0.f && localVelocity.z < 1.f && burnout == 0.f) {
        reversing = true;
    } else if (localVelocity.z >= 0.f || burnout > 0.f) {
        reversing = false;
    }
}

// --- the wheel-check cycle --------------------------------------------------------------
// One group's turn per physics step, taken at the start of the root's step so the wheels,
// which run after the root, cast in the same step. Group i switches on and the group before
// it (the last one for i = 0) off; after the last group the cycle ends and the next step
// starts a new one. Every wheel starts with its check on, so in the first cycle the groups
// not reached yet still check. A vehicle with a single group keeps it on: that group checks
// every step.

void VehicleParent::StartWheelLoop() { loopIndex_ = 0; }

void VehicleParent::WheelCheckLoop() {
    const int n = static_cast<int>(wheelGroups.size());
    if (loopIndex_ < 0 || loopIndex_ >= n) return;
    const int i = loopIndex_;
    const int previous = i == 0 ? n - 1 : i - 1;
    wheelGroups[i].Activate();
    if (previous != i) wheelGroups[previous].Deactivate();
    ++loopIndex_;
    if (loopIndex_ >= n) wheelLoopDone = true;
}
