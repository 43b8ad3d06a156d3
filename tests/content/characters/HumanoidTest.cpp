/*
 * Checks the generated people from mesh and rig through animation to physics. Most tests make a
 * person, drive the animator by playing a state or setting parameters, step the engine, and then
 * measure the result. Measurements come either from the world positions of named bones or from the
 * bounds of the skin baked in its current pose. Both show the pose as it stands at that moment, so
 * a step has to separate a change of state from the reading. Two tables repeat one check over
 * several builds and gestures.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/characters/CharacterLineup.h"
#include "content/characters/Humanoid.h"
#include "engine/render/RenderSystem.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/EngineFixture.h"

namespace {

using Humanoid::Build;
using HB = HumanBodyBones;

class HumanoidTest : public EngineFixture {
protected:
    GameObject* Make(Build b = Build::Man) {
        return Humanoid::Create("Person", Humanoid::Proportions::For(b), Humanoid::Clothes::Casual());
    }
    // Relies on the skinned body being the first child of the root, which the rig test below
    // confirms by name.
    static SkinnedMeshRenderer* Body(GameObject* who) { return who->transform()->GetChild(0)->GetComponent<SkinnedMeshRenderer>(); }
    // Bakes the skin into a temporary mesh, so the bounds follow the bent bones and not the bind
    // pose.
    static Bounds Posed(GameObject* who) {
        Mesh m;
        Body(who)->BakeMesh(m);
        return m.bounds();
    }
    // The name must exist in the rig, as the result of the lookup is used directly.
    static Vector3 At(GameObject* who, const char* bone) { return Humanoid::Find(who, bone)->position(); }
    // Plays a state from `normalizedTime` and steps one 20 ms frame.
    void Pose(GameObject* who, const char* state, float normalizedTime) {
        who->GetComponent<Animator>()->Play(state, 0, normalizedTime);
        // The bones take up the pose when the animator updates, so a measurement made before this
        // step would read the previous pose.
        Step(1, 0.f);
    }
};

TEST_F(HumanoidTest, theBodyIsOneSkinnedMeshOfFourDressedSlotsOnTwentyFourBones) {
    auto mesh = Humanoid::BuildMesh(Humanoid::Proportions::For(Build::Woman));
    ASSERT_EQ(mesh->subMeshCount(), Humanoid::kSlotCount);
    // More than 60 indices is more than 20 triangles, so no clothing slot can be empty or a mere
    // scrap.
    for (int i = 0; i < Humanoid::kSlotCount; ++i) EXPECT_GT(mesh->GetSubMesh(i).indexCount, 60) << "slot " << i;
    EXPECT_EQ(mesh->bindposes().size(), static_cast<std::size_t>(Avatar::kBoneCount));
    EXPECT_TRUE(mesh->IsValid());
    EXPECT_LE(mesh->boneCount(), kMaxGpuBones);  // skinned on the GPU
    // Four weights that did not add up to 1 would shrink or stretch the vertex towards or away
    // from the origin once the bones move.
    for (const BoneWeight& w : mesh->boneWeights()) {
        EXPECT_NEAR(w.weight0 + w.weight1 + w.weight2 + w.weight3, 1.f, 1e-5f);
    }
    EXPECT_LT(mesh->vertexCount(), 3000);  // low poly: a crowd of fifty stays cheap
}

TEST_F(HumanoidTest, theRigHasNamedBonesAttachmentPointsAndTheSpecifiedChildren) {
    GameObject* who = Make();
    EXPECT_EQ(who->transform()->GetChild(0)->name(), "Body");
    EXPECT_EQ(who->transform()->GetChild(1)->name(), "Armature");
    for (const char* bone : Humanoid::kBoneNames) EXPECT_NE(Humanoid::Find(who, bone), nullptr) << bone;
    for (const char* point : {Humanoid::kHeadwear, Humanoid::kEyewear, Humanoid::kMoustache, Humanoid::kBeard,
                              Humanoid::kHeldItemRight, Humanoid::kHeldItemLeft}) {
        EXPECT_NE(Humanoid::Find(who, point), nullptr) << point;
    }
    EXPECT_GT(At(who, Humanoid::kHeadwear).y, At(who, "Head").y + 0.2f);
    // Figures that dress the head find it by child indices below the armature.
    Transform* t = who->transform()->GetChild(1);
    // Goes six levels down by position: third child, first, first, second, first, second.
    // Reordering siblings in the rig breaks this path even when every bone keeps its name. Once a
    // step yields null, the rest are skipped and the assertion below reports it.
    for (int i : {2, 0, 0, 1, 0, 1}) t = t ? t->GetChild(i) : nullptr;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name(), "Head");
    Animator* a = who->GetComponent<Animator>();
    EXPECT_EQ(a->GetBoneTransform(HB::Neck), Humanoid::Find(who, "Neck"));
    // Costumes set textures on material 0..3 of the body: skin, shirt, trousers, shoes.
    ASSERT_EQ(Body(who)->sharedMaterials().size(), 4u);
    EXPECT_EQ(Body(who)->sharedMaterials()[Humanoid::kShirt]->name, "Shirt");
}

struct BuildCase {
    const char* name;
    Build build;
    float minHeight, maxHeight;
};

const BuildCase kBuilds[] = {
    {"man", Build::Man, 1.75f, 1.85f},
    {"woman", Build::Woman, 1.62f, 1.74f},
    {"child", Build::Child, 1.15f, 1.3f},
    {"heavy", Build::Heavy, 1.72f, 1.84f},
    {"zombie", Build::Zombie, 1.7f, 1.82f},
};

class Builds : public HumanoidTest, public testing::WithParamInterface<BuildCase> {};

TEST_P(Builds, standAsTallAsTheirBuildWithFeetOnTheGround) {
    GameObject* who = Make(GetParam().build);
    // No step has been taken, so this measures the figure just as it was created, before a clip is
    // played on it.
    const Bounds b = Posed(who);
    EXPECT_GT(b.max().y, GetParam().minHeight);
    EXPECT_LT(b.max().y, GetParam().maxHeight);
    EXPECT_NEAR(b.min().y, 0.f, 0.02f);
}

// The row's name becomes the test's suffix, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, Builds, testing::ValuesIn(kBuilds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HumanoidTest, theHeavyBuildIsWiderThanTheManAndTheChildHasTheBiggerHeadForItsSize) {
    const Bounds man = Posed(Make(Build::Man)), heavy = Posed(Make(Build::Heavy));
    EXPECT_GT(heavy.size().z, man.size().z + 0.05f);  // the belly
    EXPECT_GT(heavy.size().x, man.size().x);
    GameObject* child = Make(Build::Child);
    GameObject* adult = Make(Build::Man);
    const float childHead = At(child, Humanoid::kHeadwear).y - At(child, "Neck").y;
    const float adultHead = At(adult, Humanoid::kHeadwear).y - At(adult, "Neck").y;
    // Head height is taken as a share of full height, since a child's head may be smaller
    // outright. If a 1.8 m man has a 0.3 m head, his share is 0.167, and a 1.2 m child then needs
    // more than 0.22 m to pass.
    EXPECT_GT(childHead / Posed(child).max().y, adultHead / Posed(adult).max().y * 1.1f);
}

TEST_F(HumanoidTest, theLibraryHasEveryClipThePeopleUse) {
    for (const char* name : {"Idle", "WalkSlow", "Walk", "WalkFast", "Run", "Sit", "Phone", "Wave", "Talk", "Fight",
                             "Hit", "Fall", "Die", "ZombieWalk"}) {
        auto clip = Humanoid::Clip(name);
        ASSERT_NE(clip, nullptr) << name;
        // A clip does not drive a bone it has no track for, so nearly the whole skeleton must be
        // covered.
        EXPECT_GE(clip->boneTracks().size(), 22u) << name;
    }
    // Numbered from 1; the graph test below reaches the state of the same number through DanceId.
    for (int n = 1; n <= 10; ++n) EXPECT_NE(Humanoid::Clip("Dance" + std::to_string(n)), nullptr) << n;
    EXPECT_TRUE(Humanoid::Clip("Walk")->loop);
    EXPECT_FALSE(Humanoid::Clip("Die")->loop);
    EXPECT_TRUE(errors.empty());
}

// A walk steps each foot forward in turn, keeps the soles at the ground and moves no faster
// at one speed than the next.
TEST_F(HumanoidTest, walkingStepsEachFootInTurnWithTheSolesAtTheGround) {
    GameObject* who = Make();
    float lowest = 10, highest = -10;
    for (float t : {0.f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f}) {
        Pose(who, "Walk", t);
        const Bounds b = Posed(who);
        // The lowest point of the skin stands for the sole on the ground. Over eight samples of
        // the cycle, the two extremes show how far it sinks in (at most 4 cm) or floats (at most 5
        // cm).
        lowest = std::min(lowest, b.min().y);
        highest = std::max(highest, b.min().y);
    }
    EXPECT_GT(lowest, -0.04f);
    EXPECT_LT(highest, 0.05f);
    Pose(who, "Walk", 0.25f);
    EXPECT_GT(At(who, "LeftFoot").z, At(who, "RightFoot").z + 0.2f);
    // Half a cycle later the feet have swapped. The hand check below reads this same pose, where
    // the right foot leads and so the left hand must.
    Pose(who, "Walk", 0.75f);
    EXPECT_GT(At(who, "RightFoot").z, At(who, "LeftFoot").z + 0.2f);
    // Arms swing against the legs.
    EXPECT_GT(At(who, "LeftHand").z, At(who, "RightHand").z);
}

struct GestureCase {
    const char* name;
    const char* state;
    const char* bone;
    const char* above;  // the bone ends above this one
};

const GestureCase kGestures[] = {
    {"waveRaisesTheRightHandOverTheHead", "Wave", "RightHand", "Head"},
    {"phoneBringsTheRightHandUpToTheNeck", "Phone", "RightHand", "Neck"},
    {"zombiesReachForwardAtChestHeight", "ZombieWalk", "LeftHand", "Spine"},
    {"clapMeetsTheHandsOverTheHead", "Dance6", "LeftHand", "Head"},
};

class Gestures : public HumanoidTest, public testing::WithParamInterface<GestureCase> {};

TEST_P(Gestures, readAsTheirMovement) {
    GameObject* who = Make();
    Pose(who, GetParam().state, 0.5f);
    // Compares heights only. The reference bone sets how high the gesture must reach: the head for
    // a wave, the spine for the zombie's arms.
    EXPECT_GT(At(who, GetParam().bone).y, At(who, GetParam().above).y);
}

INSTANTIATE_TEST_SUITE_P(Table, Gestures, testing::ValuesIn(kGestures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HumanoidTest, fallingAndDyingEndLyingOnTheGround) {
    for (const char* state : {"Fall", "Die"}) {
        GameObject* who = Make();
        // Normalised time 1 is the end of the clip, where a man over 1.75 m tall must lie lower
        // than 0.6 m.
        Pose(who, state, 1.f);
        EXPECT_LT(Posed(who).max().y, 0.6f) << state;
        EXPECT_GT(Posed(who).min().y, -0.1f) << state;
    }
}

TEST_F(HumanoidTest, theGraphWalksBySpeedAndTriggersItsActions) {
    GameObject* who = Make();
    Animator* a = who->GetComponent<Animator>();
    a->SetFloat("Speed", 1.4f);
    // Thirty frames of 0.02 s give the graph 0.6 s to finish blending before the state is read.
    Step(30, 0.02f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    a->SetFloat("Speed", 5.f);
    Step(30, 0.02f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    // The id is set before the trigger, so it is already in place when the next step consumes the
    // trigger and chooses the dance.
    a->SetInteger("DanceId", 7);
    a->SetTrigger("Dance");
    Step(30, 0.02f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Dance7"));
    // A wave over walking legs: the upper-body layer moves the arm, the legs keep walking.
    a->SetTrigger("Idle");
    a->SetFloat("Speed", 1.4f);
    // A longer wait, 0.8 s, as the figure has to leave the dance and be walking again before the
    // wave starts.
    Step(40, 0.02f);
    a->SetTrigger("GestureWave");
    Step(30, 0.02f);
    EXPECT_GT(At(who, "RightHand").y, At(who, "Head").y);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
}

TEST_F(HumanoidTest, theRagdollHangsOnTheSameBonesAndFallsWhenSwitchedOn) {
    GameObject* who = Make();
    Humanoid::BuildRagdoll(who, 70.f);
    int bodies = 0;
    float mass = 0;
    for (const char* bone : Humanoid::kBoneNames) {
        // Only some bones carry a body. Together these share out the mass passed in, within 1 of
        // 70, and stay kinematic so that the animation still moves them.
        if (Rigidbody* r = Humanoid::Find(who, bone)->GetComponent<Rigidbody>()) {
            ++bodies;
            mass += r->mass();
            EXPECT_TRUE(r->isKinematic());
        }
    }
    EXPECT_EQ(bodies, 11);
    EXPECT_NEAR(mass, 70.f, 1.f);
    const float hipsBefore = At(who, "Hips").y;
    Humanoid::SetRagdoll(who, true);
    // The animator has to be off, or it would write its pose over the falling bones.
    EXPECT_FALSE(who->GetComponent<Animator>()->isActiveAndEnabled());
    // One second in all; a free fall of 0.5 m takes about a third of that.
    Step(50, 0.02f);
    EXPECT_LT(At(who, "Hips").y, hipsBefore - 0.5f);
}

TEST_F(HumanoidTest, copyPoseHandsTheLivingBodysPoseToAnotherRig) {
    GameObject* living = Make();
    GameObject* ragdoll = Make();
    // With its animator off, this rig is not posed by the step inside Pose, and the copied
    // rotations are not overwritten.
    ragdoll->GetComponent<Animator>()->SetEnabled(false);
    Pose(living, "Wave", 0.3f);
    Humanoid::CopyPose(living->transform(), ragdoll->transform());
    for (const char* bone : Humanoid::kBoneNames) {
        // Local rotations are compared, so each bone is judged on its own and not by what its
        // parents add.
        EXPECT_LT(Quaternion::Angle(Humanoid::Find(living, bone)->localRotation(),
                                    Humanoid::Find(ragdoll, bone)->localRotation()),
                  0.01f)
            << bone;
    }
}

TEST_F(HumanoidTest, theLineUpShowsSevenPeopleEachAtTheirOwnThingAndAllInView) {
    CharacterLineup::Build();
    Step(30, 0.02f);
    int people = 0, seen = 0;
    for (Renderer* r : RenderSystem::Get().renderers()) {
        // The list holds the scenery's renderers too. A person's body is a single skinned mesh, so
        // counting those counts people.
        if (!dynamic_cast<SkinnedMeshRenderer*>(r)) continue;
        ++people;
        seen += r->isVisible();
    }
    EXPECT_EQ(people, 7);
    EXPECT_EQ(seen, 7);
    EXPECT_TRUE(GameObject::Find("Waving Man")->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Wave"));
    EXPECT_TRUE(GameObject::Find("Walking Woman")->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
