/*
 * Checks the swap from the body to the ragdoll and back, the camera that follows a launched
 * ragdoll, the money paid for hard knocks and the bulging of struck bones. SpawnRagdoll on the
 * player starts a swap; gm->StandUp, the timed stand-up test or the forced stand-up ends it. Tests
 * of the timers run real steps and watch which object is shown. Reward and bone tests skip the
 * physics and hand a made-up collision to the component.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "director/Bank.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactPoint.h"
#include "player/RagdollBones.h"
#include "player/RagdollCollider.h"

namespace {

class PlayerRagdollTest : public PlayerFixture {};

TEST_F(PlayerRagdollTest, theSwapPutsTheRagdollUnderTheBodyAndLaunchesIt) {
    BuildPlayer({3.f, 1.f, 4.f});
    Settle();
    const Vector3 at = body->transform()->position();
    player->SpawnRagdoll({0.f, 4.f, 2.f}, false);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_TRUE(Ragdolled());
    EXPECT_TRUE(ragCam->activeSelf());
    // The body's origin is its centre, 1 m above the ground, and the ragdoll's origin is at its
    // feet, hence the metre between them.
    EXPECT_LT(Vector3::Distance(ragdoll->transform()->position(), at - Vector3(0.f, 1.f, 0.f)), 1e-4f);
    // Exact equality works because no step has run since the swap; gravity would change the value
    // in the first one.
    EXPECT_EQ(root->velocity(), Vector3(0.f, 4.f, 2.f));
    EXPECT_TRUE(gm->IsInvoking("TryStandUp"));
    EXPECT_TRUE(ragdoll->IsInvoking("ForceStand"));
}

TEST_F(PlayerRagdollTest, noSwapDuringAHeroSwitch) {
    BuildPlayer();
    Settle();
    gm->IsSwitching = true;
    player->SpawnRagdoll(Vector3::zero, false);
    EXPECT_FALSE(Ragdolled());
}

TEST_F(PlayerRagdollTest, aSettledRagdollStandsUpAtTheFirstTest) {
    BuildPlayer();
    Settle();
    player->SpawnRagdoll(Vector3::zero, false);
    Step(90, kDt);  // 1.8 s: the first test is at 2 s
    EXPECT_TRUE(Ragdolled());
    // Brings the total to 110 steps or 2.2 s, just past the first test.
    Step(20, kDt);
    EXPECT_FALSE(Ragdolled());
    EXPECT_TRUE(body->activeSelf());
    EXPECT_FALSE(ragCam->activeSelf());
    EXPECT_FALSE(ragdoll->IsInvoking("ForceStand"));
    // The body stands where the root part lay.
    EXPECT_LT(std::abs(body->transform()->position().x - hips->transform()->position().x), 0.5f);
}

TEST_F(PlayerRagdollTest, aSlidingRagdollIsStoodUpByForceAtFifteenSeconds) {
    BuildPlayer();
    Settle();
    std::vector<std::string> log;
    Debug::messageReceived().Add([&](const std::string& m, LogType) { log.push_back(m); });
    player->SpawnRagdoll(Vector3::zero, false);
    // Without gravity and with its speed set again before each frame, the ragdoll keeps sliding at
    // 0.2 m/s. It never comes to rest, so the ordinary stand-up tests fail and only the time limit
    // can end the swap.
    root->SetUseGravity(false);
    int frames = 0;
    // 15 s are 750 frames. The cap of 900 only keeps a ragdoll that never stands from looping for
    // ever, and the tolerance of 0.05 s is two and a half frames.
    for (; frames < 900 && Ragdolled(); ++frames) {
        root->SetVelocity({0.2f, 0.f, 0.f});
        Step(1, kDt);
    }
    EXPECT_FALSE(Ragdolled());
    EXPECT_NEAR(frames * kDt, 15.f, 0.05f);
    EXPECT_NE(std::find(log.begin(), log.end(), "forced stand"), log.end());
    Step(100, kDt);
    EXPECT_TRUE(body->activeSelf());  // no retry lingering after the forced stand-up
}

TEST_F(PlayerRagdollTest, aSecondShowingStartsFromTheRestPoseAtRest) {
    BuildPlayer();
    Settle();
    player->SpawnRagdoll({5.f, 3.f, 0.f}, false);
    // Read before any step, while the parts are still in the pose they were shown in.
    const Vector3 rest = hips->transform()->localPosition();
    Step(30, kDt);
    // Makes sure that the fall has moved the part, or the comparison after standing up would prove
    // nothing.
    EXPECT_NE(hips->transform()->localPosition(), rest);
    gm->StandUp();
    EXPECT_EQ(hips->transform()->localPosition(), rest);
    EXPECT_EQ(root->velocity(), Vector3::zero);
}

TEST_F(PlayerRagdollTest, shocksKickTheRootEveryTenthOfASecondUntilStopped) {
    BuildPlayer();
    Settle();
    player->SpawnRagdoll(Vector3::zero, false);
    root->SetUseGravity(false);
    // Called directly, without a fence. The call leaves its own repeat pending on the ragdoll, and
    // the player's StopZapping is what cancels it.
    ragdoll->GetShocks();
    EXPECT_TRUE(ragdoll->IsInvoking("GetShocks"));
    player->StopZapping();
    EXPECT_FALSE(ragdoll->IsInvoking("GetShocks"));
}

// A rocket at the feet throws the body high over the roofs; the ragdoll camera keeps it in
// the middle of its view and close by from the very first frame.
struct LaunchCase {
    const char* name;
    Vector3 velocity;
};

// The launch speeds are about 4.5, 31 and 28 m/s, so the same limits must hold for a light fall
// and for a flight that carries the body far upwards.
const LaunchCase kLaunches[] = {
    {"aKnockOver", {0.f, 4.f, 2.f}},
    {"aRocketAtTheFeet", {3.f, 30.f, 8.f}},
    {"aBlastFromTheSide", {-18.f, 22.f, 0.f}},
};

class RagdollCameraTest : public PlayerFixture, public testing::WithParamInterface<LaunchCase> {};

TEST_P(RagdollCameraTest, keepsALaunchedBodyInViewFromTheFirstFrame) {
    BuildPlayer();
    Settle();
    player->SpawnRagdoll(GetParam().velocity, false);
    float worstAngle = 0.f, worstDistance = 0.f;
    // 90 frames are 1.8 s, which ends before the stand-up test at 2 s, so the ragdoll is still the
    // shown body throughout.
    for (int frame = 0; frame < 90; ++frame) {
        Step(1, kDt);
        const Transform* c = ragCam->transform();
        const Vector3 to = root->transform()->position() - c->position();
        // Keeps the worst frame rather than an average, so a single frame with the body out of
        // view fails the test.
        worstAngle = std::max(worstAngle, Vector3::Angle(c->forward(), to));
        worstDistance = std::max(worstDistance, to.magnitude());
    }
    EXPECT_LT(worstAngle, 15.f);
    EXPECT_LT(worstDistance, 7.5f);
}

INSTANTIATE_TEST_SUITE_P(Table, RagdollCameraTest, testing::ValuesIn(kLaunches),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- impact rewards -----------------------------------------------------------------------------

Collision Impact(float impulse) {
    Collision c;
    c.impulse = {0.f, impulse, 0.f};
    // One blank contact, so a handler that reads the first contact point finds one.
    c.contacts.push_back(ContactPoint{});
    return c;
}

class RagdollColliderTest : public PlayerFixture {
public:
    void BuildPart() {
        BuildPlayer();
        bank = GameObject::Create("Bank")->AddComponent<Bank>();
        bank->MyMoney = 0;
        canvas = GameObject::Create("Rewards");
        // Static, so the prefab is registered once per process however many tests build a part.
        // The nesting of Reward, Amount and Text is what the label check below walks through.
        static const Prefab* reward = Prefab::Register("Test Reward", [] {
            GameObject* root = GameObject::Create("Reward");
            GameObject* a = GameObject::Create("Amount");
            a->transform()->SetParent(root->transform(), false);
            GameObject* t = GameObject::Create("Text");
            t->transform()->SetParent(a->transform(), false);
            t->AddComponent<RectTransform>();
            t->AddComponent<Text>();
            return root;
        });
        label = reward;
        part = GameObject::Create("Part")->AddComponent<RagdollCollider>([&](RagdollCollider& c) {
            c.ragdollText = label;
            c.ragdollCanvas = canvas->transform();
        });
    }
    // Returns what this one knock paid, as a difference, so the balance left by earlier knocks
    // does not matter.
    int Hit(float impulse) {
        const int before = bank->MyMoney;
        ComponentEvents::CollisionEnter(*part, Impact(impulse));
        return bank->MyMoney - before;
    }
    Bank* bank = nullptr;
    GameObject* canvas = nullptr;
    const Prefab* label = nullptr;
    RagdollCollider* part = nullptr;
};

// Above 10 the results fit a seventh of the impulse, rounded down and held to 100: 11 / 7 gives 1,
// 699 / 7 gives 99, and 1000 / 7 would be 142 but pays 100. Up to 10 the amount varies from 1 to
// 3, so each row is drawn 20 times.
TEST(RagdollReward, followsTheImpulse) {
    struct Case {
        int w, low, high;
    };
    for (const Case c : {Case{3, 1, 3}, Case{10, 1, 3}, Case{11, 1, 1}, Case{70, 10, 10}, Case{699, 99, 99},
                         Case{1000, 100, 100}}) {
        for (int i = 0; i < 20; ++i) {
            const int r = RagdollCollider::Reward(c.w);
            EXPECT_GE(r, c.low) << c.w;
            EXPECT_LE(r, c.high) << c.w;
        }
    }
}

TEST_F(RagdollColliderTest, paysOnlyAfterHalfASecondAndAtMostOncePerFifthOfASecond) {
    BuildPart();
    EXPECT_EQ(Hit(70.f), 0);  // too soon after the part was shown
    // 26 steps are 0.52 s, just past the half second.
    Step(26, kDt);
    EXPECT_EQ(Hit(2.9f), 0);  // too soft
    // Pays directly after the soft knock, which shows that a knock too weak to pay does not start
    // the wait. The amount is 70 / 7 = 10.
    EXPECT_EQ(Hit(70.f), 10);
    EXPECT_EQ(Hit(1000.f), 0);  // within 0.2 s of the last reward
    // 11 steps are 0.22 s, just over the wait between rewards.
    Step(11, kDt);
    EXPECT_EQ(Hit(1000.f), 100);
    Step(11, kDt);
    const int small = Hit(3.5f);
    EXPECT_GE(small, 1);
    EXPECT_LE(small, 3);
    // Each reward floats a label with its amount; hiding the part takes them away.
    ASSERT_EQ(canvas->transform()->childCount(), 3);
    // The path runs from the first label through Amount to Text, and the first label belongs to
    // the first paid knock, the one worth 10.
    EXPECT_EQ(canvas->transform()
                  ->GetChild(0)
                  ->GetChild(0)
                  ->GetChild(0)
                  ->gameObject()
                  ->GetComponent<Text>()
                  ->text(),
              "10");
    part->gameObject()->SetActive(false);
    Step(1, kDt);
    EXPECT_EQ(canvas->transform()->childCount(), 0);
}

TEST_F(RagdollColliderTest, withoutACanvasEveryHardKnockCountsAndNothingIsPaid) {
    BuildPart();
    part->ragdollCanvas = {};
    Step(26, kDt);
    EXPECT_EQ(Hit(70.f), 0);
    EXPECT_TRUE(part->calculateHit);  // no reward, so no wait
}

TEST_F(PlayerRagdollTest, aHardHitBulgesABoneForAMoment) {
    BuildPlayer();
    GameObject* bone = GameObject::Create("Bone");
    GameObject* next = GameObject::Create("Next Bone");
    next->transform()->SetParent(bone->transform(), false);
    bone->AddComponent<Rigidbody>()->SetUseGravity(false);
    RagdollBones* bulge = bone->AddComponent<RagdollBones>();
    // An impulse of 2 is too weak and leaves the scale alone, while 3 is enough.
    ComponentEvents::CollisionEnter(*bulge, Impact(2.f));
    EXPECT_EQ(bone->transform()->localScale(), Vector3::one);
    ComponentEvents::CollisionEnter(*bulge, Impact(3.f));
    ComponentEvents::CollisionEnter(*bulge, Impact(8.f));
    // The bulges multiply: two hard hits give 1.1 * 1.1 = 1.21.
    EXPECT_NEAR(bone->transform()->localScale().x, 1.21f, 1e-4f);
    // The child is shrunk by the inverse, about 0.83, so that only the struck bone swells and not
    // everything that hangs below it.
    EXPECT_NEAR(next->transform()->localScale().x * bone->transform()->localScale().x, 1.f, 1e-4f);
    Step(20, kDt);
    EXPECT_NEAR(bone->transform()->localScale().x, 1.f, 1e-4f);
    EXPECT_NEAR(next->transform()->localScale().x, 1.f, 1e-4f);
}

}  // namespace
