// The humanoid's ragdoll: eleven bodies on its own bones, each with a capsule along the bone
// and a character joint to the body above it, from one table. The bodies wait kinematic and
// without collisions until the character falls, so a living character costs no physics.

#include "content/characters/Humanoid.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"

namespace Humanoid {
namespace {

using B = HumanBodyBones;

struct Part {
    B bone;
    B parent;        // the body it hangs from (the hips hang from none)
    B towards;       // the capsule runs from the bone toward this one
    float radius;    // metres of a 1.8 m man
    float mass;      // share of the whole
    Vector3 twistAxis;
    float lowTwist, highTwist, swing1, swing2;  // degrees
};

constexpr Part kParts[] = {
    {B::Hips, B::Hips, B::Spine, 0.14f, 0.16f, {1, 0, 0}, 0, 0, 0, 0},
    {B::Chest, B::Hips, B::Neck, 0.15f, 0.24f, {1, 0, 0}, -20, 20, 15, 20},
    {B::Head, B::Chest, B::Head, 0.11f, 0.08f, {1, 0, 0}, -40, 25, 25, 40},
    {B::LeftUpperArm, B::Chest, B::LeftLowerArm, 0.05f, 0.04f, {0, -1, 0}, -70, 10, 60, 50},
    {B::LeftLowerArm, B::LeftUpperArm, B::LeftHand, 0.045f, 0.035f, {1, 0, 0}, -90, 0, 10, 10},
    {B::RightUpperArm, B::Chest, B::RightLowerArm, 0.05f, 0.04f, {0, -1, 0}, -70, 10, 60, 50},
    {B::RightLowerArm, B::RightUpperArm, B::RightHand, 0.045f, 0.035f, {1, 0, 0}, -90, 0, 10, 10},
    {B::LeftUpperLeg, B::Hips, B::LeftLowerLeg, 0.08f, 0.11f, {1, 0, 0}, -20, 70, 30, 20},
    {B::LeftLowerLeg, B::LeftUpperLeg, B::LeftFoot, 0.055f, 0.07f, {1, 0, 0}, 0, 90, 5, 5},
    {B::RightUpperLeg, B::Hips, B::RightLowerLeg, 0.08f, 0.11f, {1, 0, 0}, -20, 70, 30, 20},
    {B::RightLowerLeg, B::RightUpperLeg, B::RightFoot, 0.055f, 0.07f, {1, 0, 0}, 0, 90, 5, 5},
};

Transform* BoneOf(GameObject* c, B b) { return Find(c, kBoneNames[static_cast<std::size_t>(b)]); }

}  // namespace

void BuildRagdoll(GameObject* character, float totalMass) {
    Transform* hips = BoneOf(character, B::Hips);
    if (!hips) return;
    const float s = Vector3::Distance(hips->position(), character->transform()->position()) / 0.98f;
    for (const Part& part : kParts) {
        Transform* bone = BoneOf(character, part.bone);
        Transform* towards = BoneOf(character, part.towards);
        if (!bone || !towards) continue;
        GameObject* go = bone->gameObject();
        go->AddComponent<Rigidbody>([&](Rigidbody& r) {
            r.SetMass(totalMass * part.mass);
            r.SetIsKinematic(true);
            r.SetDetectCollisions(false);
            r.SetAngularDrag(0.5f);
        });
        // Along the bone, in its own space (bones rest unturned, so world offsets serve).
        Vector3 along = bone->InverseTransformPoint(towards->position());
        const float radius = part.radius * s;
        if (part.bone == B::Head) along = Vector3(0, 0.22f * s, 0);
        const float length = along.magnitude();
        go->AddComponent<CapsuleCollider>([&](CapsuleCollider& c) {
            c.SetRadius(radius);
            c.SetHeight(std::max(length + radius, radius * 2.f));
            const float ax = std::fabs(along.x), ay = std::fabs(along.y), az = std::fabs(along.z);
            c.SetDirection(ax > ay && ax > az ? 0 : (ay >= az ? 1 : 2));
            c.SetCenter(along * 0.5f);
        });
        if (part.bone == part.parent) continue;
        Transform* parent = BoneOf(character, part.parent);
        go->AddComponent<CharacterJoint>([&](CharacterJoint& j) {
            j.connectedBody = parent ? parent->GetComponent<Rigidbody>() : nullptr;
            j.axis = part.twistAxis;
            j.swingAxis = {0.f, 0.f, 1.f};
            j.lowTwistLimit = {part.lowTwist, 0.f};
            j.highTwistLimit = {part.highTwist, 0.f};
            j.swing1Limit = {part.swing1, 0.f};
            j.swing2Limit = {part.swing2, 0.f};
        });
    }
}

void SetRagdoll(GameObject* character, bool on) {
    if (Animator* a = character->GetComponent<Animator>()) a->SetEnabled(!on);
    for (const Part& part : kParts) {
        Transform* bone = BoneOf(character, part.bone);
        Rigidbody* r = bone ? bone->GetComponent<Rigidbody>() : nullptr;
        if (!r) continue;
        r->SetIsKinematic(!on);
        r->SetDetectCollisions(on);
    }
}

}  // namespace Humanoid
