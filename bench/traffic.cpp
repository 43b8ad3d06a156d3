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

#include "BenchCity.h"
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

using bench_city::kFrame;

void BuildCity() {
    bench_city::BuildStreets(21, false);
    GameObject::Create("AIManager")->AddComponent<AIManager>([&](AIManager& m) {
        m.manCountAtStart = 0;
        m.gangCount = 0;
        m.aiCarDist = 100000;  // every traffic car stays on
        m.popoCar = PoliceCars::PopoCar();
        m.policeCarBig = PoliceCars::PoliceCarBig();
        bench_city::GivePoliceAreas(m);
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
