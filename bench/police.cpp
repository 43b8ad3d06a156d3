// The police on foot at five stars, headless (no drawing): the five waves of the world's
// officers (eight) and six more sent from a far police area, on a baked navigation mesh,
// with a render distance of 150 m, so six are shown chasing the player and the rest wait
// hidden, creeping toward him on the 0.3 s culling job. Reports milliseconds per whole frame
// and microseconds per call of the per-frame escape, arrest and arrow check and of one
// culling pass, and how many officers were shown.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "content/population/Hostiles.h"
#include "director/GameManager.h"
#include "director/ProgressManager.h"
#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "player/PlayerController.h"
#include "population/AIManager.h"

namespace {

constexpr float kFrame = 0.02f;
const Vector3 kAreas[3] = {{0.f, 0.f, 110.f}, {0.f, 0.f, -600.f}, {600.f, 0.f, 600.f}};

PlayerController* BuildScene() {
    Random::InitState(13);
    GameObject::Create("boot")->AddComponent<ProgressManager>();
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0.f, -0.5f, 0.f});
    ground->AddComponent<BoxCollider>()->SetSize({360.f, 1.f, 360.f});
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
    cam->AddComponent<Camera>([](Camera& c) { c.farClipPlane = 150.f; });
    GameObject::Create("GameManager")->AddComponent<GameManager>([&](GameManager& g) { g.player = player; });

    GameObject::Create("AIManager")->AddComponent<AIManager>([&](AIManager& m) {
        m.manCountAtStart = 0;
        m.gangCount = 0;
        m.popo = Hostiles::Officer();
        m.popoHeavy = Hostiles::HeavyOfficer();
        std::vector<Ref<Transform>>* lists[3] = {&m.areaOneTargets, &m.areaTwoTargets, &m.areaThreeTargets};
        for (int a = 0; a < 3; ++a) {
            Transform* area = GameObject::Create("Police Area")->transform();
            area->SetPosition(kAreas[a]);
            m.policeAreas.push_back(area);
            for (float dx : {-8.f, 8.f}) {
                Transform* p = GameObject::Create("Spawn")->transform();
                p->SetPosition(kAreas[a] + Vector3(dx, 0.f, 0.f));
                lists[a]->push_back(p);
            }
        }
    });
    return player;
}

template <class F>
double MicrosPerCall(int calls, F f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / calls;
}

void BM_FiveStarsOnFoot(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("korvath-bench-police-" + std::to_string(getpid()));
    Application::SetPersistentDataPath(data);
    Debug::SetEcho(false);
    Engine engine;
    Engine::Scope scope(engine);
    PlayerController* player = BuildScene();
    engine.Step(kFrame);
    GameManager* gm = GameManager::Instance();
    AIManager* police = AIManager::Instance();
    while (gm->wantedLevel < GameManager::kMaxWantedLevel) {
        gm->WantedLevelUp(GameManager::kStrikesForStar[static_cast<std::size_t>(gm->wantedLevel)]);
    }
    // Six more from the far area, as if the player had stood by it.
    player->transform()->SetPosition(kAreas[1] + Vector3(0.f, 1.f, 0.f));
    police->SpawnPoPos(6, 2);
    player->transform()->SetPosition({0.f, 1.f, 0.f});
    auto keep = [&] {
        player->health = 1000000;  // the officers never bring him down
        police->bustedTimer = 0.f; // nor cuff him: the check keeps running
    };
    for (int i = 0; i < 400; ++i) {  // the culling job is on and the chase under way
        keep();
        engine.Step(kFrame);
    }
    int frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        keep();
        engine.Step(kFrame);
        ++frames;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double check = MicrosPerCall(2000, [&] {
        keep();
        police->CalculateEscape();
    });
    const double cull = MicrosPerCall(2000, [&] { police->OptimizePolice(); });
    int shown = 0;
    for (const Ref<Transform>& t : police->alivePolice) shown += t && t->gameObject()->activeSelf();
    state.counters["officers"] = static_cast<double>(police->alivePolice.size());
    state.counters["shown"] = shown;
    state.counters["checkUs"] = check;
    std::printf("police at five stars on foot: %.3f ms per frame over %d frames; %zu officers, %d shown; "
                "per-frame check %.2f us, culling pass %.2f us\n",
                frames ? ms / frames : 0.0, frames, police->alivePolice.size(), shown, check, cull);
    engine.DestroyAllObjects();
    Debug::SetEcho(true);
    std::filesystem::remove_all(data);
}

}  // namespace

BENCHMARK(BM_FiveStarsOnFoot)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
