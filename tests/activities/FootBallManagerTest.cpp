// The pitch's kick rules on a bare pitch: a ball and one kicker, no animation.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "activities/FootBallManager.h"
#include "activities/FootBallerAI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

namespace {

// Checks how a kick sets the ball's velocity, for a player and for computer kickers who do or do
// not face their goal. SetUp places the kicker at a fixed heading and the goal at the row's
// bearing from him. The test then kicks under many random seeds, subtracts the expected horizontal
// part, and gathers what is left as a set of lifts and a set of sideways pushes. Comparing whole
// sets shows both that no forbidden value turns up and that each allowed one does.
struct KickCase {
    const char* name;
    bool player;
    float goalBearing;  // degrees from the kicker's forward to its goal
    Vector3 along;      // the kick's horizontal part, in the kicker's own axes for `forward` rows
    bool towardsGoal;   // the horizontal part points at the goal instead
    std::set<int> lifts;     // every whole lift the rule allows
    std::set<int> sideways;  // world x on top of `along` (world metres per second)
    const char* log;
};

// The player's goal lies 120 degrees off, yet he kicks forward, so the bearing plays no part for
// him. For computer kickers 50 degrees still shoots and 60 clears, which puts the limit between
// those two.
const KickCase kKicks[] = {
    {"thePlayerKicksAlongHisForwardWithALiftOfFourToTen", true, 120.f, {0, 0, 10}, false, {4, 5, 6, 7, 8, 9, 10}, {0}, "Player"},
    {"aComputerFacingItsGoalShootsAtItWithALiftOfFourToNine", false, 50.f, {}, true, {4, 5, 6, 7, 8, 9}, {0}, "samnay"},
    {"aComputerFacingAwayClearsForwardHighAndSometimesToWorldMinusX", false, 60.f, {0, 0, 10}, false, {10}, {-6, 0}, "Peechay"},
};

class KickTable : public EngineFixture, public testing::WithParamInterface<KickCase> {
protected:
    void SetUp() override {
        GameObject* pitchObject = GameObject::Create("Pitch");
        GameObject* ballObject = GameObject::Create("Ball");
        ballObject->transform()->SetParent(pitchObject->transform(), false);
        ballObject->AddComponent<SphereCollider>();
        // Gravity is off and the test steps no frames, so the velocity read after a kick is the
        // one the kick set.
        Rigidbody* ball = ballObject->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetUseGravity(false); });
        pitch = pitchObject->AddComponent<FootBallManager>([&](FootBallManager& m) { m.ball = ball; });
        GameObject* man = GameObject::Create("Kicker");
        man->transform()->SetParent(pitchObject->transform(), false);
        man->transform()->SetPositionAndRotation({3.f, 0.f, -2.f}, Quaternion::Euler(0.f, 30.f, 0.f));
        goal = GameObject::Create("Goal")->transform();
        // World heading of the goal: the kicker's own 30 degrees plus the row's bearing, so 50
        // gives 80.
        const float bearing = 30.f + GetParam().goalBearing;
        goal->SetPosition(man->transform()->position() + Quaternion::Euler(0.f, bearing, 0.f) * Vector3(0.f, 0.f, 20.f));
        kicker = man->AddComponent<FootBallerAI>([&](FootBallerAI& f) { f.IsPlayer = GetParam().player; });
        Debug::messageReceived().Add([this](const std::string& text, LogType) { logs.insert(text); });
    }
    FootBallManager* pitch = nullptr;
    FootBallerAI* kicker = nullptr;
    Transform* goal = nullptr;
    std::set<std::string> logs;
};

TEST_P(KickTable, setsTheBallsVelocityByTheRule) {
    const KickCase& c = GetParam();
    const Transform* k = kicker->transform();
    // Turns the row's vector from the kicker's axes to the world's: at a heading of 30 degrees (0,
    // 0, 10) becomes about (5, 0, 8.66).
    Vector3 horizontal = k->TransformDirection(c.along);
    if (c.towardsGoal) {
        horizontal = (goal->position() - k->position()).normalized() * pitch->kickForce;
    }
    std::set<int> lifts, sideways;
    // The ball is not reset between kicks, so a kick that added to the old velocity instead of
    // replacing it would soon break the sets. Fixed seeds make the run repeatable.
    for (int seed = 0; seed < 200; ++seed) {
        Random::InitState(seed);
        pitch->KickTheBall(kicker, goal);
        const Vector3 v = pitch->ball->velocity();
        const Vector3 rest = v - horizontal;
        lifts.insert(static_cast<int>(std::lround(rest.y)));
        sideways.insert(static_cast<int>(std::lround(rest.x)));
        EXPECT_NEAR(rest.y, std::round(rest.y), 1e-4f) << "a whole lift";
        EXPECT_NEAR(rest.z, 0.f, 1e-4f);
    }
    EXPECT_EQ(lifts, c.lifts) << "every lift the rule allows, and no other";
    EXPECT_EQ(sideways, c.sideways);
    EXPECT_TRUE(logs.count(c.log)) << c.log;
}

INSTANTIATE_TEST_SUITE_P(Table, KickTable, testing::ValuesIn(kKicks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
