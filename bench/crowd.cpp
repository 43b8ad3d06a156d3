// The crowd's cost on the game thread, headless (no drawing): the pool of 25 pedestrians of
// the world's template walking on a baked navigation mesh between 169 targets up to 180 m
// around the player, with their walk, blink and greeting timers (greeting rays), head look-at in the
// animator's IK pass and the manager's culling and ring jobs. Run with the default wanted
// count (15 shown) and the crowd cheat's 50 (every pool member may show). Reports
// milliseconds per frame and how many pedestrians were shown and walking.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "content/population/Pedestrians.h"
#include "director/GameManager.h"
#include "director/ProgressManager.h"
#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "player/PlayerController.h"
#include "population/AIManager.h"
#include "population/ManAI.h"

namespace {

constexpr float kFrame = 0.02f;

void BuildScene(int maxManCount) {
    Random::InitState(11);
    GameObject::Create("boot")->AddComponent<ProgressManager>();
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0.f, -0.5f, 0.f});
    ground->AddComponent<BoxCollider>()->SetSize({420.f, 1.f, 420.f});
    GameObject::Create("Navigation")->AddComponent<NavMeshSurface>();

    GameObject* body = GameObject::Create("Player");
    body->SetTag("Player");
    body->transform()->SetPosition({0.f, 1.f, 0.f});
    PlayerController* player = body->AddComponent<PlayerController>();
    body->AddComponent<BoxCollider>()->SetSize({0.6f, 1.8f, 0.6f});
    GameObject* cam = GameObject::Create("FPS Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetParent(body->transform(), false);
    cam->transform()->SetLocalPosition({0.f, 0.6f, 0.f});
    cam->AddComponent<Camera>();
    GameObject::Create("GameManager")->AddComponent<GameManager>([&](GameManager& g) { g.player = player; });

    GameObject* go = GameObject::Create("AIManager");
    go->AddComponent<AIManager>([&](AIManager& m) {
        m.man = Pedestrians::Template();
        m.maxManCount = maxManCount;
        // Pavement corners every 30 m out to 180 m: some of the pool starts beyond the show
        // distance and comes back on the ring.
        for (int i = -6; i <= 6; ++i) {
            for (int j = -6; j <= 6; ++j) {
                GameObject* t = GameObject::Create("Man Target");
                t->transform()->SetPosition({i * 30.f, 0.f, j * 30.f});
                m.manTargets.push_back(t->transform());
            }
        }
    });
}

void BM_CrowdWalking(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("korvath-bench-crowd-" + std::to_string(getpid()));
    Application::SetPersistentDataPath(data);
    Debug::SetEcho(false);
    Engine engine;
    Engine::Scope scope(engine);
    BuildScene(static_cast<int>(state.range(0)));
    for (int i = 0; i < 300; ++i) engine.Step(kFrame);  // the agents are on and walking
    for (auto _ : state) engine.Step(kFrame);
    const AIManager* crowd = AIManager::Instance();
    int shown = 0, walking = 0;
    for (const Ref<Transform>& t : crowd->alivePeople) {
        if (!t || !t->gameObject()->activeSelf()) continue;
        ++shown;
        const NavMeshAgent* a = t->gameObject()->GetComponent<NavMeshAgent>();
        walking += a && a->velocity().magnitude() > 0.3f;
    }
    state.counters["pool"] = static_cast<double>(crowd->alivePeople.size());
    state.counters["shown"] = shown;
    state.counters["walking"] = walking;
    std::printf("crowd: maxManCount %d, %zu in the pool, %d shown, %d walking\n", static_cast<int>(state.range(0)),
                crowd->alivePeople.size(), shown, walking);
    engine.DestroyAllObjects();
    Debug::SetEcho(true);
    std::filesystem::remove_all(data);
}

}  // namespace

BENCHMARK(BM_CrowdWalking)->Arg(15)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
