// Vehicle physics cost: 1, 20 and 50 saloons driving on a plain with every wheel casting for
// ground each step, and the same with the wheels' checks in two alternating groups, their drive
// records written by the bench. Then 20 saloons driven by the throttle through their own engines
// and automatic gearboxes. Reports milliseconds per physics step in the Time column (engine
// step included: root, steering, engine, gearbox, springs, wheels and the physics world).
// Last, the city's four districts with and without their parked cars (about thirty, at
// rest, engines off): milliseconds per frame of 1/60 s.

#include <benchmark/benchmark.h>

#include <vector>

#include "content/vehicles/ParkedCars.h"
#include "content/vehicles/Saloon.h"
#include "content/world/CityDistricts.h"
#include "content/vehicles/VehicleGlobals.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "vehicles/DriveForce.h"
#include "vehicles/Suspension.h"
#include "vehicles/VehicleParent.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kWarmSteps = 100;

void BM_VehicleStep(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    const bool grouped = state.range(1) != 0;
    Debug::SetEcho(false);
    Engine engine;
    Engine::Scope scope(engine);
    Time::SetFixedDeltaTime(kStep);
    VehicleGlobals::Build(true);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({2000, 1, 2000}); });
    std::vector<DriveForce*> drives;
    std::vector<VehicleParent*> roots;
    for (int i = 0; i < cars; ++i) {
        // Rows 8 m apart, each car on its own lane heading north.
        GameObject* car = Saloon::Build({(i % 10) * 8.f - 40.f, 0.8f, (i / 10) * 30.f - 75.f}, 0.f,
                                        {.groupedChecks = grouped, .drivetrain = false});
        roots.push_back(car->GetComponent<VehicleParent>());
        for (Suspension* s : car->GetComponentsInChildren<Suspension>()) drives.push_back(s->gameObject()->GetComponent<DriveForce>());
    }
    auto step = [&](int n) {
        for (int s = 0; s < n; ++s) {
            for (DriveForce* d : drives) {
                d->rpm = 1200.f;
                d->torque = 0.05f;
            }
            for (VehicleParent* v : roots) v->SetSteer(0.3f);
            engine.Step(kStep);
        }
    };
    step(kWarmSteps);  // settle and get rolling
    for (auto _ : state) step(1);
    state.counters["cars"] = cars;
    Debug::SetEcho(true);
}

void BM_VehicleStepWithEngines(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    Debug::SetEcho(false);
    Engine engine;
    Engine::Scope scope(engine);
    Time::SetFixedDeltaTime(kStep);
    VehicleGlobals::Build(true);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({4000, 1, 4000}); });
    std::vector<VehicleParent*> roots;
    for (int i = 0; i < cars; ++i) {
        GameObject* car = Saloon::Build({(i % 10) * 8.f - 40.f, 0.8f, (i / 10) * 30.f - 75.f}, 0.f);
        roots.push_back(car->GetComponent<VehicleParent>());
    }
    auto step = [&](int n) {
        for (int s = 0; s < n; ++s) {
            for (VehicleParent* v : roots) {
                v->SetAccel(0.6f);
                v->SetSteer(0.3f);
            }
            engine.Step(kStep);
        }
    };
    step(kWarmSteps);  // settle, pull away and shift up a gear or two
    for (auto _ : state) step(1);
    state.counters["cars"] = cars;
    Debug::SetEcho(true);
}

void BM_ParkedCarsInTheCity(benchmark::State& state) {
    const bool parked = state.range(0) != 0;
    Debug::SetEcho(false);
    Engine engine;
    Engine::Scope scope(engine);
    Time::SetFixedDeltaTime(kStep);
    VehicleGlobals::Build(true);
    int cars = 0;
    using D = CityDistricts::District;
    for (D d : {D::Centre, D::West, D::East, D::Harbour}) {
        CityDistricts::Build(d);
        if (parked) cars += static_cast<int>(ParkedCars::Place(d).size());
    }
    for (int i = 0; i < kWarmSteps; ++i) engine.Step(1.f / 60.f);  // settle on their springs
    for (auto _ : state) engine.Step(1.f / 60.f);
    state.counters["cars"] = cars;
    Debug::SetEcho(true);
}

BENCHMARK(BM_ParkedCarsInTheCity)->ArgNames({"parked"})->Args({0})->Args({1})->Unit(benchmark::kMillisecond);

BENCHMARK(BM_VehicleStepWithEngines)->ArgNames({"cars"})->Args({20})->Unit(benchmark::kMillisecond);

BENCHMARK(BM_VehicleStep)
    ->ArgNames({"cars", "grouped"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({20, 0})
    ->Args({20, 1})
    ->Args({50, 0})
    ->Args({50, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
