// Navigation speed: the bake of a 1 km x 1 km block city (400 blocks of buildings on a grid of
// 10 m streets, baked from its colliders at the default settings, every tile from scratch; wall
// time and the CPU of every thread the bake runs on), reading that bake back from its cache
// file (every tile checked), the cost of one frame with 100 agents walking that city, each to
// a corner a block or so away and on to another once there (so the frames include arrivals
// and re-planning), and of one SetDestination to a random corner (the path is planned in the
// call).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/physics/BoxCollider.h"

namespace {

constexpr float kFrame = 1.f / 30.f;
constexpr int kAgents = 100;
constexpr float kBlock = 50.f;    // block pitch: 40 m of buildings, 10 m of street
constexpr int kBlocks = 20;       // per side: 20 x 50 m = 1 km

void StaticBox(Vector3 pos, Vector3 size) {
    GameObject* go = GameObject::Create("Static");
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider>([size](BoxCollider& b) { b.SetSize(size); });
}

// Ground, pavements a kerb high, and four buildings of 6 to 40 m on each block.
void BuildBlockCity() {
    StaticBox({500, -0.5f, 500}, {1000, 1, 1000});
    Random::InitState(5);
    for (int bz = 0; bz < kBlocks; ++bz)
        for (int bx = 0; bx < kBlocks; ++bx) {
            const float x = bx * kBlock + kBlock * 0.5f, z = bz * kBlock + kBlock * 0.5f;
            StaticBox({x, 0.075f, z}, {40, 0.15f, 40});
            for (int q = 0; q < 4; ++q) {
                const float h = Random::Range(6.f, 40.f);
                const float ox = (q % 2 ? 9.5f : -9.5f), oz = (q / 2 ? 9.5f : -9.5f);
                StaticBox({x + ox, h * 0.5f, z + oz}, {Random::Range(12.f, 17.f), h, Random::Range(12.f, 17.f)});
            }
        }
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A street corner of the city, at random.
Vector3 RandomCorner() {
    const int bx = Random::Range(0, kBlocks), bz = Random::Range(0, kBlocks);
    return {bx * kBlock + 2.f, 0, bz * kBlock + 2.f};
}

// A corner one block from the one nearest `from` (across, along or diagonally), inside the city.
Vector3 CornerNear(Vector3 from) {
    const int bx = static_cast<int>(std::lround((from.x - 2.f) / kBlock));
    const int bz = static_cast<int>(std::lround((from.z - 2.f) / kBlock));
    int dx = 0, dz = 0;
    while (dx == 0 && dz == 0) {
        dx = Random::Range(-1, 2);
        dz = Random::Range(-1, 2);
    }
    const int x = std::clamp(bx + dx, 0, kBlocks - 1), z = std::clamp(bz + dz, 0, kBlocks - 1);
    return {x * kBlock + 2.f, 0, z * kBlock + 2.f};
}

void BM_BakeBlockCity(benchmark::State& state) {
    Debug::SetEcho(false);
    Engine engine;
    Engine::Scope scope(engine);
    BuildBlockCity();
    const auto sources = NavMeshBuilder::CollectSources(SceneManager::GetActiveScene());
    std::size_t tiles = 0;
    double cpu = 0;
    for (auto _ : state) {
        const double before = ProcessCpuSeconds();
        auto data = NavMeshBuilder::Build({}, sources);
        cpu += ProcessCpuSeconds() - before;
        tiles = data->tiles.size();
        benchmark::DoNotOptimize(data);
    }
    const double cpuMs = cpu * 1e3 / static_cast<double>(state.iterations());
    state.counters["cpu_ms_all_threads"] = cpuMs;
    std::printf("nav: bake of %zu tiles: %.0f ms CPU over all threads\n", tiles, cpuMs);
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["sources"] = static_cast<double>(sources.size());
}
BENCHMARK(BM_BakeBlockCity)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadCachedCity(benchmark::State& state) {
    Engine engine;
    Engine::Scope scope(engine);
    BuildBlockCity();
    const auto data = NavMeshBuilder::Build({}, NavMeshBuilder::CollectSources(SceneManager::GetActiveScene()));
    const std::vector<std::uint8_t> file = data->Serialize();
    std::string why;
    for (auto _ : state) benchmark::DoNotOptimize(NavMeshData::Deserialize(file, data->settings, data->contentHash, why));
    state.counters["MB"] = static_cast<double>(file.size()) / 1e6;
}
BENCHMARK(BM_LoadCachedCity)->Unit(benchmark::kMillisecond);

void BM_HundredAgentsWalking(benchmark::State& state) {
    Debug::SetEcho(false);
    Engine engine;
    Engine::Scope scope(engine);
    BuildBlockCity();
    auto data = NavMeshBuilder::Build({}, NavMeshBuilder::CollectSources(SceneManager::GetActiveScene()));
    NavMesh::AddNavMeshData(data);
    // The same frame with nobody walking: what the engine costs without the agents.
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 300; ++i) engine.Step(kFrame);
    const double emptyUs =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / 300;
    Random::InitState(9);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        GameObject* g = GameObject::Create("Walker");
        g->transform()->SetPosition(RandomCorner());
        agents.push_back(g->AddComponent<NavMeshAgent>([](NavMeshAgent& a) { a.speed = 3; }));
    }
    for (NavMeshAgent* a : agents) a->SetDestination(CornerNear(a->transform()->position()));
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);  // paths planned, everyone walking
    int arrivals = 0;
    int frame = 0;
    for (auto _ : state) {
        engine.Step(kFrame);
        // Walkers look for a new target ten times a second once within a metre of theirs.
        if (++frame % 3 != 0) continue;
        for (NavMeshAgent* a : agents)
            if (!a->pathPending() && a->remainingDistance() < 1.f) {
                a->SetDestination(CornerNear(a->transform()->position()));
                ++arrivals;
            }
    }
    std::printf("nav: %d walkers, %d arrivals and re-plans in %d frames\n", kAgents, arrivals, frame);
    int walking = 0;
    for (NavMeshAgent* a : agents) walking += a->velocity().magnitude() > 0.5f;
    state.counters["walking"] = walking;
    state.counters["emptyFrameUs"] = emptyUs;
    state.counters["arrivals"] = arrivals;
}
BENCHMARK(BM_HundredAgentsWalking)->Unit(benchmark::kMicrosecond)->Iterations(900);

void BM_PlanAcrossTheCity(benchmark::State& state) {
    Engine engine;
    Engine::Scope scope(engine);
    BuildBlockCity();
    NavMesh::AddNavMeshData(NavMeshBuilder::Build({}, NavMeshBuilder::CollectSources(SceneManager::GetActiveScene())));
    GameObject* g = GameObject::Create("Walker");
    g->transform()->SetPosition({2, 0, 2});
    auto* agent = g->AddComponent<NavMeshAgent>();
    Random::InitState(4);
    double metres = 0;
    for (auto _ : state) {
        agent->SetDestination(RandomCorner());
        metres += agent->remainingDistance();
    }
    state.counters["m/path"] = metres / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlanAcrossTheCity)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
