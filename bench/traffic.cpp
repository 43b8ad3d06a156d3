// The city's traffic, headless (no drawing), physics included: the four city districts,
// the traffic cars the centre's content puts on its five loops, and four police cars
// chasing the player who stands on the main avenue. Reports milliseconds per whole 0.02 s
// frame with the streets alone, with the traffic, and with the traffic and the police cars.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "content/vehicles/PoliceCars.h"
#include "content/vehicles/VehicleGlobals.h"
#include "content/world/CityDistricts.h"
#include "content/world/TrafficRoutes.h"
#include "director/GameManager.h"
#include "director/ProgressManager.h"
#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "player/PlayerController.h"
#include "population/AIManager.h"
#include "population/FollowAI.h"

namespace {

constexpr float kFrame = 0.02f;
constexpr Vector3 kPlayerAt{8.f, 1.f, -175.f};

void BuildCity() {
    Random::InitState(21);
    Time::SetFixedDeltaTime(kFrame);
    GameObject::Create("boot")->AddComponent<ProgressManager>();
    VehicleGlobals::Build(true);
    for (auto d : {CityDistricts::District::Centre, CityDistricts::District::West, CityDistricts::District::East,
                   CityDistricts::District::Harbour}) {
        CityDistricts::Build(d);
    }
    GameObject* body = GameObject::Create("Player");
    body->SetTag("Player");
    body->transform()->SetPosition(kPlayerAt);
    PlayerController* player = body->AddComponent<PlayerController>();
    body->AddComponent<BoxCollider>()->SetSize({0.6f, 1.8f, 0.6f});
    GameObject* cam = GameObject::Create("FPS Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetParent(body->transform(), false);
    cam->AddComponent<Camera>([](Camera& c) { c.farClipPlane = 1500.f; });
    GameObject::Create("GameManager")->AddComponent<GameManager>([&](GameManager& g) {
        g.player = player;
        g.policeTarget = body->transform();
    });
    GameObject::Create("AIManager")->AddComponent<AIManager>([&](AIManager& m) {
        m.manCountAtStart = 0;
        m.gangCount = 0;
        m.aiCarDist = 100000;  // every traffic car stays on
        m.popoCar = PoliceCars::PopoCar();
        m.policeCarBig = PoliceCars::PoliceCarBig();
        std::vector<Ref<Transform>>* lists[3] = {&m.areaOneTargets, &m.areaTwoTargets, &m.areaThreeTargets};
        const Vector3 areas[3] = {{2.4f, 1.f, 25.f}, {-197.6f, 1.f, -375.f}, {97.6f, 1.f, 125.f}};
        for (int a = 0; a < 3; ++a) {
            Transform* area = GameObject::Create("Police Area")->transform();
            area->SetPosition(areas[a]);
            m.policeAreas.push_back(area);
            Transform* p = GameObject::Create("Spawn")->transform();
            p->SetPosition(areas[a]);
            lists[a]->push_back(p);
        }
        m.popoCarIdleTarget = GameObject::Create("Idle")->transform();
    });
}

double MsPerFrame(Engine& engine, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

void BM_TrafficAndPoliceCars(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("korvath-bench-traffic-" + std::to_string(getpid()));
    Application::SetPersistentDataPath(data);
    Debug::SetEcho(false);
    Engine engine;
    Engine::Scope scope(engine);
    BuildCity();
    engine.Step(kFrame);
    const double streets = MsPerFrame(engine, 200);

    TrafficRoutes::Build(0);
    for (int i = 0; i < 250; ++i) engine.Step(kFrame);  // settled and under way
    const double traffic = MsPerFrame(engine, 250);

    AIManager* police = AIManager::Instance();
    police->SpawnPoliceCars(4);
    for (int i = 0; i < 400; ++i) engine.Step(kFrame);  // the culling job brought them out
    int frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        engine.Step(kFrame);
        ++frames;
    }
    const double all = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                       std::max(frames, 1);
    int drivers = 0, shownPolice = 0;
    for (FollowAI* ai : Object::FindObjectsOfType<FollowAI>()) drivers += ai->enabled() && !ai->IsPolice();
    for (const Ref<FollowAI>& c : police->popoCars) shownPolice += c && c->gameObject()->activeSelf();
    state.counters["trafficMs"] = traffic;
    state.counters["allMs"] = all;
    std::printf("traffic: streets alone %.3f ms per frame; %d traffic cars %.3f ms; with %d police cars chasing "
                "%.3f ms over %d frames\n",
                streets, drivers, traffic, shownPolice, all, frames);
    engine.DestroyAllObjects();
    Debug::SetEcho(true);
    std::filesystem::remove_all(data);
}

}  // namespace

BENCHMARK(BM_TrafficAndPoliceCars)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
