#include "engine/physics/CharacterController.h"

// Sections: shape and settings; the move (three passes of sweeps); hits.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/app/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TransformWrites.h"
#include "engine/math/SameBits.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsAccess.h"
#include "engine/physics/PhysicsWorld.h"

// ---- shape and settings --------------------------------------------------------------------

void CharacterController::SetHeight(float h) {
    height_ = std::max(0.f, h);
    ShapeChanged();
}

void CharacterController::SetRadius(float r) {
    radius_ = std::max(0.f, r);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CharacterController::BuildShape(Vector3 scale,
                                                                  bool /*partOfBody*/) const {
    const float r = std::max(1e-3f, radius_ * std::max(std::abs(scale.x), std::abs(scale.z)));
    const float cylinder = std::max(0.f, height_ * std::abs(scale.y) - 2.f * r);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

GameObject* ControllerColliderHit::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}

Transform* ControllerColliderHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

// ---- the move ------------------------------------------------------------------------------

namespace {

constexpr int kSlides = 4;           // sweeps per pass: the first and three slides along hits
constexpr float kTiny = 1e-5f;       // metres: shorter moves are done
constexpr float kCeiling = -0.5f;    // a side hit facing further down than this is above
constexpr float kLeastSkin = 1e-3f;  // metres: sweeps never start touching

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// One Move: the capsule's centre walked through the passes, the sides touched and the hits.
class Mover {
public:
    Mover(CharacterController& cc, PhysicsWorld& world, float halfHeight,
          PhysicsWorld::ControllerTrail* trail)
        : cc_(cc), world_(world), halfHeight_(halfHeight), trail_(trail) {
        skin_ = std::max(kLeastSkin, cc.skinWidth);
        step_ = std::max(0.f, cc.stepOffset);
        cosLimit_ = std::cos(std::clamp(cc.slopeLimit, 0.f, 90.f) * Mathf::Deg2Rad);
    }

    // Where the centre ends, from `centre` moved by `motion`.
    Vector3 Run(Vector3 centre, Vector3 motion, bool grounded) {
        const Vector3 across{motion.x, 0, motion.z};
        const bool stepping =
            grounded && step_ > 0.f && across.sqrMagnitude() > kTiny * kTiny && motion.y <= 0.f;
        if (stepping) {
            Vector3 c = centre;
            if (Attempt(c, motion, true)) return c;
        }
        Vector3 c = centre;
        Attempt(c, motion, false);
        return c;
    }

    CollisionFlags flags() const { return flags_; }
    const std::vector<ControllerColliderHit>& hits() const { return hits_; }

private:
    struct Swept {
        PhysicsWorld::ControllerHit hit;
        Vector3 left;  // what remains of the motion
    };

    // The passes; false when a step up would have ended on ground too steep to stand on, or
    // higher than the step offset (the move is then made again without stepping).
    bool Attempt(Vector3& c, Vector3 motion, bool stepping) {
        flags_ = CollisionFlags::None;
        hits_.clear();
        feetY_ = c.y - halfHeight_;
        const float startY = c.y;
        if (stepping) SweepTo(c, Vector3::up * step_);  // a low ceiling only limits the step
        const float lifted = c.y - startY;
        if (motion.y > 0.f) Slide(c, Vector3::up * motion.y, Pass::Up);
        Slide(c, {motion.x, 0, motion.z}, Pass::Across);
        const float down = lifted + std::max(0.f, -motion.y);
        if (down <= 0.f) return true;
        auto ground = SweepTo(c, Vector3::down * down);
        if (!ground) return true;
        flags_ |= CollisionFlags::Below;
        Record(ground->hit, Vector3::down, down);
        // A step up must end on standable ground no higher than the step offset.
        const bool standable = Standable(ground->hit, c);
        if (stepping && (!standable || ground->hit.point.y > StepTop())) return false;
        if (standable) return true;
        // Too steep: what is left of the fall runs down the slope.
        Slide(c, ProjectOnPlane(ground->left, ground->hit.normal), Pass::Down);
        return true;
    }

    enum class Pass { Up, Across, Down };

    // Moves along `motion` until something is in the way, keeping the skin clear of it.
    std::optional<Swept> SweepTo(Vector3& c, Vector3 motion) {
        const float length = motion.magnitude();
        if (length < kTiny) return std::nullopt;
        const Vector3 dir = motion / length;
        auto hit = world_.SweepController(cc_, c, dir, length + skin_, trail_);
        if (!hit) {
            c += motion;
            return std::nullopt;
        }
        // Back off far enough to leave the skin between the capsule and the surface, but
        // never more than twice the skin along a glancing move.
        const float facing = std::max(-Vector3::Dot(dir, hit->normal), 0.5f);
        const float travel = std::clamp(hit->distance - skin_ / facing, 0.f, length);
        c += dir * travel;
        return Swept{*hit, motion * (1.f - travel / length)};
    }

    // Sweeps and slides along what it meets, up to kSlides times.
    void Slide(Vector3& c, Vector3 motion, Pass pass) {
        const Vector3 wanted = motion;
        for (int i = 0; i < kSlides && motion.magnitude() >= kTiny; ++i) {
            const float length = motion.magnitude();
            auto swept = SweepTo(c, motion);
            if (!swept) return;
            Record(swept->hit, motion / length, length);
            Vector3 n = swept->hit.normal;
            switch (pass) {
                case Pass::Up:
                    flags_ |= CollisionFlags::Above;
                    break;
                case Pass::Down:
                    flags_ |= CollisionFlags::Below;
                    break;
                case Pass::Across:
                    if (n.y < kCeiling) {
                        flags_ |= CollisionFlags::Above;
                    } else if (!Climbable(swept->hit)) {
                        // A wall: slide along it without being lifted.
                        flags_ |= CollisionFlags::Sides;
                        const Vector3 flat{n.x, 0, n.z};
                        if (flat.sqrMagnitude() > 1e-8f) n = flat.normalized();
                    }
                    break;
            }
            motion = ProjectOnPlane(swept->left, n);
            // Never slide back against the asked direction (that jitters in corners).
            if (Vector3::Dot(motion, wanted) <= 0.f) return;
        }
    }

    static Vector3 ProjectOnPlane(Vector3 v, Vector3 n) { return v - n * Vector3::Dot(v, n); }

    bool Walkable(Vector3 n) const { return n.y >= cosLimit_ - 1e-4f; }

    // The highest point a step may take it to: the step offset above the ground it stood on
    // (the feet rest the skin above it).
    float StepTop() const { return feetY_ - skin_ + step_ + 1e-3f; }

    // Met across: gentle enough ground below the step height is walked up; the rest is wall.
    bool Climbable(const PhysicsWorld::ControllerHit& hit) const {
        return Walkable(hit.normal) && hit.point.y <= StepTop();
    }

    // Landed on: the face under the touching point decides (so a step's edge reads as its
    // flat top, and a slope as itself).
    bool Standable(const PhysicsWorld::ControllerHit& hit, Vector3 centre) {
        const auto face = world_.SurfaceNormalBelow(*hit.collider, hit.point, centre, trail_);
        return Walkable(face.value_or(hit.normal));
    }

    void Record(const PhysicsWorld::ControllerHit& hit, Vector3 dir, float length) {
        for (const ControllerColliderHit& h : hits_) {
            if (h.collider.Raw() == hit.collider) return;
        }
        ControllerColliderHit h;
        h.controller = &cc_;
        h.collider = hit.collider;
        h.rigidbody = hit.collider->attachedRigidbody();
        h.point = hit.point;
        h.normal = hit.normal;
        h.moveDirection = dir;
        h.moveLength = length;
        hits_.push_back(std::move(h));
    }

    CharacterController& cc_;
    PhysicsWorld& world_;
    float halfHeight_;
    PhysicsWorld::ControllerTrail* trail_;
    float skin_ = 0.f, step_ = 0.f, cosLimit_ = 0.f;
    float feetY_ = 0.f;
    CollisionFlags flags_ = CollisionFlags::None;
    std::vector<ControllerColliderHit> hits_;
};

}  // namespace

CollisionFlags CharacterController::Move(Vector3 motion) {
    PhysicsWorld* world = PhysicsWorld::Find();
    if (!world || !PhysicsAccess::Of(*this).registered) {
        Debug::LogWarningF("CharacterController on ", gameObject()->name(),
                           ": Move called while it is switched off");
        return CollisionFlags::None;
    }
    if (!Finite(motion)) {
        Debug::LogErrorF("CharacterController on ", gameObject()->name(), ": Move by ", motion.x,
                         ", ", motion.y, ", ", motion.z, " ignored");
        return CollisionFlags::None;
    }
    if (motion.magnitude() < minMoveDistance) {
        velocity_ = Vector3::zero;
        return CollisionFlags::None;
    }
    world->Sync();
    const std::uint64_t synced = Transform::latestVersion();
    Transform* t = transform();
    const Vector3 start = t->TransformPoint(center());
    const float halfHeight =
        std::max(
            height_ * std::abs(t->lossyScale().y),
            2.f * radius_ * std::max(std::abs(t->lossyScale().x), std::abs(t->lossyScale().z))) *
        0.5f;
    KeptMove& k = kept_;
    if (!SameMove(k, *world, start, motion, halfHeight)) {
        k.valid = false;
        PhysicsWorld::ControllerTrail trail;
        Mover mover(*this, *world, halfHeight, &trail);
        const Vector3 from = start + world->ControllerPushOut(*this, start, &trail);
        k.end = mover.Run(from, motion, isGrounded());
        k.flags = mover.flags();
        k.hits = mover.hits();
        // Kept only when no answer hung on the order Bullet met things in.
        if (world->shortcuts() && !trail.tied) {
            k.valid = true;
            k.start = start;
            k.motion = motion;
            k.grounded = isGrounded();
            k.halfHeight = halfHeight;
            k.skinWidth = skinWidth;
            k.stepOffset = stepOffset;
            k.slopeLimit = slopeLimit;
            k.trail = trail;
            world->ControllerPrint(*this, trail, k.print);
        }
    } else {
        ++k.count;
    }
    // Copies: a hit's callback may move this controller again.
    const Vector3 end = k.end;
    const CollisionFlags flags = k.flags;
    const std::vector<ControllerColliderHit> hits = k.hits;
    // Standing still, the move ends where it began to the bit: writing that again would
    // only make everything kept against this transform (and all below it) redo its work.
    const Vector3 to = t->position() + (end - start);
    if (!SameBits(TransformWrites::LocalPositionFor(*t, to), t->localPosition()) ||
        !world->ControllerStill(*t)) {
        t->SetPosition(to);
        world->ControllerMoved(*t, synced);
    }
    // The hits are heard while velocity and the flags still tell of the move before, so a
    // controller that just ran into something still reads the speed it hit it with.
    SendHits(hits);
    const float dt = Time::deltaTime();
    velocity_ = dt > 0.f ? (end - start) / dt : Vector3::zero;
    flags_ = flags;
    return flags_;
}

bool CharacterController::SameMove(const KeptMove& k, PhysicsWorld& world, Vector3 start,
                                   Vector3 motion, float halfHeight) {
    if (!k.valid || !world.shortcuts()) return false;
    if (!SameBits(k.start, start) || !SameBits(k.motion, motion) ||
        k.grounded != isGrounded() || !SameBits(k.halfHeight, halfHeight) ||
        !SameBits(k.skinWidth, skinWidth) || !SameBits(k.stepOffset, stepOffset) ||
        !SameBits(k.slopeLimit, slopeLimit)) {
        return false;
    }
    world.ControllerPrint(*this, k.trail, kept_.scratch);
    return kept_.scratch == k.print;
}

// ---- hits ----------------------------------------------------------------------------------

void CharacterController::SendHits(const std::vector<ControllerColliderHit>& hits) {
    GameObject* go = gameObject();
    for (const ControllerColliderHit& hit : hits) {
        for (Component* c : go->components()) {
            if (go->IsDestroyed() || !go->activeInHierarchy()) return;
            if (c->IsDestroyed() || !c->isAwake() || !hit.collider) continue;
            ComponentEvents::ControllerHit(*c, hit);
        }
    }
}
