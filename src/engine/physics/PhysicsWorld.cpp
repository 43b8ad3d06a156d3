#include "engine/physics/PhysicsWorld.h"

// Sections: Bullet set-up and filters; layers and ignored pairs; registry; the fixed step.
// Sync lives in PhysicsWorldSync.cpp, contacts in PhysicsWorldContacts.cpp, queries in
// PhysicsWorldQueries.cpp, joints in PhysicsWorldJoints.cpp.

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <LinearMath/btPoolAllocator.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsAccess.h"
#include "engine/physics/Rigidbody.h"

// ---- Bullet set-up and filters ------------------------------------------------------------

namespace {

const Collider* ColliderOfShape(const btCollisionShape* s) {
    return s ? static_cast<const Collider*>(s->getUserPointer()) : nullptr;
}

// The collider behind one side of a narrow-phase pair: compound children and standalone
// shapes carry it on the shape; triangles of a mesh only on their object.
const Collider* ColliderOfWrapper(const btCollisionObjectWrapper* w) {
    if (const Collider* c = ColliderOfShape(w->getCollisionShape())) return c;
    const auto* proxy = static_cast<const PhysicsProxy*>(w->getCollisionObject()->getUserPointer());
    return proxy ? proxy->collider : nullptr;
}

// Child shapes of compounds: layers and ignored pairs per collider.
bool ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
    const Collider* ca = ColliderOfShape(a);
    const Collider* cb = ColliderOfShape(b);
    if (!ca || !cb) return true;
    const PhysicsWorld* w = PhysicsWorld::Find();
    return !w || w->MayTouch(*ca, *cb);
}

// Friction and bounce of each new contact point, combined from the two materials.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    const Collider* a = ColliderOfWrapper(w0);
    const Collider* b = ColliderOfWrapper(w1);
    if (!a || !b) return false;
    const PhysicMaterial& ma = a->material();
    const PhysicMaterial& mb = b->material();
    cp.m_combinedFriction = PhysicMaterial::Combine(
        ma.dynamicFriction, mb.dynamicFriction, std::max(ma.frictionCombine, mb.frictionCombine));
    cp.m_combinedRestitution = PhysicMaterial::Combine(
        ma.bounciness, mb.bounciness, std::max(ma.bounceCombine, mb.bounceCombine));
    return true;
}

// Whether pairs over triangle meshes may be left alone, and how many have been.
struct QuietTally {
    bool on = true;  // SetShortcuts
    long left = 0;   // pair steps left alone so far
};

// Makes the pair algorithm `A` in Bullet's pool.
template <class A>
struct QuietMaker final : btCollisionAlgorithmCreateFunc {
    QuietTally* tally = nullptr;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* w0,
                                                   const btCollisionObjectWrapper* w1) override {
        void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(A));
        return new (mem) A(ci, w0, w1, m_swapped, *tally);
    }
};

// A convex shape against a triangle mesh (a car's wheel zone, a body or one of a compound's
// parts over the city's ground meshes) with no contact points kept. Bullet walks the mesh's
// tree for the triangles near the convex shape's box each step; a box that meets no triangle
// leaves the pair as it was (no points to add, none to refresh). So the pair remembers a
// roomier box, in the mesh's own frame, that met no triangle when walked once: while the
// shape's box stays inside it, the walk would find nothing (the tree reports a triangle for a
// box only if it reports it for every box around it), and the step leaves the pair alone.
class QuietMeshAlgorithm final : public btConvexConcaveCollisionAlgorithm {
    friend class QuietCompoundAlgorithm;

public:
    QuietMeshAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                       const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                       bool swapped, QuietTally& tally)
        : btConvexConcaveCollisionAlgorithm(ci, w0, w1, swapped), swapped_(swapped), tally_(tally) {}

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo& info, btManifoldResult* out) override {
        if (NothingNear(swapped_ ? *w1 : *w0, swapped_ ? *w0 : *w1, *out)) {
            ++tally_.left;
            return;
        }
        btConvexConcaveCollisionAlgorithm::processCollision(w0, w1, info, out);
    }

private:
    // How far around the shape's box the quiet box reaches (metres), and the steps a pair
    // whose surroundings held triangles waits before looking again.
    static constexpr float kRoom = 0.75f;
    static constexpr int kWait = 8;

    struct NoTriangles final : btTriangleCallback {
        bool met = false;
        void processTriangle(btVector3*, int, int) override { met = true; }
    };

    bool NothingNear(const btCollisionObjectWrapper& convex, const btCollisionObjectWrapper& mesh,
                     const btManifoldResult& out) {
        // A pair's first look is always Bullet's own (a query's pairs never get a second).
        if (!tally_.on || calls_++ == 0) return false;
        if (!manifold_) {
            btManifoldArray manifolds;
            getAllContactManifolds(manifolds);
            if (manifolds.size() != 1) return false;
            manifold_ = manifolds[0];
        }
        if (manifold_->getNumContacts() != 0) return false;
        const btCollisionShape* meshShape = mesh.getCollisionShape();
        if (meshShape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE ||
            !convex.getCollisionShape()->isConvex())
            return false;
        const auto* concave = static_cast<const btConcaveShape*>(meshShape);
        btVector3 lo, hi;
        BoxInMesh(convex, mesh, *concave, out, lo, hi);
        const float spare = Spare(convex, mesh);
        if (KeptQuiet(*concave, lo, hi, spare)) return true;
        quietShape_ = nullptr;
        const btVector3 scaling = concave->getLocalScaling();
        if (wait_ > 0) {
            --wait_;
            return false;
        }
        const btVector3 room(kRoom, kRoom, kRoom);
        NoTriangles probe;
        concave->processAllTriangles(&probe, lo - room, hi + room);
        if (probe.met) {
            wait_ = kWait;
            return false;
        }
        quietShape_ = meshShape;
        for (int i = 0; i < 3; ++i) {
            quietLo_[i] = lo[i] - kRoom;
            quietHi_[i] = hi[i] + kRoom;
            scaling_[i] = scaling[i];
        }
        return Inside(lo, hi, spare);
    }

    // What the step would find for the pair now, without looking further: true when its
    // points are none and its shape's box lies in the quiet box kept.
    bool Quiet(const btCollisionObjectWrapper& convex, const btCollisionObjectWrapper& mesh,
               const btManifoldResult& out) const {
        if (!manifold_ || manifold_->getNumContacts() != 0 || !quietShape_) return false;
        const btCollisionShape* meshShape = mesh.getCollisionShape();
        if (meshShape != quietShape_ || !convex.getCollisionShape()->isConvex()) return false;
        const auto* concave = static_cast<const btConcaveShape*>(meshShape);
        btVector3 lo, hi;
        BoxInMesh(convex, mesh, *concave, out, lo, hi);
        return KeptQuiet(*concave, lo, hi, Spare(convex, mesh));
    }

    // Boxes worked out here and Bullet's own in its library may differ in the last bits, which
    // this covers many times over.
    static float Spare(const btCollisionObjectWrapper& one, const btCollisionObjectWrapper& other) {
        const btVector3& a = one.getWorldTransform().getOrigin();
        const btVector3& b = other.getWorldTransform().getOrigin();
        return 0.01f + 1e-5f * (std::fabs(a.x()) + std::fabs(a.y()) + std::fabs(a.z()) +
                                std::fabs(b.x()) + std::fabs(b.y()) + std::fabs(b.z()));
    }

    bool KeptQuiet(const btConcaveShape& mesh, const btVector3& lo, const btVector3& hi,
                   float spare) const {
        return quietShape_ == &mesh && SameScaling(mesh.getLocalScaling()) && Inside(lo, hi, spare);
    }

    // The box Bullet's walk would use: the convex shape's box in the mesh's frame, grown by the
    // mesh's margin. A sphere's box turns with nothing, so only its centre is carried over.
    static void BoxInMesh(const btCollisionObjectWrapper& convex, const btCollisionObjectWrapper& mesh,
                          const btConcaveShape& concave, const btManifoldResult& out, btVector3& lo,
                          btVector3& hi) {
        const btTransform& m = mesh.getWorldTransform();
        const btTransform& c = convex.getWorldTransform();
        const btCollisionShape& shape = *convex.getCollisionShape();
        btScalar grow = concave.getMargin() + out.m_closestPointDistanceThreshold;
        if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            const btVector3 d = c.getOrigin() - m.getOrigin();
            const btMatrix3x3& r = m.getBasis();
            const btVector3 centre(r.tdotx(d), r.tdoty(d), r.tdotz(d));
            grow += static_cast<const btSphereShape&>(shape).getRadius();
            lo = centre;
            hi = centre;
        } else {
            shape.getAabb(m.inverse() * c, lo, hi);
        }
        lo -= btVector3(grow, grow, grow);
        hi += btVector3(grow, grow, grow);
    }

    bool SameScaling(const btVector3& s) const {
        return std::memcmp(scaling_, s.m_floats, sizeof scaling_) == 0;
    }

    // `lo`..`hi` lies within the quiet box, `spare` clear of its sides.
    bool Inside(const btVector3& lo, const btVector3& hi, float spare) const {
        for (int i = 0; i < 3; ++i) {
            if (!(lo[i] - spare >= quietLo_[i] && hi[i] + spare <= quietHi_[i])) return false;
        }
        return true;
    }

    const btPersistentManifold* manifold_ = nullptr;
    const btCollisionShape* quietShape_ = nullptr;  // null while no quiet box is kept
    float quietLo_[3] = {}, quietHi_[3] = {}, scaling_[3] = {};
    int calls_ = 0, wait_ = 0;
    bool swapped_;
    QuietTally& tally_;
};

// A compound body (a car) against a triangle mesh: Bullet refreshes each part's points, walks
// the parts near the mesh, lets each part's pair work (making it first if need be), and drops
// the pairs of parts gone from the mesh's box. When every part the parts' filter lets near the
// mesh has its pair already, sits well inside the mesh's box and has a quiet pair (see
// QuietMeshAlgorithm), and the filtered ones have none, that changes nothing and the step
// leaves the compound pair alone too.
class QuietCompoundAlgorithm final : public btCompoundCollisionAlgorithm {
public:
    QuietCompoundAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                           const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                           bool swapped, QuietTally& tally)
        : btCompoundCollisionAlgorithm(ci, w0, w1, swapped), tally_(tally) {}

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo& info, btManifoldResult* out) override {
        if (AllQuiet(m_isSwapped ? *w1 : *w0, m_isSwapped ? *w0 : *w1, *out)) {
            tally_.left += m_childCollisionAlgorithms.size();
            return;
        }
        btCompoundCollisionAlgorithm::processCollision(w0, w1, info, out);
    }

private:
    bool AllQuiet(const btCollisionObjectWrapper& body, const btCollisionObjectWrapper& mesh,
                  const btManifoldResult& out) {
        if (!tally_.on || out.m_closestPointDistanceThreshold != 0) return false;
        const btCollisionShape* meshShape = mesh.getCollisionShape();
        if (meshShape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE ||
            !body.getCollisionShape()->isCompound())
            return false;
        auto& compound = const_cast<btCompoundShape&>(
            static_cast<const btCompoundShape&>(*body.getCollisionShape()));
        const int n = compound.getNumChildShapes();
        if (n == 0 || compound.getUpdateRevision() != m_compoundShapeRevision ||
            m_childCollisionAlgorithms.size() != n || !compound.getDynamicAabbTree())
            return false;
        // The mesh's box as the parts' checks see it, and in the body's frame as the walk of
        // the body's parts does.
        btVector3 meshLo, meshHi, localLo, localHi;
        meshShape->getAabb(mesh.getWorldTransform(), meshLo, meshHi);
        meshShape->getAabb(body.getWorldTransform().inverse() * mesh.getWorldTransform(), localLo,
                           localHi);
        const float spare = 0.01f + 1e-5f * (MaxAbs(meshLo) + MaxAbs(meshHi) + MaxAbs(localLo) +
                                             MaxAbs(localHi) +
                                             MaxAbs(body.getWorldTransform().getOrigin()));
        const btCompoundShapeChild* children = compound.getChildList();
        // The part that kept the pair busy last time goes first.
        if (busyPart_ >= n) busyPart_ = 0;
        for (int k = 0; k < n; ++k) {
            const int i = (busyPart_ + k) % n;
            if (!PartQuiet(body, mesh, out, children[i], m_childCollisionAlgorithms[i], i,
                           localLo, localHi, meshLo, meshHi, spare)) {
                busyPart_ = i;
                return false;
            }
        }
        return true;
    }

    // Part `i` would do nothing in the step: the parts' filter keeps it from the mesh and it
    // has no pair, or it has its quiet pair and sits well inside the mesh's box both ways.
    static bool PartQuiet(const btCollisionObjectWrapper& body, const btCollisionObjectWrapper& mesh,
                          const btManifoldResult& out, const btCompoundShapeChild& child,
                          const btCollisionAlgorithm* pair, int i, const btVector3& localLo,
                          const btVector3& localHi, const btVector3& meshLo,
                          const btVector3& meshHi, float spare) {
        const btCollisionShape* part = child.m_childShape;
        const bool filtered = gCompoundChildShapePairCallback &&
                              !gCompoundChildShapePairCallback(mesh.getCollisionShape(), part);
        if (!pair) return filtered;
        if (filtered || typeid(*pair) != typeid(QuietMeshAlgorithm)) return false;
        const btDbvtNode* leaf = child.m_node;
        if (!leaf || !Overlap(leaf->volume.Mins(), leaf->volume.Maxs(), localLo, localHi, spare))
            return false;
        const btTransform world = body.getWorldTransform() * child.m_transform;
        btVector3 lo, hi;
        part->getAabb(world, lo, hi);
        if (!Overlap(lo, hi, meshLo, meshHi, spare)) return false;
        const btCollisionObjectWrapper partWrap(&body, part, body.getCollisionObject(), world, -1, i);
        return static_cast<const QuietMeshAlgorithm*>(pair)->Quiet(partWrap, mesh, out);
    }

    static float MaxAbs(const btVector3& v) {
        return std::max({std::fabs(v.x()), std::fabs(v.y()), std::fabs(v.z())});
    }

    // The two boxes overlap by more than `spare` along every axis.
    static bool Overlap(const btVector3& aLo, const btVector3& aHi, const btVector3& bLo,
                        const btVector3& bHi, float spare) {
        for (int i = 0; i < 3; ++i) {
            if (!(aLo[i] <= bHi[i] - spare && aHi[i] >= bLo[i] + spare)) return false;
        }
        return true;
    }

    QuietTally& tally_;
    int busyPart_ = 0;
};

// The narrow phase, counting the world's steps. A trigger between two standalone colliders
// (static ones, triggers, controllers) that have not been placed for a few steps overlaps as
// it did: its contact points were worked out at this very pose at least once, and a trigger
// uses them only to tell touching from apart (the deepest point always stays in a manifold),
// so they are kept instead of being found again. Parked cars' wheel and door zones resting
// against the city's large ground meshes were most of an idle step's pair work.
class SteppingDispatcher final : public btCollisionDispatcher {
public:
    explicit SteppingDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        setNearCallback(&NearCallback);
        // Convex shapes against triangle meshes, in both orders, while the algorithm fits
        // Bullet's pool.
        if (sizeof(QuietMeshAlgorithm) > static_cast<std::size_t>(
                                             config->getCollisionAlgorithmPool()->getElementSize()))
            return;
        meshFirst_.m_swapped = true;
        convexFirst_.tally = meshFirst_.tally = &quietMeshes;
        for (int type = 0; type < CONCAVE_SHAPES_START_HERE; ++type) {
            registerCollisionCreateFunc(type, TRIANGLE_MESH_SHAPE_PROXYTYPE, &convexFirst_);
            registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, type, &meshFirst_);
        }
        if (sizeof(QuietCompoundAlgorithm) > static_cast<std::size_t>(
                                                 config->getCollisionAlgorithmPool()->getElementSize()))
            return;
        meshFirstCompound_.m_swapped = true;
        compoundFirst_.tally = meshFirstCompound_.tally = &quietMeshes;
        registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, &compoundFirst_);
        registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &meshFirstCompound_);
    }
    std::uint64_t step = 0;
    QuietTally quietMeshes;

private:
    QuietMaker<QuietMeshAlgorithm> convexFirst_, meshFirst_;
    QuietMaker<QuietCompoundAlgorithm> compoundFirst_, meshFirstCompound_;

    // Steps a pose must have been held: the step that placed it may have run its narrow
    // phase before the placement (a rider placed after the step), so two more follow.
    static constexpr std::uint64_t kHeldSteps = 2;

    static bool Resting(const PhysicsProxy& p, std::uint64_t step) {
        return p.kind != PhysicsProxy::Kind::Body && p.placedStep + kHeldSteps < step;
    }

    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                             const btDispatcherInfo& info) {
        const auto& self = static_cast<const SteppingDispatcher&>(d);
        const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const auto* p0 = static_cast<const PhysicsProxy*>(o0->getUserPointer());
        const auto* p1 = static_cast<const PhysicsProxy*>(o1->getUserPointer());
        using Kind = PhysicsProxy::Kind;
        if (pair.m_algorithm && p0 && p1 && (p0->kind == Kind::Trigger || p1->kind == Kind::Trigger) &&
            info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE && Resting(*p0, self.step) &&
            Resting(*p1, self.step)) {
            return;
        }
        defaultNearCallback(pair, d, info);
    }
};

// The broadphase, remembering for each object the pose and shape its box was last worked out
// from. Every box Bullet hands the broadphase comes from the object's pose at that moment
// (updateSingleAabb), so an object found later with that very pose and shape has that very box.
//
// It also spares a moving proxy the search of the fixed set (thousands of the city's static
// colliders and whatever sleeps) when that search could add no pair: when nothing there near
// it passes the pair filter (a walker's kinematic bones only pair with dynamic bodies and
// triggers, never with the ground and walls around them) or what passes has its pair already
// (a car's zones on the road they ride along). Bullet's search would then only count each
// leaf it meets as a new pair (the count sizes the pair-cache clean-up of the next collide),
// so the count is added instead, from the fixed leaves the proxy's surroundings held when
// last looked up, kept until the fixed set gains or loses a leaf.
class KeptBoxBroadphase final : public btDbvtBroadphase {
public:
    bool spareFixed = true;  // SetShortcuts
    long spared = 0;         // searches of the fixed set spared so far

    void setAabb(btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi,
                 btDispatcher* dispatcher) override {
        auto* p = static_cast<btDbvtProxy*>(proxy);
        if (p->stage == STAGECOUNT) ++fixedChanges_;  // it leaves the fixed set
        // A box still inside the proxy's fattened leaf leaves the leaf as it is, and nothing
        // is searched; any other box in the dynamic set moves the leaf and searches. (With a
        // velocity prediction the new leaf could outgrow what is looked at below.)
        if (!spareFixed || p->stage == STAGECOUNT || m_deferedcollide || m_prediction != 0 ||
            p->leaf->volume.Contain(btDbvtVolume::FromMM(lo, hi)) ||
            !FixedSetHoldsNoNewPartner(*p, lo, hi)) {
            btDbvtBroadphase::setAabb(proxy, lo, hi, dispatcher);
        } else {
            // The same update with the fixed set out of sight: its search finds an empty tree.
            const unsigned done = m_updates_done;
            btDbvtNode* fixedRoot = m_sets[1].m_root;
            m_sets[1].m_root = nullptr;
            btDbvtBroadphase::setAabb(proxy, lo, hi, dispatcher);
            m_sets[1].m_root = fixedRoot;
            // The proxy's leaf moved (it was searched for new pairs): count the fixed leaves
            // it now overlaps, as Bullet's search would have.
            if (m_updates_done != done) {
                m_newpairs += CountNear(*p);
                ++spared;
            }
        }
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int index = obj->getWorldArrayIndex();
        if (index < 0) return;
        if (static_cast<std::size_t>(index) >= kept_.size()) kept_.resize(index + 1);
        kept_[static_cast<std::size_t>(index)] = Kept::Of(*obj, *proxy);
    }

    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        if (static_cast<btDbvtProxy*>(proxy)->stage == STAGECOUNT) ++fixedChanges_;
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    }

    void calculateOverlappingPairs(btDispatcher* dispatcher) override {
        // The collide moves the proxies of the stage it comes to into the fixed set.
        if (m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT]) ++fixedChanges_;
        btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    }

    void resetPool(btDispatcher* dispatcher) override {
        ++fixedChanges_;
        btDbvtBroadphase::resetPool(dispatcher);
    }

    // What setAabb does with the box the proxy already has, when `obj` still has the pose and
    // shape that box was worked out from: the proxy is only moved to the current stage (it
    // stays in the dynamic tree, whose fattened leaf holds the box). False when the box has
    // to be worked out again.
    int kept = 0;  // boxes kept in the last step

    bool KeepBox(btCollisionObject& obj) {
        auto* proxy = static_cast<btDbvtProxy*>(obj.getBroadphaseHandle());
        const int index = obj.getWorldArrayIndex();
        if (!proxy || index < 0 || static_cast<std::size_t>(index) >= kept_.size()) return false;
        if (proxy->stage == STAGECOUNT) return false;  // the move to the dynamic tree collides
        if (!kept_[static_cast<std::size_t>(index)].Holds(obj, *proxy)) return false;
        const btDbvtVolume box = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
        if (!proxy->leaf->volume.Contain(box)) return false;
        ++m_updates_call;
        ++kept;
        Unlink(*proxy, m_stageRoots[proxy->stage]);
        proxy->stage = m_stageCurrent;
        Link(*proxy, m_stageRoots[m_stageCurrent]);
        return true;
    }

private:
    struct Kept {
        const btBroadphaseProxy* proxy = nullptr;
        int id = -1;  // the proxy's unique id: a new proxy never matches an old record
        const btCollisionShape* shape = nullptr;
        int revision = 0;  // Bullet's count of the object's pose and shape writes
        std::array<std::uint32_t, 12> pose{};  // basis rows and origin, bit for bit

        static Kept Of(const btCollisionObject& obj, const btBroadphaseProxy& proxy) {
            Kept k;
            k.proxy = &proxy;
            k.id = proxy.m_uniqueId;
            k.shape = obj.getCollisionShape();
            k.revision = obj.getUpdateRevisionInternal();
            const btTransform& t = obj.getWorldTransform();
            for (int row = 0; row < 4; ++row) {
                const btVector3& v = row < 3 ? t.getBasis()[row] : t.getOrigin();
                std::memcpy(&k.pose[static_cast<std::size_t>(row) * 3], v.m_floats,
                            3 * sizeof(float));
            }
            return k;
        }
        bool Same(const Kept& o) const {
            return proxy == o.proxy && id == o.id && shape == o.shape && pose == o.pose;
        }
        // Whether `obj` still has the pose and shape this record was taken from. A standalone
        // collider's pose and shape change only through the setters that count the writes
        // (Bullet moves rigid bodies only, and a kinematic one's pose is copied in from its
        // motion state each step without counting), so an unchanged count says so at once.
        bool Holds(const btCollisionObject& obj, const btBroadphaseProxy& p) const {
            if (obj.getInternalType() != btCollisionObject::CO_RIGID_BODY &&
                revision == obj.getUpdateRevisionInternal() && proxy == &p &&
                id == p.m_uniqueId && shape == obj.getCollisionShape()) {
                return true;
            }
            return Same(Of(obj, p));
        }
    };

    // The stage lists, linked as the broadphase links them: an item joins at the head.
    static void Link(btDbvtProxy& item, btDbvtProxy*& list) {
        item.links[0] = nullptr;
        item.links[1] = list;
        if (list) list->links[0] = &item;
        list = &item;
    }
    static void Unlink(btDbvtProxy& item, btDbvtProxy*& list) {
        if (item.links[0]) {
            item.links[0]->links[1] = item.links[1];
        } else {
            list = item.links[1];
        }
        if (item.links[1]) item.links[1]->links[0] = item.links[0];
    }

    std::vector<Kept> kept_;  // by the object's place in the world's list

    // The fixed leaves within reach of one proxy, as they stood at `changes`.
    struct Near {
        const btBroadphaseProxy* proxy = nullptr;
        int id = -1;
        std::uint64_t changes = 0;
        int leaves = -1;  // the fixed set's size then, as a check
        btDbvtVolume reach;
        std::vector<const btDbvtNode*> nodes;
    };
    // How far around a proxy's box its fixed neighbours are gathered, metres: a walking bone
    // leaves its leaf every few steps and its reach only after a second or two, while the
    // few dozen leaves gathered cost little to go through.
    static constexpr btScalar kReach = 3.f;

    // Gathers the fixed leaves that overlap a box.
    struct Gather final : btDbvt::ICollide {
        std::vector<const btDbvtNode*>* out = nullptr;
        void Process(const btDbvtNode* leaf) override { out->push_back(leaf); }
    };

    Near& NearOf(const btDbvtProxy& p, const btDbvtVolume& box) {
        const auto* obj = static_cast<const btCollisionObject*>(p.m_clientObject);
        const auto index = static_cast<std::size_t>(obj->getWorldArrayIndex());
        if (index >= near_.size()) near_.resize(index + 1);
        Near& n = near_[index];
        if (n.proxy == &p && n.id == p.m_uniqueId && n.changes == fixedChanges_ &&
            n.leaves == m_sets[1].m_leaves && n.reach.Contain(box)) {
            return n;
        }
        n.proxy = &p;
        n.id = p.m_uniqueId;
        n.changes = fixedChanges_;
        n.leaves = m_sets[1].m_leaves;
        n.reach = box;
        n.reach.Expand(btVector3(kReach, kReach, kReach));
        n.nodes.clear();
        Gather gather;
        gather.out = &n.nodes;
        m_sets[1].collideTV(m_sets[1].m_root, n.reach, gather);
        return n;
    }

    // Whether no fixed leaf that the proxy's new leaf could overlap (its box grown by the
    // tree's margin, the most an update grows it) holds a proxy the pair filter lets it
    // pair with and that it has no pair with yet.
    bool FixedSetHoldsNoNewPartner(btDbvtProxy& p, const btVector3& lo, const btVector3& hi) {
        const auto* obj = static_cast<const btCollisionObject*>(p.m_clientObject);
        if (!obj || obj->getWorldArrayIndex() < 0) return false;
        btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
        box.Expand(btVector3(gDbvtMargin, gDbvtMargin, gDbvtMargin));
        const Near& n = NearOf(p, box);
        for (const btDbvtNode* leaf : n.nodes) {
            if (!Intersect(leaf->volume, box)) continue;
            auto* other = static_cast<btBroadphaseProxy*>(leaf->data);
            if (m_paircache->needsBroadphaseCollision(other, &p) && !m_paircache->findPair(other, &p))
                return false;
        }
        return true;
    }

    // The fixed leaves the proxy's leaf overlaps now, as Bullet's search would meet them.
    int CountNear(const btDbvtProxy& p) {
        const Near& n = NearOf(p, p.leaf->volume);
        int count = 0;
        for (const btDbvtNode* leaf : n.nodes) count += Intersect(leaf->volume, p.leaf->volume);
        return count;
    }

    std::vector<Near> near_;         // by the object's place in the world's list
    std::uint64_t fixedChanges_ = 0;  // bumped whenever the fixed set gains or loses a leaf
};

// The dynamics world, refreshing the boxes of awake objects as Bullet does, except those whose
// pose and shape are as they were when their box was last worked out: the traffic's triggers,
// the controllers and the crowd's bones placed by the sync, or resting, keep theirs.
//
// The city's thousands of static colliders are passed over without a look: each is added
// asleep (AddStandalone), only rigid bodies are ever woken (every wake in the engine goes to a
// rigid body, and Bullet's own wakes of static objects are the unforced kind, which leave
// them asleep), and its flags never change in the world. The passes that go through every
// object for the awake ones (the box refresh, the kinematic bodies' saved poses) go through
// the others only, in the world's order, so they meet the same objects in the same order.
class KeptBoxWorld final : public btDiscreteDynamicsWorld {
public:
    KeptBoxWorld(btDispatcher* dispatcher, KeptBoxBroadphase* broadphase,
                 btConstraintSolver* solver, btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), boxes_(broadphase) {}
    bool keep = true;

    void updateAabbs() override {
        boxes_->kept = 0;
        if (!keep || m_forceUpdateAllAabbs) {
            for (int i = 0; i < m_collisionObjects.size(); ++i) UpdateAabb(*m_collisionObjects[i]);
            return;
        }
        for (const int i : Wakeable()) UpdateAabb(*m_collisionObjects[i]);
    }

    void addCollisionObject(btCollisionObject* obj, int group, int mask) override {
        relist_ = true;
        btDiscreteDynamicsWorld::addCollisionObject(obj, group, mask);
    }
    void removeCollisionObject(btCollisionObject* obj) override {
        relist_ = true;
        btDiscreteDynamicsWorld::removeCollisionObject(obj);
    }
    void removeRigidBody(btRigidBody* body) override {
        relist_ = true;  // Bullet takes it out of the list without the call above
        btDiscreteDynamicsWorld::removeRigidBody(body);
    }

protected:
    void saveKinematicState(btScalar dt) override {
        if (!keep) {
            btDiscreteDynamicsWorld::saveKinematicState(dt);
            return;
        }
        // Bullet's pass, over the objects that may be awake.
        for (const int i : Wakeable()) {
            btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
            if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
                body->saveKinematicState(dt);
        }
    }

private:
    void UpdateAabb(btCollisionObject& obj) {
        if (!m_forceUpdateAllAabbs && !obj.isActive()) return;
        // A dynamic body's box also spans where it was at the step's start.
        const bool spansStep = getDispatchInfo().m_useContinuous &&
                               obj.getInternalType() == btCollisionObject::CO_RIGID_BODY &&
                               !obj.isStaticOrKinematicObject();
        if (keep && !spansStep && boxes_->KeepBox(obj)) return;
        updateSingleAabb(&obj);
    }

    static bool Asleep(const btCollisionObject& obj) {
        return obj.getInternalType() != btCollisionObject::CO_RIGID_BODY && obj.isStaticObject() &&
               obj.getActivationState() == ISLAND_SLEEPING;
    }

    // Every object but the sleeping static colliders, by place in the world's list.
    const std::vector<int>& Wakeable() {
        if (relist_) {
            relist_ = false;
            wakeable_.clear();
            for (int i = 0; i < m_collisionObjects.size(); ++i) {
                if (!Asleep(*m_collisionObjects[i])) wakeable_.push_back(i);
            }
        }
        return wakeable_;
    }

    KeptBoxBroadphase* boxes_;
    std::vector<int> wakeable_;
    bool relist_ = true;  // an object joined or left the world: places moved
};

}  // namespace

// Broadphase pairs: only those that can push something or raise an event.
struct PhysicsFilter final : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const auto* a = static_cast<const PhysicsProxy*>(o0->getUserPointer());
        const auto* b = static_cast<const PhysicsProxy*>(o1->getUserPointer());
        if (!a || !b) return false;  // query probes never pair
        return world->ProxiesMayPair(*a, *b);
    }
};

PhysicsWorld::PhysicsWorld() : EngineSystem(0) {
    layerMatrix_.fill(0xffffffffu);
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<SteppingDispatcher>(config_.get());
    auto broadphase = std::make_unique<KeptBoxBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<KeptBoxWorld>(dispatcher_.get(), broadphase.get(), solver_.get(),
                                            config_.get());
    broadphase_ = std::move(broadphase);
    // Gravity and drag are integrated by Integrate(), so Bullet sees none.
    world_->setGravity(btVector3(0, 0, 0));
    placeholder_ = std::make_unique<btEmptyShape>();
    // Bullet would recompute every static collider's box each step; ours are refreshed where
    // they are moved (PlaceStandalone, the body pose sync), and awake bodies by Bullet.
    world_->setForceUpdateAllAabbs(false);
    auto filter = std::make_unique<PhysicsFilter>();
    filter->world = this;
    world_->getPairCache()->setOverlapFilterCallback(filter.get());
    filter_ = std::move(filter);
    // Process-wide hooks; they find their world through the thread's engine context.
    gCompoundChildShapePairCallback = &ChildShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMayTouch;
    gContactAddedCallback = &CombineMaterials;
}

PhysicsWorld::~PhysicsWorld() {
    // Objects normally leave first (the context destroys them before its services); anything
    // still here is taken out so Bullet never points at freed memory.
    for (Joint* j : std::vector<Joint*>(joints_)) RemoveJoint(*j);
    for (Collider* c : std::vector<Collider*>(colliders_)) RemoveCollider(*c);
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies_)) RemoveBody(*b);
}

void PhysicsWorld::SetShortcuts(bool on) {
    static_cast<KeptBoxWorld&>(*world_).keep = on;
    static_cast<KeptBoxBroadphase&>(*broadphase_).spareFixed = on;
    quickMeshes_ = on;
    static_cast<SteppingDispatcher&>(*dispatcher_).quietMeshes.on = on;
}

long PhysicsWorld::quietMeshPairs() const {
    return static_cast<const SteppingDispatcher&>(*dispatcher_).quietMeshes.left;
}

int PhysicsWorld::keptBoxes() const {
    return static_cast<const KeptBoxBroadphase&>(*broadphase_).kept;
}

long PhysicsWorld::sparedSearches() const {
    return static_cast<const KeptBoxBroadphase&>(*broadphase_).spared;
}

std::uint64_t PhysicsWorld::Digest() const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    auto mixInt = [&mix](long long v) { mix(&v, sizeof v); };
    auto mixVec = [&mix](const btVector3& v) { mix(v.m_floats, 3 * sizeof(float)); };
    const auto& bp = static_cast<const btDbvtBroadphase&>(*broadphase_);
    const btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* o = objects[i];
        const btTransform& t = o->getWorldTransform();
        mixVec(t.getOrigin());
        for (int r = 0; r < 3; ++r) mixVec(t.getBasis()[r]);
        mixInt(o->getActivationState());
        const float rested = o->getDeactivationTime();
        mix(&rested, sizeof rested);
        if (const btRigidBody* rb = btRigidBody::upcast(o)) {
            // What the next step starts from: velocities and the pose they were worked out to.
            const btTransform& from = rb->getInterpolationWorldTransform();
            mixVec(from.getOrigin());
            for (int r = 0; r < 3; ++r) mixVec(from.getBasis()[r]);
            mixVec(rb->getLinearVelocity());
            mixVec(rb->getAngularVelocity());
            mixVec(rb->getInterpolationLinearVelocity());
            mixVec(rb->getInterpolationAngularVelocity());
        }
        const auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
        if (!proxy) continue;
        mixInt(proxy->m_uniqueId);
        mixInt(proxy->stage);
        mixVec(proxy->m_aabbMin);
        mixVec(proxy->m_aabbMax);
        mixVec(proxy->leaf->volume.Mins());
        mixVec(proxy->leaf->volume.Maxs());
    }
    for (const btDbvtProxy* list : bp.m_stageRoots) {
        mixInt(-1);
        for (const btDbvtProxy* p = list; p; p = p->links[1]) mixInt(p->m_uniqueId);
    }
    const btBroadphasePairArray& pairs = bp.m_paircache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        mixInt(pairs[i].m_pProxy0->m_uniqueId);
        mixInt(pairs[i].m_pProxy1->m_uniqueId);
    }
    mixInt(bp.m_updates_call);
    mixInt(bp.m_updates_done);
    mixInt(bp.m_stageCurrent);
    // Where the pair clean-up goes on from, and the new pairs counted towards its next round.
    mixInt(bp.m_cid);
    mixInt(bp.m_newpairs);
    return h;
}

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::Get().Service<PhysicsWorld>();
}

PhysicsWorld* PhysicsWorld::Find() {
    Engine* e = Engine::Current();
    return e ? e->FindService<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::SetGravity(Vector3 g) {
    gravity_ = g;
    for (Rigidbody* b : bodies_) b->Wake();
}

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(std::count_if(bodies_.begin(), bodies_.end(),
                                          [](const Rigidbody* b) { return b->rt_.rigid; }));
}

int PhysicsWorld::standaloneCount() const {
    return static_cast<int>(std::count_if(colliders_.begin(), colliders_.end(),
                                          [](const Collider* c) { return c->rt_.object; }));
}

bool PhysicsWorld::ShapedAsCompound(const Rigidbody& b) {
    Sync();
    return b.rt_.rigid && !b.rt_.plain && !b.rt_.children.empty();
}

// ---- layers and ignored pairs ------------------------------------------------------------------

namespace {
bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}
std::pair<std::uint64_t, std::uint64_t> PairKey(const Collider& a, const Collider& b) {
    const auto ia = a.GetInstanceID();
    const auto ib = b.GetInstanceID();
    return ia < ib ? std::pair{ia, ib} : std::pair{ib, ia};
}
}  // namespace

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Debug::LogErrorF("IgnoreLayerCollision: layers ", layerA, " and ", layerB,
                         " must be in 0..31");
        return;
    }
    const std::uint32_t bitA = 1u << layerA;
    const std::uint32_t bitB = 1u << layerB;
    if (ignore) {
        layerMatrix_[static_cast<std::size_t>(layerA)] &= ~bitB;
        layerMatrix_[static_cast<std::size_t>(layerB)] &= ~bitA;
    } else {
        layerMatrix_[static_cast<std::size_t>(layerA)] |= bitB;
        layerMatrix_[static_cast<std::size_t>(layerB)] |= bitA;
    }
    // Pairs already found were let through by the old matrix: find them again.
    for (Collider* c : colliders_) {
        if (c->rt_.object) c->rt_.refilter = true;
    }
    for (Rigidbody* b : bodies_) b->rt_.rebuild = true;
    dirty_ = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return !LayersCollide(layerA, layerB);
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return (layerMatrix_[static_cast<std::size_t>(layerA)] >> layerB) & 1u;
}

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    const auto key = PairKey(a, b);
    if (ignore) {
        ignoredPairs_.insert(key);
    } else {
        ignoredPairs_.erase(key);
    }
    // Drop (or allow again) the pair Bullet may have cached between them.
    for (const Collider* c : {&a, &b}) {
        auto* mutableC = const_cast<Collider*>(c);
        if (mutableC->rt_.object) mutableC->rt_.refilter = true;
        if (mutableC->rt_.body) mutableC->rt_.body->rt_.rebuild = true;
    }
    dirty_ = true;
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return ignoredPairs_.count(PairKey(a, b)) > 0;
}

bool PhysicsWorld::MayTouch(const Collider& a, const Collider& b) const {
    if (!LayersCollide(a.gameObject()->layer(), b.gameObject()->layer())) return false;
    return ignoredPairs_.empty() || !ignoredPairs_.count(PairKey(a, b));
}

bool PhysicsWorld::ProxiesMayPair(const PhysicsProxy& a, const PhysicsProxy& b) const {
    using Kind = PhysicsProxy::Kind;
    if (a.body && a.body == b.body) return false;  // parts of one body never touch
    if ((a.body && !a.body->detectCollisions_) || (b.body && !b.body->detectCollisions_))
        return false;
    const bool trigger = a.kind == Kind::Trigger || b.kind == Kind::Trigger;
    if (trigger) {
        if (!a.Moves() && !b.Moves()) return false;
    } else if (!a.dynamic && !b.dynamic) {
        return false;  // nothing to push: static, kinematic and controllers among themselves
    }
    bool layersOk = false;
    for (std::uint32_t bits = a.layers; bits && !layersOk; bits &= bits - 1) {
        const int layer = __builtin_ctz(bits);
        layersOk = (layerMatrix_[static_cast<std::size_t>(layer)] & b.layers) != 0;
    }
    if (!layersOk) return false;
    if (ignoredPairs_.empty()) return true;
    // A body shaped by its one collider has no compound children for Bullet to ask about,
    // so its ignored pairs are turned away here, as for standalone colliders.
    const Collider* ca = a.kind == Kind::Body ? PhysicsAccess::SoleCollider(*a.body) : a.collider;
    const Collider* cb = b.kind == Kind::Body ? PhysicsAccess::SoleCollider(*b.body) : b.collider;
    if (ca && cb) return !ignoredPairs_.count(PairKey(*ca, *cb));
    return true;
}

// ---- registry ----------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.rt_.registered) return;
    c.rt_.registered = true;
    c.rt_.needsAttach = true;
    c.rt_.layer = c.gameObject()->layer();
    colliders_.push_back(&c);
    ++membership_;
    attachDirty_ = true;
    dirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (!c.rt_.registered) return;
    Detach(c);
    std::erase(colliders_, &c);
    ++membership_;
    delete c.rt_.shape;
    c.rt_.shape = nullptr;
    c.rt_.shapeDirty = true;
    c.rt_.registered = false;
    c.rt_.needsAttach = false;
    dirty_ = true;
}

void PhysicsWorld::ReattachCollider(Collider& c) {
    if (!c.rt_.registered) return;
    c.rt_.needsAttach = true;
    attachDirty_ = true;
    dirty_ = true;
}

void PhysicsWorld::ColliderShapeChanged(Collider& c) {
    c.rt_.shapeDirty = true;
    if (c.rt_.body) c.rt_.body->rt_.rebuild = true;
    dirty_ = true;
}

void PhysicsWorld::ForgetCollider(const Collider& c) {
    const auto id = c.GetInstanceID();
    std::erase_if(ignoredPairs_, [id](const auto& p) { return p.first == id || p.second == id; });
    for (auto* pairs : {&touching_, &previous_}) {
        for (TouchingPair& p : *pairs) {
            if (p.a == &c) p.a = nullptr;
            if (p.b == &c) p.b = nullptr;
        }
    }
}

void PhysicsWorld::AddBody(Rigidbody& b) {
    if (b.rt_.registered) return;
    b.rt_.registered = true;
    b.rt_.rebuild = true;
    bodies_.push_back(&b);
    ++membership_;
    orderDirty_ = true;
    HierarchyChanged(*b.gameObject());
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    if (!b.rt_.registered) return;
    DropJointsOf(b);
    auto& rt = b.rt_;
    for (Collider* c : rt.colliders) {
        c->rt_.body = nullptr;
        c->rt_.childIndex = -1;
        ReattachCollider(*c);
    }
    rt.colliders.clear();
    rt.children.clear();
    for (Collider* c : colliders_) {
        if (c->rt_.proxy.body == &b) ReattachCollider(*c);
    }
    if (rt.rigid) {
        std::erase(newObjects_, rt.rigid);
        world_->removeRigidBody(rt.rigid);
        looseDirty_ = true;
        WakeAround(*rt.rigid);
    }
    delete rt.rigid;
    delete rt.motion;
    delete rt.shape;
    rt.rigid = nullptr;
    rt.motion = nullptr;
    rt.shape = nullptr;
    rt.plain = rt.offsetSeen = false;
    rt.registered = false;
    rt.movePosition.reset();
    rt.moveRotation.reset();
    rt.force = rt.torque = rt.acceleration = rt.angularAcceleration = Vector3::zero;
    b.velocity_ = b.angularVelocity_ = Vector3::zero;
    std::erase(bodies_, &b);
    ++membership_;
    dirty_ = true;
}

void PhysicsWorld::RebuildBody(Rigidbody& b) {
    b.rt_.rebuild = true;
    dirty_ = true;
}

void PhysicsWorld::RefilterBody(Rigidbody& b) {
    b.rt_.rebuild = true;
    for (Collider* c : colliders_) {
        if (c->rt_.proxy.body == &b) c->rt_.refilter = true;
    }
    dirty_ = true;
}

void PhysicsWorld::HierarchyChanged(GameObject& go) {
    for (Collider* c : go.GetComponentsInChildren<Collider>(false)) ReattachCollider(*c);
    orderDirty_ = true;
    dirty_ = true;
}

// ---- the fixed step ----------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
    static_cast<SteppingDispatcher&>(*dispatcher_).step = ++steps_;
    Sync();
    SyncJoints();
    // Nothing moved since the sync but what the step writes back (see below).
    const bool inSync = !dirty_ && syncedTransforms_ == Transform::latestVersion() &&
                        syncedLayers_ == GameObject::layerChanges();
    Integrate(dt);
    PullSprings(dt);
    ClearJointFeedback();
    world_->stepSimulation(dt, 0, dt);
    StopFastBodies();
    const std::uint64_t beforeWrite = Transform::latestVersion();
    WriteBack();
    CheckJointBreaks();
    if (inSync && !dirty_ && riders_ == 0 && !nestedBodies_) {
        // The write-back kept every body and its colliders in sync, and nothing rides on
        // them: the scene is as Bullet has it.
        syncedTransforms_ = Transform::latestVersion();
    } else if (inSync && !dirty_ && !attachDirty_ && !orderDirty_ &&
               beforeWrite == syncedTransforms_ && written_.size() <= 16 &&
               std::all_of(written_.begin(), written_.end(),
                           [this](const Transform* t) { return SyncBelow(*t); })) {
        // Only the write-back moved anything: what rides on or hangs below the few bodies it
        // moved is placed, and the rest (a crowd's limbs, parked cars) is left alone.
        syncedTransforms_ = Transform::latestVersion();
    } else {
        // Places triggers riding on bodies and kinematic children of bodies that just moved.
        Sync();
    }
    DispatchContacts();
    SendJointBreaks();
}

void PhysicsWorld::Integrate(float dt) {
    const Vector3 g = gravity_;
    for (Rigidbody* b : bodies_) {
        auto& rt = b->rt_;
        rt.awake = false;
        if (!rt.rigid || b->isKinematic_) continue;
        const bool pushed = rt.force != Vector3::zero || rt.torque != Vector3::zero ||
                            rt.acceleration != Vector3::zero ||
                            rt.angularAcceleration != Vector3::zero;
        if (!rt.rigid->isActive()) {
            if (!pushed) {
                rt.preVelocity = rt.preAngularVelocity = Vector3::zero;
                continue;
            }
            rt.rigid->activate(true);
        }
        rt.awake = true;
        Vector3 v = FromBt(rt.rigid->getLinearVelocity());
        Vector3 w = FromBt(rt.rigid->getAngularVelocity());
        Vector3 dv = rt.force / b->mass_ + rt.acceleration;
        if (b->useGravity_) dv += g;
        v += Vector3::Scale(dv * dt, b->LinearFactor());
        if (rt.torque != Vector3::zero || rt.angularAcceleration != Vector3::zero) {
            // Most bodies are only falling: no turn through the inertia for them.
            w += Vector3::Scale((b->InverseInertiaTimes(rt.torque) + rt.angularAcceleration) * dt,
                                b->AngularFactor());
        }
        v *= 1.f / (1.f + b->drag_ * dt);
        w *= 1.f / (1.f + b->angularDrag_ * dt);
        const float spin = w.magnitude();
        if (spin > b->maxAngularVelocity_) w *= b->maxAngularVelocity_ / spin;
        rt.rigid->setLinearVelocity(ToBt(v));
        rt.rigid->setAngularVelocity(ToBt(w));
        rt.preVelocity = v;
        rt.preCentre = FromBt(rt.rigid->getCenterOfMassPosition());
        rt.preAngularVelocity = w;
        rt.force = rt.torque = rt.acceleration = rt.angularAcceleration = Vector3::zero;
    }
}

// A sphere swept along a fast body's step, stopping at the first solid thing it may touch
// (static and kinematic ones; dynamic bodies too in the dynamic modes).
struct FastBodySweep final : btCollisionWorld::ClosestConvexResultCallback {
    FastBodySweep(const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to) {}
    const PhysicsWorld* world = nullptr;
    const btCollisionObject* self = nullptr;
    const PhysicsProxy* selfProxy = nullptr;
    bool dynamicToo = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == self) return false;
        const auto* p = static_cast<const PhysicsProxy*>(obj->getUserPointer());
        if (!p || p->kind == PhysicsProxy::Kind::Trigger) return false;
        if (p->dynamic && !dynamicToo) return false;
        return world->ProxiesMayPair(*selfProxy, *p);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        // Only surfaces it moves into stop it, and only colliders it may touch.
        if (n.dot(m_convexToWorld - m_convexFromWorld) >= 0) return m_closestHitFraction;
        const Collider* hit = HitCollider(r);
        const auto& mine = PhysicsAccess::Of(*selfProxy->body).children;
        if (hit && !std::any_of(mine.begin(), mine.end(), [this, hit](const Collider* c) {
                return world->MayTouch(*c, *hit);
            })) {
            return m_closestHitFraction;
        }
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }

    static const Collider* HitCollider(const btCollisionWorld::LocalConvexResult& r) {
        const auto* p = static_cast<const PhysicsProxy*>(r.m_hitCollisionObject->getUserPointer());
        if (p->kind != PhysicsProxy::Kind::Body) return p->collider;
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return PhysicsAccess::ColliderOfPart(*p->body, index);
    }
};

// Bullet sweeps only bodies made of one convex shape, and many of ours are compounds: the
// continuous modes are done here, after the step, for every body. A body that went further
// than its sweep threshold is put back where its sweep sphere first met something; the
// contact there stops it next step.
void PhysicsWorld::StopFastBodies() {
    for (Rigidbody* b : bodies_) {
        auto& rt = b->rt_;
        if (!rt.rigid || !rt.awake || b->detection_ == CollisionDetectionMode::Discrete) continue;
        const btVector3 from = ToBt(rt.preCentre);
        const btVector3 to = rt.rigid->getCenterOfMassPosition();
        const float threshold = rt.ccdThreshold;
        if ((to - from).length2() <= threshold * threshold) continue;
        btSphereShape sphere(rt.ccdRadius);
        FastBodySweep cb(from, to);
        cb.world = this;
        cb.self = rt.rigid;
        cb.selfProxy = &rt.proxy;
        cb.dynamicToo = b->detection_ != CollisionDetectionMode::Continuous;
        btTransform start, end;
        start.setIdentity();
        end.setIdentity();
        start.setOrigin(from);
        end.setOrigin(to);
        world_->convexSweepTest(&sphere, start, end, cb, 0.f);
        if (!cb.hasHit()) continue;
        btTransform frame = rt.rigid->getWorldTransform();
        frame.setOrigin(from.lerp(to, cb.m_closestHitFraction));
        rt.rigid->setWorldTransform(frame);
        rt.rigid->setInterpolationWorldTransform(frame);
        rt.motion->setWorldTransform(frame);
        world_->updateSingleAabb(rt.rigid);
    }
}

void PhysicsWorld::WriteBack() {
    written_.clear();
    for (Rigidbody* b : bodies_) {
        auto& rt = b->rt_;
        if (!rt.rigid) continue;
        Transform* t = b->transform();
        if (b->isKinematic_) {
            if (!rt.movePosition && !rt.moveRotation) continue;
            t->SetPositionAndRotation(rt.movePosition.value_or(t->position()),
                                      rt.moveRotation.value_or(t->rotation()));
            rt.movePosition.reset();
            rt.moveRotation.reset();
        } else {
            if (!rt.awake) continue;
            const btTransform& frame = rt.rigid->getWorldTransform();
            const Quaternion q = FromBt(frame.getRotation());
            t->SetPositionAndRotation(FromBt(frame.getOrigin()) - q * rt.com, q);
        }
        rt.syncedVersion = t->version();
        for (Collider* c : rt.colliders) c->rt_.syncedVersion = c->transform()->version();
        written_.push_back(t);
    }
}
