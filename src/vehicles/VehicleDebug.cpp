/*
 * Puts the vehicle upright or back at its spawn point on a button press, or when it falls below
 * fallLimit. Update starts one of two coroutines, and each waits for the physics step, moves the
 * vehicle, then stops and repairs it.
 */
#include "vehicles/VehicleDebug.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/GlobalControl.h"
#include "vehicles/VehicleDamage.h"

void VehicleDebug::Declare(Declarations<VehicleDebug>& d) {
    d.Method("ResetRotation", &VehicleDebug::ResetRotation);
    d.Method("ResetPosition", &VehicleDebug::ResetPosition);
}

void VehicleDebug::Update() {
    // One reset at a time: below fallLimit the test holds every frame until the coroutine has
    // moved the vehicle.
    if (resetting_) return;
    if (Input::GetButtonDown("Reset Rotation")) {
        StartCoroutine(&VehicleDebug::ResetRotation);
    } else if (Input::GetButtonDown("Reset Position") || transform()->position().y < fallLimit) {
        StartCoroutine(&VehicleDebug::ResetPosition);
    }
}

Sequence VehicleDebug::ResetRotation() {
    resetting_ = true;
    co_await WaitForFixedUpdate();
    Transform* t = transform();
    // Only the heading is kept; the lift of one unit that follows gives the righted body room
    // above the ground.
    t->SetEulerAngles(Vector3(0.f, t->eulerAngles().y, 0.f));
    t->SetPosition(t->position() + Vector3::up);
    StopAndRepair();
    resetting_ = false;
}

Sequence VehicleDebug::ResetPosition() {
    resetting_ = true;
    co_await WaitForFixedUpdate();
    // spawnRot is a forward direction, not a set of angles.
    transform()->SetPositionAndRotation(spawnPos, Quaternion::LookRotation(spawnRot, GlobalControl::worldUpDir()));
    StopAndRepair();
    resetting_ = false;
}

void VehicleDebug::StopAndRepair() {
    if (Rigidbody* rb = gameObject()->GetComponent<Rigidbody>()) {
        rb->SetVelocity(Vector3::zero);
        rb->SetAngularVelocity(Vector3::zero);
    }
    if (VehicleDamage* damage = gameObject()->GetComponent<VehicleDamage>()) damage->Repair();
}
