/*
 * Plays small animation clips on hand-built bone hierarchies and checks the transforms that
 * result. Each test builds clips, puts them into the states of a controller's layers, assigns that
 * controller to an animator, steps the engine in fixed slices and then reads the bones. The first
 * half checks pose values: key blending, cross-fades, masks, rest poses and rejected tracks. The
 * second half counts transform writes per frame, using version numbers, to pin down which held
 * bones may be skipped while their branch still reads as moved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AnimProbe.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AvatarMask.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineFixture.h"

namespace {

// A clip turning `bone` about z from `from` to `to` degrees over one second.
std::shared_ptr<AnimationClip> Roll(const std::string& name, const std::string& bone, float from, float to,
                                    bool loop = false) {
    auto clip = AnimationClip::Create(name, 1.f, loop);
    BoneTrack t;
    t.bone = bone;
    t.times = {0.f, 1.f};
    t.rotations = {Quaternion::Euler(0, 0, from), Quaternion::Euler(0, 0, to)};
    clip->AddBoneTrack(t);
    return clip;
}

// Both keys carry the same angle, so the pose doesn't depend on the clip time, and looping keeps
// the state from running out. Tests can therefore step for any length and still expect `angle`.
std::shared_ptr<AnimationClip> Hold(const std::string& name, const std::string& bone, float angle) {
    return Roll(name, bone, angle, angle, true);
}

// Folds angles above 180 into negative ones, so 350 becomes -10 while 180 stays as it is. Without
// this, a roll a hair below zero would read as almost 360 and fail a near-zero comparison.
float RollOf(const Transform* t) {
    float z = t->localEulerAngles().z;
    return z > 180.f ? z - 360.f : z;
}

// A rig of two bones below the animator: "Arm" two levels down and "Leg" beside it.
class BoneAnimation : public EngineFixture {
protected:
    GameObject* go = nullptr;
    Transform* arm = nullptr;
    Transform* leg = nullptr;
    Animator* anim = nullptr;
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("Bones");

    // Arm's local height of 1 is its rest height, which the rest-relative position test relies on.
    // The animator goes on last, when the hierarchy below it is complete.
    void SetUp() override {
        go = GameObject::Create("Body");
        GameObject* rig = GameObject::Create("Rig");
        rig->transform()->SetParent(go->transform(), false);
        GameObject* a = GameObject::Create("Arm");
        a->transform()->SetParent(rig->transform(), false);
        a->transform()->SetLocalPosition({0, 1, 0});
        GameObject* l = GameObject::Create("Leg");
        l->transform()->SetParent(go->transform(), false);
        l->transform()->SetLocalPosition({0, 0.5f, 0});
        arm = a->transform();
        leg = l->transform();
        anim = go->AddComponent<Animator>();
    }
    // Tests call this after their layers and states are in place, and before the first step.
    void Use() { anim->SetRuntimeAnimatorController(controller); }
    // Turns seconds into whole steps of 0.02 s: 0.26 s gives 13 steps. Rounding keeps a float
    // product just under a whole number from losing a step; a time between steps moves to the
    // nearest one, so 0.25 s would also run 13.
    void StepSeconds(float s) { Step(static_cast<int>(std::lround(s * 50.f)), 0.02f); }
};

struct SampleCase {
    const char* name;
    float seconds;
    float roll;
};

// The clip turns 90 degrees in one second, so 0.26 s gives 0.26 * 90 = 23.4. The last row runs
// past the end of a clip that doesn't loop, where the roll must stay at 90.
const SampleCase kSamples[] = {
    {"startsAtTheFirstKey", 0.0f, 0.f},
    {"quarterWayIsAQuarterTurn", 0.26f, 23.4f},
    {"halfwayIsHalfTheTurn", 0.5f, 45.f},
    {"aFinishedClipHoldsItsLastKey", 1.6f, 90.f},
};

class BoneSampling : public BoneAnimation, public testing::WithParamInterface<SampleCase> {};

TEST_P(BoneSampling, clipsKeyBoneRotationsBlendedBetweenKeys) {
    controller->AddLayer("Base Layer").AddState("Lift", Roll("Lift", "Arm", 0, 90));
    Use();
    // A step of zero length poses the bones at clip time 0. The row with 0 seconds adds no further
    // steps, so without this one nothing would have been sampled.
    Step(1, 0.f);
    StepSeconds(GetParam().seconds);
    // One step turns the bone by 1.8 degrees, so a tolerance of 0.5 still catches a clip that is a
    // single step early or late.
    EXPECT_NEAR(RollOf(arm), GetParam().roll, 0.5f);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, BoneSampling, testing::ValuesIn(kSamples),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoneAnimation, aCrossFadeBlendsTheTwoPosesByItsProgress) {
    auto& base = controller->AddLayer("Base Layer");
    base.AddState("Down", Hold("Down", "Arm", 0));
    base.AddState("Up", Hold("Up", "Arm", 80));
    Use();
    StepSeconds(0.2f);
    anim->CrossFadeInFixedTime("Up", 1.f);
    StepSeconds(0.5f);
    EXPECT_NEAR(RollOf(arm), 40.f, 2.5f);  // 0.5 s of 1 s, give or take a step
    // Brings the fade to 1.1 s in all, past its length of 1 s, so only "Up" should be left.
    StepSeconds(0.6f);
    EXPECT_NEAR(RollOf(arm), 80.f, 0.1f);
}

TEST_F(BoneAnimation, aMaskedLayerMovesOnlyItsBonesAndByItsWeight) {
    auto base = std::make_shared<AnimationClip>("Base", 1.f, true);
    for (const char* b : {"Arm", "Leg"}) base->AddBoneTrack(Hold("h", b, 10)->boneTracks()[0]);
    auto wave = std::make_shared<AnimationClip>("Wave", 1.f, true);
    for (const char* b : {"Arm", "Leg"}) wave->AddBoneTrack(Hold("h", b, 70)->boneTracks()[0]);
    controller->AddLayer("Base Layer").AddState("Stand", base);
    auto mask = std::make_shared<AvatarMask>();
    mask->Add("Arm");
    // The layer is expected to apply at full weight without being told to: the arm must first read
    // 70, not a mix with the base layer's 10. The leg is keyed in "Wave" too, so only the mask
    // keeps it at 10.
    controller->AddLayer("Gesture").Mask(mask).AddState("Wave", wave);
    Use();
    StepSeconds(0.1f);
    EXPECT_NEAR(RollOf(arm), 70.f, 0.1f);
    EXPECT_NEAR(RollOf(leg), 10.f, 0.1f);
    // Index 1 is "Gesture", the second layer added. At half weight the arm lands midway between
    // the layers: 10 + (70 - 10) * 0.5 = 40.
    anim->SetLayerWeight(1, 0.5f);
    StepSeconds(0.1f);
    EXPECT_NEAR(RollOf(arm), 40.f, 0.1f);
}

TEST_F(BoneAnimation, aBoneTheNewStateLeavesEasesBackToItsRestPose) {
    // Must stay ahead of the first step, since that would already pose the arm at 60. The animator
    // exists by now, so the final 5 also shows that the rest pose isn't fixed when the component
    // is added.
    arm->SetLocalEulerAngles({0, 0, 5});  // the rest pose, as the rig was built
    auto& base = controller->AddLayer("Base Layer");
    base.AddState("Lift", Hold("Lift", "Arm", 60));
    base.AddState("Other", Hold("Other", "Leg", 30));
    Use();
    StepSeconds(0.1f);
    EXPECT_NEAR(RollOf(arm), 60.f, 0.1f);
    anim->CrossFadeInFixedTime("Other", 0.5f);
    StepSeconds(1.f);
    EXPECT_NEAR(RollOf(arm), 5.f, 0.1f);
    EXPECT_NEAR(RollOf(leg), 30.f, 0.1f);
}

TEST_F(BoneAnimation, positionsFromRestScaleWithTheRig) {
    auto clip = AnimationClip::Create("Drop", 1.f, true);
    BoneTrack t;
    t.bone = "Arm";
    t.times = {0.f};
    t.rotations = {Quaternion::identity};
    t.positions = {{0, -0.5f, 0}};
    t.positionsFromRest = true;
    // The keyed offset is scaled by 1 / 0.5 = 2, so -0.5 becomes -1 and the arm goes from its rest
    // height of 1 to 0. Unscaled, it would stop at 0.5.
    t.referenceLength = 0.5f;  // keyed for a rest height of 0.5 m; this rig's is 1 m
    clip->AddBoneTrack(t);
    controller->AddLayer("Base Layer").AddState("Drop", clip);
    Use();
    StepSeconds(0.1f);
    EXPECT_NEAR(arm->localPosition().y, 0.f, 1e-4f);
}

TEST_F(BoneAnimation, badTracksAreLoggedAndLeftOutAndUnknownBonesAreSkipped) {
    auto clip = AnimationClip::Create("Bad", 1.f);
    BoneTrack t;
    t.bone = "Arm";
    t.times = {0.f, 1.f};
    // One rotation for two key times: the counts disagree, so the clip must refuse the whole track
    // and log one error.
    t.rotations = {Quaternion::identity};
    clip->AddBoneTrack(t);
    EXPECT_TRUE(clip->boneTracks().empty());
    EXPECT_EQ(errors.size(), 1u);
    controller->AddLayer("Base Layer").AddState("Ghost", Hold("Ghost", "Tail", 30));
    Use();
    StepSeconds(0.2f);
    EXPECT_EQ(errors.size(), 2u);  // the missing bone, once
}

TEST_F(BoneAnimation, aSwitchedOffAnimatorLeavesTheBonesAlone) {
    controller->AddLayer("Base Layer").AddState("Lift", Roll("Lift", "Arm", 0, 90, true));
    Use();
    StepSeconds(0.3f);
    const float before = RollOf(arm);
    anim->SetEnabled(false);
    StepSeconds(0.3f);
    // Compared exactly, because a disabled animator must not touch the bone at all. The clip loops
    // and would otherwise have turned it from about 27 to 54 degrees.
    EXPECT_EQ(RollOf(arm), before);
}

}  // namespace

// Bones given the value they already hold are not written again when a bone above them was
// written in the same pass; everything else is written each frame as before, and every driven
// bone's branch still reads as moved every frame (what caches, physics and culling go by).
// The rig: Body > Hips > Spine > Hand, and Leg beside Hips.
struct BoneTrackRow {
    const char* bone;
    bool moving;             // a looping roll, or a held angle
    bool heldPosition = false;  // also a position track holding one point
};

struct WriteCase {
    const char* name;
    std::vector<BoneTrackRow> tracks;  // in the clip's order (the order bones are bound)
    std::vector<std::string> written;  // bones written in a steady frame, in order
};

// Rotation and position count as separate writes, so a moving top bone with a held position
// appears twice. A held value may be skipped only if a bone above it was written earlier in the
// same pass, since that write already makes the lower bones read as moved. Hand bound ahead of
// Spine and Hips has no such write before it, and Leg has no driven bone above it, so both must be
// written.
const WriteCase kWrites[] = {
    {"allMovingAreAllWritten", {{"Hips", true}, {"Spine", true}, {"Hand", true}}, {"Hips", "Spine", "Hand"}},
    {"aHeldHandUnderAMovingSpineIsLeft", {{"Hips", true}, {"Spine", true}, {"Hand", false}}, {"Hips", "Spine"}},
    {"aHeldMiddleBoneIsLeft", {{"Hips", true}, {"Spine", false}, {"Hand", true}}, {"Hips", "Hand"}},
    {"allHeldStillWriteTheTopBone", {{"Hips", false}, {"Spine", false}, {"Hand", false}}, {"Hips"}},
    {"aHeldTopBoneIsWritten", {{"Hips", false}, {"Spine", true}, {"Hand", false}}, {"Hips", "Spine"}},
    {"aHeldBoneBoundBeforeItsParentIsWritten", {{"Hand", false}, {"Spine", true}, {"Hips", true}}, {"Hand", "Spine", "Hips"}},
    {"aHeldBoneBesideTheMovingOnesIsWritten", {{"Hips", true}, {"Leg", false}}, {"Hips", "Leg"}},
    {"aHeldPositionUnderAMovingBoneIsLeft", {{"Hips", true}, {"Spine", true, true}}, {"Hips", "Spine"}},
    {"aHeldPoseUnderAMovingBoneIsLeft", {{"Hips", true}, {"Spine", false, true}, {"Hand", false}}, {"Hips"}},
    {"aHeldTopBoneWritesItsPositionOnly", {{"Hips", false, true}, {"Spine", true}}, {"Hips", "Spine"}},
    {"aHeldPositionOfAMovingTopBoneIsWritten", {{"Hips", true, true}, {"Spine", true}}, {"Hips", "Hips", "Spine"}},
};

// Builds the rig and its animator playing one looping clip of `tracks`.
GameObject* WriteRig(const std::vector<BoneTrackRow>& tracks, std::map<std::string, Transform*>& bones) {
    GameObject* body = GameObject::Create("Body");
    Transform* parent = body->transform();
    for (const char* name : {"Hips", "Spine", "Hand"}) {
        GameObject* b = GameObject::Create(name);
        b->transform()->SetParent(parent, false);
        b->transform()->SetLocalPosition({0, 0.4f, 0});
        // Moving `parent` along makes each bone the child of the one before it, giving the chain
        // Hips, Spine, Hand.
        bones[name] = parent = b->transform();
    }
    GameObject* leg = GameObject::Create("Leg");
    leg->transform()->SetParent(body->transform(), false);
    bones["Leg"] = leg->transform();

    auto clip = std::make_shared<AnimationClip>("Pose", 1.f, true);
    for (const BoneTrackRow& r : tracks) {
        BoneTrack t = Roll("r", r.bone, 0, 90, true)->boneTracks()[0];
        if (!r.moving) {  // one key: the very same value every frame
            t.times = {0.f};
            t.rotations = {Quaternion::Euler(0, 0, 30)};
        }
        // Comes after the keys are cut down for held bones, so that there is one position per key
        // time: one for a held bone, two for a moving one.
        if (r.heldPosition) t.positions.assign(t.times.size(), Vector3(0.1f, 0.3f, 0));
        clip->AddBoneTrack(t);
    }
    auto controller = std::make_shared<AnimatorController>("Bones");
    controller->AddLayer("Base Layer").AddState("Pose", clip);
    body->AddComponent<Animator>()->SetRuntimeAnimatorController(controller);
    return body;
}

class BoneWrites : public EngineFixture, public testing::WithParamInterface<WriteCase> {};

TEST_P(BoneWrites, heldBonesBelowAWrittenOneAreLeftAndEveryBranchStillMoves) {
    std::map<std::string, Transform*> bones;
    WriteRig(GetParam().tracks, bones);
    Step(3, 0.02f);  // bound, and the held bones have reached their values
    for (int frame = 0; frame < 20; ++frame) {
        std::map<std::string, std::uint64_t> before;
        // Bones are looked up by track name, and a name the rig lacks would insert a null pointer
        // here, so rows may use only Hips, Spine, Hand and Leg.
        for (const BoneTrackRow& r : GetParam().tracks) before[r.bone] = bones[r.bone]->version();
        // Taken right before the step, so that the list read afterwards holds that single frame's
        // writes and none from the setup.
        const std::uint64_t since = Transform::latestVersion();
        Step(1, 0.02f);
        const auto writes = Transform::WrittenSince(since);
        ASSERT_TRUE(writes.has_value());
        std::vector<std::string> names;
        for (int i = 0; i < writes->count; ++i) names.push_back(writes->list[static_cast<std::size_t>(i)]->name());
        // Compares order and repeats as well as names, so a needless second write to a bone fails
        // too.
        EXPECT_EQ(names, GetParam().written) << "frame " << frame;
        for (const BoneTrackRow& r : GetParam().tracks)
            EXPECT_NE(bones[r.bone]->version(), before[r.bone]) << r.bone << " reads as still, frame " << frame;
    }
    // The held ones hold exactly their keyed value.
    for (const BoneTrackRow& r : GetParam().tracks) {
        // Skipped bones are checked along with written ones, which shows that leaving a bone alone
        // didn't leave it at a stale angle.
        if (!r.moving) {
            EXPECT_NEAR(RollOf(bones[r.bone]), 30.f, 1e-3f) << r.bone;
        }
    }
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, BoneWrites, testing::ValuesIn(kWrites),
                         [](const auto& info) { return std::string(info.param.name); });

class BoneWriteRig : public EngineFixture {};

TEST_F(BoneWriteRig, aHeldBoneMovedOutFromUnderAWrittenOneIsWrittenAgain) {
    std::map<std::string, Transform*> bones;
    GameObject* body = WriteRig({{"Hips", true}, {"Spine", true}, {"Hand", false}}, bones);
    Step(3, 0.02f);
    bones["Hand"]->SetParent(body->transform(), false);  // now beside the moving bones
    // This step takes in the change of parent, so the versions compared below differ only because
    // of later frames. Body isn't driven by the clip, so nothing above Hand is written any more
    // and its version can change only through a write of its own.
    Step(1, 0.02f);
    for (int frame = 0; frame < 5; ++frame) {
        const std::uint64_t before = bones["Hand"]->version();
        Step(1, 0.02f);
        EXPECT_NE(bones["Hand"]->version(), before) << "frame " << frame;
    }
}
