/*
 * Makes a bone swell and hop on a hard collision, then shrink back through a delayed call that
 * applies the inverse factor.
 */
#include "player/RagdollBones.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace {
constexpr float kBulge = 1.1f;
constexpr float kHardHit = 3.f;     // N·s
constexpr float kHop = 10.f;        // N·s, upward
constexpr float kBulgeTime = 0.3f;  // seconds
}  // namespace

void RagdollBones::Declare(Declarations<RagdollBones>& d) { d.Method("ResizeBone", &RagdollBones::ResizeBone); }

void RagdollBones::Scale(float factor) {
    Transform* t = transform();
    t->SetLocalScale(t->localScale() * factor);
    if (t->childCount() > 0) {
        Transform* child = t->GetChild(0);
        // The child inherits this bone's scale, so dividing its own by the same factor cancels the
        // change: 1.1 × (1 / 1.1) = 1. Other children swell with the bone.
        child->SetLocalScale(child->localScale() / factor);
    }
}

void RagdollBones::OnCollisionEnter(const Collision& c) {
    if (c.impulse.magnitude() < kHardHit) return;
    Scale(kBulge);
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->AddForce(Vector3::up * kHop, ForceMode::Impulse);
    // Each bulge undoes itself, so overlapping ones end where they started.
    Invoke(&RagdollBones::ResizeBone, kBulgeTime);
}

void RagdollBones::ResizeBone() { Scale(1.f / kBulge); }
