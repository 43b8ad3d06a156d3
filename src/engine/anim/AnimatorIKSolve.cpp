// Animator: the goals of the IK pass applied to the bones of a humanoid avatar.
//
// Look-at turns the spine (by the body weight), the neck and head (by the head weight) and
// the eyes (by the eye weight) toward the goal, each bone taking its share of what is left,
// so with head weight 1 the head ends looking straight at the goal. The clamp weight bounds
// how far from the body's forward the look may go: 0 leaves it free, 0.5 allows 90 degrees,
// 1 keeps it ahead.
//
// A limb goal bends upper bone and lower bone (arm or leg) in the plane of the current bend,
// or of the hint where one is weighted, so the end bone lands on the goal when it is within
// reach and points at it from full stretch when it is not.

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace {

struct LimbBones {
    HumanBodyBones upper, lower, end;
};

LimbBones LimbOf(AvatarIKGoal goal) {
    switch (goal) {
        case AvatarIKGoal::LeftFoot:
            return {HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot};
        case AvatarIKGoal::RightFoot:
            return {HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot};
        case AvatarIKGoal::LeftHand:
            return {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand};
        case AvatarIKGoal::RightHand:
            break;
    }
    return {HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand};
}

AvatarIKHint HintOf(AvatarIKGoal goal) {
    switch (goal) {
        case AvatarIKGoal::LeftFoot: return AvatarIKHint::LeftKnee;
        case AvatarIKGoal::RightFoot: return AvatarIKHint::RightKnee;
        case AvatarIKGoal::LeftHand: return AvatarIKHint::LeftElbow;
        case AvatarIKGoal::RightHand: break;
    }
    return AvatarIKHint::RightElbow;
}

// Turns `bone` about its own pivot by `fraction` of the turn from `from` to `to` (world).
void TurnBy(Transform* bone, Vector3 from, Vector3 to, float fraction) {
    if (fraction <= 0.f) return;
    const Quaternion delta = Quaternion::FromToRotation(from, to);
    bone->SetRotation(Quaternion::Slerp(Quaternion::identity, delta, fraction) * bone->rotation());
}

}  // namespace

void Animator::SetIKHintPosition(AvatarIKHint hint, Vector3 position) {
    hints_[static_cast<std::size_t>(hint) & 3u].position = position;
}

void Animator::SetIKHintPositionWeight(AvatarIKHint hint, float weight) {
    hints_[static_cast<std::size_t>(hint) & 3u].weight = Mathf::Clamp01(weight);
}

void Animator::ApplyIK() {
    if (!avatar_) return;
    bool anyIK = false;
    for (const Layer& l : layers_) anyIK = anyIK || l.def->iKPass;
    if (!anyIK) return;
    ApplyLookAt();
    for (AvatarIKGoal g : {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftHand,
                           AvatarIKGoal::RightHand}) {
        ApplyLimb(g);
    }
}

void Animator::ApplyLookAt() {
    const LookAt& L = lookAt_;
    if (L.weight <= 0.f) return;
    Transform* head = bones_.FindBone(avatar_->Name(HumanBodyBones::Head), true);
    if (!head) return;
    // The head looks along the body's forward when the rig stands at rest; its own axes
    // may be anything, so the look axis is kept in head space.
    const Vector3 body = transform()->forward();
    const Vector3 headAxis = Quaternion::Inverse(bones_.RestRotationToOwner(head)) * Vector3::forward;
    const float maxAngle = (1.f - L.clampWeight) * 180.f;
    auto desired = [&](Vector3 from) {
        Vector3 dir = (L.position - from).normalized();
        if (dir == Vector3::zero) return body;
        const float angle = Vector3::Angle(body, dir);
        if (angle <= maxAngle) return dir;
        Vector3 axis = Vector3::Cross(body, dir);
        if (axis.sqrMagnitude() < 1e-8f) axis = transform()->up();
        return Quaternion::AngleAxis(maxAngle, axis.normalized()) * body;
    };
    auto headForward = [&] { return head->rotation() * headAxis; };

    std::vector<Transform*> spine;
    for (HumanBodyBones b : {HumanBodyBones::Spine, HumanBodyBones::Chest, HumanBodyBones::UpperChest}) {
        if (Transform* t = bones_.FindBone(avatar_->Name(b), true)) spine.push_back(t);
    }
    const float bodyShare = 0.5f * L.weight * L.bodyWeight;
    if (!spine.empty() && bodyShare > 0.f) {
        const float each = 1.f - std::pow(1.f - bodyShare, 1.f / static_cast<float>(spine.size()));
        for (Transform* t : spine) TurnBy(t, headForward(), desired(head->position()), each);
    }
    const float headShare = L.weight * L.headWeight;
    if (Transform* neck = bones_.FindBone(avatar_->Name(HumanBodyBones::Neck), true)) {
        TurnBy(neck, headForward(), desired(head->position()), 0.3f * headShare);
    }
    TurnBy(head, headForward(), desired(head->position()), headShare);

    const float eyeShare = L.weight * L.eyesWeight;
    if (eyeShare <= 0.f) return;
    for (HumanBodyBones b : {HumanBodyBones::LeftEye, HumanBodyBones::RightEye}) {
        Transform* eye = bones_.FindBone(avatar_->Name(b), true);
        if (!eye) continue;
        const Vector3 eyeAxis = Quaternion::Inverse(bones_.RestRotationToOwner(eye)) * Vector3::forward;
        TurnBy(eye, eye->rotation() * eyeAxis, desired(eye->position()), eyeShare);
    }
}

void Animator::ApplyLimb(AvatarIKGoal goal) {
    const IKGoal& g = Goal(goal);
    if (g.positionWeight <= 0.f && g.rotationWeight <= 0.f) return;
    const LimbBones names = LimbOf(goal);
    Transform* upper = bones_.FindBone(avatar_->Name(names.upper), true);
    Transform* lower = bones_.FindBone(avatar_->Name(names.lower), true);
    Transform* end = bones_.FindBone(avatar_->Name(names.end), true);
    if (!upper || !lower || !end) return;

    if (g.positionWeight > 0.f) {
        const Vector3 a = upper->position(), b = lower->position(), c = end->position();
        const Vector3 target = Vector3::Lerp(c, g.position, g.positionWeight);
        const float l1 = Vector3::Distance(a, b), l2 = Vector3::Distance(b, c);
        const Vector3 toTarget = target - a;
        const float reach = toTarget.magnitude();
        if (l1 > 1e-5f && l2 > 1e-5f && reach > 1e-5f) {
            const Vector3 dir = toTarget / reach;
            const float d = Mathf::Clamp(reach, std::fabs(l1 - l2) + 1e-4f, l1 + l2 - 1e-4f);
            // The bend: the elbow's or knee's side of the line from shoulder or hip to the goal.
            Vector3 bend = (b - a) - dir * Vector3::Dot(b - a, dir);
            const Hint& h = hints_[static_cast<std::size_t>(HintOf(goal))];
            if (h.weight > 0.f) {
                Vector3 toHint = (h.position - a) - dir * Vector3::Dot(h.position - a, dir);
                if (toHint.sqrMagnitude() > 1e-10f) {
                    bend = Vector3::Lerp(bend.normalized(), toHint.normalized(), h.weight);
                }
            }
            if (bend.sqrMagnitude() < 1e-10f) bend = Vector3::Cross(dir, transform()->right());
            if (bend.sqrMagnitude() < 1e-10f) bend = Vector3::Cross(dir, transform()->forward());
            bend = bend.normalized();
            const float cosA = Mathf::Clamp((l1 * l1 + d * d - l2 * l2) / (2.f * l1 * d), -1.f, 1.f);
            const float sinA = std::sqrt(std::max(0.f, 1.f - cosA * cosA));
            const Vector3 joint = a + dir * (l1 * cosA) + bend * (l1 * sinA);
            TurnBy(upper, b - a, joint - a, 1.f);
            const Vector3 b2 = lower->position(), c2 = end->position();
            TurnBy(lower, c2 - b2, (a + dir * d) - b2, 1.f);
        }
    }
    if (g.rotationWeight > 0.f) {
        end->SetRotation(Quaternion::Slerp(end->rotation(), g.rotation, g.rotationWeight));
    }
}
