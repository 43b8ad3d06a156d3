#pragma once

// The car camera rig: a smoothed chase behind the driven car that leans with the ground and
// with the car's turning, looks back on request and is pulled in front of walls; a
// first-person view from the car's mount; and a top-down view. On top it plays the driving
// effects (boost and drift-mode field of view, steering roll, shake, drift roll, speed lines,
// drift music, the taxi passenger's dance, the busted zoom) and feeds the speedometer.
//
// Rig layout: the rig (this component and BasicCameraInput) → camAnchor → its first child
// with the camera. The rig's world pose is the chase or the mount; the anchor's local
// rotation is the entry tilt and the drift roll; the camera's local pose is the shake,
// steering roll, boost and busted effects. The chase runs in physics steps, the effects
// once a frame after every per-frame update.

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "shared/CameraAngle.h"

class Camera;
class GameObject;
class Motor;
class Rigidbody;
class StuntDetect;
class Transform;
class VehicleAssist;
class VehicleParent;

class CameraControl final : public Behaviour {
public:
    // After every vehicle part (100..150), so the chase reads this step's ground frame.
    static constexpr int executionOrder = 200;

    Ref<Transform> tr;            // the rig's own transform
    Ref<Camera> cam;              // first camera on the rig or below it
    Ref<VehicleParent> vp;        // the driven car's root, from target
    Ref<Transform> target;        // the driven car; empty on foot
    Ref<Transform> FPVTarget;     // the car's first-person mount
    Ref<Rigidbody> targetBody;
    float height = 0.f;           // working height of the chase point above the car, m
    float distance = 0.f;         // working distance of the chase point behind the car, m
    float iniHeight = 2.f;        // base height (scene)
    float iniDist = 5.f;          // base distance (scene)
    float xInput = 0.f;           // sideways look input, 0 = none
    float yInput = 0.f;           // -1 looks back, 0 = none
    Vector3 lookDir;              // smoothed look direction in the look frame
    float smoothYRot = 0.f;       // smoothed yaw rate of the car, rad/s
    Ref<Transform> lookObj;       // the look frame, its own object "Camera Looker"
    Vector3 forwardLook;          // smoothed forward axis of the look frame
    Vector3 upLook;               // smoothed up axis of the look frame
    Vector3 targetForward;
    Vector3 targetUp;
    bool stayFlat = false;        // keep the look frame level (scene)
    CameraAngle angle = CameraAngle::Far;  // kept from car to car
    LayerMask castMask = LayerMask::kEverything;  // ground probe and view blocking (scene)
    Ref<GameObject> speedAirPs;   // the speed-lines effect
    Ref<Motor> motor;             // first Motor among the car's descendants
    Ref<VehicleAssist> assist;    // its body's yaw rate gives the drift roll
    Ref<StuntDetect> stunt;       // drifting and the drift music mode
    Ref<Transform> camAnchor;     // between rig and camera; its first child takes the top-down pose
    float tarZRot = 0.f;          // shake roll target, degrees: -1 or 0
    Vector3 tarPos;               // shake offset target of the camera, local, within 0.05 m

    // Getting into a car: the anchor starts tilted (pitch -10, random roll -10..9), then
    // the car's parts are taken and Initialize runs.
    void SetTargets(Ref<Transform> car, Ref<Transform> fpv);
    void Initialize();
    void SetInput(float x, float y);
    // New shake targets; repeating by name every 0.05 s from 1 s after creation.
    void SetBumpRotation();

    // One chase step as the physics step runs it (for tests and tools).
    void ChaseStep();

    static void Declare(Declarations<CameraControl>& d);  // "SetBumpRotation"

protected:
    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void BustedZoom(float dt);
    void Effects(float dt);
    void MotorEffects(float dt);
    void AnchorRoll(float dt);
    void SetSpeedLines(bool on);
    const VehicleParent* DrivenCar() const;
    bool Drifting() const;        // stunt.drifting
    bool DriftMusicMode() const;  // stunt.dejaVu
    void FeedSpeedometer();

    // The shake draws twenty times a second for as long as the rig lives: from a stream of
    // its own, so the camera never shifts the game's shared random sequence.
    RandomGenerator shakeRandom_;
};
