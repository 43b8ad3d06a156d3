#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/BoneSampling.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "support/EngineFixture.h"

// A layer at full weight sets each bone it keys with SlerpWhole instead of the full blend;
// whatever the two rotations, the result must be the blend's to the bit (the bones' versions,
// the physics of ragdoll bones and the crowd's recorded runs all hang on those bits).

namespace {

bool SameBits(const Quaternion& a, const Quaternion& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct WholeCase {
    const char* name;
    Quaternion from, to;
};

void PrintTo(const WholeCase& c, std::ostream* os) { *os << c.name; }

const WholeCase kWhole[] = {
    {"identityToIdentity", Quaternion::identity, Quaternion::identity},
    {"restToAQuarterTurn", Quaternion::identity, Quaternion::Euler(0, 90, 0)},
    {"nearlyTheSame", Quaternion::Euler(10, 20, 30), Quaternion::Euler(10.5f, 20, 30)},
    {"bitForBitTheSame", Quaternion::Euler(3, -40, 7), Quaternion::Euler(3, -40, 7)},
    {"acrossTheSphere", Quaternion::Euler(0, 10, 0), Quaternion(0, -0.0871557f, 0, -0.9961947f)},
    {"oppositeSides", Quaternion(0.5f, 0.5f, 0.5f, 0.5f), Quaternion(-0.5f, -0.5f, -0.5f, -0.5f)},
    {"halfTurnApart", Quaternion::identity, Quaternion(0, 1, 0, 0)},
    {"negativeZeroParts", Quaternion(-0.f, 0.f, -0.f, 1.f), Quaternion(0.f, -0.f, 0.f, 1.f)},
    {"negativeZerosAcross", Quaternion(-0.f, -0.f, -0.f, -1.f), Quaternion(0.f, -0.f, 0.f, 1.f)},
    {"unnormalisedEnd", Quaternion::Euler(5, 5, 5), Quaternion(0.2f, 0.1f, 0.f, 1.3f)},
};

class SlerpWholeTest : public testing::TestWithParam<WholeCase> {};

TEST_P(SlerpWholeTest, isTheFullBlendToTheBit) {
    const WholeCase& c = GetParam();
    EXPECT_TRUE(SameBits(BoneSampling::SlerpWhole(c.from, c.to), Quaternion::Slerp(c.from, c.to, 1.f)));
}

INSTANTIATE_TEST_SUITE_P(Table, SlerpWholeTest, testing::ValuesIn(kWhole),
                         [](const auto& info) { return std::string(info.param.name); });

// Seeded pairs over the whole sphere, near and far apart, both sides.
TEST(SlerpWhole, matchesTheFullBlendForManySeededPairs) {
    Random::InitState(11);
    int differ = 0;
    for (int i = 0; i < 20000; ++i) {
        const Quaternion a = Quaternion::Euler(Random::Range(-180.f, 180.f), Random::Range(-180.f, 180.f),
                                               Random::Range(-180.f, 180.f));
        const float spread = i % 2 ? 2.f : 180.f;
        Quaternion b = Quaternion::Euler(Random::Range(-spread, spread), Random::Range(-spread, spread),
                                         Random::Range(-spread, spread)) * a;
        if (i % 3 == 0) b = Quaternion(-b.x, -b.y, -b.z, -b.w);
        differ += !SameBits(BoneSampling::SlerpWhole(a, b), Quaternion::Slerp(a, b, 1.f));
    }
    EXPECT_EQ(differ, 0);
}

// A clip's tracks that share key times share one lookup of the time; tracks keyed at other
// times, and the tracks after them, must each find their own keys, also after a track whose
// bone the rig does not have.
struct KeyedTrack {
    const char* bone;
    std::vector<float> times;
    std::vector<float> rolls;  // degrees about z, one per key
};

const KeyedTrack kTracks[] = {
    {"B0", {0, 1}, {0, 90}},
    {"B1", {0, 1}, {0, -60}},            // the keys of the one before
    {"B2", {0, 0.2f, 1}, {0, 80, 90}},   // keys of its own
    {"B3", {0, 0.2f, 1}, {10, 20, 30}},  // those of B2
    {"B7", {0, 0.6f, 1}, {0, 20, 90}},   // as many keys as B3, at other times
    {"B4", {0, 1}, {0, 40}},             // back to the first times
    {"Tail", {0, 0.9f, 1}, {0, 5, 10}},  // no such bone
    {"B5", {0, 0.9f, 1}, {0, 70, 75}},   // the missing bone's times
    {"B6", {0.3f}, {25}},                // a single key
};

class SharedKeys : public EngineFixture {};

TEST_F(SharedKeys, everyTrackFindsItsOwnKeysWhereverTheTimesChange) {
    GameObject* body = GameObject::Create("Body");
    auto clip = AnimationClip::Create("Keys", 1.f);
    for (const KeyedTrack& k : kTracks) {
        if (std::string(k.bone) != "Tail") {
            GameObject::Create(k.bone)->transform()->SetParent(body->transform(), false);
        }
        BoneTrack t;
        t.bone = k.bone;
        t.times = k.times;
        for (const float r : k.rolls) t.rotations.push_back(Quaternion::Euler(0, 0, r));
        clip->AddBoneTrack(t);
    }
    auto controller = std::make_shared<AnimatorController>("Keys");
    controller->AddLayer("Base Layer").AddState("Keys", clip);
    Animator* anim = body->AddComponent<Animator>();
    anim->SetRuntimeAnimatorController(controller);
    for (int frame = 0; frame < 60; ++frame) {
        Step(1, 0.02f);
        const float seconds = clip->ClipTime(anim->GetCurrentAnimatorStateInfo(0).normalizedTime);
        for (const BoneTrack& t : clip->boneTracks()) {
            const Transform* bone = body->transform()->Find(t.bone);
            if (!bone) continue;
            const Quaternion want = t.SampleRotation(seconds);
            EXPECT_LT(Quaternion::Angle(bone->localRotation(), want), 0.01f) << t.bone << " at " << seconds << " s";
        }
    }
}

}  // namespace
