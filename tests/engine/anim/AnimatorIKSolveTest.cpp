#include <gtest/gtest.h>

#include <memory>

#include "AnimProbe.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Avatar.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

namespace {

using HB = HumanBodyBones;

// A trunk, a head and a right arm (0.3 m upper arm, 0.28 m forearm) facing +z, played by an
// animator whose one layer runs the IK pass; the probe sets the goals each pass.
class IKRig : public EngineFixture {
protected:
    GameObject* body = nullptr;
    Animator* anim = nullptr;
    AnimProbe* probe = nullptr;
    std::map<std::string, Transform*> bones;

    Transform* Bone(const char* name, const char* parent, Vector3 local) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent ? bones[parent] : body->transform(), false);
        go->transform()->SetLocalPosition(local);
        bones[name] = go->transform();
        return go->transform();
    }
    void SetUp() override {
        body = GameObject::Create("Body");
        Bone("Hips", nullptr, {0, 1, 0});
        Bone("Spine", "Hips", {0, 0.1f, 0});
        Bone("Chest", "Spine", {0, 0.2f, 0});
        Bone("Neck", "Chest", {0, 0.25f, 0});
        Bone("Head", "Neck", {0, 0.1f, 0});
        Bone("RightUpperArm", "Chest", {0.2f, 0.2f, 0});
        Bone("RightLowerArm", "RightUpperArm", {0, -0.3f, 0});
        Bone("RightHand", "RightLowerArm", {0, -0.28f, 0});
        auto avatar = std::make_shared<Avatar>();
        for (const auto& [name, t] : bones) {
            for (int i = 0; i < Avatar::kBoneCount; ++i) {
                static const char* kNames[] = {"Hips", "Spine", "Chest", "UpperChest", "Neck", "Head", "", "",
                                               "", "", "", "", "", "RightUpperArm", "RightLowerArm", "RightHand"};
                if (i < 16 && name == kNames[i]) avatar->Map(static_cast<HB>(i), name);
            }
        }
        probe = body->AddComponent<AnimProbe>();
        anim = body->AddComponent<Animator>([&](Animator& a) { a.SetAvatar(avatar); });
        auto c = std::make_shared<AnimatorController>("IK");
        c->AddLayer("Base Layer").IKPass().AddState("Stand");
        anim->SetRuntimeAnimatorController(c);
    }
    Vector3 HeadForward() const { return bones.at("Head")->forward(); }
    Vector3 Hand() const { return bones.at("RightHand")->position(); }
    Vector3 Shoulder() const { return bones.at("RightUpperArm")->position(); }
};

// How far `point` lies from the ray out of the head along its forward.
float MissBy(Vector3 origin, Vector3 dir, Vector3 point) {
    return Vector3::Cross(dir.normalized(), point - origin).magnitude();
}

struct LookCase {
    const char* name;
    Vector3 target;
    float bodyWeight;
};

const LookCase kLooks[] = {
    {"aheadAndHigh", {0.5f, 1.9f, 3.f}, 0.f},
    {"farToTheLeft", {-2.f, 1.6f, 1.f}, 0.3f},
    {"upAndRightWithTheBody", {0.8f, 3.f, 1.5f}, 1.f},
};

class LookAt : public IKRig, public testing::WithParamInterface<LookCase> {};

TEST_P(LookAt, theHeadEndsLookingAtTheGoal) {
    const LookCase c = GetParam();
    probe->onIK = [&](Animator& a, int) {
        a.SetLookAtPosition(c.target);
        a.SetLookAtWeight(1.f, c.bodyWeight, 1.f, 0.f, 0.f);
    };
    Step(3);
    EXPECT_LT(MissBy(bones["Head"]->position(), HeadForward(), c.target), 0.01f);
    if (c.bodyWeight > 0) EXPECT_GT(Quaternion::Angle(bones["Spine"]->rotation(), Quaternion::identity), 1.f);
    else EXPECT_LT(Quaternion::Angle(bones["Spine"]->rotation(), Quaternion::identity), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, LookAt, testing::ValuesIn(kLooks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IKRig, theClampKeepsTheLookWithinReachOfTheBodysForward) {
    probe->onIK = [&](Animator& a, int) {
        a.SetLookAtPosition({0.f, 1.6f, -4.f});  // straight behind
        a.SetLookAtWeight(1.f, 0.f, 1.f, 0.f, 0.5f);
    };
    Step(2);
    EXPECT_NEAR(Vector3::Angle(HeadForward(), Vector3::forward), 90.f, 0.5f);
    probe->onIK = [&](Animator& a, int) {
        a.SetLookAtPosition({3.f, 1.6f, 3.f});  // 45 degrees off: inside the clamp
        a.SetLookAtWeight(1.f, 0.f, 1.f, 0.f, 0.5f);
    };
    Step(2);
    EXPECT_LT(MissBy(bones["Head"]->position(), HeadForward(), {3.f, 1.6f, 3.f}), 0.01f);
}

struct ReachCase {
    const char* name;
    Vector3 goal;
};

const ReachCase kReaches[] = {
    {"forwardAtWaistHeight", {0.3f, 1.1f, 0.3f}},
    {"upToTheFace", {0.1f, 1.55f, 0.3f}},
    {"outToTheSide", {0.6f, 1.15f, 0.1f}},
    {"behindTheBack", {0.25f, 1.05f, -0.25f}},
};

class LimbReach : public IKRig, public testing::WithParamInterface<ReachCase> {};

TEST_P(LimbReach, aReachableGoalIsMetWithinACentimetre) {
    const Vector3 goal = GetParam().goal;
    probe->onIK = [&](Animator& a, int) {
        a.SetIKPosition(AvatarIKGoal::RightHand, goal);
        a.SetIKPositionWeight(AvatarIKGoal::RightHand, 1.f);
    };
    Step(2);
    EXPECT_LT(Vector3::Distance(Hand(), goal), 0.01f);
    // Bones keep their lengths.
    EXPECT_NEAR(Vector3::Distance(Shoulder(), bones["RightLowerArm"]->position()), 0.3f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, LimbReach, testing::ValuesIn(kReaches),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IKRig, aGoalOutOfReachStretchesTheArmTowardIt) {
    const Vector3 goal{2.f, 1.5f, 2.f};
    probe->onIK = [&](Animator& a, int) {
        a.SetIKPosition(AvatarIKGoal::RightHand, goal);
        a.SetIKPositionWeight(AvatarIKGoal::RightHand, 1.f);
    };
    Step(2);
    EXPECT_NEAR(Vector3::Distance(Shoulder(), Hand()), 0.58f, 0.01f);
    EXPECT_LT(MissBy(Shoulder(), Hand() - Shoulder(), goal), 0.01f);
}

TEST_F(IKRig, theHintChoosesWhichWayTheElbowBends) {
    Vector3 hint{0.2f, 1.2f, -1.f};
    probe->onIK = [&](Animator& a, int) {
        a.SetIKPosition(AvatarIKGoal::RightHand, {0.25f, 1.35f, 0.05f});
        a.SetIKPositionWeight(AvatarIKGoal::RightHand, 1.f);
        a.SetIKHintPosition(AvatarIKHint::RightElbow, hint);
        a.SetIKHintPositionWeight(AvatarIKHint::RightElbow, 1.f);
    };
    Step(2);
    EXPECT_LT(bones["RightLowerArm"]->position().z, -0.05f);
    hint = {0.2f, 1.2f, 1.f};
    Step(2);
    EXPECT_GT(bones["RightLowerArm"]->position().z, 0.05f);
    EXPECT_LT(Vector3::Distance(Hand(), {0.25f, 1.35f, 0.05f}), 0.01f);
}

TEST_F(IKRig, rotationWeightTurnsTheHandToTheGoalAndHalfWeightsDoNotCompound) {
    const Quaternion turn = Quaternion::Euler(30, 60, 0);
    probe->onIK = [&](Animator& a, int) {
        a.SetIKRotation(AvatarIKGoal::RightHand, turn);
        a.SetIKRotationWeight(AvatarIKGoal::RightHand, 1.f);
        a.SetIKPosition(AvatarIKGoal::RightHand, {0.3f, 1.1f, 0.3f});
        a.SetIKPositionWeight(AvatarIKGoal::RightHand, 0.5f);
    };
    Step(1);
    EXPECT_LT(Quaternion::Angle(bones["RightHand"]->rotation(), turn), 0.1f);
    const Vector3 once = Hand();
    Step(20);
    EXPECT_LT(Vector3::Distance(Hand(), once), 1e-4f);
    EXPECT_GT(Vector3::Distance(Hand(), {0.3f, 1.1f, 0.3f}), 0.05f);  // half way, not all the way
}

}  // namespace
