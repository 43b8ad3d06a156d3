/*
 * Each physics step finds the ground first, turns its distance into a compression, and then pushes
 * the body, because both force methods read that contact and compression. Each frame the tilt is
 * worked out from the same contact and the same engine and steering values. A wheel with a finite
 * detach force also builds an inactive loose copy at start; Detach shows it in place of the
 * visible part and takes its mass off the body, and Reattach reverses the swap.
 */
#include "vehicles/HoverWheel.h"

// Sections: start and the knocked-off copy, the physics step, ground contact, float and
// drive forces, the visible tilt, detaching.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CollisionMesh.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "vehicles/F.h"
#include "vehicles/GlobalControl.h"
#include "vehicles/VehicleLayers.h"
#include "vehicles/VehicleParent.h"

// --- start ------------------------------------------------------------------------------

void HoverWheel::Start() {
    tr = transform();
    rb = F::GetTopmostParentComponent<Rigidbody>(tr.get());
    vp = F::GetTopmostParentComponent<VehicleParent>(tr.get());
    const VehicleParent* root = vp.get();
    const Vector3 right = root ? root->transform()->right() : Vector3::right;
    // A wheel whose forward axis points to the vehicle's right gets -1, one pointing left gets 1.
    // Without a root the world's right axis stands in.
    flippedSideFactor = Vector3::Dot(tr->forward(), right) < 0.f ? 1.f : -1.f;
    // The default force is infinite, so the wheel stays fixed unless a finite one is set. The
    // loose copy is built after vp is found because its name comes from the root.
    canDetach = std::isfinite(detachForce);
    bufferDistance = std::min(hoverDistance, bufferDistance);
    if (canDetach) MakeDetachedWheel();
}

// The copy stays inactive until Detach. It borrows the visible part's mesh and material, while its
// collider gets a shape only in Detach.
void HoverWheel::MakeDetachedWheel() {
    const Transform* visual = visualWheel.get();
    const VehicleParent* root = vp.get();
    GameObject* go = GameObject::Create((root ? root->gameObject()->name() : std::string("Vehicle")) + "'s Detached Wheel");
    go->SetLayer(VehicleLayers::kDetachablePart);
    go->SetActive(false);
    detachedWheel = go;
    if (const MeshFilter* f = visual ? visual->gameObject()->GetComponent<MeshFilter>() : nullptr) {
        detachFilter = go->AddComponent<MeshFilter>();
        detachFilter->SetSharedMesh(f->sharedMesh());
        if (const Renderer* r = visual->gameObject()->GetComponent<Renderer>()) {
            go->AddComponent<MeshRenderer>()->SetSharedMaterial(r->sharedMaterial());
        }
    }
    detachedCol = go->AddComponent<MeshCollider>([](MeshCollider& c) { c.SetConvex(true); });
    detachedBody = go->AddComponent<Rigidbody>([&](Rigidbody& b) { b.SetMass(mass); });
}

void HoverWheel::OnDestroy() {
    // The loose wheel is an object of its own and is not parented to this one here, so it has to
    // be destroyed explicitly.
    if (GameObject* go = detachedWheel.get()) Object::Destroy(go);
}

// --- the physics step -------------------------------------------------------------------

void HoverWheel::FixedUpdate() {
    // Refreshed before anything else, since the ray direction and the float force both use it.
    upDir = tr->up();
    if (getContact) {
        GetWheelContact();
    } else if (grounded) {
        if (const Rigidbody* body = rb.get()) {
            // Without a cast the last contact is kept and its point is carried along with the
            // body: at 20 m/s and a 0.02 s step it moves 0.4 m. Distance and normal stay as the
            // last cast left them.
            contactPoint.point += body->GetPointVelocity(tr->position()) * Time::fixedDeltaTime();
        }
    }
    // The value runs opposite to its name: 0 is touching the ground and 1 is the full hover
    // distance. A hit at 0.25 m with a hover distance of 1 gives 0.25. A hover distance of 0 gives
    // 1, which avoids the division.
    compression = hoverDistance > 0.f ? Mathf::Clamp01(contactPoint.distance / hoverDistance) : 1.f;
    if (grounded && doFloat && connected) {
        ApplyFloat();
        ApplyFloatDrive();
    }
}

// --- ground contact ---------------------------------------------------------------------

void HoverWheel::GetWheelContact() {
    const Rigidbody* body = rb.get();
    const Transform* rootTr = vp ? vp->transform() : nullptr;
    const Vector3 pointVel = body ? body->GetPointVelocity(tr->position()) : Vector3::zero;
    // All hits are fetched, not just the nearest, because the ray may strike the vehicle's own
    // parts first. Those are skipped below and the closest remaining hit wins, whatever order the
    // hits come in.
    const std::vector<RaycastHit> hits = Physics::RaycastAll(tr->position(), -upDir, hoverDistance,
                                                             GlobalControl::statics().wheelCastMaskStatic);
    const RaycastHit* best = nullptr;
    for (const RaycastHit& h : hits) {
        const Transform* ht = h.transform.get();
        if (!ht || (rootTr && ht->IsChildOf(rootTr))) continue;
        if (!best || h.distance < best->distance) best = &h;
    }
    if (!best) {
        grounded = false;
        contactPoint.grounded = false;
        // A miss counts as ground at full distance, so compression becomes 1, and the zero
        // velocity below takes the slip out of the visible tilt.
        contactPoint.distance = hoverDistance;
        contactPoint.point = Vector3::zero;
        contactPoint.normal = upDir;
        contactPoint.relativeVelocity = Vector3::zero;
        contactPoint.col = nullptr;
        return;
    }
    grounded = true;
    contactPoint.grounded = true;
    contactPoint.distance = best->distance;
    // The point is moved one step ahead at the wheel's current velocity.
    contactPoint.point = best->point + pointVel * Time::fixedDeltaTime();
    contactPoint.normal = best->normal;
    // Kept in the wheel's own axes, where x is the drive direction and z the sideways slip that
    // the drive force and the tilt work with.
    contactPoint.relativeVelocity = tr->InverseTransformDirection(pointVel);
    contactPoint.col = best->collider;
}

// --- float and drive --------------------------------------------------------------------

void HoverWheel::ApplyFloat() {
    Rigidbody* body = rb.get();
    const VehicleParent* root = vp.get();
    if (!body) return;
    const Vector3 at = tr->position();
    const Transform* n = root ? root->norm.get() : nullptr;
    const Vector3 normalAxis = n ? n->forward() : upDir;
    // Positive while the wheel rises along this axis, negative while it sinks.
    const float along = Vector3::Dot(body->GetPointVelocity(at), normalAxis);
    // The exponent is held at 1 or more. With the default curve, compression 0.25 and exponent 2,
    // lift is 0.75 squared, or 0.5625.
    const float lift = std::pow(floatForceCurve.Evaluate(1.f - compression), std::max(1.f, floatExponent));
    // Damping weakens the push while rising and strengthens it while sinking, and grows no further
    // beyond 1 m/s. With force 10, dampening 0.1 and lift 0.5625, sinking at 3 m/s gives 10 *
    // (0.5625 + 0.1) = 6.625.
    body->AddForceAtPosition(upDir * (floatForce * (lift - floatDampening * Mathf::Clamp(along, -1.f, 1.f))), at,
                             ForceMode::Acceleration);
    // A buffer distance of 0 never passes this test, so the division below cannot be by zero.
    if (contactPoint.distance < bufferDistance) {
        // Sinking fast into the buffer: a stiffer push back up (nothing while rising).
        const float buffer = floatForceCurve.Evaluate(contactPoint.distance / bufferDistance);
        body->AddForceAtPosition(-upDir * (bufferFloatForce * buffer * Mathf::Clamp(along, -1.f, 0.f)), at,
                                 ForceMode::Acceleration);
    }
}

// The brake: the pedal while rolling forward, the throttle while rolling back.
float HoverWheel::BrakeValue() const {
    const VehicleParent* root = vp.get();
    if (!root) return 0.f;
    // Clamping drops a negative accelInput, so reverse throttle does not count as a brake.
    return root->localVelocity.z > 0.f ? root->brakeInput : Mathf::Clamp01(root->accelInput);
}

void HoverWheel::ApplyFloatDrive() {
    Rigidbody* body = rb.get();
    const VehicleParent* root = vp.get();
    if (!body || !root) return;
    const Vector3 rv = contactPoint.relativeVelocity;
    const float braking = root->ebrakeInput * ebrakeForce + BrakeValue() * brakeForce;
    // The side factor is 1 or -1, so it cancels itself in the brake term: the drive is mirrored
    // between the sides, while the brake opposes the local x velocity on both. Braking is as
    // strong at 2 m/s as at 5 and grows with speed above that. With braking 1 and no drive, rv.x =
    // 2 gives -5 and rv.x = -20 gives 20.
    const float x = flippedSideFactor * (Mathf::Clamp(targetSpeed, -1.f, 1.f) * targetForce -
                                         braking * std::max(5.f, std::fabs(rv.x)) * Mathf::Sign(rv.x) * flippedSideFactor);
    const float z = -rv.z * sideFriction - flippedSideFactor * steerRate * steerFactor;
    // The push fades with height: compression 0.25 leaves 75 percent of it, and at the full hover
    // distance nothing is left.
    body->AddForceAtPosition(tr->TransformDirection(Vector3(x, 0.f, z)) * (1.f - compression), tr->position(),
                             ForceMode::Acceleration);
}

// --- the visible tilt -------------------------------------------------------------------

Quaternion HoverWheel::VisualTiltTarget() const {
    const VehicleParent* root = vp.get();
    const Vector3 rv = contactPoint.relativeVelocity;
    const float handbrake = root ? root->ebrakeInput : 0.f;
    // This follows the side force of ApplyFloatDrive, but slip is scaled to reach its limit at 10
    // m/s and the sum is held to -1..1 so the tilt stays bounded.
    const float s = Mathf::Clamp(-Mathf::Clamp(rv.z * 0.1f, -1.f, 1.f) * sideFriction -
                                     steerRate * steerFactor * flippedSideFactor,
                                 -1.f, 1.f);
    const float braking = handbrake * ebrakeForce + BrakeValue() * brakeForce;
    const float f = Mathf::Clamp(flippedSideFactor * (Mathf::Clamp(targetSpeed, -1.f, 1.f) * targetForce -
                                                      braking * Mathf::Clamp(rv.x * 0.1f, -1.f, 1.f) * flippedSideFactor),
                                 -1.f, 1.f);
    const float both[] = {s, f};
    const float m = F::MaxAbs(both);
    // With no push the direction is straight down. With f = 1, s = 0 and a tilt amount of 0.5 it
    // is (-0.5, -0.5, 0) before normalizing, a lean of 45 degrees.
    const Vector3 dir = Vector3(-f * visualTiltAmount, std::fabs(m) * visualTiltAmount - 1.f, -s * visualTiltAmount).normalized();
    return Quaternion::LookRotation(dir, Vector3::forward);
}

void HoverWheel::Update() {
    Transform* visual = visualWheel.get();
    if (!visual || !connected) return;
    // Each frame closes a share of the remaining angle: rate 10 at 0.02 s closes a fifth.
    visual->SetLocalRotation(Quaternion::Lerp(visual->localRotation(), VisualTiltTarget(), visualTiltRate * Time::deltaTime()));
}

// --- detaching --------------------------------------------------------------------------

void HoverWheel::Detach() {
    // The connected test also keeps a repeated call from taking the mass off the body twice.
    if (!connected || !canDetach) return;
    connected = false;
    Transform* visual = visualWheel.get();
    GameObject* go = detachedWheel.get();
    if (!go || !visual) return;
    go->transform()->SetPositionAndRotation(visual->position(), visual->rotation());
    if (MeshCollider* c = detachedCol.get()) {
        c->SetMaterial(detachedWheelMaterial);
        // The special loose mesh is preferred and the visible part's own mesh is the fallback. An
        // empty mesh is passed over, leaving the collider's shape as it was.
        std::shared_ptr<Mesh> mesh = wheelMeshLoose;
        if (!mesh) {
            if (const MeshFilter* f = visual->gameObject()->GetComponent<MeshFilter>()) mesh = f->sharedMesh();
        }
        if (mesh && mesh->vertexCount() > 0) {
            if (auto shape = CollisionMesh::FromMesh(*mesh)) c->SetSharedMesh(std::move(shape));
        }
    }
    // Activated once the pose and shape are set, so the part appears where the visible wheel was.
    go->SetActive(true);
    if (Rigidbody* body = rb.get()) {
        body->SetMass(body->mass() - mass);
        if (Rigidbody* d = detachedBody.get()) {
            // The velocity at the wheel's position includes the body's spin, so the part leaves
            // with the motion it had on the vehicle.
            d->SetVelocity(body->GetPointVelocity(visual->position()));
            d->SetAngularVelocity(body->angularVelocity());
        }
    }
    visual->gameObject()->SetActive(false);
}

void HoverWheel::Reattach() {
    // Without this test a wheel that is still attached would add its mass to the body again.
    if (connected) return;
    connected = true;
    // The loose wheel is hidden and not destroyed, so a later Detach can use it again.
    if (GameObject* go = detachedWheel.get()) go->SetActive(false);
    if (Rigidbody* body = rb.get()) body->SetMass(body->mass() + mass);
    if (Transform* visual = visualWheel.get()) visual->gameObject()->SetActive(true);
}
