// One player's match frame on each map with its parked vehicles and people, and the same
// frame once they are taken away: lockstep bed frames of a room of one (the client's frame
// and the network pump; headless, so no drawing). The difference is what the cars, the
// helicopter, the plane and the walking people cost a frame while nobody drives them.
//
//   build/bench/bench_match_vehicles      (--benchmark_filter=MatchFrame/0)

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "interface/MobileInputGet.h"
#include "online/match/MatchBed.h"
#include "population/ManAI.h"
#include "vehicles/EasyAirplaneControls.h"
#include "vehicles/HeliController.h"

namespace {

// Takes the map's vehicles and people out of the scene; how many went.
int TakeAway() {
    std::vector<GameObject*> gone;
    for (auto* c : Object::FindObjectsOfType<MobileInputGet>(true)) gone.push_back(c->gameObject());
    for (auto* c : Object::FindObjectsOfType<HeliController>(true)) gone.push_back(c->gameObject());
    for (auto* c : Object::FindObjectsOfType<EasyAirplaneControls>(true)) gone.push_back(c->gameObject());
    for (auto* c : Object::FindObjectsOfType<ManAI>(true)) gone.push_back(c->gameObject());
    for (GameObject* g : gone) Object::Destroy(g);
    return static_cast<int>(gone.size());
}

void MatchFrame(benchmark::State& state) {
    const int map = static_cast<int>(state.range(0));
    const bool bare = state.range(1) != 0;
    match_bed::MatchBed bed;
    const std::vector<GameThread*> room = bed.Room({"P0"}, map, LumoManager::kFreeForAll);
    if (room.empty()) {
        state.SkipWithError("the client did not reach the match");
        return;
    }
    // Past the first bakes and the parked cars settling onto their springs.
    bed.Frames(180);
    if (bare) {
        state.counters["taken"] = room[0]->Run([] { return TakeAway(); });
        bed.Frames(30);
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) bed.Frame();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["ms/frame"] = 1000.0 * wall / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(MatchFrame)
    ->ArgNames({"map", "bare"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(2.0);
