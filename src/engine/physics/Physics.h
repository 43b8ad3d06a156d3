#pragma once

// The queries and global settings of the current context's physics, the way components call
// them:   if (auto hit = Physics::Raycast(pos, fwd, 100, mask)) hit->collider->...
//
// Every query takes a layer mask (each collider's own layer is tested) and a trigger rule
// (UseGlobal reads queriesHitTriggers(), true until set). A cast that starts inside a
// collider does not report that collider; single-hit casts return the nearest hit; lists
// come nearest first, ties and overlaps in the colliders' creation order. Directions need not
// be unit length; an infinite distance stops at 10 km.

#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit.h"

class Collider;
class Rigidbody;
class Transform;

class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr int kAllLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // (0, -9.81, 0) m/s² until set.
    static Vector3 gravity();
    static void SetGravity(Vector3 g);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void IgnoreCollision(const Collider* a, const Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);

    static std::optional<RaycastHit> Raycast(
        Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
        int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::optional<RaycastHit> Raycast(
        const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
        int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // RaycastAll passing through the colliders `skipped` carries (its own compound; triggers
    // riding on it and child bodies are still hit): what RaycastAll gives less those hits,
    // without paying for them.
    static std::vector<RaycastHit> RaycastAllPast(
        const Rigidbody& skipped, Vector3 origin, Vector3 direction,
        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // The first hit of RaycastAllPast's list whose transform lies outside `tree` (a wheel's
    // ground under its own car): one nearest-hit cast instead of the whole list.
    static std::optional<RaycastHit> RaycastPastTree(
        const Rigidbody& skipped, const Transform& tree, Vector3 origin, Vector3 direction,
        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // The first collider on the segment from start to end.
    static std::optional<RaycastHit> Linecast(
        Vector3 start, Vector3 end, int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // A sphere of `radius` swept from origin; the hit's distance is how far the centre went.
    static std::optional<RaycastHit> SphereCast(
        Vector3 origin, float radius, Vector3 direction, float maxDistance = kInfinity,
        int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::optional<RaycastHit> SphereCast(
        const Ray& ray, float radius, float maxDistance = kInfinity,
        int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(
        Vector3 origin, float radius, Vector3 direction, float maxDistance = kInfinity,
        int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere (radius 0: those containing the point).
    static std::vector<Ref<Collider>> OverlapSphere(
        Vector3 position, float radius, int layerMask = kAllLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // OverlapSphere for each of many spheres, as one query: element i is what OverlapSphere
    // would return for sphere i (a stream of particles asks once a step, not once a particle).
    struct Sphere {
        Vector3 center;
        float radius = 0.f;
    };
    // `leaveOut`, when given, is asked once a query about each collider on no body (ground,
    // walls, triggers) near the spheres; those it turns away are left out unexamined, as if
    // absent (a caller that has nothing left to do with an object spares its narrow phase).
    static std::vector<std::vector<Ref<Collider>>> OverlapSpheres(
        std::span<const Sphere> spheres, int layerMask = kAllLayers,
        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal,
        const std::function<bool(const Collider&)>& leaveOut = {});
    static bool CheckSphere(Vector3 position, float radius, int layerMask = kDefaultRaycastLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
};
