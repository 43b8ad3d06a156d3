#pragma once

// Names the bones of a humanoid rig, so the animator's IK pass knows which transforms are
// the head, the arms and the legs, and GetBoneTransform answers by body part. Content
// builds one per rig and shares it between the rig's animators.

#include <array>
#include <string>

enum class HumanBodyBones {
    Hips, Spine, Chest, UpperChest, Neck, Head, LeftEye, RightEye,
    LeftShoulder, LeftUpperArm, LeftLowerArm, LeftHand,
    RightShoulder, RightUpperArm, RightLowerArm, RightHand,
    LeftUpperLeg, LeftLowerLeg, LeftFoot, LeftToes,
    RightUpperLeg, RightLowerLeg, RightFoot, RightToes,
    LastBone
};

// The bend hints of the limb goals: where the elbow or knee should point.
enum class AvatarIKHint { LeftKnee = 0, RightKnee = 1, LeftElbow = 2, RightElbow = 3 };

class Avatar {
public:
    static constexpr int kBoneCount = static_cast<int>(HumanBodyBones::LastBone);

    // Bone names as they stand in the hierarchy below the animator; empty: the rig has none.
    std::array<std::string, kBoneCount> boneNames{};

    Avatar& Map(HumanBodyBones bone, std::string name) {
        boneNames[static_cast<std::size_t>(bone)] = std::move(name);
        return *this;
    }
    const std::string& Name(HumanBodyBones bone) const {
        return boneNames[static_cast<std::size_t>(bone) % kBoneCount];
    }
};
