// The match player with its fifteen gun rigs: how long one player object takes to build (the
// rigs, the body's guns and their loose copies; the merged gun meshes are made on the first
// build of the run and shared after it), how many objects and draws the guns add, and how
// long the weapon pictures take to draw for a fresh engine context.

#include <benchmark/benchmark.h>

#include <memory>

#include "content/online/MPPlayerTemplate.h"
#include "content/online/guns/MatchGunRigs.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "online/player/MPShooter.h"
#include "online/player/MPWeapon.h"

namespace {

int CountObjects(Transform* t) {
    int n = 1;
    for (int i = 0; i < t->childCount(); ++i) n += CountObjects(t->GetChild(i));
    return n;
}

void PlayerBuild(benchmark::State& state) {
    Debug::SetEcho(false);
    int objects = 0, rigObjects = 0, rigDraws = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        Engine::Scope scope(*engine);
        state.ResumeTiming();
        GameObject* player = MPPlayerTemplate::Build();
        state.PauseTiming();
        objects = CountObjects(player->transform());
        if (MPShooter* s = player->GetComponentInChildren<MPShooter>(true)) {
            rigObjects = rigDraws = 0;
            for (const Ref<MPWeapon>& w : s->Guns) {
                rigObjects += CountObjects(w->transform());
                rigDraws += static_cast<int>(w->gameObject()->GetComponentsInChildren<MeshRenderer>(true).size());
            }
        }
        engine->DestroyAllObjects();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
    state.counters["rig_objects"] = rigObjects;
    state.counters["rig_draws"] = rigDraws;  // all fifteen; one rig is drawn at a time
}

void Pictures(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        Engine::Scope scope(*engine);
        state.ResumeTiming();
        benchmark::DoNotOptimize(MatchGunRigs::Icons());
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(PlayerBuild)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(Pictures)->Unit(benchmark::kMillisecond)->Iterations(10);
