#include "engine/physics/PhysicsWorld.h"

// Ray casts, sphere casts and sphere overlaps, and the character controller's sweeps. Every
// query first brings Bullet up to date with the scene, filters by layer mask (each collider's
// own layer) and by the trigger rule, and returns its hits in a stable order: by distance,
// then by the colliders' creation order.
//
// Sections: hit callbacks and the sphere-mesh test; rays (with the short rays' box walk);
// sphere casts and overlaps; the character controller's sweeps, push-out, surface ray and
// the print of what they read.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/SphereTriangleDetector.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <LinearMath/btAabbUtil2.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsAccess.h"

namespace {

// Casts with no end stop this far away, metres.
constexpr float kLongestCast = 10000.f;

const PhysicsProxy* ProxyOf(const btCollisionObject* o) {
    return static_cast<const PhysicsProxy*>(o->getUserPointer());
}

// The collider's layer as the last sync saw it (every query syncs first).
bool LayerIn(const Collider& c, int mask) {
    return (static_cast<std::uint32_t>(mask) >> PhysicsAccess::Of(c).layer) & 1u;
}

// Broadphase test. The proxy's filter group holds the layer bits of its colliders and its
// filter mask what it is (see AddStandalone and BuildBody), so candidates are sorted out
// without touching the object. Bodies that pass have their colliders checked one by one;
// standalone colliders go by the trigger rule; query probes never pass.
bool ProxyPasses(const btBroadphaseProxy* proxy, int mask, bool triggers) {
    if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & static_cast<std::uint32_t>(mask)) == 0) {
        return false;
    }
    switch (proxy->m_collisionFilterMask) {
        case PhysicsProxy::kHandleBody:
        case PhysicsProxy::kHandleSolid:
            return true;
        case PhysicsProxy::kHandleTrigger:
            return triggers;
        default:
            break;  // not one of ours: ask the proxy
    }
    const PhysicsProxy* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!p) return false;
    if (p->kind == PhysicsProxy::Kind::Body) return true;
    if (p->kind == PhysicsProxy::Kind::Trigger && !triggers) return false;
    return p->collider != nullptr;
}

// The collider hit: a compound reports the child, anything else is its own collider.
Collider* ColliderHit(const btCollisionObject* o, int childIndex) {
    const PhysicsProxy* p = ProxyOf(o);
    if (!p) return nullptr;
    if (p->kind != PhysicsProxy::Kind::Body) return p->collider;
    return PhysicsAccess::ColliderOfPart(*p->body, childIndex);
}

// The transform a hit on `c` reports: its body's, or its own when on no body.
Transform* HitTransform(const Collider& c) {
    const auto& rt = PhysicsAccess::Of(c);
    const Rigidbody* body = rt.body ? rt.body : rt.proxy.body;
    return body ? body->transform() : c.transform();
}

struct RawHit {
    Collider* collider;
    float fraction;
    Vector3 normal;
    Vector3 point;  // sphere casts only
    int triangle;
};

// Keeps one hit of a cast when its collider's layer is in the mask. `info` tells the compound
// child or the mesh triangle; the normal is turned into world space when Bullet gave it local.
std::optional<RawHit> HitIfKept(int mask, const btCollisionObject* obj,
                                const btCollisionWorld::LocalShapeInfo* info, btVector3 normal,
                                bool normalInWorld, float fraction, Vector3 point) {
    const int index = info ? info->m_triangleIndex : -1;
    Collider* c = ColliderHit(obj, index);
    if (!c || !LayerIn(*c, mask)) return std::nullopt;
    if (!normalInWorld) normal = obj->getWorldTransform().getBasis() * normal;
    const bool onMesh = ProxyOf(obj)->kind != PhysicsProxy::Kind::Body && info;
    return RawHit{c, fraction, FromBt(normal).normalized(), point, onMesh ? index : -1};
}

void KeepHit(std::vector<RawHit>& hits, int mask, const btCollisionObject* obj,
             const btCollisionWorld::LocalShapeInfo* info, btVector3 normal, bool normalInWorld,
             float fraction, Vector3 point) {
    if (auto h = HitIfKept(mask, obj, info, normal, normalInWorld, fraction, point)) hits.push_back(*h);
}

// Both casts keep every hit (returning the unchanged closest fraction lets Bullet go on).
// A body's own compound can be left out (a wheel's ray never wants its car): it is dropped in
// the broadphase, before Bullet walks its parts.
struct AllRayHits final : btCollisionWorld::RayResultCallback {
    int mask = 0;
    bool triggers = true;
    const Rigidbody* skipped = nullptr;
    std::vector<RawHit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ProxyPasses(proxy, mask, triggers)) return false;
        if (!skipped || proxy->m_collisionFilterMask != PhysicsProxy::kHandleBody) return true;
        const PhysicsProxy* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return !p || p->body != skipped;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        KeepHit(hits, mask, r.m_collisionObject, r.m_localShapeInfo, r.m_hitNormalLocal,
                normalInWorld, r.m_hitFraction, Vector3::zero);
        return m_closestHitFraction;
    }
};

// Raycast's callback: only the nearest hit, so Bullet shortens the ray as it goes. Hits at
// the very start are kept apart (a ray starting inside a collider must not report it, which
// the full cast sorts out); ties at one distance go to the older collider, as in RaycastAll.
// With `outside` set, hits in that tree are passed over as if absent (after the start check,
// so a ray starting inside anything still takes the full cast's road).
struct NearestRayHit final : btCollisionWorld::RayResultCallback {
    int mask = 0;
    bool triggers = true;
    const Rigidbody* skipped = nullptr;
    const Transform* outside = nullptr;
    std::optional<RawHit> nearest;
    bool startHits = false;  // something was hit where the ray starts

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ProxyPasses(proxy, mask, triggers)) return false;
        if (!skipped || proxy->m_collisionFilterMask != PhysicsProxy::kHandleBody) return true;
        const PhysicsProxy* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return !p || p->body != skipped;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const auto h = HitIfKept(mask, r.m_collisionObject, r.m_localShapeInfo, r.m_hitNormalLocal,
                                 normalInWorld, r.m_hitFraction, Vector3::zero);
        if (!h) return m_closestHitFraction;
        if (h->fraction <= 0.f) {
            startHits = true;
            return m_closestHitFraction;
        }
        if (outside && HitTransform(*h->collider)->IsChildOf(outside)) return m_closestHitFraction;
        if (!nearest || h->fraction < nearest->fraction ||
            (h->fraction == nearest->fraction &&
             h->collider->GetInstanceID() < nearest->collider->GetInstanceID())) {
            nearest = h;
            m_collisionObject = r.m_collisionObject;
        }
        // Just past the nearest, so a hit at exactly the same distance still reaches us.
        m_closestHitFraction = std::nextafter(nearest->fraction, 2.f);
        return m_closestHitFraction;
    }
};

struct AllSweepHits final : btCollisionWorld::ConvexResultCallback {
    int mask = 0;
    bool triggers = true;
    std::vector<RawHit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ProxyPasses(proxy, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        KeepHit(hits, mask, r.m_hitCollisionObject, r.m_localShapeInfo, r.m_hitNormalLocal,
                normalInWorld, r.m_hitFraction, FromBt(r.m_hitPointLocal));
        return m_closestHitFraction;
    }
};

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    int mask = 0;
    bool triggers = true;
    std::vector<Collider*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ProxyPasses(proxy, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        if (cp.getDistance() > 0.f) return 0;
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        Collider* c = ColliderHit(other->getCollisionObject(), probeFirst ? index1 : index0);
        if (c && LayerIn(*c, mask)) found.push_back(c);
        return 0;
    }
};

// A sphere against a triangle mesh, triangle by triangle, exactly as the collision world's
// pair test goes (the mesh's triangles in the sphere's box, each against the sphere with the
// pair's contact threshold), without building and freeing a pair algorithm and a manifold for
// the pair and one more algorithm for every triangle. Each triangle it touches (at or below
// zero distance) hands the collider there to `cb`, as the pair test's points would.
class SphereMeshTest final : public btTriangleCallback {
public:
    SphereMeshTest(const btCollisionObject& sphereObj, const btCollisionObject& meshObj,
                   const btCollisionDispatcher& dispatcher, OverlapCollector& cb)
        : sphere_(static_cast<const btSphereShape&>(*sphereObj.getCollisionShape())),
          mesh_(static_cast<const btConcaveShape&>(*meshObj.getCollisionShape())),
          meshObj_(meshObj),
          dispatcher_(dispatcher),
          cb_(cb) {
        input_.m_maximumDistanceSquared = btScalar(BT_LARGE_FLOAT);
        input_.m_transformA = sphereObj.getWorldTransform();
        input_.m_transformB = meshObj.getWorldTransform();
        const btTransform sphereInMesh = input_.m_transformB.inverse() * input_.m_transformA;
        sphere_.getAabb(sphereInMesh, lo_, hi_);
        const btScalar margin = mesh_.getMargin();
        const btVector3 extra(margin, margin, margin);
        lo_ -= extra;
        hi_ += extra;
    }

    // The meshes the collision world's pair test takes triangle by triangle for a sphere.
    static bool Handles(const btCollisionShape& s) {
        const int type = s.getShapeType();
        return type == TRIANGLE_MESH_SHAPE_PROXYTYPE || type == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE ||
               type == TERRAIN_SHAPE_PROXYTYPE;
    }

    void Run() { mesh_.processAllTriangles(this, lo_, hi_); }

    // Whether any triangle of the mesh lies in the box, in world space, round every sphere of
    // a query. When none does, no sphere there can meet a triangle: each sphere's own box in
    // the mesh's space lies within this one's, so its walk would find none either.
    static bool AnyTriangleNear(const btCollisionObject& meshObj, btVector3 worldLo,
                                btVector3 worldHi) {
        // Past the mesh's margin, room for the rounding of each sphere's own box.
        constexpr btScalar kRoom = 0.01f;  // metres
        const auto& mesh = static_cast<const btConcaveShape&>(*meshObj.getCollisionShape());
        btVector3 lo, hi;
        btTransformAabb(worldLo, worldHi, mesh.getMargin() + kRoom,
                        meshObj.getWorldTransform().inverse(), lo, hi);
        struct Near final : btTriangleCallback {
            btVector3 lo, hi;
            bool found = false;
            void processTriangle(btVector3* triangle, int, int) override {
                if (!found && TestTriangleAgainstAabb2(triangle, lo, hi)) found = true;
            }
        } near;
        near.lo = lo;
        near.hi = hi;
        mesh.processAllTriangles(&near, lo, hi);
        return near.found;
    }

    void processTriangle(btVector3* triangle, int, int triangleIndex) override {
        if (!TestTriangleAgainstAabb2(triangle, lo_, hi_)) return;
        btTriangleShape shape(triangle[0], triangle[1], triangle[2]);
        shape.setMargin(mesh_.getMargin());
        SphereTriangleDetector detector(const_cast<btSphereShape*>(&sphere_), &shape, Threshold());
        Points points;
        detector.getClosestPoints(input_, points, nullptr, false);
        if (!points.touching) return;
        Collider* c = ColliderHit(&meshObj_, triangleIndex);
        if (c && LayerIn(*c, cb_.mask)) cb_.found.push_back(c);
    }

private:
    struct Points final : btDiscreteCollisionDetectorInterface::Result {
        bool touching = false;
        void setShapeIdentifiersA(int, int) override {}
        void setShapeIdentifiersB(int, int) override {}
        void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
            if (depth <= 0.f) touching = true;
        }
    };

    // The pair's contact threshold, as the dispatcher gives it to the pair's manifold; worked
    // out when a first triangle is near (most spheres meet none).
    btScalar Threshold() {
        if (threshold_ >= 0.f) return threshold_;
        const bool relative = dispatcher_.getDispatcherFlags() &
                              btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD;
        threshold_ = relative ? btMin(sphere_.getContactBreakingThreshold(gContactBreakingThreshold),
                                      mesh_.getContactBreakingThreshold(gContactBreakingThreshold))
                              : gContactBreakingThreshold;
        return threshold_;
    }

    const btSphereShape& sphere_;
    const btConcaveShape& mesh_;
    const btCollisionObject& meshObj_;
    const btCollisionDispatcher& dispatcher_;
    OverlapCollector& cb_;
    btScalar threshold_ = -1.f;
    btDiscreteCollisionDetectorInterface::ClosestPointInput input_;
    btVector3 lo_, hi_;
};

// Keeps the nearest hit per collider, nearest first (ties by creation order).
void NearestPerCollider(std::vector<RawHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RawHit& a, const RawHit& b) {
        if (a.collider != b.collider)
            return a.collider->GetInstanceID() < b.collider->GetInstanceID();
        return a.fraction < b.fraction;
    });
    hits.erase(
        std::unique(hits.begin(), hits.end(),
                    [](const RawHit& a, const RawHit& b) { return a.collider == b.collider; }),
        hits.end());
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RawHit& a, const RawHit& b) { return a.fraction < b.fraction; });
}

RaycastHit MakeHit(const RawHit& raw, Vector3 point, float distance, Vector3 castDir) {
    RaycastHit hit;
    Collider* c = raw.collider;
    const auto& rt = PhysicsAccess::Of(*c);
    Rigidbody* body = rt.body ? rt.body : rt.proxy.body;
    hit.point = point;
    hit.normal = Vector3::Dot(raw.normal, castDir) > 0 ? -raw.normal : raw.normal;
    hit.distance = distance;
    hit.collider = c;
    hit.rigidbody = body;
    hit.transform = HitTransform(*c);
    if (raw.triangle < 0) return hit;
    const auto* mesh = dynamic_cast<const MeshCollider*>(c);
    Vector3 corner[3];
    if (!mesh || !mesh->TriangleCorners(raw.triangle, corner)) return hit;
    hit.triangleIndex = raw.triangle;
    // Barycentric weights of the hit point in the triangle (areas of the opposite sub-triangles).
    const Vector3 n = Vector3::Cross(corner[1] - corner[0], corner[2] - corner[0]);
    const float area = n.sqrMagnitude();
    if (area > 0) {
        const float w1 =
            Vector3::Dot(Vector3::Cross(point - corner[0], corner[2] - corner[0]), n) / area;
        const float w2 =
            Vector3::Dot(Vector3::Cross(corner[1] - corner[0], point - corner[0]), n) / area;
        hit.barycentricCoordinate = {1.f - w1 - w2, w1, w2};
    }
    hit.textureCoord = mesh->TextureCoordAt(raw.triangle, hit.barycentricCoordinate);
    return hit;
}

float CastLength(float maxDistance) {
    return std::isfinite(maxDistance) ? std::min(maxDistance, kLongestCast) : kLongestCast;
}

}  // namespace

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction,
                                                 float maxDistance, int layerMask,
                                                 bool hitTriggers, const Rigidbody* skipped) {
    const Vector3 dir = direction.normalized();
    const float length = CastLength(maxDistance);
    if (dir == Vector3::zero || !(length > 0.f)) return {};
    Sync();
    AllRayHits cb;
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    cb.skipped = skipped;
    world_->rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
    // A ray that starts inside a collider does not report it.
    std::vector<Ref<Collider>> inside;
    if (std::any_of(cb.hits.begin(), cb.hits.end(),
                    [](const RawHit& h) { return h.fraction <= 0.f; })) {
        inside = OverlapSphere(origin, 0.f, layerMask, hitTriggers);
    }
    std::erase_if(cb.hits, [&inside](const RawHit& h) {
        return std::find(inside.begin(), inside.end(), h.collider) != inside.end();
    });
    NearestPerCollider(cb.hits);
    std::vector<RaycastHit> out;
    out.reserve(cb.hits.size());
    for (const RawHit& h : cb.hits) {
        const float d = h.fraction * length;
        out.push_back(MakeHit(h, origin + dir * d, d, dir));
    }
    return out;
}

namespace {

// Rays no longer than this (a wheel's, a foot's) look for their candidates by box: a box test
// of a tree node costs less than a ray test, and so short a ray's box holds little else.
constexpr float kShortRay = 4.f;  // metres

// Bullet's ray test, with its walk of the broadphase trees made by boxes: the nodes whose
// boxes meet the ray's (a little wider, for rounding) hold every node Bullet's ray walk
// visits, in the same order, and each leaf then takes Bullet's very ray test of its box, so
// exactly the leaves Bullet would try are tried, in Bullet's order.
void ShortRayTest(const btDbvtBroadphase& broadphase, btVector3 from, btVector3 to,
                  btCollisionWorld::RayResultCallback& cb) {
    constexpr btScalar kRoom = 0.01f;  // metres
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    const btVector3 room(kRoom, kRoom, kRoom);
    const btDbvtVolume box = btDbvtVolume::FromMM(lo - room, hi + room);
    // The leaf test's terms, worked out as Bullet's ray test works them out.
    btVector3 rayDir = to - from;
    rayDir.normalize();
    btVector3 inverse;
    for (int i = 0; i < 3; ++i)
        inverse[i] = rayDir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / rayDir[i];
    unsigned int signs[3] = {inverse[0] < 0.0, inverse[1] < 0.0, inverse[2] < 0.0};
    const btScalar lambdaMax = rayDir.dot(to - from);
    const btVector3 zero(0, 0, 0);
    btTransform fromFrame, toFrame;
    fromFrame.setIdentity();
    fromFrame.setOrigin(from);
    toFrame.setIdentity();
    toFrame.setOrigin(to);
    thread_local std::vector<const btDbvtNode*> stack;
    for (const btDbvt& tree : broadphase.m_sets) {
        if (!tree.m_root) continue;
        stack.clear();
        stack.push_back(tree.m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            if (!Intersect(node->volume, box)) continue;
            if (node->isinternal()) {
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
                continue;
            }
            const btVector3 bounds[2] = {node->volume.Mins() - zero, node->volume.Maxs() - zero};
            btScalar tmin = 1.f;
            if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0.f, lambdaMax)) continue;
            // As Bullet's ray test: nothing is nearer than a hit at the very start.
            if (cb.m_closestHitFraction == 0.f) return;
            const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
            auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (!cb.needsCollision(obj->getBroadphaseHandle())) continue;
            btCollisionWorld::rayTestSingle(fromFrame, toFrame, obj, obj->getCollisionShape(),
                                            obj->getWorldTransform(), cb);
        }
    }
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction,
                                                float maxDistance, int layerMask,
                                                bool hitTriggers, const Rigidbody* skipped,
                                                const Transform* outside) {
    const Vector3 dir = direction.normalized();
    const float length = CastLength(maxDistance);
    if (dir == Vector3::zero || !(length > 0.f)) return std::nullopt;
    Sync();
    NearestRayHit cb;
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    cb.skipped = skipped;
    cb.outside = outside;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    if (quickMeshes_ && length <= kShortRay) {
        ShortRayTest(static_cast<const btDbvtBroadphase&>(*broadphase_), from, to, cb);
    } else {
        world_->rayTest(from, to, cb);
    }
    if (cb.startHits) {
        // Rare: the ray starts inside something; the full cast drops what holds the origin.
        auto all = RaycastAll(origin, direction, maxDistance, layerMask, hitTriggers, skipped);
        for (RaycastHit& h : all) {
            const Transform* t = h.transform.get();
            if (!outside || (t && !t->IsChildOf(outside))) return std::move(h);
        }
        return std::nullopt;
    }
    if (!cb.nearest) return std::nullopt;
    const RawHit& h = *cb.nearest;
    const float d = h.fraction * length;
    return MakeHit(h, origin + dir * d, d, dir);
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                                    float maxDistance, int layerMask,
                                                    bool hitTriggers) {
    const Vector3 dir = direction.normalized();
    const float length = CastLength(maxDistance);
    if (dir == Vector3::zero || !(length > 0.f)) return {};
    Sync();
    btSphereShape sphere(std::max(radius, 1e-4f));
    AllSweepHits cb;
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    world_->convexSweepTest(&sphere, ToBt(origin, Quaternion::identity),
                            ToBt(origin + dir * length, Quaternion::identity), cb, 0.f);
    // A sphere that starts overlapping a collider does not report it.
    const auto inside = OverlapSphere(origin, radius, layerMask, hitTriggers);
    std::erase_if(cb.hits, [&inside](const RawHit& h) {
        return std::find(inside.begin(), inside.end(), h.collider) != inside.end();
    });
    NearestPerCollider(cb.hits);
    std::vector<RaycastHit> out;
    out.reserve(cb.hits.size());
    for (const RawHit& h : cb.hits) out.push_back(MakeHit(h, h.point, h.fraction * length, dir));
    return out;
}

std::vector<Ref<Collider>> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                       bool hitTriggers) {
    Sync();
    // Radius 0 still finds colliders that contain the point.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(ToBt(center, Quaternion::identity));
    OverlapCollector cb;
    cb.probe = &probe;
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    world_->contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(), [](const Collider* a, const Collider* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    return {cb.found.begin(), cb.found.end()};
}

namespace {

// The broadphase leaves whose boxes meet a box, as a contact test visits them.
struct LeafCollector final : btBroadphaseAabbCallback {
    std::vector<const btDbvtProxy*> leaves;
    bool process(const btBroadphaseProxy* proxy) override {
        leaves.push_back(static_cast<const btDbvtProxy*>(proxy));
        return true;
    }
};

}  // namespace

std::vector<std::vector<Ref<Collider>>> PhysicsWorld::OverlapSpheres(
    std::span<const Physics::Sphere> spheres, int layerMask, bool hitTriggers,
    const std::function<bool(const Collider&)>& leaveOut) {
    Sync();
    std::vector<std::vector<Ref<Collider>>> out(spheres.size());
    if (spheres.empty()) return out;
    // One broadphase walk for the box round every sphere; each sphere then tests the leaves
    // its own box meets (the very leaves its own walk would find), the way contactTest does.
    std::vector<btSphereShape> shapes;
    shapes.reserve(spheres.size());
    std::vector<btDbvtVolume> boxes;
    boxes.reserve(spheres.size());
    btVector3 allLo, allHi;
    for (std::size_t i = 0; i < spheres.size(); ++i) {
        shapes.emplace_back(std::max(spheres[i].radius, 1e-4f));
        btVector3 lo, hi;
        shapes.back().getAabb(ToBt(spheres[i].center, Quaternion::identity), lo, hi);
        boxes.push_back(btDbvtVolume::FromMM(lo, hi));
        if (i == 0) {
            allLo = lo;
            allHi = hi;
        } else {
            allLo.setMin(lo);
            allHi.setMax(hi);
        }
    }
    LeafCollector candidates;
    broadphase_->aabbTest(allLo, allHi, candidates);
    if (leaveOut) {
        std::erase_if(candidates.leaves, [&leaveOut](const btDbvtProxy* leaf) {
            const PhysicsProxy* p = ProxyOf(static_cast<const btCollisionObject*>(leaf->m_clientObject));
            return p && p->kind != PhysicsProxy::Kind::Body && !p->body && p->collider && leaveOut(*p->collider);
        });
    }
    // Meshes with no triangle near any sphere are passed over by every sphere (most meshes
    // near a stream of particles are buildings whose walls the particles never reach).
    std::vector<char> bare(candidates.leaves.size(), 0);
    if (quickMeshes_ && spheres.size() > 1) {
        for (std::size_t j = 0; j < candidates.leaves.size(); ++j) {
            const auto* other = static_cast<const btCollisionObject*>(candidates.leaves[j]->m_clientObject);
            if (SphereMeshTest::Handles(*other->getCollisionShape()))
                bare[j] = !SphereMeshTest::AnyTriangleNear(*other, allLo, allHi);
        }
    }
    for (std::size_t i = 0; i < spheres.size(); ++i) {
        btCollisionObject probe;
        probe.setCollisionShape(&shapes[i]);
        probe.setWorldTransform(ToBt(spheres[i].center, Quaternion::identity));
        OverlapCollector cb;
        cb.probe = &probe;
        cb.mask = layerMask;
        cb.triggers = hitTriggers;
        for (std::size_t j = 0; j < candidates.leaves.size(); ++j) {
            const btDbvtProxy* leaf = candidates.leaves[j];
            if (bare[j] || !Intersect(leaf->leaf->volume, boxes[i])) continue;
            auto* other = static_cast<btCollisionObject*>(leaf->m_clientObject);
            if (!cb.needsCollision(other->getBroadphaseHandle())) continue;
            if (quickMeshes_ && SphereMeshTest::Handles(*other->getCollisionShape())) {
                SphereMeshTest(probe, *other, *dispatcher_, cb).Run();
                continue;
            }
            world_->contactPairTest(&probe, other, cb);
        }
        std::sort(cb.found.begin(), cb.found.end(), [](const Collider* a, const Collider* b) {
            return a->GetInstanceID() < b->GetInstanceID();
        });
        cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
        out[i].assign(cb.found.begin(), cb.found.end());
    }
    return out;
}

// ---- character controller sweeps -----------------------------------------------------------

namespace {

// Broadphase test of a controller's sweeps and overlaps: solid standalone colliders it may
// hit, and bodies (their colliders are checked one by one), dynamic ones when asked.
bool ControllerMayMeet(const PhysicsWorld& world, const CharacterController& cc,
                       const btBroadphaseProxy* proxy, bool dynamicBodies) {
    const PhysicsProxy* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!p || p->kind == PhysicsProxy::Kind::Trigger) return false;
    if (p->kind == PhysicsProxy::Kind::Body) return dynamicBodies || !p->dynamic;
    return p->collider && world.ControllerMayHit(cc, *p->collider);
}

struct ControllerSweep final : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld* world = nullptr;
    const CharacterController* cc = nullptr;
    btVector3 dir;
    std::optional<PhysicsWorld::ControllerHit> best;
    float nearest = 1.f;  // fraction of the best hit so far
    bool tied = false;    // another collider met at exactly the best hit's fraction
    float length = 0.f;
    float yieldWithin = 0.f;  // metres

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ControllerMayMeet(*world, *cc, proxy, true);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderHit(r.m_hitCollisionObject, index);
        if (!c || !world->ControllerMayHit(*cc, *c)) return m_closestHitFraction;
        if (r.m_hitFraction >= nearest) {
            // The first met keeps a tie, so which collider that is hangs on Bullet's order.
            if (best && r.m_hitFraction == nearest && c != best->collider) tied = true;
            return m_closestHitFraction;
        }
        // A dynamic body already closer than half the skin is the step's to push out; it
        // does not hold the controller where it is.
        if (ProxyOf(r.m_hitCollisionObject)->dynamic && r.m_hitFraction * length < yieldWithin)
            return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        if (n.dot(dir) > 0) n = -n;
        nearest = r.m_hitFraction;
        tied = false;
        // Just past the nearest, so a hit at exactly the same fraction still reaches us (and
        // is turned away above).
        m_closestHitFraction = std::nextafter(nearest, 2.f);
        best = PhysicsWorld::ControllerHit{r.m_hitFraction * length, FromBt(r.m_hitPointLocal),
                                           FromBt(n).normalized(), c};
        return m_closestHitFraction;
    }
};

// The deepest overlap of a probe with what a controller may hit.
struct ControllerOverlap final : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld* world = nullptr;
    const CharacterController* cc = nullptr;
    const btCollisionObject* probe = nullptr;
    float depth = 0.f;
    Vector3 push;  // unit, out of the deepest overlap
    const Collider* deepest = nullptr;
    bool tied = false;  // another collider overlaps exactly as deep

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Dynamic bodies never push a controller; the step pushes them out of it instead.
        return ControllerMayMeet(*world, *cc, proxy, false);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        Collider* c = ColliderHit(other->getCollisionObject(), probeFirst ? index1 : index0);
        if (!c || !world->ControllerMayHit(*cc, *c)) return 0;
        const float d = -cp.getDistance();
        if (d <= depth) {
            if (d == depth && depth > 0.f && c != deepest) tied = true;
            return 0;
        }
        // Bullet's normal points from the second object towards the first.
        depth = d;
        deepest = c;
        tied = false;
        push = FromBt(cp.m_normalWorldOnB) * (probeFirst ? 1.f : -1.f);
        return 0;
    }
};

// The first hit of a ray on one collider.
struct SurfaceRay final : btCollisionWorld::RayResultCallback {
    const Collider* surface = nullptr;
    std::optional<Vector3> normal;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsProxy* p =
            ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return p && (p->collider == surface || (p->kind == PhysicsProxy::Kind::Body && p->body &&
                                                PhysicsAccess::Of(*surface).body == p->body));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (ColliderHit(r.m_collisionObject, index) != surface) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
        normal = FromBt(n).normalized();
        return r.m_hitFraction;
    }
};

}  // namespace

bool PhysicsWorld::ControllerMayHit(const CharacterController& cc, const Collider& other) const {
    if (&other == &cc || other.isTrigger()) return false;
    if (other.transform()->IsChildOf(cc.transform())) return false;  // rides with it
    const auto& rt = PhysicsAccess::Of(other);
    const Rigidbody* body = rt.body ? rt.body : rt.proxy.body;
    if (body && !body->detectCollisions()) return false;
    return MayTouch(cc, other);
}

void PhysicsWorld::ControllerTrail::Add(Vector3 a, Vector3 b) {
    const Vector3 boxLo = Vector3::Min(a, b), boxHi = Vector3::Max(a, b);
    lo = any ? Vector3::Min(lo, boxLo) : boxLo;
    hi = any ? Vector3::Max(hi, boxHi) : boxHi;
    any = true;
}

namespace {

// Widens a trail by a shape's box at `centre`, as the broadphase is asked for it.
void AddShapeBox(PhysicsWorld::ControllerTrail* trail, const btCollisionShape& shape,
                 Vector3 centre) {
    if (!trail) return;
    btVector3 lo, hi;
    shape.getAabb(ToBt(centre, Quaternion::identity), lo, hi);
    trail->Add(FromBt(lo), FromBt(hi));
}

}  // namespace

std::optional<PhysicsWorld::ControllerHit> PhysicsWorld::SweepController(
    const CharacterController& cc, Vector3 centre, Vector3 dir, float distance,
    ControllerTrail* trail) {
    const auto* shape = dynamic_cast<const btConvexShape*>(PhysicsAccess::Of(cc).shape);
    if (!shape || !(distance > 0.f)) return std::nullopt;
    AddShapeBox(trail, *shape, centre);
    AddShapeBox(trail, *shape, centre + dir * distance);
    ControllerSweep cb;
    cb.world = this;
    cb.cc = &cc;
    cb.dir = ToBt(dir);
    cb.length = distance;
    cb.yieldWithin = 0.5f * std::max(0.f, cc.skinWidth);
    world_->convexSweepTest(shape, ToBt(centre, Quaternion::identity),
                            ToBt(centre + dir * distance, Quaternion::identity), cb, 0.f);
    if (trail && cb.tied) trail->tied = true;
    return cb.best;
}

Vector3 PhysicsWorld::ControllerPushOut(const CharacterController& cc, Vector3 centre,
                                        ControllerTrail* trail) {
    auto* shape = PhysicsAccess::Of(cc).shape;
    if (!shape) return Vector3::zero;
    constexpr int kPasses = 4;
    constexpr float kClear = 1e-3f;  // metres past the overlap
    Vector3 total;
    for (int pass = 0; pass < kPasses; ++pass) {
        btCollisionObject probe;
        probe.setCollisionShape(shape);
        probe.setWorldTransform(ToBt(centre + total, Quaternion::identity));
        ControllerOverlap cb;
        cb.world = this;
        cb.cc = &cc;
        cb.probe = &probe;
        AddShapeBox(trail, *shape, centre + total);
        world_->contactTest(&probe, cb);
        if (trail && cb.tied) trail->tied = true;
        if (cb.depth <= 1e-4f) break;
        total += cb.push * (cb.depth + kClear);
    }
    return total;
}

std::optional<Vector3> PhysicsWorld::SurfaceNormalBelow(const Collider& surface, Vector3 point,
                                                        Vector3 centre, ControllerTrail* trail) {
    constexpr float kInward = 0.01f;  // metres past an edge, away from the capsule's axis
    constexpr float kAbove = 0.05f;
    Vector3 out = point - centre;
    out.y = 0;
    const Vector3 origin = point + out.normalized() * kInward + Vector3::up * kAbove;
    SurfaceRay cb;
    cb.surface = &surface;
    const Vector3 end = origin + Vector3::down * (2 * kAbove);
    if (trail) trail->Add(origin, end);
    world_->rayTest(ToBt(origin), ToBt(end), cb);
    return cb.normal;
}

namespace {

// Bullet's frame, without the padding lanes.
void PrintFrame(const btTransform& t, std::vector<std::uint64_t>& out) {
    const btMatrix3x3& m = t.getBasis();
    const btVector3& o = t.getOrigin();
    const float f[12] = {m[0].x(), m[0].y(), m[0].z(), m[1].x(), m[1].y(), m[1].z(),
                         m[2].x(), m[2].y(), m[2].z(), o.x(),    o.y(),    o.z()};
    for (int i = 0; i < 12; i += 2) {
        out.push_back(std::uint64_t{std::bit_cast<std::uint32_t>(f[i])} << 32 |
                      std::bit_cast<std::uint32_t>(f[i + 1]));
    }
}

std::uint64_t Word(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// Room left round a trail's box: the queries' own boxes lie inside it, so a proxy that could
// have been among their candidates surely meets the widened one.
constexpr float kPrintMargin = 0.05f;  // metres

}  // namespace

void PhysicsWorld::ControllerPrint(const CharacterController& cc, const ControllerTrail& trail,
                                   std::vector<std::uint64_t>& out) const {
    out.clear();
    if (!trail.any) return;
    LeafCollector leaves;
    const Vector3 margin = Vector3::one * kPrintMargin;
    broadphase_->aabbTest(ToBt(trail.lo - margin), ToBt(trail.hi + margin), leaves);
    std::sort(leaves.leaves.begin(), leaves.leaves.end(),
              [](const btDbvtProxy* a, const btDbvtProxy* b) { return a->m_uniqueId < b->m_uniqueId; });
    for (const btDbvtProxy* leaf : leaves.leaves) {
        const auto* obj = static_cast<const btCollisionObject*>(leaf->m_clientObject);
        const PhysicsProxy* p = ProxyOf(obj);
        // Triggers are never swept, overlapped or cast against by a controller.
        if (p && p->kind == PhysicsProxy::Kind::Trigger) continue;
        out.push_back(static_cast<std::uint64_t>(leaf->m_uniqueId));
        out.push_back(Word(obj));
        out.push_back(Word(obj->getCollisionShape()));
        out.push_back(std::uint64_t{static_cast<std::uint32_t>(leaf->m_collisionFilterGroup)} << 32 |
                      static_cast<std::uint32_t>(leaf->m_collisionFilterMask));
        out.push_back(static_cast<std::uint32_t>(obj->getCollisionFlags()));
        PrintFrame(obj->getWorldTransform(), out);
        const float box[6] = {leaf->m_aabbMin.x(), leaf->m_aabbMin.y(), leaf->m_aabbMin.z(),
                              leaf->m_aabbMax.x(), leaf->m_aabbMax.y(), leaf->m_aabbMax.z()};
        for (int i = 0; i < 6; i += 2) {
            out.push_back(std::uint64_t{std::bit_cast<std::uint32_t>(box[i])} << 32 |
                          std::bit_cast<std::uint32_t>(box[i + 1]));
        }
        if (!p) {
            out.push_back(~0ull);
            continue;
        }
        out.push_back(static_cast<std::uint64_t>(p->kind) << 8 | (p->dynamic ? 1u : 0u));
        out.push_back(Word(p->collider));
        out.push_back(Word(p->body));
        const auto mayHit = [&](const Collider& c) {
            out.push_back(c.GetInstanceID() << 1 | (ControllerMayHit(cc, c) ? 1u : 0u));
        };
        if (p->kind != PhysicsProxy::Kind::Body) {
            if (p->collider) mayHit(*p->collider);
            continue;
        }
        if (!p->body) continue;
        out.push_back(p->body->GetInstanceID());
        const auto& children = PhysicsAccess::Of(*p->body).children;
        out.push_back(children.size());
        for (const Collider* c : children) mayHit(*c);
        if (const auto* compound = dynamic_cast<const btCompoundShape*>(obj->getCollisionShape())) {
            out.push_back(static_cast<std::uint64_t>(compound->getNumChildShapes()));
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                out.push_back(Word(compound->getChildShape(i)));
                PrintFrame(compound->getChildTransform(i), out);
            }
        }
    }
}
