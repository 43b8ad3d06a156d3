/*
 * Walks, jumps and drops a player built by PlayerFixture, feeding it through virtual axes and
 * buttons and stepping fixed frames of kDt, fifty to the second. Ready builds the player,
 * registers the controls and lets it settle; Stick then holds a direction until it is changed.
 * Results are read from the body's position, from the controller's own fields and, for the head
 * bob, from the main camera's local height.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/VirtualInput.h"
#include "engine/math/Random.h"

namespace {

class FirstPersonControllerTest : public PlayerFixture {
public:
    void Ready(Vector3 at = {0.f, 1.f, 0.f}) {
        BuildPlayer(at);
        VirtualInput::RegisterAxis("Horizontal");
        VirtualInput::RegisterAxis("Vertical");
        VirtualInput::RegisterButton("Jump");
        Settle();
    }
    void Stick(float h, float v) {
        VirtualInput::SetAxis("Horizontal", h);
        VirtualInput::SetAxis("Vertical", v);
    }
    Vector3 Pos() const { return body->transform()->position(); }
};

TEST_F(FirstPersonControllerTest, speedFiveReversesTheStickAndOthersDoNot) {
    struct Case {
        float speed;
        float sign;
    };
    // 5.5 and 6 sit close to 5 on purpose: they show that the reversal belongs to the exact value
    // and not to slow speeds in general.
    for (const Case c : {Case{5.f, -1.f}, Case{5.5f, 1.f}, Case{9.f, 1.f}, Case{6.f, 1.f}}) {
        // Cleared before the objects are destroyed so it doesn't dangle; Ready then builds a fresh
        // player for the next speed.
        mover = nullptr;
        engine().DestroyAllObjects();
        Ready();
        mover->SetWalkSpeed(c.speed);
        Stick(0.f, 1.f);
        const float z0 = Pos().z;
        Step(50, kDt);  // 1 s
        // The sign folds both directions into one check: at speed 5 the body ends near z0 - 5, and
        // -5 × -1 gives 5.
        EXPECT_NEAR((Pos().z - z0) * c.sign, c.speed, 0.2f) << "speed " << c.speed;
    }
}

TEST_F(FirstPersonControllerTest, aDiagonalPushGoesRootTwoFaster) {
    Ready();
    Stick(1.f, 1.f);
    const Vector3 p0 = Pos();
    Step(50, kDt);
    const Vector3 d = Pos() - p0;
    // The two axes are not normalised, so a full push on both covers about 9 × 1.414 = 12.73 m in
    // the second. Height is left out of the measure.
    EXPECT_NEAR(Vector3(d.x, 0.f, d.z).magnitude(), 9.f * std::sqrt(2.f), 0.3f);
}

TEST_F(FirstPersonControllerTest, aJumpPressedInTheAirIsTakenOnLanding) {
    Ready();
    VirtualInput::SetButtonDown("Jump");
    Step(1, kDt);
    VirtualInput::SetButtonUp("Jump");
    Step(5, kDt);
    EXPECT_TRUE(mover->m_Jumping);
    const float top = Pos().y;
    EXPECT_GT(top, 1.05f);
    // Pressed again while still rising: it waits.
    VirtualInput::SetButtonDown("Jump");
    Step(1, kDt);
    VirtualInput::SetButtonUp("Jump");
    EXPECT_TRUE(mover->m_Jump);
    int airborne = 0;
    // The cap of 200 frames, 4 s, ends the loop if the body never lands.
    while (!body->GetComponent<CharacterController>()->isGrounded() && airborne < 200) {
        Step(1, kDt);
        ++airborne;
    }
    Step(3, kDt);
    // The landing step took the pending jump: up again without a new press.
    EXPECT_FALSE(mover->m_Jump);
    EXPECT_GT(Pos().y, 1.1f);
}

TEST_F(FirstPersonControllerTest, walkingOffAnEdgeFallsFromRest) {
    BuildPlayer({0.f, 11.f, 0.f});
    // The box is centred at 5 and 10 high, so its top is at 10 and the player starts 1 above it,
    // as on the ground in Ready. The edge is 2 m ahead.
    Box("Roof", {0.f, 5.f, 0.f}, {4.f, 10.f, 4.f});
    VirtualInput::RegisterAxis("Horizontal");
    VirtualInput::RegisterAxis("Vertical");
    Settle();
    Stick(0.f, 1.f);
    bool wasGrounded = true;
    for (int i = 0; i < 100; ++i) {
        Step(1, kDt);
        const bool grounded = body->GetComponent<CharacterController>()->isGrounded();
        // Catches the one frame in which ground contact is lost; later frames would already carry
        // the speed gained by falling.
        if (wasGrounded && !grounded) {
            EXPECT_EQ(mover->m_MoveDir.y, 0.f);  // no leftover downward push
            break;
        }
        wasGrounded = grounded;
    }
    EXPECT_FALSE(mover->m_Jumping);
}

std::vector<std::shared_ptr<AudioClip>> Clips(int n) {
    std::vector<std::shared_ptr<AudioClip>> out;
    // Every clip gets its own name, since names are what the repeat check compares. 441 samples at
    // 44100 Hz last 10 ms.
    for (int i = 0; i < n; ++i) out.push_back(AudioClip::Create("step " + std::to_string(i), 441, 1, 44100));
    return out;
}

TEST_F(FirstPersonControllerTest, footstepsNeverRepeatTheLastClip) {
    // A fixed seed makes the clip choices the same on each run.
    Random::InitState(7);
    Ready();
    Stick(0.f, 1.f);
    for (int n : {2, 3, 5}) {
        mover->m_FootstepSounds = Clips(n);
        // Each round starts from the same place again: 382 frames of 0.02 s at 9 m/s take about 69
        // m, just within the ground ahead.
        body->transform()->SetPosition({0.f, 1.f, -150.f});  // 70 m of ground ahead
        Step(2, kDt);
        std::vector<std::string> played;
        for (int i = 0; i < 380; ++i) {
            const float next = mover->m_NextStep;
            Step(1, kDt);
            // A changed m_NextStep marks a footstep taken in this frame, and slot 0 is read as the
            // clip it used.
            if (mover->m_NextStep != next) played.push_back(mover->m_FootstepSounds[0]->name());
        }
        ASSERT_GT(played.size(), 10u) << n;
        for (std::size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << n << " clips, step " << i;
        // Two clips can do no more than alternate, so a wider spread is asked for from three
        // upwards.
        if (n >= 3) {
            EXPECT_GE(std::set<std::string>(played.begin(), played.end()).size(), 3u);
        }
    }
}

TEST_F(FirstPersonControllerTest, aSingleFootstepClipStillPlays) {
    Ready();
    // With one clip, leaving out the last one played would leave nothing to choose, so this is the
    // edge case of the no-repeat rule.
    mover->m_FootstepSounds = Clips(1);
    Stick(0.f, 1.f);
    Step(100, kDt);
    ASSERT_EQ(mover->m_FootstepSounds.size(), 1u);
    EXPECT_TRUE(body->GetComponent<AudioSource>()->isPlaying() || mover->m_StepCycle > mover->m_StepInterval);
    EXPECT_TRUE(errors.empty());
}

}  // namespace

namespace {

TEST_F(FirstPersonControllerTest, theHeadBobRangeSetsHowFarTheCameraSwaysWhileWalking) {
    Ready();
    mover->m_UseHeadBob = true;
    Transform* cam = Camera::main()->transform();
    const auto swayWhileWalking = [&] {
        float lo = 1e9f, hi = -1e9f;
        // Two seconds of walking are sampled, and the result is the full distance from lowest to
        // highest, not the distance from rest.
        for (int i = 0; i < 100; ++i) {
            Step(1, kDt);
            lo = std::min(lo, cam->localPosition().y);
            hi = std::max(hi, cam->localPosition().y);
        }
        return hi - lo;
    };
    Step(50, kDt);  // landed, the dip over
    Stick(0.f, 1.f);
    mover->SetHeadBob(0.f);
    EXPECT_EQ(mover->m_HeadBob.HorizontalBobRange, 0.f);
    EXPECT_EQ(mover->m_HeadBob.VerticalBobRange, 0.f);
    EXPECT_LT(swayWhileWalking(), 1e-3f);
    mover->SetHeadBob(0.15f);
    EXPECT_EQ(mover->m_HeadBob.HorizontalBobRange, 0.15f);
    EXPECT_EQ(mover->m_HeadBob.VerticalBobRange, 0.15f);
    const float sway = swayWhileWalking();
    // With a range of 0.15 the sway can reach 0.15 up plus 0.15 down, so 0.30; the upper limit
    // adds a little slack.
    EXPECT_GT(sway, 0.1f);
    EXPECT_LT(sway, 0.31f);  // up and down by the range at most
}

}  // namespace
