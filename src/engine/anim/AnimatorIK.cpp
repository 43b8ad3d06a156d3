// Animator: the IK pass and the goals it records.
//
// After the pose of a step is written, each layer marked for IK sends OnAnimatorIK(layer)
// to the enabled components of the animator's object; what they set stays recorded until
// they set it again, so a goal whose weight alone is eased keeps its last position.

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Declarations.h"
#include "engine/math/Mathf.h"

void Animator::RunIKPass() {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (!layers_[i].def->iKPass) continue;
        GameObject* go = gameObject();
        if (!go || !go->activeInHierarchy()) return;
        for (Component* c : go->components()) {
            if (!c->methods() || !c->methods()->Find(kIKMethod)) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
            c->CallMethod(kIKMethod, static_cast<int>(i));
        }
    }
}

Animator::IKGoal& Animator::Goal(AvatarIKGoal goal) {
    return goals_[static_cast<std::size_t>(goal) & 3u];
}

const Animator::IKGoal& Animator::Goal(AvatarIKGoal goal) const {
    return goals_[static_cast<std::size_t>(goal) & 3u];
}

void Animator::SetLookAtPosition(Vector3 position) {
    lookAt_.position = position;
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    lookAt_.weight = Mathf::Clamp01(weight);
    lookAt_.bodyWeight = Mathf::Clamp01(bodyWeight);
    lookAt_.headWeight = Mathf::Clamp01(headWeight);
    lookAt_.eyesWeight = Mathf::Clamp01(eyesWeight);
    lookAt_.clampWeight = Mathf::Clamp01(clampWeight);
}

void Animator::SetIKPosition(AvatarIKGoal goal, Vector3 position) {
    Goal(goal).position = position;
}

void Animator::SetIKRotation(AvatarIKGoal goal, Quaternion rotation) {
    Goal(goal).rotation = rotation;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    Goal(goal).positionWeight = Mathf::Clamp01(weight);
}

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    Goal(goal).rotationWeight = Mathf::Clamp01(weight);
}
