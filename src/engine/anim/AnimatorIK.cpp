// Animator: the IK pass and the goals it records.
//
// After the pose of a step is written, each layer marked for IK sends OnAnimatorIK(layer)
// to the enabled components of the animator's object; what they set stays recorded until
// they set it again, so a goal whose weight alone is eased keeps its last position.

#include "engine/anim/Animator.h"

#include <any>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Declarations.h"
#include "engine/math/Mathf.h"

namespace {

// The IK method each component type declared (or null), found by name once per type: a
// type's declarations are built once and never change, so the table's address is its key.
// Per thread, as several contexts may step on several threads.
const DeclarationTable::Entry* IKMethodOf(const DeclarationTable* table) {
    thread_local std::vector<std::pair<const DeclarationTable*, const DeclarationTable::Entry*>> known;
    for (const auto& [t, e] : known) {
        if (t == table) return e;
    }
    const DeclarationTable::Entry* e = table->Find(Animator::kIKMethod);
    known.emplace_back(table, e);
    return e;
}

}  // namespace

void Animator::RunIKPass() {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (!layers_[i].def->iKPass) continue;
        GameObject* go = gameObject();
        if (!go || !go->activeInHierarchy()) return;
        const std::any layer = static_cast<int>(i);
        go->ForEachComponent([&layer](Component& c) {
            if (!c.methods()) return;
            const DeclarationTable::Entry* e = IKMethodOf(c.methods());
            if (!e) return;
            auto* b = MatchComponent<Behaviour>(&c, c.componentType());
            if (b && !b->isActiveAndEnabled()) return;
            if (e->call) {
                e->call(c, layer);
            } else {
                c.CallMethod(kIKMethod, layer);  // a sequence method: runs as one
            }
        });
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
