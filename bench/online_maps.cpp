// The online maps: how long each town's template takes to build (merged geometry, its
// colliders, trees, fences, props and places) and to come into the physics world on the
// first frame, and how long its minimap picture takes to draw; with the triangle and object
// counts of what it made.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "content/online/maps/JackStreet.h"
#include "content/online/maps/NoobTown.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"

namespace {

int CountObjects(Transform* t) {
    int n = 1;
    for (int i = 0; i < t->childCount(); ++i) n += CountObjects(t->GetChild(i));
    return n;
}

void BuildMap(benchmark::State& state, const std::function<GameObject*()>& build) {
    Debug::SetEcho(false);
    int objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        Engine::Scope scope(*engine);
        state.ResumeTiming();
        GameObject* map = build();
        engine->Step(1.f / 60.f);  // its colliders enter the physics world
        state.PauseTiming();
        objects = CountObjects(map->transform());
        engine->DestroyAllObjects();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
}

void NoobTownBuild(benchmark::State& state) { BuildMap(state, [] { return NoobTown::Build(); }); }
void JackStreetBuild(benchmark::State& state) { BuildMap(state, [] { return JackStreet::Build(); }); }

void Picture(benchmark::State& state, const std::function<std::shared_ptr<Texture2D>()>& draw) {
    Engine engine;
    Engine::Scope scope(engine);
    for (auto _ : state) benchmark::DoNotOptimize(draw());
}
void NoobTownPicture(benchmark::State& state) { Picture(state, [] { return NoobTown::Picture(512); }); }
void JackStreetPicture(benchmark::State& state) { Picture(state, [] { return JackStreet::Picture(512); }); }

}  // namespace

BENCHMARK(NoobTownBuild)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(JackStreetBuild)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(NoobTownPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(JackStreetPicture)->Unit(benchmark::kMillisecond);
