#pragma once

// Crash damage on a vehicle's root: hard contacts dent the visible and collision meshes around
// the contact point, push the listed parts inward, knock loose or break off detachable parts,
// bend suspensions and can break wheels off, lower the engine's and gearbox's health, shatter
// glass, and play one crash sound and one burst of sparks per contact event. Only contact
// events do work; Repair puts everything back.
//
// Sources: VehicleDamage.cpp (creation, contacts, the damage step and its finishing step),
// VehicleDamageRepair.cpp (Repair and clean-up when the vehicle goes).

#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

class Collision;
class Mesh;
class MeshCollider;
struct PhysicsMesh;
class MeshFilter;
class Rigidbody;
class Transform;
class VehicleParent;

// A mesh's current and initial vertex positions, local to the mesh.
struct meshVerts {
    std::vector<Vector3> verts;
    std::vector<Vector3> initialVerts;
};

class VehicleDamage final : public Behaviour {
public:
    Ref<Transform> tr;
    Ref<Rigidbody> rb;
    Ref<VehicleParent> vp;
    float strength = 0.f;               // 0..1; 1 or more: immune
    float damageFactor = 1.f;           // kept at 0 or above
    float maxCollisionMagnitude = 100.f;  // m/s of impact speed that count at most
    int maxCollisionPoints = 2;         // contact points applied per event
    float collisionIgnoreHeight = 0.f;  // contacts at or below this local height are ignored
    bool ignoreGroundedWheels = false;  // spare suspensions and hover wheels on the ground
    float collisionTimeGap = 0.1f;      // seconds after an applied event that ignore new ones
    float hitTime = 0.f;                // remaining ignore time
    bool seamlessDeform = false;        // push vertices straight along the force
    bool usePerlinNoise = true;         // roughen the dents
    bool calculateNormals = true;

    std::vector<Ref<Transform>> damageParts;  // carry an engine or a gearbox
    std::vector<Ref<MeshFilter>> deformMeshes;
    std::vector<bool> damagedMeshes;
    std::vector<std::shared_ptr<Mesh>> tempMeshes;  // the filters' own working copies
    std::vector<meshVerts> meshVertices;
    std::vector<Ref<MeshCollider>> deformColliders;
    std::vector<bool> damagedCols;
    std::vector<std::shared_ptr<PhysicsMesh>> tempCols;  // private copies of the collision meshes
    std::vector<meshVerts> colVertices;
    std::vector<Ref<Transform>> displaceParts;  // pushed, detached, bent (suspensions, hover wheels)
    std::vector<Vector3> initialPartPositions;
    ContactPoint nullContact;

    static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

    // Damage from a script or a blast: each runs the damage step per point, then the
    // finishing step. A contact point gives point, normal and the other body's mass share; a
    // bare point takes the force's direction as the normal and a mass factor of 1.
    void ApplyDamage(const ContactPoint& point, Vector3 force, float forceLimit = kNoLimit);
    void ApplyDamage(Vector3 point, Vector3 force, float forceLimit = kNoLimit);
    void ApplyDamage(std::span<const Vector3> points, Vector3 force, float forceLimit = kNoLimit);

    // Everything back as built: health, meshes, glass, parts, suspensions and tyres.
    void Repair();

    // The share of the impact a point `distance` metres from it takes, for spread exponent
    // `e`: 0.001·e / d^e capped at 0.01·e (so the impact point itself takes the cap); 0 where
    // the reach is at or below 0.001.
    static float Reach(float distance, float e);
    // The spread exponent for impact amount A: (0.5·√A)^1.5.
    static float SpreadExponent(float amount);

    void OnCollisionEnter(const Collision& c) override;

    static void Declare(Declarations<VehicleDamage>& d);  // "Repair"

protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void DamageApplication(Vector3 damagePoint, Vector3 damageForce, float damageForceLimit, Vector3 surfaceNormal,
                           const ContactPoint& colPoint, bool useContactPoint);
    void FinalizeDamage();
    void DisplacePart(int index, Vector3 point, Vector3 limited, float impact, float e, float s, float m);
};
