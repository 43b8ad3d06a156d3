// Twenty traffic cars doing handbrake donuts on one asphalt slab, headless (no drawing),
// physics included: every sliding wheel lays marks (growing strip meshes, then fading ones),
// throws smoke and drives its car's screech. Reports milliseconds per whole 0.02 s frame with
// the marks, smoke and screech on, and with them switched off on the same cars.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "content/vehicles/TrafficCars.h"
#include "content/vehicles/VehicleGlobals.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "population/FollowAI.h"
#include "vehicles/GroundSurfaceInstance.h"
#include "vehicles/TireMark.h"
#include "vehicles/TireMarkCreate.h"
#include "vehicles/TireScreech.h"
#include "vehicles/VehicleParent.h"

namespace {

constexpr float kFrame = 0.02f;
constexpr int kCars = 20;

std::vector<VehicleParent*> Build() {
    Random::InitState(35);
    Time::SetFixedDeltaTime(kFrame);
    VehicleGlobals::Build(true);
    GameObject* ground = GameObject::Create("Road");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>([](BoxCollider& b) { b.SetSize({600, 1, 600}); });
    ground->AddComponent<GroundSurfaceInstance>();
    std::vector<VehicleParent*> cars;
    for (int i = 0; i < kCars; ++i) {
        const Vector3 at{-100.f + 50.f * static_cast<float>(i % 5), TrafficCars::RestHeight() + 0.05f,
                         -75.f + 50.f * static_cast<float>(i / 5)};
        GameObject* car = TrafficCars::Build(static_cast<TrafficCars::Kind>(i % 7), i % 2, at, 0.f);
        car->GetComponent<FollowAI>()->SetEnabled(false);
        cars.push_back(car->GetComponent<VehicleParent>());
    }
    return cars;
}

// Full throttle and lock with the handbrake on: the cars circle, sliding.
void Donuts(const std::vector<VehicleParent*>& cars) {
    for (VehicleParent* v : cars) {
        v->SetAccel(1.f);
        v->SetSteer(1.f);
        v->SetEbrake(v->localVelocity.z > 8.f ? 1.f : 0.f);
    }
}

double MsPerFrame(Engine& engine, const std::vector<VehicleParent*>& cars, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        Donuts(cars);
        engine.Step(kFrame);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

void SetMarking(bool on) {
    for (TireMarkCreate* t : Object::FindObjectsOfType<TireMarkCreate>()) {
        t->SetEnabled(on);
        // Left as they were, the wheels' emitters would go on smoking at their last rates.
        for (const Ref<ParticleSystem>& p : t->debrisParticles) {
            if (p) p->rateOverTime = 0.f;
        }
        if (t->sparks) t->sparks->rateOverTime = 0.f;
    }
    for (TireScreech* s : Object::FindObjectsOfType<TireScreech>()) s->SetEnabled(on);
}

void BM_SkiddingCarsMarking(benchmark::State& state) {
    Debug::SetEcho(false);
    Engine engine;
    Engine::Scope scope(engine);
    const std::vector<VehicleParent*> cars = Build();
    for (int i = 0; i < 300; ++i) {  // up to speed and sliding, marks being laid
        Donuts(cars);
        engine.Step(kFrame);
    }
    int frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Donuts(cars);
        engine.Step(kFrame);
        ++frames;
    }
    const double marking = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                           std::max(frames, 1);
    int open = 0;
    for (const TireMarkCreate* t : Object::FindObjectsOfType<TireMarkCreate>()) open += t->creatingMark;
    const int marks = static_cast<int>(Object::FindObjectsOfType<TireMark>().size());
    SetMarking(false);
    const double without = MsPerFrame(engine, cars, 250);
    state.counters["markingMs"] = marking;
    state.counters["withoutMs"] = without;
    std::printf("marks: %d cars sliding, %d marks being laid, %d marks on the ground: %.3f ms per frame; "
                "marks, smoke and screech off %.3f ms (%d frames)\n",
                kCars, open, marks, marking, without, frames);
    engine.DestroyAllObjects();
    Debug::SetEcho(true);
}

}  // namespace

BENCHMARK(BM_SkiddingCarsMarking)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
