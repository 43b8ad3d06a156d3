#pragma once

// An earlier form of the car camera rig, kept for test scenes: the same smoothed chase behind
// the car (leaning with the ground and the car's turning, looking back on request, pulled in
// front of walls), but only in the chase view; first person sits on the car's mount and top
// down stands still. Its effects are the boost field of view with the shake and the drift
// roll of the anchor, with no busted zoom, speed lines, drift music or steering roll, and it
// feeds no speedometer. Nothing in the game drives it and it has no angle button of its own.
//
// Rig layout as the car camera's: the rig → camAnchor → its first child with the camera.

#include "engine/core/Behaviour.h"
#include "engine/core/Declarations.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "shared/CameraAngle.h"

class Camera;
class Motor;
class Rigidbody;
class StuntDetect;
class Transform;
class VehicleAssist;
class VehicleParent;

class CameraControl22 final : public Behaviour {
public:
    // After every vehicle part, as the car camera.
    static constexpr int executionOrder = 200;

    Ref<Transform> tr;
    Ref<Camera> cam;
    Ref<VehicleParent> vp;
    Ref<Transform> target;
    Ref<Transform> FPVTarget;
    Ref<Rigidbody> targetBody;
    float height = 0.f;
    float distance = 0.f;
    float iniHeight = 2.f;   // scene
    float iniDist = 5.f;     // scene
    float xInput = 0.f;
    float yInput = 0.f;
    Vector3 lookDir;
    float smoothYRot = 0.f;  // rad/s
    Ref<Transform> lookObj;  // "Camera Looker"
    Vector3 forwardLook;
    Vector3 upLook;
    Vector3 targetForward;
    Vector3 targetUp;
    bool stayFlat = false;
    CameraAngle angle = CameraAngle::Far;
    LayerMask castMask = LayerMask::kEverything;
    Ref<Motor> motor;
    Ref<VehicleAssist> assist;
    Ref<StuntDetect> stunt;
    Ref<Transform> camAnchor;
    float tarZRot = 0.f;
    Vector3 tarPos;

    // Unlike the live camera, getting in leaves the anchor as it is (no entry tilt).
    void SetTargets(Ref<Transform> car, Ref<Transform> fpv);
    void Initialize();
    void SetInput(float x, float y);
    void SetBumpRotation();  // repeating by name every 0.05 s from 1 s after creation
    void ChaseStep();

    static void Declare(Declarations<CameraControl22>& d);  // "SetBumpRotation"

protected:
    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void MotorEffects(float dt);
    void AnchorRoll(float dt);
    bool Drifting() const;

    RandomGenerator shakeRandom_;
};
