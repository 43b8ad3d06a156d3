#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/BoxCollider.h"

// The crowd leaves agents that stand with nowhere to go out of its velocity sampling. Each
// case runs one small street twice, once with that shortcut and once with every agent
// sampled, and the two runs must agree to the bit, frame by frame, for every agent: where it
// stands, how fast it goes and where it wants to go.

namespace {

constexpr float kFrame = 1.f / 30.f;
constexpr int kFrames = 150;

void StaticBox(Vector3 pos, Vector3 size) {
    GameObject* g = GameObject::Create("Static");
    g->transform()->SetPosition(pos);
    g->AddComponent<BoxCollider>()->SetSize(size);
}

struct Street {
    std::vector<NavMeshAgent*> standers;  // no destination unless a case gives one
    NavMeshAgent* walker = nullptr;       // sent across the street at the start
};

struct Frame {
    Vector3 position, velocity, desired;
};

struct Record {
    std::vector<std::vector<Frame>> frames;  // per frame, per agent
    int skippedMost = 0;                     // most agents left out of one step
};

struct AvoidanceCase {
    const char* name;
    std::vector<Vector3> standers;
    bool walker;
    Vector3 walkerFrom, walkerTo;
    // Orders given at a frame (walker stops, a stander sets off, ...).
    void (*orders)(int frame, Street& s);
};

void PrintTo(const AvoidanceCase& c, std::ostream* os) { *os << c.name; }

NavMeshAgent* AgentAt(Vector3 at) {
    GameObject* g = GameObject::Create("Person");
    g->transform()->SetPosition(at);
    return g->AddComponent<NavMeshAgent>();
}

Record Walk(const AvoidanceCase& c, bool skip) {
    Engine engine;
    Engine::Scope scope(engine);
    // A 24 m yard cut at z = 0 by a wall with a 2 m doorway at x = -1..1.
    StaticBox({0, -0.1f, 0}, {24, 0.2f, 24});
    StaticBox({-6.5f, 1.5f, 0}, {11, 3, 0.4f});
    StaticBox({6.5f, 1.5f, 0}, {11, 3, 0.4f});
    GameObject::Create("Nav")->AddComponent<NavMeshSurface>()->useCache = false;
    engine.Step(kFrame);
    NavMeshWorld::Get().SetSkipIdleAvoidance(skip);
    Street s;
    for (const Vector3 at : c.standers) s.standers.push_back(AgentAt(at));
    if (c.walker) {
        s.walker = AgentAt(c.walkerFrom);
        engine.Step(kFrame);
        EXPECT_TRUE(s.walker->SetDestination(c.walkerTo));
    }
    std::vector<NavMeshAgent*> all = s.standers;
    if (s.walker) all.push_back(s.walker);
    Record run;
    for (int f = 0; f < kFrames; ++f) {
        if (c.orders) c.orders(f, s);
        engine.Step(kFrame);
        run.skippedMost = std::max(run.skippedMost, NavMeshWorld::Get().idleAvoidanceSkipped());
        std::vector<Frame>& now = run.frames.emplace_back();
        for (const NavMeshAgent* a : all) now.push_back({a->transform()->position(), a->velocity(), a->desiredVelocity()});
    }
    return run;
}

int FirstDifferentFrame(const Record& a, const Record& b) {
    for (std::size_t f = 0; f < a.frames.size(); ++f) {
        const auto& x = a.frames[f];
        const auto& y = b.frames[f];
        if (x.size() != y.size() || std::memcmp(x.data(), y.data(), x.size() * sizeof(Frame)) != 0) return static_cast<int>(f);
    }
    return -1;
}

const AvoidanceCase kCases[] = {
    {"standersAloneInTheYard", {{-8, 0, -8}, {8, 0, -8}, {0, 0, 8}}, false, {}, {}, nullptr},
    {"standerAgainstTheWall", {{4, 0, 0.8f}, {-4, 0, -0.8f}}, false, {}, {}, nullptr},
    {"standersOnTheSameSpot", {{3, 0, 5}, {3, 0, 5}, {3.1f, 0, 5}}, false, {}, {}, nullptr},
    {"walkerThroughACrowdInTheDoorway",
     {{0, 0, 0}, {0.6f, 0, 0.5f}, {-0.6f, 0, -0.5f}, {0, 0, 1.2f}, {0.3f, 0, -1.3f}},
     true, {0, 0, -9}, {0, 0, 9}, nullptr},
    {"walkerPastStandersAlongTheWall", {{-3, 0, 1}, {-2, 0, 1.4f}, {-1.5f, 0, 2}}, true, {-9, 0, 1.5f}, {9, 0, 1.5f},
     nullptr},
    {"walkerStopsAmongStandersAndGoesOn", {{2, 0, 4}, {2.8f, 0, 4.6f}}, true, {-6, 0, 4}, {8, 0, 4},
     [](int f, Street& s) {
         if (f == 40) s.walker->SetIsStopped(true);
         if (f == 90) s.walker->SetIsStopped(false);
     }},
    {"walkerDropsItsPathAndStands", {{1, 0, 6}}, true, {-8, 0, 6}, {8, 0, 6},
     [](int f, Street& s) {
         if (f == 30) s.walker->ResetPath();
         if (f == 100) s.walker->SetDestination({-8, 0, 6});
     }},
    {"standerSetsOffThroughTheOthers", {{0, 0, -3}, {0.7f, 0, -2.4f}, {-0.7f, 0, -2.4f}, {0, 0, -1.8f}}, false, {}, {},
     [](int f, Street& s) {
         if (f == 20) s.standers[0]->SetDestination({0, 0, 8});
         if (f == 60) s.standers[2]->SetDestination({5, 0, -8});
     }},
};

class IdleAvoidanceTest : public testing::TestWithParam<AvoidanceCase> {};

TEST_P(IdleAvoidanceTest, leavingStandersOutOfSamplingChangesNothing) {
    const Record sampled = Walk(GetParam(), false);
    const Record skipped = Walk(GetParam(), true);
    EXPECT_EQ(sampled.skippedMost, 0);
    EXPECT_GT(skipped.skippedMost, 0) << "no agent was left out: the case shows nothing";
    EXPECT_EQ(FirstDifferentFrame(sampled, skipped), -1);
}

INSTANTIATE_TEST_SUITE_P(Table, IdleAvoidanceTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A walker that a stander is in the way of must still go round it: the stander is only left
// out of its own sampling, never out of the walker's.
TEST(IdleAvoidance, aWalkerStillGoesRoundAStanderInItsWay) {
    Engine engine;
    Engine::Scope scope(engine);
    StaticBox({0, -0.1f, 0}, {24, 0.2f, 24});
    GameObject::Create("Nav")->AddComponent<NavMeshSurface>()->useCache = false;
    engine.Step(kFrame);
    NavMeshAgent* stander = AgentAt({0, 0, 0});
    NavMeshAgent* walker = AgentAt({0, 0, -8});
    engine.Step(kFrame);
    ASSERT_TRUE(walker->SetDestination({0, 0, 8}));
    float closest = 1e9f, widest = 0;
    int skippedSteps = 0;
    for (int f = 0; f < 200; ++f) {
        engine.Step(kFrame);
        skippedSteps += NavMeshWorld::Get().idleAvoidanceSkipped() > 0;
        const Vector3 w = walker->transform()->position();
        closest = std::min(closest, Vector3::Distance(w, stander->transform()->position()));
        widest = std::max(widest, std::fabs(w.x));
    }
    EXPECT_GT(skippedSteps, 0);
    EXPECT_LT(walker->remainingDistance(), 0.5f);            // arrived
    EXPECT_GT(widest, 0.3f);                                  // stepped aside
    EXPECT_GT(closest, 0.5f);                                 // never walked through him
}

}  // namespace
