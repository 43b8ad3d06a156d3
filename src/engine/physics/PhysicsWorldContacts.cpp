#include "engine/physics/PhysicsWorld.h"

// Contacts and triggers after a step: the touching collider pairs where a side hears
// contacts (a component overriding a collision or trigger callback) are read from Bullet's
// manifolds, sorted by the colliders' creation order, compared with the last step's, and
// sent as Exit, Enter or Stay, pair by pair, first to the lower-id side. A dynamic body
// against a character controller is heard by the body's side only: the controller learns of
// what it walks into from its own moves (OnControllerColliderHit).

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsAccess.h"
#include "engine/physics/Rigidbody.h"

namespace {

// Closer than this (metres), or pushed apart during the step, counts as touching.
constexpr float kTouchDistance = 0.01f;

const PhysicsProxy* ProxyOf(const btCollisionObject* o) {
    return static_cast<const PhysicsProxy*>(o->getUserPointer());
}

Collider* ColliderAt(const PhysicsProxy& p, int childIndex) {
    if (p.kind != PhysicsProxy::Kind::Body) return p.collider;
    return PhysicsAccess::ColliderOfPart(*p.body, childIndex);
}

auto Key(std::uint64_t a, std::uint64_t b, bool trigger) {
    return std::tuple(a, b, trigger);
}

enum class Phase { Enter, Stay, Exit };

template <class F>
void SendToObject(GameObject* go, F&& fn) {
    if (!go || go->IsDestroyed() || !go->activeInHierarchy()) return;
    for (Component* c : go->components()) {
        if (go->IsDestroyed() || !go->activeInHierarchy()) return;
        if (c->IsDestroyed() || !c->isAwake()) continue;
        fn(*c);
    }
}

bool InWorld(const Collider* c) {
    return c && !c->IsDestroyed() && PhysicsAccess::Of(*c).registered;
}

GameObject* BodyObject(const Collider& c) {
    const auto& rt = PhysicsAccess::Of(c);
    const Rigidbody* body = rt.body ? rt.body : rt.proxy.body;
    return body ? body->gameObject() : nullptr;
}

bool Hears(const GameObject* go) {
    return go && go->HearsContacts();
}

// Whether one side of a solid pair could hear it, whichever of its colliders touched: a body's
// collisions go to the body's object, a standalone collider's to its own, a controller hears
// none here. Equals SideHears for every collider of that side.
bool SolidSideMayHear(const PhysicsProxy& p) {
    switch (p.kind) {
        case PhysicsProxy::Kind::Body:
            return Hears(p.body->gameObject());
        case PhysicsProxy::Kind::Static:
            return p.collider && Hears(p.collider->gameObject());
        default:
            return false;
    }
}

// Whether `self`'s side of a pair would hear anything: the objects its callbacks go to
// (see SendCollision and SendTrigger) have a component that listens.
bool SideHears(const Collider& self, const PhysicsProxy& proxy, bool trigger) {
    GameObject* body = BodyObject(self);
    if (trigger) return Hears(self.gameObject()) || (body != self.gameObject() && Hears(body));
    if (proxy.kind == PhysicsProxy::Kind::Controller) return false;
    return Hears(body ? body : self.gameObject());
}

}  // namespace

// ---- reading the manifolds ---------------------------------------------------------------------

Vector3 PhysicsWorld::VelocityAt(const PhysicsProxy& p, Vector3 point) const {
    // A controller goes at the speed of its last Move.
    if (p.kind == PhysicsProxy::Kind::Controller && p.collider)
        return static_cast<const CharacterController*>(p.collider)->velocity();
    if (p.kind != PhysicsProxy::Kind::Body) return Vector3::zero;
    const Rigidbody& b = *p.body;
    if (b.isKinematic_) return b.GetPointVelocity(point);
    const Vector3 arm = point - b.worldCenterOfMass();
    return b.rt_.preVelocity + Vector3::Cross(b.rt_.preAngularVelocity, arm);
}

void PhysicsWorld::CollectPairs(std::vector<TouchingPair>& out) const {
    out.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const PhysicsProxy* p0 = ProxyOf(m->getBody0());
        const PhysicsProxy* p1 = ProxyOf(m->getBody1());
        if (!p0 || !p1) continue;
        using Kind = PhysicsProxy::Kind;
        const bool trigger = p0->kind == Kind::Trigger || p1->kind == Kind::Trigger;
        // Solid pairs need a dynamic body; a controller is never one, so controller pairs
        // kept here are always a body running into it.
        if (trigger ? !(p0->Moves() || p1->Moves()) : !(p0->dynamic || p1->dynamic)) continue;
        // Most resting pairs have no listener on either side: skip them before their points.
        if (!trigger && !SolidSideMayHear(*p0) && !SolidSideMayHear(*p1)) continue;
        const std::size_t firstOfManifold = out.size();
        // Whether anyone hears the last collider pair seen in this manifold (a compound
        // body's manifold may pair several of its children).
        const Collider* heardA = nullptr;
        const Collider* heardB = nullptr;
        bool hears0 = false, hears1 = false;
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            const bool touching =
                trigger ? pt.getDistance() <= 0.f
                        : (pt.getDistance() < kTouchDistance || pt.getAppliedImpulse() > 0.f);
            if (!touching) continue;
            Collider* c0 = ColliderAt(*p0, pt.m_index0);
            Collider* c1 = ColliderAt(*p1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool zeroIsA = c0->GetInstanceID() < c1->GetInstanceID();
            Collider* a = zeroIsA ? c0 : c1;
            Collider* b = zeroIsA ? c1 : c0;
            if (a != heardA || b != heardB) {
                heardA = a;
                heardB = b;
                hears0 = SideHears(*c0, *p0, trigger);
                hears1 = SideHears(*c1, *p1, trigger);
            }
            if (!hears0 && !hears1) continue;
            // Bullet's normal points from body 1 towards body 0.
            const Vector3 normalOnA = FromBt(pt.m_normalWorldOnB) * (zeroIsA ? 1.f : -1.f);
            auto it = std::find_if(
                out.begin() + static_cast<std::ptrdiff_t>(firstOfManifold), out.end(),
                [a, b](const TouchingPair& x) { return x.a == a && x.b == b; });
            if (it == out.end()) {
                TouchingPair pair;
                pair.idA = a->GetInstanceID();
                pair.idB = b->GetInstanceID();
                pair.trigger = trigger;
                pair.hearsA = zeroIsA ? hears0 : hears1;
                pair.hearsB = zeroIsA ? hears1 : hears0;
                pair.a = a;
                pair.b = b;
                out.push_back(std::move(pair));
                it = out.end() - 1;
            }
            const Vector3 point =
                FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            if (it->points.empty()) {
                it->velocityA = VelocityAt(zeroIsA ? *p0 : *p1, point);
                it->velocityB = VelocityAt(zeroIsA ? *p1 : *p0, point);
            }
            it->points.push_back({point, normalOnA, pt.getDistance()});
            it->impulseOnA += normalOnA * pt.getAppliedImpulse();
        }
    }
    std::sort(out.begin(), out.end(), [](const TouchingPair& x, const TouchingPair& y) {
        return Key(x.idA, x.idB, x.trigger) < Key(y.idA, y.idB, y.trigger);
    });
}

// ---- sending
// -----------------------------------------------------------------------------------------

namespace {

Collision Seen(const PhysicsWorld::TouchingPair& p, bool fromA, bool withContacts) {
    Collider* self = fromA ? p.a : p.b;
    Collider* other = fromA ? p.b : p.a;
    Collision c;
    c.collider = other;
    Rigidbody* body = PhysicsAccess::Of(*other).body;
    c.rigidbody = body;
    c.transform = body ? body->transform() : other->transform();
    c.relativeVelocity = fromA ? p.velocityB - p.velocityA : p.velocityA - p.velocityB;
    if (!withContacts) return c;
    c.impulse = fromA ? p.impulseOnA : -p.impulseOnA;
    c.contacts.reserve(p.points.size());
    for (const PhysicsWorld::TouchingPoint& pt : p.points) {
        c.contacts.push_back(
            {pt.point, fromA ? pt.normal : -pt.normal, pt.separation, self, other});
    }
    return c;
}

void SendCollision(Collider& self, const Collision& c, Phase phase) {
    GameObject* target = BodyObject(self);
    if (!target) target = self.gameObject();
    SendToObject(target, [&](Component& comp) {
        switch (phase) {
            case Phase::Enter:
                ComponentEvents::CollisionEnter(comp, c);
                break;
            case Phase::Stay:
                ComponentEvents::CollisionStay(comp, c);
                break;
            case Phase::Exit:
                ComponentEvents::CollisionExit(comp, c);
                break;
        }
    });
}

void SendTrigger(Collider& self, Collider& other, Phase phase) {
    auto send = [&](GameObject* go) {
        SendToObject(go, [&](Component& comp) {
            if (other.IsDestroyed()) return;
            switch (phase) {
                case Phase::Enter:
                    ComponentEvents::TriggerEnter(comp, other);
                    break;
                case Phase::Stay:
                    ComponentEvents::TriggerStay(comp, other);
                    break;
                case Phase::Exit:
                    ComponentEvents::TriggerExit(comp, other);
                    break;
            }
        });
    };
    send(self.gameObject());
    GameObject* body = BodyObject(self);
    if (body && body != self.gameObject() && InWorld(&self)) send(body);
}

// Sends `p` (touching now, or null when the pair came apart) to each side. A side hears
// Stay when it heard the pair last step (`before`) and Enter when it starts to, so a
// listener added while its object already touches something hears that touch begin; a
// pair that came apart sends Exit to the sides that heard it.
void SendPair(const PhysicsWorld::TouchingPair* now, const PhysicsWorld::TouchingPair* before) {
    const PhysicsWorld::TouchingPair& p = now ? *now : *before;
    for (bool fromA : {true, false}) {
        const bool heardBefore = before && (fromA ? before->hearsA : before->hearsB);
        Phase phase = Phase::Exit;
        if (now) {
            if (!(fromA ? now->hearsA : now->hearsB)) continue;
            phase = heardBefore ? Phase::Stay : Phase::Enter;
        } else if (!heardBefore) {
            continue;
        }
        Collider* self = fromA ? p.a : p.b;
        Collider* other = fromA ? p.b : p.a;
        // A side that left the world (switched off, disabled, destroyed) hears nothing more.
        if (!InWorld(self) || !InWorld(other)) return;
        if (!p.trigger && PhysicsAccess::Of(*self).proxy.kind == PhysicsProxy::Kind::Controller)
            continue;
        if (p.trigger) {
            SendTrigger(*self, *other, phase);
        } else {
            // The record seen from a side is built only when someone there listens.
            GameObject* target = BodyObject(*self);
            if (!target) target = self->gameObject();
            if (Hears(target)) SendCollision(*self, Seen(p, fromA, phase != Phase::Exit), phase);
        }
    }
}

}  // namespace

void PhysicsWorld::DispatchContacts() {
    // The last step's pairs and this step's stay in the world's two lists while they are
    // sent, so a collider destroyed from a callback is nulled in both (ForgetCollider).
    std::swap(previous_, touching_);
    CollectPairs(touching_);
    const std::vector<TouchingPair>& before = previous_;
    const std::vector<TouchingPair>& now = touching_;
    dispatching_ = true;
    std::size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        const bool takeOld =
            j == now.size() ||
            (i < before.size() && Key(before[i].idA, before[i].idB, before[i].trigger) <
                                      Key(now[j].idA, now[j].idB, now[j].trigger));
        if (takeOld) {
            SendPair(nullptr, &before[i++]);
            continue;
        }
        const bool both =
            i < before.size() && Key(before[i].idA, before[i].idB, before[i].trigger) ==
                                     Key(now[j].idA, now[j].idB, now[j].trigger);
        SendPair(&now[j++], both ? &before[i++] : nullptr);
    }
    dispatching_ = false;
    previous_.clear();
}
