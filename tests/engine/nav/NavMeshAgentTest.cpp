#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "NavFixture.h"

class NavMeshAgentTest : public NavFixture {};

TEST_F(NavMeshAgentTest, walksThroughTheDoorwayToAPointBehindTheWall) {
    FloorWithDoorway();
    Bake();
    NavMeshAgent* a = Agent("Walker", {-6, 0, -6});
    ASSERT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->SetDestination({-6, 0, 6}));
    bool crossedInDoorway = false, crossedElsewhere = false;
    float lastZ = a->transform()->position().z;
    const bool arrived = StepUntil([&] {
        const Vector3 p = a->transform()->position();
        if (lastZ < 0 && p.z >= 0) (std::fabs(p.x) < 1 ? crossedInDoorway : crossedElsewhere) = true;
        lastZ = p.z;
        return !a->pathPending() && a->remainingDistance() < 0.05f;
    }, 20);
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(crossedInDoorway);
    EXPECT_FALSE(crossedElsewhere);
    EXPECT_LT(a->remainingDistance(), 1.f);
    EXPECT_LT(Vector3::Distance(a->transform()->position(), {-6, 0, 6}), 0.5f);
    EXPECT_TRUE(a->hasPath());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(errors.empty());
}

TEST_F(NavMeshAgentTest, climbsTheRampToTheUpperFloor) {
    TwoFloorsAndRamp(3);
    Bake();
    NavMeshAgent* a = Agent("Climber", {-8, 0, 0}, 5);
    ASSERT_TRUE(a->SetDestination({18, 3, 0}));
    ASSERT_TRUE(StepUntil([&] { return !a->pathPending() && a->remainingDistance() < 0.1f; }, 20));
    EXPECT_NEAR(a->transform()->position().y, 3.f, 0.3f);
    EXPECT_NEAR(a->transform()->position().x, 18.f, 0.5f);
}

TEST_F(NavMeshAgentTest, aFreshAgentReadsAsArrived) {
    FloorWithDoorway();
    Bake();
    NavMeshAgent* a = Agent("Idle", {3, 0, 3});
    EXPECT_EQ(a->remainingDistance(), 0.f);
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    EXPECT_EQ(a->destination(), a->transform()->position());
}

// The crowd places every agent each frame; one that stands still must not look moved, or
// everything kept against its transform (its body's bones, bounds, physics) is redone.
TEST_F(NavMeshAgentTest, anAgentStandingStillKeepsItsTransformsVersionAndAWalkerDoesNot) {
    FloorWithDoorway();
    Bake();
    NavMeshAgent* idle = Agent("Idle", {3, 0, 3});
    NavMeshAgent* walker = Agent("Walker", {-6, 0, -6});
    walker->SetDestination({6, 0, -6});
    Step(30, kFrame);  // both settled onto the mesh; the walker on its way
    const std::uint64_t idleAt = idle->transform()->version();
    const std::uint64_t walkerAt = walker->transform()->version();
    const Vector3 idlePos = idle->transform()->position();
    Step(10, kFrame);
    EXPECT_EQ(idle->transform()->version(), idleAt);
    EXPECT_EQ(idle->transform()->position(), idlePos);
    EXPECT_NE(walker->transform()->version(), walkerAt);
}

// A person of the crowd: a capsule on the agent's own object (no body: a standalone
// collider the agent carries) and a kinematic bone below it. While the crowd wrote the same
// place every frame, each write placed the capsule again and woke the bodies around it; a
// corpse or a crate resting against a standing person stayed awake that way, and what it
// does next depends on it. Left alone, the transform must still wake it as the write did.
TEST_F(NavMeshAgentTest, anAgentStandingStillWakesWhatLeansOnItAsItsSamePlaceWriteDid) {
    FloorWithDoorway();
    Bake();
    NavMeshAgent* person = Agent("Person", {0, 0, 3});
    person->gameObject()->AddComponent<CapsuleCollider>([](CapsuleCollider& c) {
        c.SetHeight(1.8f);
        c.SetRadius(0.3f);
        c.SetCenter({0, 0.9f, 0});
    });
    GameObject* bone = GameObject::Create("Bone");
    bone->transform()->SetParent(person->transform());
    bone->transform()->SetLocalPosition({0, 1.f, 0});
    bone->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    bone->AddComponent<Rigidbody>([](Rigidbody& r) { r.SetIsKinematic(true); });
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({0.47f, 0.15f, 3.f});  // on the floor, just clear of the capsule
    crate->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
    auto* body = crate->AddComponent<Rigidbody>();
    Step(10, kFrame);
    const std::uint64_t stood = person->transform()->version();
    const std::uint64_t boneAt = bone->transform()->version();
    for (int i = 0; i < 5; ++i) {
        body->Sleep();
        ASSERT_TRUE(body->IsSleeping());
        Step(1, kFrame);
        EXPECT_FALSE(body->IsSleeping()) << "frame " << i;
    }
    EXPECT_EQ(person->transform()->version(), stood);
    EXPECT_EQ(bone->transform()->version(), boneAt);
}

TEST_F(NavMeshAgentTest, aPathIsReadyAsSoonAsTheDestinationIsSet) {
    FloorWithDoorway();
    Bake();
    NavMeshAgent* a = Agent("Walker", {-6, 0, -6});
    ASSERT_TRUE(a->SetDestination({-6, 0, 6}));
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    // 12 m through the wall; round the doorway's near post, a radius off both faces of the
    // 0.4 m wall (corners at x = -0.5, z = -0.7 and 0.7), 16.7 m.
    EXPECT_NEAR(a->remainingDistance(), 16.7f, 0.3f);
}

struct DestinationCase {
    const char* name;
    Vector3 asked;
    bool resolves;
    Vector3 lands;
};

const DestinationCase kDestinations[] = {
    {"onTheFloor", {6, 0, 6}, true, {6, 0, 6}},
    {"twoMetresAboveTheFloor", {6, 2, 6}, true, {6, 0, 6}},
    {"justBelowTheFloor", {-4, -1, 5}, true, {-4, 0, 5}},
    {"insideTheWallGoesBeside", {5, 2, 0}, true, {5, 0, 0.7f}},
    {"farAboveIsNotFound", {6, 30, 6}, false, {}},
    {"farOutsideIsNotFound", {60, 0, 60}, false, {}},
};

class DestinationTest : public NavFixture, public testing::WithParamInterface<DestinationCase> {};

TEST_P(DestinationTest, projectsTheDestinationOntoTheMesh) {
    const DestinationCase& c = GetParam();
    FloorWithDoorway();
    Bake();
    NavMeshAgent* a = Agent("Chaser", {-6, 0, -6});
    EXPECT_EQ(a->SetDestination(c.asked), c.resolves);
    if (!c.resolves) {
        EXPECT_FALSE(a->hasPath());
        return;
    }
    EXPECT_NEAR(a->destination().y, c.lands.y, 0.2f);
    if (c.lands.z != 0.7f) {
        EXPECT_NEAR(a->destination().x, c.lands.x, 0.2f);
        EXPECT_NEAR(a->destination().z, c.lands.z, 0.2f);
    } else {
        EXPECT_GT(std::fabs(a->destination().z), 0.6f);  // kept a radius off the wall
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DestinationTest, testing::ValuesIn(kDestinations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshAgentTest, stoppingBrakesKeepsThePathAndLeavesTheRotationAlone) {
    FloorWithDoorway();
    Bake();
    NavMeshAgent* a = Agent("Walker", {-6, 0, -6});
    a->SetDestination({6, 0, -6});
    Step(30, kFrame);
    ASSERT_GT(a->velocity().magnitude(), 1.f);
    a->SetIsStopped(true);
    EXPECT_TRUE(a->isStopped());
    a->transform()->SetRotation(Quaternion::Euler(0, 200, 0));
    const Quaternion set = a->transform()->rotation();
    Step(30, kFrame);  // 1 s of braking at 8 m/s² from 3.5 m/s
    EXPECT_LT(a->velocity().magnitude(), 0.05f);
    EXPECT_LT(Quaternion::Angle(a->transform()->rotation(), set), 0.01f);
    EXPECT_TRUE(a->hasPath());
    const Vector3 heldAt = a->transform()->position();
    Step(10, kFrame);
    EXPECT_LT(Vector3::Distance(a->transform()->position(), heldAt), 0.01f);

    a->SetIsStopped(false);
    ASSERT_TRUE(StepUntil([&] { return a->remainingDistance() < 0.05f && !a->pathPending(); }, 10));
    EXPECT_LT(Vector3::Distance(a->transform()->position(), {6, 0, -6}), 0.5f);
}

TEST_F(NavMeshAgentTest, aDisabledAgentIgnoresIsStopped) {
    FloorWithDoorway();
    Bake();
    NavMeshAgent* a = Agent("Walker", {-6, 0, -6});
    a->SetEnabled(false);
    const Vector3 heldAt = a->transform()->position();
    a->SetIsStopped(true);
    EXPECT_FALSE(a->isStopped());
    EXPECT_FALSE(a->SetDestination({6, 0, -6}));
    EXPECT_EQ(a->remainingDistance(), 0.f);
    Step(5, kFrame);
    EXPECT_EQ(a->transform()->position(), heldAt);

    a->SetEnabled(true);
    EXPECT_FALSE(a->isStopped());
    ASSERT_TRUE(a->SetDestination({6, 0, -6}));
    Step(30, kFrame);
    EXPECT_GT(a->transform()->position().x, -4.f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(NavMeshAgentTest, reEnabledAtANewPlaceItWalksFromThere) {
    FloorWithDoorway();
    Bake();
    NavMeshAgent* a = Agent("Pooled", {-6, 0, -6});
    a->SetDestination({-6, 0, -2});
    Step(20, kFrame);
    a->gameObject()->SetActive(false);
    a->transform()->SetPosition({7, 1, 7});  // off the ground, behind the wall
    a->gameObject()->SetActive(true);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_FALSE(a->hasPath());
    EXPECT_NEAR(a->transform()->position().y, 0.f, 0.2f);  // bound to the floor under it
    ASSERT_TRUE(a->SetDestination({3, 0, 7}));
    Vector3 last = a->transform()->position();
    float walked = 0;
    ASSERT_TRUE(StepUntil([&] {
        walked += Vector3::Distance(last, a->transform()->position());
        last = a->transform()->position();
        return !a->pathPending() && a->remainingDistance() < 0.05f;
    }, 10));
    EXPECT_LT(walked, 5.f);  // 4 m straight, not round through the doorway
}

TEST_F(NavMeshAgentTest, agentsSentToOnePointDoNotStack) {
    FloorWithDoorway();
    Bake();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 8; ++i) {
        agents.push_back(Agent("A" + std::to_string(i), {-8.f + 2.f * static_cast<float>(i), 0, -6}));
        agents.back()->stoppingDistance = 0.5f;
    }
    for (NavMeshAgent* a : agents) ASSERT_TRUE(a->SetDestination({4, 0, 6}));
    Step(400, kFrame);
    float closest = 1e9f;
    for (std::size_t i = 0; i < agents.size(); ++i)
        for (std::size_t j = i + 1; j < agents.size(); ++j)
            closest = std::min(closest, Vector3::Distance(agents[i]->transform()->position(),
                                                          agents[j]->transform()->position()));
    EXPECT_GT(closest, 0.6f);  // two radii are 1 m; the crowd lets them touch, not overlap
    for (NavMeshAgent* a : agents) EXPECT_LT(Vector3::Distance(a->transform()->position(), {4, 0, 6}), 4.f);
}

TEST_F(NavMeshAgentTest, turnsTowardsWhereItWalksAtAngularSpeed) {
    FloorWithDoorway();
    Bake();
    NavMeshAgent* a = Agent("Turner", {-6, 0, -6});
    a->angularSpeed = 90;
    a->acceleration = 100;
    a->SetDestination({6, 0, -6});  // due +x: a yaw of 90 from facing +z
    Step(2, kFrame);
    const float afterTwo = a->transform()->eulerAngles().y;
    EXPECT_GT(afterTwo, 1.f);
    EXPECT_LT(afterTwo, 2 * 90 * kFrame + 0.5f);
    Step(60, kFrame);
    EXPECT_NEAR(a->transform()->eulerAngles().y, 90.f, 3.f);
}

TEST_F(NavMeshAgentTest, warpMovesWithoutWalkingAndDropsThePath) {
    FloorWithDoorway();
    Bake();
    NavMeshAgent* a = Agent("Walker", {-6, 0, -6});
    a->SetDestination({6, 0, 6});
    Step(2, kFrame);
    ASSERT_TRUE(a->Warp({5, 0.5f, 5}));
    EXPECT_LT(Vector3::Distance(a->transform()->position(), {5, 0, 5}), kSurface);
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->Warp({80, 0, 80}));
    EXPECT_LT(Vector3::Distance(a->transform()->position(), {5, 0, 5}), kSurface);
    EXPECT_TRUE(a->isOnNavMesh());
}

TEST_F(NavMeshAgentTest, movingTheTransformFromOutsideTakesTheAgentAlong) {
    FloorWithDoorway();
    Bake();
    NavMeshAgent* a = Agent("Walker", {-6, 0, -6});
    a->SetDestination({-6, 0, 6});
    Step(5, kFrame);
    a->transform()->SetPosition({6, 0, 5});
    Step(1, kFrame);
    EXPECT_LT(Vector3::Distance(a->transform()->position(), {6, 0, 5}), 0.3f);
    EXPECT_TRUE(a->hasPath() || a->pathPending());
    ASSERT_TRUE(StepUntil([&] { return !a->pathPending() && a->remainingDistance() < 0.05f; }, 20));
    EXPECT_LT(Vector3::Distance(a->transform()->position(), {-6, 0, 6}), 0.5f);
}

TEST_F(NavMeshAgentTest, resetPathAndUpdatePositionOff) {
    FloorWithDoorway();
    Bake();
    NavMeshAgent* a = Agent("Walker", {-6, 0, -6});
    a->updatePosition = false;
    const Vector3 heldAt = a->transform()->position();
    a->SetDestination({6, 0, -6});
    Step(30, kFrame);
    EXPECT_EQ(a->transform()->position(), heldAt);
    EXPECT_GT(a->nextPosition().x, -4.f);
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0.f);
}

TEST_F(NavMeshAgentTest, anAgentWithNoMeshWaitsAndBindsWhenOneArrives) {
    FloorWithDoorway();
    NavMeshAgent* a = Agent("Early", {2, 0.5f, 2});
    Step(1, kFrame);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({4, 0, 4}));
    Bake();
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_NEAR(a->transform()->position().y, 0.f, 0.2f);
}

TEST_F(NavMeshAgentTest, speedChangesTakeEffectWhileWalking) {
    FloorWithDoorway();
    Bake();
    NavMeshAgent* a = Agent("Walker", {-8, 0, -6}, 2);
    a->acceleration = 50;
    a->SetDestination({8, 0, -6});
    Step(20, kFrame);
    EXPECT_NEAR(a->velocity().magnitude(), 2.f, 0.2f);
    a->speed = 6;
    Step(20, kFrame);
    EXPECT_NEAR(a->velocity().magnitude(), 6.f, 0.3f);
    a->speed = 0;
    Step(20, kFrame);
    EXPECT_LT(a->velocity().magnitude(), 0.05f);
}

TEST_F(NavMeshAgentTest, stopsItsStoppingDistanceShortOfTheEnd) {
    FloorWithDoorway();
    Bake();
    NavMeshAgent* a = Agent("Guard", {-8, 0, -6});
    a->stoppingDistance = 3;
    a->SetDestination({8, 0, -6});
    Step(240, kFrame);
    EXPECT_LT(a->velocity().magnitude(), 0.05f);
    EXPECT_TRUE(a->hasPath());
    EXPECT_LE(a->remainingDistance(), 3.f);
    EXPECT_GT(a->remainingDistance(), 1.5f);  // braked from 3.5 m/s at 8 m/s²: under a metre more
}

TEST_F(NavMeshAgentTest, walksAPathLongerThanTheCrowdSteersAlongAtOnce) {
    // A colonnade 300 m long: staggered pillars every 2.5 m cut the floor into more polygons
    // along the way than the crowd's corridor holds.
    Box("Floor", {150, -0.1f, 0}, {304, 0.2f, 16});
    for (int i = 0; i < 120; ++i)
        for (int row = -2; row <= 2; ++row)
            Box("Pillar", {2.f + 2.5f * static_cast<float>(i), 1.5f, 3.f * static_cast<float>(row) + (i % 2 ? 0.75f : -0.75f)},
                {0.8f, 3, 0.8f});
    Bake();
    NavMeshAgent* a = Agent("Runner", {0, 0, 0}, 24);
    a->acceleration = 60;
    ASSERT_TRUE(a->SetDestination({300, 0, 1.5f}));
    EXPECT_GT(a->remainingDistance(), 299.f);
    // Weaving between the pillars it averages about 10 m/s.
    ASSERT_TRUE(StepUntil([&] { return a->remainingDistance() < 0.1f; }, 60));
    EXPECT_LT(Vector3::Distance(a->transform()->position(), {300, 0, 1.5f}), 0.5f);
    EXPECT_FALSE(a->pathPending());
}

// The bounded check against the full path sum it stands in for, every frame of a walk:
// a limit from a fixed list (well short of, near and past the whole length), or last frame's
// distance left less about a frame's walk (so the answer sits right at the edge).
struct BelowCase {
    const char* name;
    bool limitFromLastFrame;
};

const BelowCase kBelow[] = {
    {"fixedLimits", false},
    {"lastFramesDistance", true},
};

class RemainingBelowTest : public NavFixture, public testing::WithParamInterface<BelowCase> {};

TEST_P(RemainingBelowTest, answersAsTheWholePathSumDoes) {
    // A slalom: walls across the floor every 8 m, gaps at alternate sides, so the path has
    // two corners a wall and its first few fall far short of the whole.
    Box("Floor", {50, -0.1f, 0}, {104, 0.2f, 12});
    for (int i = 0; i < 12; ++i)
        Box("Wall", {4.f + 8.f * static_cast<float>(i), 1.5f, i % 2 ? -1.5f : 1.5f}, {0.4f, 3, 9});
    Bake();
    NavMeshAgent* a = Agent("Walker", {0, 0, 0}, 12);
    a->acceleration = 40;
    ASSERT_TRUE(a->SetDestination({100, 0, 0}));
    const float limits[] = {0.5f, 1.f, 3.f, 9.f, 20.f, 45.f, 80.f, 120.f, 200.f};
    float last = 150.f;
    int below = 0, notBelow = 0;
    for (int frame = 0; frame < 600; ++frame) {
        const float limit = GetParam().limitFromLastFrame
                                ? last - 0.4f + 0.05f * static_cast<float>(frame % 3 - 1)
                                : limits[frame % std::size(limits)];
        const bool quick = a->RemainingDistanceBelow(limit);
        const float whole = a->remainingDistance();
        ASSERT_EQ(quick, whole < limit) << "frame " << frame << ", limit " << limit << ", left " << whole;
        (quick ? below : notBelow) += 1;
        last = whole;
        Step(1, kFrame);
    }
    EXPECT_GT(below, 10);
    EXPECT_GT(notBelow, 10);
    EXPECT_LT(a->remainingDistance(), 0.5f);  // arrived within the run
}

INSTANTIATE_TEST_SUITE_P(Table, RemainingBelowTest, testing::ValuesIn(kBelow),
                         [](const auto& info) { return std::string(info.param.name); });
