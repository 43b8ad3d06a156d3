/*
 * Copies named axes and buttons into the VehicleParent on the same object. Shift presses are
 * caught once a frame and held values are written once a physics step.
 */
#include "vehicles/BasicInput.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "vehicles/VehicleParent.h"

void BasicInput::Start() { vp = gameObject()->GetComponent<VehicleParent>(); }

void BasicInput::Update() {
    VehicleParent* v = vp.get();
    if (!v) return;
    // GetButtonDown holds for a single frame, and a physics step may not fall in that frame, so
    // presses are read here.
    if (!upshiftButton.empty() && Input::GetButtonDown(upshiftButton)) v->PressUpshift();
    if (!downshiftButton.empty() && Input::GetButtonDown(downshiftButton)) v->PressDownshift();
}

void BasicInput::FixedUpdate() {
    VehicleParent* v = vp.get();
    if (!v) return;
    if (!accelAxis.empty()) v->SetAccel(Input::GetAxis(accelAxis));
    if (!brakeAxis.empty()) v->SetBrake(Input::GetAxis(brakeAxis));
    if (!steerAxis.empty()) v->SetSteer(Input::GetAxis(steerAxis));
    if (!ebrakeAxis.empty()) v->SetEbrake(Input::GetAxis(ebrakeAxis));
    if (!pitchAxis.empty()) v->SetPitch(Input::GetAxis(pitchAxis));
    if (!yawAxis.empty()) v->SetYaw(Input::GetAxis(yawAxis));
    if (!rollAxis.empty()) v->SetRoll(Input::GetAxis(rollAxis));
    if (!boostButton.empty()) v->boostButton = Input::GetButton(boostButton);
    // The shift names serve twice: as buttons for the press in Update and as axes for the held
    // amount here.
    if (!upshiftButton.empty()) v->SetUpshift(Input::GetAxis(upshiftButton));
    if (!downshiftButton.empty()) v->SetDownshift(Input::GetAxis(downshiftButton));
}
