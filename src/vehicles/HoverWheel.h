#pragma once

// One floating point of a hover vehicle. It casts down its own up axis for the ground, holds
// the body at `hoverDistance` with a spring-like float force (plus a stiffer push inside
// `bufferDistance` when sinking fast), drives and brakes along its local x, grips sideways
// along its local z, and tilts its visible part with the push. Like the road wheels its
// forward axis points out of the vehicle's side, so the two sides are mirrored by
// `flippedSideFactor`. All forces are accelerations at the wheel, so independent of mass.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicMaterial.h"
#include "vehicles/HoverContact.h"

#include <memory>

class GameObject;
class Mesh;
class MeshCollider;
class MeshFilter;
class Rigidbody;
class Transform;
class VehicleParent;

class HoverWheel final : public Behaviour {
public:
    static constexpr int executionOrder = 150;

    Ref<Transform> tr;
    Ref<Rigidbody> rb;
    Ref<VehicleParent> vp;
    HoverContact contactPoint;
    bool getContact = true;  // cast this step (the root's check groups switch it)
    bool grounded = false;
    float hoverDistance = 1.f;   // ray length and hover height, metres; the HUD slider writes it
    float bufferDistance = 0.f;  // cut to at most hoverDistance at start, never again
    Vector3 upDir;
    bool doFloat = false;        // the hover engine switches it with ignition and health
    float floatForce = 1.f;
    float bufferFloatForce = 2.f;
    AnimationCurve floatForceCurve = AnimationCurve::Linear(0, 0, 1, 1);  // by 1 - compression
    float floatExponent = 1.f;
    float floatDampening = 0.f;
    float compression = 0.f;     // contact distance / hoverDistance, 0..1
    float targetSpeed = 0.f;     // set by the hover engine
    float targetForce = 0.f;
    float flippedSideFactor = 1.f;
    float brakeForce = 1.f;
    float ebrakeForce = 2.f;
    float steerRate = 0.f;       // set by the hover steering
    float steerFactor = 1.f;
    float sideFriction = 1.f;
    Ref<Transform> visualWheel;
    float visualTiltRate = 10.f;
    float visualTiltAmount = 0.5f;

    Ref<GameObject> detachedWheel;
    Ref<MeshCollider> detachedCol;
    Ref<Rigidbody> detachedBody;
    Ref<MeshFilter> detachFilter;
    float detachForce = Mathf::Infinity;  // finite: the wheel can be knocked off
    float mass = 0.05f;                   // moves from the body to the knocked-off part
    bool connected = true;
    bool canDetach = false;
    std::shared_ptr<Mesh> wheelMeshLoose;  // collision shape of the knocked-off part
    PhysicMaterial detachedWheelMaterial;

    void Detach();
    void Reattach();

    // The visible part's rotation the tilt steers toward for the wheel's current push.
    Quaternion VisualTiltTarget() const;

protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

private:
    void GetWheelContact();
    void ApplyFloat();
    void ApplyFloatDrive();
    float BrakeValue() const;
    void MakeDetachedWheel();
};
