#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "AnimProbe.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/EngineFixture.h"

namespace {

float RollOf(const Transform* t) {
    float z = t->localEulerAngles().z;
    return z > 180.f ? z - 360.f : z;
}

// A person 10 m in front of a camera at the origin looking down +z: a root with an animator
// and a probe, an "Arm" bone, and a skinned body drawn from it. The one looping clip turns
// the arm from 0 to 90 degrees over a second, walks the root 1 m along x (a curve on the
// root's own position, as root motion), fades the probe's alpha and calls "Ping" halfway.
class AnimatorCulling : public EngineFixture {
protected:
    GameObject* person = nullptr;
    Transform* arm = nullptr;
    Animator* anim = nullptr;
    AnimProbe* probe = nullptr;
    Camera* cam = nullptr;

    void SetUp() override {
        GameObject* eye = GameObject::Create("Camera");
        cam = eye->AddComponent<Camera>();
        person = GameObject::Create("Person");
        person->transform()->SetPosition({0, 0, 10});
        GameObject* a = GameObject::Create("Arm");
        a->transform()->SetParent(person->transform(), false);
        arm = a->transform();
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetParent(person->transform(), false);
        body->AddComponent<SkinnedMeshRenderer>([&](SkinnedMeshRenderer& r) {
            r.SetSharedMesh(Primitives::GetMesh(PrimitiveType::Cube));
            r.bones = {arm};
        });
        probe = person->AddComponent<AnimProbe>();

        auto clip = AnimationClip::Create("Walk", 1.f, true);
        BoneTrack t;
        t.bone = "Arm";
        t.times = {0.f, 1.f};
        t.rotations = {Quaternion::Euler(0, 0, 0), Quaternion::Euler(0, 0, 90)};
        clip->AddBoneTrack(t);
        clip->AddCurve<Transform>("", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1));
        clip->AddCurve<AnimProbe>("", "alpha", AnimationCurve::Linear(0, 1, 1, 0));
        clip->AddEvent(0.5f, "Ping");
        auto controller = std::make_shared<AnimatorController>("Person");
        controller->AddLayer("Base Layer").AddState("Walk", clip);
        anim = person->AddComponent<Animator>([&](Animator& x) {
            x.applyRootMotion = true;
            x.SetRuntimeAnimatorController(controller);
        });
    }
    void TurnCamera(float yaw) { cam->transform()->SetRotation(Quaternion::Euler(0, yaw, 0)); }
};

TEST_F(AnimatorCulling, aPersonNoCameraSeesKeepsWalkingAndCallingButItsBonesHoldStill) {
    TurnCamera(180.f);  // looking away
    Step(2, 0.02f);     // the renderer's visibility is known from the first frame drawn
    const float heldRoll = RollOf(arm);
    Step(35, 0.02f);    // 0.74 s in (the first frame starts the clip): past the event
    EXPECT_TRUE(anim->bonesCulled());
    EXPECT_NEAR(RollOf(arm), heldRoll, 1e-3f);
    EXPECT_EQ(probe->Count("Ping"), 1);
    EXPECT_NEAR(person->transform()->localPosition().x, 0.74f, 0.03f);
    EXPECT_NEAR(probe->alpha, 0.26f, 0.03f);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.74f, 0.03f);
}

TEST_F(AnimatorCulling, aPersonComingIntoViewIsPosedBeforeThatFrameIsDrawn) {
    TurnCamera(180.f);
    Step(30, 0.02f);
    ASSERT_TRUE(anim->bonesCulled());
    TurnCamera(0.f);
    Step(1, 0.02f);  // 0.6 s (the first frame starts the clip): culled in the step, posed
                     // in the render phase
    EXPECT_FALSE(anim->bonesCulled());
    EXPECT_NEAR(RollOf(arm), 0.6f * 90.f, 0.5f);
    Step(5, 0.02f);
    EXPECT_NEAR(RollOf(arm), 0.7f * 90.f, 0.5f);
}

TEST_F(AnimatorCulling, switchingAHiddenAnimatorOffLeavesItsBonesWhereTheStatesAre) {
    TurnCamera(180.f);
    Step(26, 0.02f);  // 0.5 s
    ASSERT_TRUE(anim->bonesCulled());
    anim->SetEnabled(false);  // what a ragdoll taking over does
    EXPECT_NEAR(RollOf(arm), 45.f, 0.5f);
}

struct PosedCase {
    const char* name;
    AnimatorCullingMode mode;
    bool cameraOn;
    float yaw;
};

const PosedCase kPosed[] = {
    {"seenByTheCamera", AnimatorCullingMode::CullUpdateTransforms, true, 0.f},
    {"alwaysAnimateOutOfSight", AnimatorCullingMode::AlwaysAnimate, true, 180.f},
    {"noCameraOnAtAll", AnimatorCullingMode::CullUpdateTransforms, false, 180.f},
};

class AnimatorPosed : public AnimatorCulling, public testing::WithParamInterface<PosedCase> {};

TEST_P(AnimatorPosed, posesTheBonesEveryFrame) {
    anim->cullingMode = GetParam().mode;
    TurnCamera(GetParam().yaw);
    cam->SetEnabled(GetParam().cameraOn);
    Step(26, 0.02f);  // 0.5 s after the first frame
    EXPECT_FALSE(anim->bonesCulled());
    EXPECT_NEAR(RollOf(arm), 45.f, 1.f);
    EXPECT_EQ(probe->Count("Ping"), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, AnimatorPosed, testing::ValuesIn(kPosed),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
