// Hit routing speed: the row lookup for a shot over a mix of hit objects (people, limbs,
// tyres, props, doors, the helicopter's named parts, walls), and the lookup plus the
// hand-out for a blast over the same mix with a receiver on every row of people, cars and
// the helicopter (hits per second).

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "shared/HitRoutes.h"

namespace {

struct Kind {
    const char* tag;
    const char* name;
    bool parented;
};

constexpr Kind kKinds[] = {
    {"PPL", "Man", false},          {"NPC", "Arm", false},       {"Wheel", "Wheel FL", true},
    {"Phzx", "Bin", false},         {"Act", "Jukebox", false},   {"CDoor", "Door", true},
    {"Untagged", "HeliBody", true}, {"Untagged", "Pilot", true}, {"Car", "Shell", true},
    {"Untagged", "Wall", false},    {"Untagged", "Vase", true},  {"Fence", "Post", true},
};

std::vector<GameObject*> BuildMix(int n) {
    std::vector<GameObject*> out;
    GameObject* root = GameObject::Create("Root");
    for (int i = 0; i < n; ++i) {
        const Kind& k = kKinds[static_cast<std::size_t>(i) % std::size(kKinds)];
        GameObject* go = GameObject::Create(k.name);
        go->SetTag(k.tag);
        if (k.parented) go->transform()->SetParent(root->transform(), false);
        out.push_back(go);
    }
    return out;
}

void BM_FindForAShot(benchmark::State& state) {
    Debug::SetEcho(false);
    Engine engine;
    Engine::Scope scope(engine);
    const std::vector<GameObject*> mix = BuildMix(1200);
    const HitRoutes& routes = HitRoutes::Get();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&routes.Find(HitSource::Gun, *mix[i]));
        i = (i + 1) % mix.size();
    }
    state.SetItemsProcessed(state.iterations());
    engine.DestroyAllObjects();
}
BENCHMARK(BM_FindForAShot);

void BM_FindAndDeliverForABlast(benchmark::State& state) {
    Debug::SetEcho(false);
    Engine engine;
    Engine::Scope scope(engine);
    const std::vector<GameObject*> mix = BuildMix(1200);
    HitRoutes& routes = HitRoutes::Get();
    int took = 0;
    for (const char* tag : {"PPL", "Car", "Fence"}) {
        routes.Receive(HitSource::Blast, HitKey::Tag(tag), "bench", [&took](const Hit&) { return ++took > 0; });
    }
    std::size_t i = 0;
    for (auto _ : state) {
        Hit hit;
        hit.source = HitSource::Blast;
        hit.target = mix[i];
        benchmark::DoNotOptimize(routes.Deliver(routes.Find(HitSource::Blast, *mix[i]), hit));
        i = (i + 1) % mix.size();
    }
    state.SetItemsProcessed(state.iterations());
    engine.DestroyAllObjects();
}
BENCHMARK(BM_FindAndDeliverForABlast);

}  // namespace
