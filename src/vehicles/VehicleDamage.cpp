/*
 * Turns impacts into dents, pushed parts and lost health. Awake fills arrays that run parallel to
 * the inspector lists, so index i means the same mesh, collider or part in each. Contacts and the
 * ApplyDamage forms feed points one by one to DamageApplication, which changes only the cached
 * vertices and marks the meshes it touched, while parts and health change at once. FinalizeDamage
 * then uploads the marked meshes, so it must follow the last point. The hitTime pause holds back
 * contacts only, not ApplyDamage.
 */
#include "vehicles/VehicleDamage.h"

// Creation, the contact entry point, the damage step and the finishing step. Every length is
// in metres and every impact amount is the capped impact speed (m/s) scaled by the factors.

#include <algorithm>
#include <cmath>

#include "director/FxManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/Time.h"
#include "vehicles/DetachablePart.h"
#include "vehicles/GlobalControl.h"
#include "vehicles/HoverWheel.h"
#include "vehicles/Motor.h"
#include "vehicles/ShatterPart.h"
#include "vehicles/Suspension.h"
#include "vehicles/SuspensionPart.h"
#include "vehicles/Transmission.h"
#include "vehicles/VehicleParent.h"
#include "vehicles/Wheel.h"

namespace {

// Serves both as the scale of the falloff and as its cut-off, which is why ReachRadius does not
// depend on it.
constexpr float kReachFloor = 0.001f;  // a point takes part only where the reach is above this

// The distance beyond which Reach is at or below the floor: 0.001·e / d^e > 0.001 ⇔ d < e^(1/e).
float ReachRadius(float e) { return e > 0.f ? std::pow(e, 1.f / e) : 0.f; }

// The range test comes first because shifting an int by a negative count or by 32 and more is
// undefined.
bool InMask(int layer, int mask) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

}  // namespace

void VehicleDamage::Declare(Declarations<VehicleDamage>& d) { d.Method("Repair", &VehicleDamage::Repair); }

// An amount of 16 gives (0.5 · 4)^1.5, about 2.83. The floor at 0 keeps a strength above 1, which
// makes the amount negative, from producing NaN.
float VehicleDamage::SpreadExponent(float amount) { return std::pow(0.5f * std::sqrt(std::max(0.f, amount)), 1.5f); }

// With e = 4 the cap is 0.04 and the reach ends at 4^(1/4), about 1.41. At distance 1 the share is
// 0.004; at 0.5 it would be 0.064, so the cap applies.
float VehicleDamage::Reach(float distance, float e) {
    if (!(e > 0.f)) return 0.f;
    const float cap = 0.01f * e;
    // At the impact point itself the reach would be infinite: it takes the capped share.
    if (distance <= 0.f) return cap;
    const float f = kReachFloor * e / std::pow(distance, e);
    if (!(f > kReachFloor)) return 0.f;
    return std::min(cap, f);
}

// ---- creation --------------------------------------------------------------------------

void VehicleDamage::Awake() {
    tr = transform();
    rb = GetComponent<Rigidbody>();
    vp = GetComponent<VehicleParent>();
    // This component plays the crash sounds and sparks instead of the vehicle root.
    if (VehicleParent* v = vp.get()) {
        v->playCrashSounds = false;
        v->playCrashSparks = false;
    }

    tempMeshes.clear();
    meshVertices.clear();
    for (const Ref<MeshFilter>& ref : deformMeshes) {
        MeshFilter* mf = ref.get();
        // mesh() is called before sharedMesh() so that the pointer kept below is the filter's own
        // copy, not an asset that other objects may show.
        Mesh* own = mf ? mf->mesh() : nullptr;
        std::shared_ptr<Mesh> copy = own ? mf->sharedMesh() : nullptr;
        // A missing filter or mesh still gets an entry, null here and empty in meshVertices, to
        // keep the indices aligned.
        tempMeshes.push_back(copy);
        meshVerts mv;
        if (copy) mv.verts = copy->vertices();
        mv.initialVerts = mv.verts;
        meshVertices.push_back(std::move(mv));
    }
    damagedMeshes.assign(deformMeshes.size(), false);

    tempCols.clear();
    colVertices.clear();
    for (const Ref<MeshCollider>& ref : deformColliders) {
        MeshCollider* col = ref.get();
        std::shared_ptr<PhysicsMesh> copy;
        if (col && col->sharedMesh()) {
            // Dents are written into the collision mesh itself, so the collider gets a private
            // copy and other holders of the original keep their shape.
            copy = std::make_shared<PhysicsMesh>(*col->sharedMesh());
            col->SetSharedMesh(copy);
        }
        tempCols.push_back(copy);
        meshVerts mv;
        if (copy) mv.verts = copy->vertices;
        mv.initialVerts = mv.verts;
        colVertices.push_back(std::move(mv));
    }
    damagedCols.assign(deformColliders.size(), false);

    initialPartPositions.clear();
    // An empty slot stores zero as a placeholder, so Repair can use the same index for both lists.
    for (const Ref<Transform>& p : displaceParts) initialPartPositions.push_back(p ? p->localPosition() : Vector3::zero);
}

void VehicleDamage::FixedUpdate() {
    // Clamping makes the countdown end at exactly 0, the value OnCollisionEnter tests for.
    hitTime = std::max(0.f, hitTime - Time::fixedDeltaTime());
    damageFactor = std::max(0.f, damageFactor);
}

// ---- contacts --------------------------------------------------------------------------

void VehicleDamage::OnCollisionEnter(const Collision& c) {
    const Vector3 rel = c.relativeVelocity;
    // With damageFactor 1 a contact needs more than 1 m/s; with 4, more than 0.5 m/s, since the
    // speed is squared.
    if (hitTime != 0.f || !(rel.sqrMagnitude() * damageFactor > 1.f) || strength >= 1.f) return;
    // The pause starts here, before the contacts are filtered, so an event whose points are all
    // ignored also starts it.
    hitTime = collisionTimeGap;

    const int mask = GlobalControl::statics().damageMaskStatic;
    const GameObject* other = c.gameObject();
    const Transform* otherBody = c.transform.get();
    // The tag may sit on the object that was hit or on the one holding the collision's transform.
    // It holds back the sparks only; damage and sound go on.
    const bool npc = (other && other->CompareTag("NPC")) || (otherBody && otherBody->gameObject()->CompareTag("NPC"));
    bool soundDone = false, sparksDone = false;
    int applied = 0;
    for (const ContactPoint& p : c.contacts) {
        // Only points that pass the height and layer tests count toward the limit, so ignored ones
        // do not use it up.
        if (applied >= maxCollisionPoints) break;
        if (tr->InverseTransformPoint(p.point).y <= collisionIgnoreHeight) continue;
        const Collider* oc = p.otherCollider.get();
        if (!oc) oc = c.collider.get();
        if (!oc || !InMask(oc->gameObject()->layer(), mask)) continue;
        ++applied;

        if (!soundDone) {
            soundDone = true;
            VehicleParent* v = vp.get();
            if (AudioSource* snd = v ? v->crashSnd.get() : nullptr; snd && !v->crashClips.empty()) {
                const int pick = Random::Range(0, static_cast<int>(v->crashClips.size()));
                // Volume grows by 0.1 per m/s: 4 m/s plays at 0.4, and 10 m/s or more at full
                // volume.
                snd->PlayOneShot(v->crashClips[static_cast<std::size_t>(pick)], std::min(1.f, 0.1f * rel.magnitude()));
            }
        }
        if (!sparksDone && !npc) {
            sparksDone = true;
            const FxManager* fx = FxManager::Instance();
            if (ParticleSystem* sparks = fx ? fx->sparksPs.get() : nullptr) {
                sparks->transform()->SetPositionAndRotation(p.point, Quaternion::LookRotation(rel.normalized(), p.normal));
                sparks->Play();
            }
        }
        DamageApplication(p.point, rel, maxCollisionMagnitude, p.normal, p, true);
    }
    FinalizeDamage();
}

// ---- the public forms ------------------------------------------------------------------

void VehicleDamage::ApplyDamage(const ContactPoint& point, Vector3 force, float forceLimit) {
    DamageApplication(point.point, force, forceLimit, point.normal, point, true);
    FinalizeDamage();
}

void VehicleDamage::ApplyDamage(Vector3 point, Vector3 force, float forceLimit) {
    // nullContact only fills the parameter; with the flag false it is never read.
    DamageApplication(point, force, forceLimit, force.normalized(), nullContact, false);
    FinalizeDamage();
}

void VehicleDamage::ApplyDamage(std::span<const Vector3> points, Vector3 force, float forceLimit) {
    // Each point takes the full force, not a share of it, and the meshes are uploaded once after
    // the loop.
    for (Vector3 p : points) DamageApplication(p, force, forceLimit, force.normalized(), nullContact, false);
    FinalizeDamage();
}

// ---- the damage step -------------------------------------------------------------------

void VehicleDamage::DamageApplication(Vector3 damagePoint, Vector3 damageForce, float damageForceLimit,
                                      Vector3 surfaceNormal, const ContactPoint& colPoint, bool useContactPoint) {
    // A zero force has no direction: it does nothing.
    if (damageForce.sqrMagnitude() == 0.f || !tr) return;
    // maxCollisionMagnitude limits the damage amount, while damageForceLimit separately limits the
    // vector that moves vertices and parts. A force of 30 at damageFactor 1 and strength 0.5 gives
    // 15.
    const float amount = damageFactor * std::min(damageForce.magnitude(), maxCollisionMagnitude) * (1.f - strength);
    const float e = SpreadExponent(amount);
    const Vector3 limited = Vector3::ClampMagnitude(damageForce, damageForceLimit);
    const Vector3 dir = damageForce.normalized();

    Vector3 P = damagePoint;
    Vector3 N = surfaceNormal;
    float m = 1.f;
    if (useContactPoint) {
        P = colPoint.point;
        N = colPoint.normal;
        const Collider* oc = colPoint.otherCollider.get();
        const Rigidbody* otherBody = oc ? oc->attachedRigidbody() : nullptr;
        const Rigidbody* own = rb.get();
        // A lighter body does less: 500 kg against a 2000 kg vehicle gives 0.25. A heavier one, or
        // something without a rigidbody, counts as 1.
        if (otherBody && own && own->mass() > 0.f) m = std::min(1.f, otherBody->mass() / own->mass());
    }
    // How squarely the hit lands. The first factor drops to 0 for a force along the surface or
    // against the normal. The second is 1 for a force aimed at the vehicle's origin, 0.5 across it
    // and 0 away from it. Dot products of 0.8 and 0.5 give 0.8 · 0.75 = 0.6.
    const float s = Mathf::Clamp01(Vector3::Dot(N, dir)) * (Vector3::Dot((tr->position() - P).normalized(), dir) + 1.f) * 0.5f;
    const float impact = m * amount * s;
    const float radius = ReachRadius(e);
    const float radius2 = radius * radius;

    for (const Ref<Transform>& ref : damageParts) {
        Transform* part = ref.get();
        if (!part) continue;
        const float f = Reach(Vector3::Distance(part->position(), P), e);
        if (f <= 0.f) continue;
        // An impact of 16 with e about 2.83 costs at most 16 · 0.0283, about 0.45 health, for a
        // motor of strength 0.
        if (Motor* motor = part->gameObject()->GetComponent<Motor>()) motor->health -= impact * f * (1.f - motor->strength);
        if (Transmission* gearbox = part->gameObject()->GetComponent<Transmission>())
            gearbox->health -= impact * f * (1.f - gearbox->strength);
    }

    // Visible meshes. The seam keeper of a shatter part stays current for the meshes after it.
    const Transform* seamKeeper = nullptr;
    for (std::size_t i = 0; i < deformMeshes.size() && i < meshVertices.size(); ++i) {
        MeshFilter* mf = deformMeshes[i].get();
        if (!mf) continue;
        Transform* mt = mf->transform();
        const Vector3 localP = mt->InverseTransformPoint(P);
        const Vector3 T = mt->InverseTransformDirection(limited);
        // No vertex shift starts from a vector longer than e, so weak hits stay shallow even when
        // the force limit is infinite.
        const Vector3 Tc = Vector3::ClampMagnitude(T, e);
        if (ShatterPart* sp = mf->gameObject()->GetComponent<ShatterPart>()) {
            seamKeeper = sp->seamKeeper.get();
            // Glass breaks within a tenth of the impact in metres, so 20 reaches 2 m. The test
            // comes before the zero-force exit below, so a pane can shatter even where nothing is
            // dented.
            if (Vector3::Distance(mt->position(), P) < impact * 0.1f && sp->breakForce < impact) sp->Shatter();
        }
        if (T == Vector3::zero || strength >= 1.f) continue;
        const bool useSeam = seamKeeper && !seamlessDeform;
        for (Vector3& v : meshVertices[i].verts) {
            const float d2 = (v - localP).sqrMagnitude();
            // Comparing squares spares most far vertices the root and the power. For a small e the
            // radius underflows to 0 (0.01^100), and the d2 > 0 part still lets a vertex exactly
            // at the impact point take its capped share.
            if (d2 >= radius2 && d2 > 0.f) continue;
            const float f = Reach(std::sqrt(d2), e);
            if (f <= 0.f) continue;
            damagedMeshes[i] = true;
            Vector3 q = Vector3::zero;
            Vector3 basis = v;
            if (useSeam) {
                // Vertices of two meshes that meet at one point have the same position in the seam
                // keeper's frame, so they get the same projection and noise and the edges stay
                // together.
                basis = seamKeeper->InverseTransformPoint(mt->TransformPoint(v));
                q = Vector3::Project(dir, basis);
            } else if (!seamlessDeform) {
                q = Vector3::Project(dir, v);
            }
            // The noise scales only q, so it has no effect when seamlessDeform leaves q at zero.
            const float n = usePerlinNoise ? 1.f + Mathf::PerlinNoise(basis.x * 100.f, basis.y * 100.f) : 1.f;
            v += (Tc - q * n) * (s * f * m);
        }
    }

    // Collision meshes: the same dent without seams.
    for (std::size_t i = 0; i < deformColliders.size() && i < colVertices.size(); ++i) {
        MeshCollider* col = deformColliders[i].get();
        if (!col) continue;
        Transform* ct = col->transform();
        const Vector3 localP = ct->InverseTransformPoint(P);
        const Vector3 T = ct->InverseTransformDirection(limited);
        if (T == Vector3::zero || strength >= 1.f) continue;
        const Vector3 Tc = Vector3::ClampMagnitude(T, e);
        for (Vector3& v : colVertices[i].verts) {
            const float d2 = (v - localP).sqrMagnitude();
            if (d2 >= radius2 && d2 > 0.f) continue;
            const float f = Reach(std::sqrt(d2), e);
            if (f <= 0.f) continue;
            damagedCols[i] = true;
            v += Tc * (s * f * m);
        }
    }

    if (limited == Vector3::zero || strength >= 1.f) return;
    for (std::size_t i = 0; i < displaceParts.size(); ++i) DisplacePart(static_cast<int>(i), P, limited, impact, e, s, m);
}

namespace {

// The two tests that knock a detachable part loose (with a hinge) or off (without).
void LoosenOrBreak(DetachablePart& part, float impact) {
    if (part.detached) return;
    // The loose test wins when both pass: with looseForce 10 and breakForce 25, an impact of 30
    // still leaves the part on its hinge. A negative looseForce rules the hinge out, so only
    // breakForce counts.
    if (impact > part.looseForce && part.looseForce >= 0.f) {
        part.initialPos = part.transform()->localPosition();
        part.Detach(true);
    } else if (impact > part.breakForce) {
        part.Detach(false);
    }
}

}  // namespace

void VehicleDamage::DisplacePart(int index, Vector3 P, Vector3 limited, float impact, float e, float s, float m) {
    Transform* part = displaceParts[static_cast<std::size_t>(index)].get();
    if (!part) return;
    const float dist = Vector3::Distance(part->position(), P);
    const float f = Reach(dist, e);
    if (f <= 0.f) return;
    const Vector3 push = Vector3::ClampMagnitude(limited, e) * (s * f * m);
    // The part moves before the detach tests, so a part knocked loose below records its already
    // pushed position.
    part->SetPosition(part->position() + push);
    GameObject* go = part->gameObject();

    if (DetachablePart* dp = go->GetComponent<DetachablePart>()) {
        LoosenOrBreak(*dp, impact);
    } else if (Transform* parent = part->parent()) {
        if (DetachablePart* pp = parent->gameObject()->GetComponent<DetachablePart>()) {
            if (!pp->detached) {
                LoosenOrBreak(*pp, impact);
            } else if (pp->hanging()) {
                // A parent already hanging on its hinge is not tested again; its anchor shifts by
                // the same push, turned into the parent's frame.
                pp->displacedAnchor += parent->InverseTransformDirection(push);
            }
        }
    }

    // The bend takes the reach itself, not its capped share: a part right by the impact
    // bends hard. At the impact point itself the capped share stands in for the infinite one.
    const float raw = dist > 0.f ? kReachFloor * e / std::pow(dist, e) : 0.01f * e;
    // With e = 4, distance 0.5 and m and s at 1, raw is 0.064 and w is 2.56, which turns a
    // suspension by 5.12 degrees. The capped share of 0.04 would give only 1.6.
    const float w = m * e * s * raw * 10.f;
    if (Suspension* sus = go->GetComponent<Suspension>()) {
        Wheel* wheel = sus->wheel.get();
        if (!(ignoreGroundedWheels && wheel && wheel->grounded)) {
            const Vector3 pivot = sus->transform()->TransformPoint(sus->damagePivot);
            // The part turns about the impact offset as seen across the force, flattened to the
            // horizontal. A hit straight in line with the part leaves no axis, and the turn is
            // skipped.
            Vector3 axis = Vector3::ProjectOnPlane(P - part->position(), -limited);
            axis.y = 0.f;
            if (axis != Vector3::zero) part->RotateAround(pivot, axis, 2.f * w);
            // Damage adds up over hits, but jamming and detaching compare only this hit's w, so
            // several light hits do not add up to a break.
            if (wheel) wheel->damage += w;
            if (w > sus->jamForce) sus->jammed = true;
            if (wheel && w > wheel->detachForce) wheel->Detach();
            for (const Ref<SuspensionPart>& ref : sus->movingParts) {
                SuspensionPart* sp = ref.get();
                Transform* target = sp ? sp->connectObj.get() : nullptr;
                // Repair skips the same suspension parts; change both conditions together, or
                // moved connect points will not be put back.
                if (!target || sp->isHub || sp->solidAxle || target->gameObject()->GetComponent<SuspensionPart>()) continue;
                sp->connectPoint += target->InverseTransformDirection(push);
            }
        }
    }
    if (HoverWheel* hover = go->GetComponent<HoverWheel>()) {
        if (!(ignoreGroundedWheels && hover->grounded) && w > hover->detachForce) hover->Detach();
    }
}

// ---- the finishing step ----------------------------------------------------------------

void VehicleDamage::FinalizeDamage() {
    for (std::size_t i = 0; i < damagedMeshes.size(); ++i) {
        if (!damagedMeshes[i]) continue;
        // The mark is cleared even when there is no mesh to write to, so the entry is not tried
        // again until the next dent.
        damagedMeshes[i] = false;
        Mesh* mesh = i < tempMeshes.size() ? tempMeshes[i].get() : nullptr;
        if (!mesh) continue;
        mesh->SetVertices(meshVertices[i].verts);
        if (calculateNormals) mesh->RecalculateNormals();
        mesh->RecalculateBounds();
    }
    for (std::size_t i = 0; i < damagedCols.size(); ++i) {
        if (!damagedCols[i]) continue;
        damagedCols[i] = false;
        // damagedCols got its size in Awake, so deformColliders must not shrink after that.
        MeshCollider* col = deformColliders[i].get();
        PhysicsMesh* mesh = i < tempCols.size() ? tempCols[i].get() : nullptr;
        if (!col || !mesh) continue;
        mesh->vertices = colVertices[i].verts;
        // Handing the collider its mesh again rebuilds the hull the body collides with.
        col->SetSharedMesh(tempCols[i]);
    }
}
