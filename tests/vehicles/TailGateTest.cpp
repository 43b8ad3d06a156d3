/*
 * Checks a tail gate that looks at the player at intervals: three checks in reach open it, with a
 * beep each, and two checks out of reach close it. One counter serves both directions and is
 * cleared whenever the gate changes state or the player is outside the allowed bearing. The table
 * cases place the player and call the check directly, so no time passes, while the timer and fold
 * cases step the engine. The fixture wires the game manager, player, audio source and gate
 * together before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "director/AudioManager.h"
#include "director/GameManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "player/PlayerController.h"
#include "support/EngineFixture.h"
#include "vehicles/TailGate.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kReach = 4.f;

// Where the player stands for a check, the gate at the origin facing +z (its reach measured
// from (0, 0, -1), its bearing seen from the same point).
enum class At { In, Away, AtReach, Behind, OnEdge, InsideEdge };

// Measured from (0, 0, -1): In is 3 m away, Away 11 m and AtReach exactly 4 m, all at bearing 0.
// Behind is only 1.5 m away but at 180 degrees, so it fails on the bearing and not on the
// distance.
Vector3 Where(At at) {
    // A point 2 m from (0, 0, -1) at `deg` degrees off +z about the up axis.
    auto bearing = [](float deg) {
        const float r = deg * Mathf::Deg2Rad;
        // Sine goes to x and cosine to z because 0 degrees is +z. For 104 degrees this gives about
        // (1.94, 0, -1.48).
        return Vector3(2.f * std::sin(r), 0.f, -1.f + 2.f * std::cos(r));
    };
    switch (at) {
        case At::In: return {0.f, 0.f, 2.f};
        case At::Away: return {0.f, 0.f, 10.f};
        case At::AtReach: return {0.f, 0.f, -1.f + kReach};
        case At::Behind: return {0.f, 0.f, -2.5f};
        case At::OnEdge: return bearing(104.f);
        case At::InsideEdge: return bearing(103.9f);
    }
    return {};
}

class TailGateTest : public EngineFixture {
protected:
    void SetUp() override {
        AudioSystem::Get().UseSilent();
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        // Disabled so that its own frame updates stay out of the tests; the gate still finds the
        // player through it.
        gm->SetEnabled(false);
        GameObject* bankObj = GameObject::Create("AudioManager");
        bankSource = bankObj->AddComponent<AudioSource>([](AudioSource& s) { s.playOnAwake = false; });
        bank = bankObj->AddComponent<AudioManager>();
        body = GameObject::Create("Player");
        gm->player = body->AddComponent<PlayerController>();
        gate = GameObject::Create("Tail Gate")->AddComponent<TailGate>([](TailGate& g) {
            g.d = kReach;
            // Long enough that every beep of a test is still sounding when it is counted.
            g.opensound = AudioClip::Create("beep", 44100 * 30, 1, 44100);
        });
        // Starts out of reach, so timed checks count nothing until a test moves the player.
        body->transform()->SetPosition(Where(At::Away));
    }

    void Check(At at) {
        body->transform()->SetPosition(Where(at));
        gate->CheckTailGate();
    }
    // One-shots stack on the source instead of replacing each other, so their number is the number
    // of beeps so far.
    int Beeps() { return static_cast<int>(bankSource->voices().oneShots.size()); }

    GameManager* gm = nullptr;
    AudioManager* bank = nullptr;
    AudioSource* bankSource = nullptr;
    GameObject* body = nullptr;
    TailGate* gate = nullptr;
};

struct GateCase {
    const char* name;
    std::vector<At> checks;
    bool open;
    int beepsCounted;  // the gate's count afterwards
    int beepsHeard;
};

// While the gate is closed the count rises for checks in reach and returns to 0 on opening at
// three; while open it rises for checks away and returns to 0 on closing at two. In the case with
// Behind, the open gate counts Away as 1, Behind clears it to 0, and the last Away makes it 1
// again, so the gate stays open.
const GateCase kGate[] = {
    {"threeChecksInReachOpenWithABeepEach", {At::In, At::In, At::In}, true, 0, 3},
    {"twoChecksBeepButLeaveItClosed", {At::In, At::In}, false, 2, 2},
    {"leavingWhileClosedKeepsTheCount", {At::In, At::In, At::Away, At::Away, At::In}, true, 0, 3},
    {"openThenTwoChecksAwayClose", {At::In, At::In, At::In, At::Away, At::Away}, false, 0, 3},
    {"oneCheckAwayLeavesItOpen", {At::In, At::In, At::In, At::Away}, true, 1, 3},
    {"awayBackInReachAndAwayAgainClose", {At::In, At::In, At::In, At::Away, At::In, At::Away}, false, 0, 3},
    {"inReachWhileOpenChangesNothing", {At::In, At::In, At::In, At::In, At::In}, true, 0, 3},
    {"exactlyTheReachIsOutOfReach", {At::AtReach, At::AtReach, At::AtReach}, false, 0, 0},
    {"aBearingOfExactly104IsOutsideAndClearsTheCount", {At::In, At::In, At::OnEdge}, false, 0, 2},
    {"justInsideTheBearingCounts", {At::InsideEdge, At::InsideEdge, At::InsideEdge}, true, 0, 3},
    {"behindTheGateWhileOpenClearsTheCountOfChecksAway",
     {At::In, At::In, At::In, At::Away, At::Behind, At::Away}, true, 1, 3},
    {"behindTheGateNeverBeeps", {At::Behind, At::Behind, At::Behind}, false, 0, 0},
};

class TailGateTable : public TailGateTest, public testing::WithParamInterface<GateCase> {};

TEST_P(TailGateTable, countsChecksOpensAndCloses) {
    for (At at : GetParam().checks) Check(at);
    EXPECT_EQ(gate->tailGateOpen, GetParam().open);
    EXPECT_EQ(gate->beeps, GetParam().beepsCounted);
    EXPECT_EQ(Beeps(), GetParam().beepsHeard);
}

INSTANTIATE_TEST_SUITE_P(Table, TailGateTable, testing::ValuesIn(kGate),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TailGateTest, theBearingIsSeenFromAMetreSouthWhicheverWayTheGateFaces) {
    // A gate facing east: the bearing's point is (0, 0, -1), not a metre behind the gate.
    EXPECT_FLOAT_EQ(TailGate::Bearing({0, 0, 0}, {1, 0, 0}, {2, 0, -1}), 0.f);
    // Bearings are signed, positive to the right of the facing. From (0, 0, -1) this target lies
    // along +z, a quarter turn to the left of a gate facing +x.
    EXPECT_FLOAT_EQ(TailGate::Bearing({0, 0, 0}, {1, 0, 0}, {0, 0, 1}), -90.f);
    EXPECT_FLOAT_EQ(TailGate::Bearing({0, 0, 0}, {0, 0, 1}, Where(At::OnEdge)), 104.f);
}

TEST_F(TailGateTest, checksRunOnceASecondFromASecondAfterCreation) {
    body->transform()->SetPosition(Where(At::In));
    Step(45, kStep);  // 0.9 s
    EXPECT_EQ(gate->beeps, 0);
    Step(10, kStep);  // 1.1 s
    EXPECT_EQ(gate->beeps, 1);
    // 1.1 + 1.0 = 2.1 s, just past the second check.
    Step(50, kStep);
    EXPECT_EQ(gate->beeps, 2);
    // At 3.1 s the third check opens the gate, so the count is back at 0 and the beeps are read
    // from the source instead.
    Step(50, kStep);
    EXPECT_TRUE(gate->tailGateOpen);
    EXPECT_EQ(Beeps(), 3);
}

TEST_F(TailGateTest, theGateFoldsToATenthOfItsHeightAndBackUp) {
    gm->player = nullptr;  // the checks leave the gate as the test sets it
    gate->tailGateOpen = true;
    Step(1, kStep);
    // Blended by 3·dt a frame towards (1, 0.1, 1).
    EXPECT_NEAR(gate->transform()->localScale().y, 1.f + (0.1f - 1.f) * 3.f * kStep, 1e-5f);
    // Each frame closes 6% of the remaining gap, so the target is approached but not hit: after
    // 150 more frames about 0.0001 is left, well inside the tolerance.
    Step(150, kStep);
    EXPECT_NEAR(gate->transform()->localScale().y, 0.1f, 1e-3f);
    EXPECT_FLOAT_EQ(gate->transform()->localScale().x, 1.f);
    EXPECT_FLOAT_EQ(gate->transform()->localScale().z, 1.f);
    gate->tailGateOpen = false;
    Step(150, kStep);
    EXPECT_NEAR(gate->transform()->localScale().y, 1.f, 1e-3f);
}

TEST_F(TailGateTest, withoutAPlayerACheckDoesNothing) {
    gm->player = nullptr;
    for (int i = 0; i < 3; ++i) gate->CheckTailGate();
    EXPECT_FALSE(gate->tailGateOpen);
    EXPECT_EQ(gate->beeps, 0);
}

TEST_F(TailGateTest, theFoldFollowsTheFrameTimeNotThePhysicsStep) {
    Time::SetFixedDeltaTime(kStep);
    gm->player = nullptr;
    gate->tailGateOpen = true;
    // A frame of 0.05 s gives 1 − 0.9 × 3 × 0.05 = 0.865, whereas blending by the physics step of
    // 0.02 s would give 0.946.
    Step(1, 0.05f);
    EXPECT_NEAR(gate->transform()->localScale().y, 1.f + (0.1f - 1.f) * 3.f * 0.05f, 1e-5f);
}

}  // namespace
