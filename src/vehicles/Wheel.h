#pragma once

// One road wheel, the child of its Suspension; its first child is the rim and the rim's first
// child the tyre. It casts along the suspension for ground, takes the ground's grip, turns the
// drive it receives into a wheel speed, works out forward and sideways slip and pushes the body
// with the friction (as accelerations at a point, and back on a moving ground body), spins a
// burnout, and places, steers and spins its rim.
//
// Axes: local z is the axle, local x the rolling direction, local y up; the rim spins about its
// own z. The two sides are mirrored, hence the suspension's flippedSideFactor in the formulas.

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicMaterial.h"
#include "vehicles/PartPose.h"

class AudioClip;
class AudioSource;
class Collider;
class DriveForce;
class Material;
class Mesh;
class MeshCollider;
class MeshFilter;
class GameObject;
class Rigidbody;
class SphereCollider;
class Suspension;
class Transform;
class VehicleParent;

struct WheelContact {
    bool grounded = false;
    Ref<Collider> col;
    Vector3 point;
    Vector3 normal;
    Vector3 relativeVelocity;  // body minus ground velocity at the wheel, wheel axes
    float distance = 0.f;      // from the tyre's edge to the ground
    float surfaceFriction = 0.f;
    int surfaceType = 0;       // index into the surface table
};

class Wheel final : public Behaviour {
public:
    static constexpr int executionOrder = 150;

    enum class SlipDependenceMode { dependent = 0, forward = 1, sideways = 2, independent = 3 };

    Ref<Transform> tr;
    Ref<Rigidbody> rb;
    Ref<VehicleParent> vp;
    Ref<Suspension> suspensionParent;
    Ref<Transform> rim, tire;
    Vector3 localVel;

    bool generateHardCollider = true;
    Ref<SphereCollider> sphereCol;
    Ref<Transform> sphereColTr;

    float feedbackRpmBias = 0.f;
    AnimationCurve rpmBiasCurve = AnimationCurve::Linear(0, 0, 1, 1);
    float rpmBiasCurveLimit = Mathf::Infinity;
    float axleFriction = 0.f;
    float frictionSmoothness = 0.5f;
    float forwardFriction = 1.f, sidewaysFriction = 1.f;
    float forwardRimFriction = 0.5f, sidewaysRimFriction = 0.5f;
    float forwardCurveStretch = 1.f, sidewaysCurveStretch = 1.f;
    Vector3 frictionForce;
    AnimationCurve forwardFrictionCurve = AnimationCurve::Linear(0, 0, 1, 1);
    AnimationCurve sidewaysFrictionCurve = AnimationCurve::Linear(0, 0, 1, 1);
    float forwardSlip = 0.f, sidewaysSlip = 0.f;
    SlipDependenceMode slipDependence = SlipDependenceMode::sideways;
    float forwardSlipDependence = 2.f, sidewaysSlipDependence = 2.f;
    AnimationCurve normalFrictionCurve = AnimationCurve::Constant(0, 1, 1);

    float tireRadius = 0.f, rimRadius = 0.f, tireWidth = 0.f, rimWidth = 0.f;
    float setTireWidth = 0.f, tireWidthPrev = 0.f, setTireRadius = 0.f, tireRadiusPrev = 0.f;
    float setRimWidth = 0.f, rimWidthPrev = 0.f, setRimRadius = 0.f, rimRadiusPrev = 0.f;
    float actualRadius = 0.f;
    float tirePressure = 1.f;
    float setTirePressure = 0.f, tirePressurePrev = 0.f;
    float initialTirePressure = 1.f;
    bool popped = false;
    bool setPopped = false, poppedPrev = false;
    bool canPop = false;       // spike strips ("Pop Tire") can burst it
    float airLeakTime = -1.f;  // -1: no leak; from 0 it grows with the distance rolled
    bool updatedSize = false, updatedPopped = false;

    // Looks: per-wheel copies of the rim and tyre materials, the tyre squashed under load
    // ("_DeformNormal" of the tyre shader) and the popped rim glowing where it scrapes
    // ("_EmissionColor" of the rim shader).
    std::shared_ptr<Material> rimMat, tireMat;
    float deformAmount = 0.f;
    float rimGlow = 0.f;
    float glowAmount = 0.f;
    Color glowColor;

    float currentRPM = 0.f;  // wheel speed used for friction and spin
    Ref<DriveForce> targetDrive;
    float rawRPM = 0.f;      // wheel speed implied by the ground speed
    WheelContact contactPoint;
    bool getContact = true;  // cast for ground this step (the root's check groups)
    bool grounded = false;
    float airTime = 0.f;
    float travelDist = 0.f;  // 0..1 along the spring
    Vector3 upDir;
    float circumference = 0.f;
    Vector3 contactVelocity;
    float actualEbrake = 0.f, actualTargetRPM = 0.f, actualTorque = 0.f;
    Vector3 forceApplicationPoint;
    bool applyForceAtGroundContact = false;

    Ref<AudioSource> impactSnd;  // landing, hiss and burst sounds
    std::vector<std::shared_ptr<AudioClip>> tireHitClips;
    std::shared_ptr<AudioClip> rimHitClip, tireAirClip, tirePopClip;

    float detachForce = Mathf::Infinity;  // crash force that knocks it off; infinite: never
    float damage = 0.f;                   // rim wobble, set by crash damage
    float mass = 0.05f;
    bool canDetach = false;
    bool connected = true;
    // Collision shapes of the knocked-off parts; without them the rim's and the tyre's own
    // meshes are used.
    std::shared_ptr<Mesh> tireMeshLoose, rimMeshLoose;
    // The knocked-off copy, made at start when the wheel can detach: inactive until Detach.
    Ref<GameObject> detachedWheel, detachedTire;
    Ref<MeshCollider> detachedCol;
    Ref<Rigidbody> detachedBody;
    Ref<MeshFilter> detachFilter, detachTireFilter;
    PhysicMaterial detachedTireMaterial, detachedRimMaterial;

    // Knocks the wheel off: its copy flies on with the body's motion at the rim, and its mass
    // leaves the body. Reattach puts it back.
    void Detach();
    void Reattach();

    // Editing aid: measures the tyre mesh (else the rim's) round the axle for tireRadius and
    // tireWidth, and the rim mesh for rimRadius and rimWidth (half the tyre's without one),
    // each plus the margin. False, with one logged error, when there is no mesh to measure.
    bool GetWheelDimensions(float radiusMargin, float widthMargin);

    // The torque shaping at low wheel speed, fading out by rpmBiasCurveLimit.
    float EvaluateTorque(float t) const;
    // The forward and sideways slips after the mode lets each reduce the other: what the
    // friction curves are read at.
    static std::pair<float, float> SlipFactors(SlipDependenceMode mode, float forward, float sideways);
    void FixTire();
    // Starts the air leak (a shot, a spike strip) with a hiss.
    void Deflate();
    // Registers the tyre-shot receiver on the "Wheel" hit row (idempotent).
    static void RegisterHitRoute();
    // The ground ray passes through the car's own body and keeps only the nearest hit off the
    // car, instead of listing every hit and dropping the car's. On by default; tests switch it
    // off to compare with casting against everything.
    static bool castPastOwnBody;

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

private:
    void GetWheelContact();
    void PlayLanding();
    void GetRawRPM();
    void GetDrive();
    void GetSlip();
    void ApplyFriction();
    void ApplyBurnoutSpin();
    void PositionWheel();
    void RotateWheel();
    void UpdateHardColliderSize();
    void UpdateBurstDisplay();
    void LeakAir(float dt);
    void SetupMaterials();
    void MakeDetachedWheel();
    void SetLooseCollisionMesh();

    PartPose::EulerMemo wheelTurn_;  // the wheel's steer and camber
    PartPose::EulerMemo rimTurn_;    // the rim's spin
};
