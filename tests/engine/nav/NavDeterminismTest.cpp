/*
 * Runs the same crowd simulation repeatedly and compares hashes of where the agents end up, first
 * in sequence and then on two threads at once. Each run builds its own engine and reseeds its
 * thread's random generator, so a differing hash means state leaked between runs or the order of
 * work changed.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/nav/ContentHash.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"

namespace {

void StaticBox(Vector3 pos, Vector3 size) {
    GameObject* g = GameObject::Create("Static");
    g->transform()->SetPosition(pos);
    g->AddComponent<BoxCollider>()->SetSize(size);
}

// Twelve agents crossing a yard of pillars to seeded random points; the hash of every agent
// position after 300 frames.
std::uint64_t RunCrowd() {
    Engine engine;
    Engine::Scope scope(engine);
    StaticBox({0, -0.1f, 0}, {40, 0.2f, 40});
    // Lays the pillars out 3 by 3, 12 m apart: i = 5 gives x = 12 and z = 0.
    for (int i = 0; i < 9; ++i) StaticBox({-12.f + 12.f * (i % 3), 1.5f, -12.f + 12.f * (i / 3)}, {3, 3, 3});
    GameObject::Create("Nav")->AddComponent<NavMeshSurface>()->useCache = false;
    // This step lets the surface bake, so the agents are created with a mesh to stand on.
    engine.Step(1 / 30.f);
    Random::InitState(3);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 12; ++i) {
        GameObject* g = GameObject::Create("Walker");
        g->transform()->SetPosition({Random::Range(-18.f, 18.f), 0, Random::Range(-18.f, 18.f)});
        agents.push_back(g->AddComponent<NavMeshAgent>());
    }
    ContentHash h;
    for (int frame = 0; frame < 300; ++frame) {
        // New destinations are drawn at frames 0, 100 and 200, in agent order, which fixes who
        // gets which numbers.
        if (frame % 100 == 0)
            for (NavMeshAgent* a : agents) a->SetDestination({Random::Range(-18.f, 18.f), 0, Random::Range(-18.f, 18.f)});
        engine.Step(1 / 30.f);
    }
    for (NavMeshAgent* a : agents) h.AddValue(a->transform()->position());
    return h.value();
}

}  // namespace

TEST(NavDeterminism, theSameCrowdRunTwiceEndsBitForBitTheSame) {
    EXPECT_EQ(RunCrowd(), RunCrowd());
}

TEST(NavDeterminism, contextsOnSeparateThreadsDoNotDisturbEachOther) {
    // The run without competition is the reference for both threads.
    const std::uint64_t alone = RunCrowd();
    std::uint64_t a = 0, b = 0;
    std::thread ta([&] { a = RunCrowd(); }), tb([&] { b = RunCrowd(); });
    ta.join();
    tb.join();
    EXPECT_EQ(a, alone);
    EXPECT_EQ(b, alone);
}
