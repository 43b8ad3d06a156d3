// The Parkour Playground's creation, headless: the template laid into a fresh scene as the
// match director does (merged geometry, colliders, trees, fences, props, portals), the
// spawn points, and the minimap picture.

#include <benchmark/benchmark.h>


#include "content/online/maps/ParkourPlayGround.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace {

void BM_BuildParkourPlayGround(benchmark::State& state) {
    Engine engine;
    Engine::Scope scope(engine);
    for (auto _ : state) {
        GameObject* map = ParkourPlayGround::Build();
        benchmark::DoNotOptimize(map);
        state.PauseTiming();
        Object::DestroyImmediate(map);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildParkourPlayGround)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ParkourSpawnPoints(benchmark::State& state) {
    Engine engine;
    Engine::Scope scope(engine);
    for (auto _ : state) {
        GameObject* parent = GameObject::Create("Points");
        benchmark::DoNotOptimize(ParkourPlayGround::SpawnPoints(parent->transform()));
        state.PauseTiming();
        Object::DestroyImmediate(parent);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ParkourSpawnPoints)->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_ParkourMinimapPicture(benchmark::State& state) {
    Engine engine;
    Engine::Scope scope(engine);
    for (auto _ : state) benchmark::DoNotOptimize(ParkourPlayGround::MinimapTexture(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ParkourMinimapPicture)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
