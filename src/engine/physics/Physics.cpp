/*
 * Gives components a static front to the current physics world and keeps no state of its own.
 * Queries that call the world first settle their trigger rule into a plain bool, since the world's
 * casts take no rule. The Ray overloads and the convenience queries go through a sibling function
 * instead and pass the rule on unsettled, so it is resolved once, at the last step.
 */
#include "engine/physics/Physics.h"

#include "engine/app/Debug.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
// An explicit Ignore or Collide wins over the world's setting, which is read at each query, so a
// change applies from the next one.
bool HitsTriggers(const PhysicsWorld& w, QueryTriggerInteraction q) {
    switch (q) {
        case QueryTriggerInteraction::Ignore:
            return false;
        case QueryTriggerInteraction::Collide:
            return true;
        case QueryTriggerInteraction::UseGlobal:
            break;
    }
    return w.queriesHitTriggers();
}
}  // namespace

Vector3 Physics::gravity() {
    return PhysicsWorld::Get().gravity();
}

void Physics::SetGravity(Vector3 g) {
    PhysicsWorld::Get().SetGravity(g);
}

bool Physics::queriesHitTriggers() {
    return PhysicsWorld::Get().queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool on) {
    PhysicsWorld::Get().SetQueriesHitTriggers(on);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsWorld::Get().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return PhysicsWorld::Get().GetIgnoreLayerCollision(layerA, layerB);
}

void Physics::IgnoreCollision(const Collider* a, const Collider* b, bool ignore) {
    // The world takes references, so a null must stop here; it is logged and no pair changes.
    if (!a || !b) {
        Debug::LogError("Physics::IgnoreCollision: both colliders must be given");
        return;
    }
    PhysicsWorld::Get().IgnoreCollision(*a, *b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    // A missing collider reads as not ignored, without the error the setter logs; the short
    // circuit also keeps null from being dereferenced.
    return a && b && PhysicsWorld::Get().GetIgnoreCollision(*a, *b);
}

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                           int layerMask, QueryTriggerInteraction q) {
    // One reference serves both the trigger setting and the cast, so both come from the same
    // world.
    PhysicsWorld& w = PhysicsWorld::Get();
    return w.Raycast(origin, direction, maxDistance, layerMask, HitsTriggers(w, q));
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                           QueryTriggerInteraction q) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction q) {
    PhysicsWorld& w = PhysicsWorld::Get();
    return w.RaycastAll(origin, direction, maxDistance, layerMask, HitsTriggers(w, q));
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAllPast(const Rigidbody& skipped, Vector3 origin,
                                                Vector3 direction, float maxDistance,
                                                int layerMask, QueryTriggerInteraction q) {
    PhysicsWorld& w = PhysicsWorld::Get();
    // The extra argument is the only difference from RaycastAll, which leaves it out and so skips
    // no body.
    return w.RaycastAll(origin, direction, maxDistance, layerMask, HitsTriggers(w, q), &skipped);
}

std::optional<RaycastHit> Physics::RaycastPastTree(const Rigidbody& skipped, const Transform& tree,
                                                  Vector3 origin, Vector3 direction, float maxDistance,
                                                  int layerMask, QueryTriggerInteraction q) {
    PhysicsWorld& w = PhysicsWorld::Get();
    // Both exclusions go into the cast itself. Testing a single nearest hit afterwards would lose
    // what lies behind it: a part of the tree at 0.2 m would hide the ground at 0.5 m.
    return w.Raycast(origin, direction, maxDistance, layerMask, HitsTriggers(w, q), &skipped, &tree);
}

std::optional<RaycastHit> Physics::Linecast(Vector3 start, Vector3 end, int layerMask,
                                            QueryTriggerInteraction q) {
    const float length = Vector3::Distance(start, end);
    // Coinciding points give no direction to cast along, so the answer is no hit, even inside a
    // collider.
    if (length <= 0.f) return std::nullopt;
    // The direction is not normalised; the separate length sets the reach. From (0, 0, 0) to (0,
    // 0, 5) the direction is (0, 0, 5) and the cast stops at 5 m, not 25.
    return Raycast(start, end - start, length, layerMask, q);
}

std::optional<RaycastHit> Physics::SphereCast(Vector3 origin, float radius, Vector3 direction,
                                              float maxDistance, int layerMask,
                                              QueryTriggerInteraction q) {
    // Relies on the list coming nearest first. The whole list is gathered to return one hit, so
    // this costs as much as SphereCastAll, unlike Raycast, which asks the world for a single hit.
    auto all = SphereCastAll(origin, radius, direction, maxDistance, layerMask, q);
    if (all.empty()) return std::nullopt;
    // An element of a vector is not moved implicitly on return, so the move spares a copy of the
    // hit.
    return std::move(all.front());
}

std::optional<RaycastHit> Physics::SphereCast(const Ray& ray, float radius, float maxDistance,
                                              int layerMask, QueryTriggerInteraction q) {
    return SphereCast(ray.origin, radius, ray.direction, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                               float maxDistance, int layerMask,
                                               QueryTriggerInteraction q) {
    PhysicsWorld& w = PhysicsWorld::Get();
    return w.SphereCastAll(origin, radius, direction, maxDistance, layerMask, HitsTriggers(w, q));
}

std::vector<Ref<Collider>> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                                  QueryTriggerInteraction q) {
    PhysicsWorld& w = PhysicsWorld::Get();
    return w.OverlapSphere(position, radius, layerMask, HitsTriggers(w, q));
}

std::vector<std::vector<Ref<Collider>>> Physics::OverlapSpheres(
    std::span<const Sphere> spheres, int layerMask, QueryTriggerInteraction q,
    const std::function<bool(const Collider&)>& leaveOut) {
    PhysicsWorld& w = PhysicsWorld::Get();
    // The trigger rule is settled once for the whole batch, so all spheres share it along with the
    // mask and the filter.
    return w.OverlapSpheres(spheres, layerMask, HitsTriggers(w, q), leaveOut);
}

bool Physics::CheckSphere(Vector3 position, float radius, int layerMask,
                          QueryTriggerInteraction q) {
    // Builds the full overlap list just to test it for emptiness. The mask is passed on explicitly
    // because the defaults differ: left to them, OverlapSphere counts a collider on layer 2 and
    // this check does not.
    return !OverlapSphere(position, radius, layerMask, q).empty();
}
