// The crowd's cost on the game thread, headless (no drawing): the pool of 25 pedestrians of
// the world's template walking on a baked navigation mesh between 169 targets up to 180 m
// around the player, with their walk, blink and greeting timers (greeting rays), head look-at in the
// animator's IK pass and the manager's culling and ring jobs. Run with the default wanted
// count (15 shown) and the crowd cheat's 50 (every pool member may show). Reports
// milliseconds per frame and how many pedestrians were shown and walking. The third run adds
// two zombie gangs of ten from the world's template, alerted and charging the player from
// 40 and 60 m: their chase decisions, navigation and fighting graphs on top of the crowd.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/population/Hostiles.h"
#include "content/population/Pedestrians.h"
#include "director/GameManager.h"
#include "director/ProgressManager.h"
#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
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

constexpr Vector3 kGangPoints[] = {{0.f, 0.f, 40.f}, {-45.f, 0.f, -40.f}};

void BuildScene(int maxManCount, bool gangs = false) {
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
        // Melee zombies only: a shooter's line through its own gang kills the mate in it, and
        // the run is meant to keep all twenty at the player.
        static const Prefab* biter = Prefab::Register("bench zombie", [] { return Hostiles::MakeZombie(false); });
        m.zombie = biter;
        m.gangCount = gangs ? 2 : 0;
        m.GangMin = m.GangMax = 10;
        for (Vector3 p : kGangPoints) {
            GameObject* t = GameObject::Create("Gang Point");
            t->transform()->SetPosition(p);
            m.gangPoints.push_back(t->transform());
        }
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

// FNV-1a over the local position and rotation bits of every transform of every pool member.
std::uint64_t PoseHash(const AIManager& crowd) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](const void* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            h ^= static_cast<const unsigned char*>(p)[i];
            h *= 1099511628211ull;
        }
    };
    std::vector<const Transform*> open;
    for (const Ref<Transform>& t : crowd.alivePeople) {
        if (const Transform* root = t.get()) open.push_back(root);
    }
    while (!open.empty()) {
        const Transform* t = open.back();
        open.pop_back();
        const Vector3 p = t->localPosition();
        const Quaternion q = t->localRotation();
        mix(&p, sizeof p);
        mix(&q, sizeof q);
        for (const Transform* c : t->children()) open.push_back(c);
    }
    return h;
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
    const AIManager* crowd = AIManager::Instance();
    // Every pedestrian's pose after the warm-up, bit for bit: two builds that walk and
    // animate the crowd alike print the same number.
    std::printf("crowd: maxManCount %d, pose hash after 300 frames %016llx\n", static_cast<int>(state.range(0)),
                static_cast<unsigned long long>(PoseHash(*crowd)));
    for (auto _ : state) engine.Step(kFrame);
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

// Two gangs of ten charging the player, on top of the default crowd. The player is made too
// tough to fall, so the gangs keep at him for the whole run.
void BM_CrowdWithHostileGangs(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("korvath-bench-gangs-" + std::to_string(getpid()));
    Application::SetPersistentDataPath(data);
    Debug::SetEcho(false);
    Engine engine;
    Engine::Scope scope(engine);
    BuildScene(15, true);
    engine.Step(kFrame);
    AIManager* crowd = AIManager::Instance();
    PlayerController* player = GameManager::Instance()->player.get();
    for (int g = 0; g < static_cast<int>(crowd->Gangs.size()); ++g) crowd->AlertGang(g);
    for (int i = 0; i < 300; ++i) {  // the howl, then the charge under way
        player->health = 1000000;
        engine.Step(kFrame);
    }
    int frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        player->health = 1000000;
        engine.Step(kFrame);
        ++frames;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    int chasing = 0, near = 0;
    for (const Gang& g : crowd->Gangs) {
        for (const Ref<ManAI>& m : g.members) {
            if (!m || !m->IsAlive) continue;
            chasing += m->IsChasingPlayer;
            near += Vector3::Distance(m->transform()->position(), player->transform()->position()) < 20.f;
        }
    }
    state.counters["chasing"] = chasing;
    state.counters["within20m"] = near;
    std::printf("crowd with two hostile gangs of ten: %.3f ms per frame over %d frames, %d chasing, %d within 20 m\n",
                frames ? ms / frames : 0.0, frames, chasing, near);
    engine.DestroyAllObjects();
    Debug::SetEcho(true);
    std::filesystem::remove_all(data);
}

BENCHMARK(BM_CrowdWalking)->Arg(15)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_CrowdWithHostileGangs)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
