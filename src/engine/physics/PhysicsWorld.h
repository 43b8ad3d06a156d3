#pragma once

// The physics of one engine context, on Bullet: owns every Bullet object (bodies, shapes,
// standalone colliders, joints), runs in the fixed step and answers the queries. Reached
// through Engine::Get().Service<PhysicsWorld>() (or PhysicsWorld::Get()); game code uses the
// Physics facade and the components instead.
//
// One fixed step: bring Bullet up to date with the scene (attachments, shapes, moved
// transforms, joints), integrate gravity, forces, drag and spring joints, step Bullet once by
// the fixed step, write the moved bodies' poses back (parents first), let go of joints pulled
// past their break force, then send contact and trigger callbacks in a stable order: pairs
// sorted by the colliders' creation order, Exit/Enter/Stay per pair; then the joint breaks,
// in the joints' creation order.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

class btTransform;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionObject;
class btCollisionShape;
struct btOverlapFilterCallback;
class CharacterController;
class Collider;
class GameObject;
class Transform;
class Joint;
class Rigidbody;
struct PhysicsProxy;

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current context's world, made on first use.
    static PhysicsWorld& Get();
    // The current context's world, or null when nothing made one (teardown paths use this).
    static PhysicsWorld* Find();

    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 g);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool on) { queriesHitTriggers_ = on; }

    // The collision matrix: every pair of the 32 layers collides until told otherwise.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool LayersCollide(int layerA, int layerB) const;
    void IgnoreCollision(const Collider& a, const Collider& b, bool ignore);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
    // Layers and per-pair ignores both allow the two to touch.
    bool MayTouch(const Collider& a, const Collider& b) const;

    void FixedStep(float dt) override;
    // Brings Bullet up to date with the scene; every step and query starts with it.
    void Sync();
    // A character controller just wrote its own transform, after a sync that left the world
    // at `before` (Transform::latestVersion()): when that was the only write, only what lies
    // below it is placed and the world counts as in sync, so the next controller's move does
    // not visit every collider again.
    void ControllerMoved(const Transform& t, std::uint64_t before);
    // A character controller's move ended where it stands, to the bit (a player standing
    // still, pressed to the ground): instead of writing its transform again, wakes what that
    // write would have woken, the dynamic bodies around the colliders and kinematic bodies
    // at or below it. False when the write would have done more than that (a static or
    // dynamic one below, a kinematic body off its transform's pose, the world out of sync):
    // the controller then writes as before.
    bool ControllerStill(const Transform& t);
    // A writer (a navigation agent standing still) would have written `t` with the pose it
    // already holds, to the bit, and left it alone instead. The next sync places what lies
    // at or below `t` as if it had been written (static boxes refreshed, bodies put back on
    // their transforms, the bodies around woken), in the order a written one would be, so
    // the physics goes exactly as with the write, while everything else kept against the
    // transform's version keeps its work.
    void StoodStill(const Transform& t);

    // Queries (the Physics facade documents them). `direction` need not be unit length.
    // `skipped`: a body whose own colliders the ray passes through.
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                       int layerMask, bool hitTriggers,
                                       const Rigidbody* skipped = nullptr);
    // `outside`: only hits whose transform (RaycastHit::transform) is not in that tree count.
    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                      int layerMask, bool hitTriggers,
                                      const Rigidbody* skipped = nullptr,
                                      const Transform* outside = nullptr);
    std::vector<RaycastHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                          float maxDistance, int layerMask, bool hitTriggers);
    std::vector<Ref<Collider>> OverlapSphere(Vector3 center, float radius, int layerMask,
                                             bool hitTriggers);
    std::vector<std::vector<Ref<Collider>>> OverlapSpheres(
        std::span<const Physics::Sphere> spheres, int layerMask, bool hitTriggers,
        const std::function<bool(const Collider&)>& leaveOut = {});

    // Shortcuts that change no result, on by default: an awake object whose pose and shape are
    // as they were when its broadphase box was last worked out keeps that box in the step,
    // a moved proxy skips the search of the broadphase's fixed set when that search could add
    // no pair (nothing near it there passes the pair filter without being paired already),
    // sphere overlaps test triangle meshes triangle by triangle themselves (and pass over
    // meshes with no triangle near any sphere), short nearest-hit rays find their candidates
    // by box, a controller making the move it made last against an unchanged world
    // answers from that move, a convex shape or compound body over a triangle mesh with
    // no point kept and no triangle near is left alone by the narrow phase, and a full sync
    // after a few dozen writes visits only the colliders below them. Off, every awake box is
    // worked out again, every moved proxy searches both sets, every overlap goes through
    // Bullet's pair test, every ray through Bullet's ray test, every move is made, every mesh
    // pair walks the mesh and every full sync goes through every collider.
    void SetShortcuts(bool on);
    int keptBoxes() const;  // boxes kept in the last step
    long sparedSearches() const;  // fixed-set searches spared since the world was made
    // Steps of convex-against-mesh pairs left alone because no triangle was near, so far.
    long quietMeshPairs() const;
    long scansSpared() const { return scansSpared_; }  // full syncs that skipped the collider pass
    // A digest of what Bullet holds, in its own order: each object's frame and activation (and
    // the time it has rested), each body's velocities and interpolated frame, each proxy's
    // box, tree leaf and stage, the order of the stage lists and of the pair cache, and where
    // the pair cache's clean-up stands. Two runs that should leave Bullet alike compare these.
    std::uint64_t Digest() const;

    // What is in the Bullet world now: bodies, and colliders with objects of their own.
    int bodyCount() const;
    int standaloneCount() const;
    // Whether Bullet holds the body as a compound of its colliders: not for one collider at
    // its centre of mass (Bullet gets that collider's shape), nor for a body with none.
    bool ShapedAsCompound(const Rigidbody& b);
    // The registered colliders and bodies on `t` and below it, in the order the sync visits
    // them (what a move of `t` can carry along).
    std::pair<std::vector<Collider*>, std::vector<Rigidbody*>> PhysicsBelow(const Transform& t) {
        const Below& b = BelowOf(t);
        return {b.colliders, b.bodies};
    }
    // Touching pairs kept from the last step: only those where a side hears contacts.
    int touchingPairCount() const { return static_cast<int>(touching_.size()); }

    // A pair of colliders touching (or overlapping, for triggers) in the last step, kept
    // only when a side hears contacts (GameObject::HearsContacts); `a` has the lower
    // instance id. Points are seen from `a`: normals point towards it. The colliders are
    // plain pointers, nulled when a collider is destroyed (ForgetCollider), so a pair kept
    // from the last step never reaches a freed one; the ids stay for the ordering.
    struct TouchingPoint {
        Vector3 point, normal;
        float separation = 0.f;
    };
    struct TouchingPair {
        std::uint64_t idA = 0, idB = 0;
        bool trigger = false;
        bool hearsA = false, hearsB = false;  // that side has a listener
        Collider* a = nullptr;
        Collider* b = nullptr;
        std::vector<TouchingPoint> points;
        Vector3 impulseOnA;
        Vector3 velocityA, velocityB;  // at the first point, before the step
    };

    // The Bullet world, for the physics sources only.
    btDiscreteDynamicsWorld& bullet() { return *world_; }

    // For CharacterController::Move: its capsule swept from `centre` along unit `dir`, against
    // the solid colliders its layer collides with (not its own object's or children's).
    struct ControllerHit {
        float distance = 0.f;  // how far the capsule went before touching
        Vector3 point;         // on the collider
        Vector3 normal;        // unit, facing against `dir`
        Collider* collider = nullptr;
    };
    // What a controller's move read of the world: the box round every sweep, overlap and ray
    // it made, and whether an answer there hung on the order Bullet met candidates in (two
    // colliders at the very same distance or depth), which a kept answer could not repeat.
    struct ControllerTrail {
        Vector3 lo, hi;
        bool any = false;
        bool tied = false;
        void Add(Vector3 a, Vector3 b);  // the box with corners a and b
    };
    // The three take an optional trail to widen by what they read.
    std::optional<ControllerHit> SweepController(const CharacterController& cc, Vector3 centre,
                                                 Vector3 dir, float distance,
                                                 ControllerTrail* trail = nullptr);
    // The smallest move that takes the capsule at `centre` out of what it overlaps.
    Vector3 ControllerPushOut(const CharacterController& cc, Vector3 centre,
                              ControllerTrail* trail = nullptr);
    // The face of `surface` just under a point the capsule touched (edges read as the face
    // beyond them, away from the capsule's axis); nothing when no face is there.
    std::optional<Vector3> SurfaceNormalBelow(const Collider& surface, Vector3 point,
                                              Vector3 centre, ControllerTrail* trail = nullptr);
    bool ControllerMayHit(const CharacterController& cc, const Collider& other) const;
    // Everything in a trail's box that a controller's queries read, written out as words:
    // each solid proxy there (by its unique id, in id order) with its frame, box, shape,
    // filters and kind, the parts of a compound, and for each collider whether `cc` may hit
    // it. The same words from the same box: the same queries there give the same answers.
    void ControllerPrint(const CharacterController& cc, const ControllerTrail& trail,
                         std::vector<std::uint64_t>& out) const;
    bool shortcuts() const { return quickMeshes_; }  // SetShortcuts

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;
    friend struct PhysicsFilter;
    friend struct FastBodySweep;

    // Registry; components call these from their lifecycle callbacks.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ReattachCollider(Collider& c);
    void ColliderShapeChanged(Collider& c);
    void ForgetCollider(const Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void RebuildBody(Rigidbody& b);
    void RefilterBody(Rigidbody& b);
    void HierarchyChanged(GameObject& go);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);

    // Sync, in order.
    void SyncAttachments();
    void SyncColliders();
    // The same pass over only the colliders below `written`, every transform written since
    // the last sync: the others are in step (each sync leaves every collider so).
    void SyncCollidersBelow(const std::vector<const Transform*>& written);
    void SyncBodies();
    void SyncBodyPoses();
    // `layersKept`: no object changed layer since the last full sync, so every collider's
    // recorded layer is still its object's and need not be read.
    void SyncCollider(Collider& c, bool layersKept = false);
    void SyncBodyPose(Rigidbody& b);
    // Whether the sync has anything to do for it: its transform written since it was last
    // placed, or a shape, filter, move or place asked for.
    static bool ColliderPending(const Collider& c);
    static bool BodyPending(const Rigidbody& b);
    bool StillKinematic(const Rigidbody& b, const btTransform& frame) const;
    // Colliders and bodies at or below a transform, in the order the full sync visits them.
    struct Below {
        std::vector<Collider*> colliders;
        std::vector<Rigidbody*> bodies;
        std::vector<int> colliderPlaces;  // the colliders' places in colliders_
    };
    const Below& BelowOf(const Transform& t);
    // Places what lies below `t` after only `t` (or something below it) was written; false
    // when that needs a body rebuilt, which only the full sync does.
    bool SyncBelow(const Transform& t);
    // Places what lies below the transforms written since the last sync, when there were
    // only a few writes, all known (Transform::WrittenSince); false when a full sync is due.
    bool SyncWritten();
    Rigidbody* FindBodyFor(const Collider& c) const;
    void Detach(Collider& c);
    void AddStandalone(Collider& c, Rigidbody* rider);
    void RemoveStandalone(Collider& c);
    void RefreshShape(Collider& c);
    void BuildBody(Rigidbody& b);
    void PlaceStandalone(Collider& c);
    void PlaceChild(Collider& c);
    void WakeAround(const btCollisionObject& obj);

    // Joints (PhysicsWorldJoints.cpp).
    void SyncJoints();
    void BuildJoint(Joint& j);
    void DropConstraint(Joint& j);
    void DropJointsOf(const Rigidbody& b);
    void PullSprings(float dt);
    void ClearJointFeedback();
    void CheckJointBreaks();
    void SendJointBreaks();

    // Step.
    void Integrate(float dt);
    void StopFastBodies();
    void WriteBack();
    void CollectPairs(std::vector<TouchingPair>& out) const;
    Vector3 VelocityAt(const PhysicsProxy& p, Vector3 point) const;
    void DispatchContacts();

    // Filtering, shared by the broadphase, compounds and queries.
    bool ProxiesMayPair(const PhysicsProxy& a, const PhysicsProxy& b) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    // Held by a body that lost its only collider until the body is rebuilt.
    std::unique_ptr<btCollisionShape> placeholder_;

    std::vector<Collider*> colliders_;  // registered, in registration order
    std::vector<Rigidbody*> bodies_;    // registered; write-back order (parents first)
    std::vector<Joint*> joints_;        // registered, in registration order
    std::vector<btCollisionObject*> newObjects_;  // added in this sync, boxes not yet refreshed
    struct JointBreak {
        Ref<Joint> joint;
        float force;
    };
    std::vector<JointBreak> breaks_;  // found in this step, sent after the contacts
    std::vector<TouchingPair> touching_;  // this step's pairs
    std::vector<TouchingPair> previous_;  // the last step's, while they are dispatched
    std::array<std::uint32_t, 32> layerMatrix_;
    std::set<std::pair<std::uint64_t, std::uint64_t>> ignoredPairs_;
    Vector3 gravity_{0.f, -9.81f, 0.f};
    bool queriesHitTriggers_ = true;
    std::uint64_t syncedTransforms_ = 0;  // Transform::latestVersion() at the last sync
    std::uint64_t syncedLayers_ = 0;      // GameObject::layerChanges() at the last sync
    bool dirty_ = true;                   // something besides a transform changed
    bool stoodStill_ = false;             // StoodStill asked for places since the last sync
    bool attachDirty_ = false;
    bool orderDirty_ = false;
    bool dispatching_ = false;
    // What the sync after a step has to place: colliders riding on a body (triggers,
    // controllers) and bodies below other objects (kinematic children of moving bodies).
    int riders_ = 0;
    bool nestedBodies_ = false;
    // What lies below the transforms the last moves and write-backs touched; dropped whenever
    // colliders or bodies come or go or any transform gets a new parent.
    std::unordered_map<const Transform*, Below> below_;
    // Where each registered collider and body sits (its place in colliders_ and bodies_), so
    // a transform's list comes from a walk of its branch, not a pass over every collider.
    // Every ancestor of one is listed too (`listed`), with lists of its own or none.
    struct Held {
        std::vector<int> colliders;
        std::vector<int> bodies;
        bool listed = false;
    };
    std::unordered_map<const Transform*, Held> held_;
    std::uint64_t membership_ = 0;       // bumped when colliders_ or bodies_ change
    std::uint64_t belowMembership_ = 0;  // membership_ when below_ was started
    std::uint64_t belowHierarchy_ = 0;   // Transform::hierarchyChanges() then
    std::vector<const Transform*> written_;  // bodies the last write-back moved
    // The dynamic bodies in Bullet, the only objects a move can wake (WakeAround): a world
    // of walking people moves hundreds of kinematic bones a step past a handful of these.
    // Rebuilt when a body is built, removed or switches between kinematic and dynamic.
    std::vector<btCollisionObject*> loose_;
    bool looseDirty_ = true;
    bool rebuildAsked_ = false;  // a collider marked its body for rebuilding (SyncWritten)
    // Fixed steps begun; standalone colliders are stamped with it when placed (placedStep).
    std::uint64_t steps_ = 0;
    bool quickMeshes_ = true;  // SetShortcuts
    std::vector<const Transform*> writeLog_;  // Sync's scratch: the writes since the last sync
    std::vector<int> writtenPlaces_;          // and the colliders below them
    long scansSpared_ = 0;                    // full syncs that visited only those
    std::uint64_t syncedHierarchy_ = 0;       // Transform::hierarchyChanges() at the last full sync
};
