// The whole city at five stars, headless (no drawing), physics included: the four city
// districts with their navigation mesh, the route traffic on the centre's loops, the pool of
// 25 pedestrians, the police the five stars send (officers, of whom 6 are shown; police
// cars, of which 4 are out counting the 3 big ones; the 2 chasing helicopters) and the idle patrol helicopter,
// all around the player standing on the main avenue. Reports milliseconds per whole 0.02 s
// frame of simulation and what was out at the end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "BenchCity.h"
#include "content/population/Hostiles.h"
#include "content/population/Pedestrians.h"
#include "content/population/PoliceHeli.h"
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
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "player/PlayerController.h"
#include "population/AIManager.h"
#include "population/FollowAI.h"
#include "population/PoliceHelicopter.h"

namespace {

using bench_city::kFrame;
using bench_city::kPlayerAt;

PlayerController* BuildCity() {
    PlayerController* player = bench_city::BuildStreets(32, true);
    GameObject::Create("AIManager")->AddComponent<AIManager>([&](AIManager& m) {
        m.man = Pedestrians::Template();
        m.gangCount = 0;
        m.aiCarDist = 100000;  // every traffic car stays on
        m.popo = Hostiles::Officer();
        m.popoHeavy = Hostiles::HeavyOfficer();
        PoliceCars::Give(m);
        PoliceHeli::Give(m);
        // Pavement corners every 30 m along and across the avenue.
        for (int i = -4; i <= 4; ++i) {
            for (int j = -4; j <= 4; ++j) {
                GameObject* t = GameObject::Create("Man Target");
                t->transform()->SetPosition(kPlayerAt + Vector3(i * 30.f, -1.f, j * 30.f));
                m.manTargets.push_back(t->transform());
            }
        }
        bench_city::GivePoliceAreas(m);
    });
    return player;
}

void BM_CityAtFiveStars(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("korvath-bench-city-" + std::to_string(getpid()));
    Application::SetPersistentDataPath(data);
    Debug::SetEcho(false);
    Engine engine;
    Engine::Scope scope(engine);
    PlayerController* player = BuildCity();
    TrafficRoutes::Build(0);
    PoliceHeli::PlaceIdle({0.f, 50.f, 500.f});
    engine.Step(kFrame);
    // Five stars, each with its wave.
    GameManager* gm = GameManager::Instance();
    AIManager* police = AIManager::Instance();
    while (gm->wantedLevel < GameManager::kMaxWantedLevel) {
        gm->WantedLevelUp(GameManager::kStrikesForStar[static_cast<std::size_t>(gm->wantedLevel)]);
    }
    const auto hold = [&] {
        player->health = 1000000;  // the run is about the chase, not the hero's wounds or arrest
        police->bustedTimer = 0.f;
        player->transform()->SetPosition(kPlayerAt);
    };
    for (int i = 0; i < 1500; ++i) {  // the helicopters come in; officers and cars out
        hold();
        engine.Step(kFrame);
    }
    int frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        hold();
        engine.Step(kFrame);
        ++frames;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                      std::max(frames, 1);
    int people = 0, officers = 0, cars = 0, big = 0, traffic = 0, idle = 0, chasing = 0;
    for (const Ref<Transform>& t : police->alivePeople) people += t && t->gameObject()->activeSelf();
    for (const Ref<Transform>& t : police->alivePolice) officers += t && t->gameObject()->activeSelf();
    for (const Ref<FollowAI>& c : police->popoCars) {
        if (c && c->gameObject()->activeSelf()) (c->IsPoliceCar ? big : cars) += 1;
    }
    for (FollowAI* ai : Object::FindObjectsOfType<FollowAI>()) traffic += ai->enabled() && !ai->IsPolice();
    for (PoliceHelicopter* h : Object::FindObjectsOfType<PoliceHelicopter>()) (h->IsIdle ? idle : chasing) += 1;
    state.counters["msPerFrame"] = ms;
    std::printf("city at five stars: %.3f ms per frame over %d frames; %d pedestrians, %d traffic cars, %d of %zu "
                "officers, %d police cars and %d big ones of %zu shown, %d chasing helicopters and %d idle\n",
                ms, frames, people, traffic, officers, police->alivePolice.size(), cars, big, police->popoCars.size(),
                chasing, idle);
    engine.DestroyAllObjects();
    Debug::SetEcho(true);
    std::filesystem::remove_all(data);
}

}  // namespace

BENCHMARK(BM_CityAtFiveStars)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
