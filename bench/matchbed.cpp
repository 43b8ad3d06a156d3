// Lockstep room frames on the match test bed: a room of N game clients in the match scene,
// stepped one bed frame at a time (every client a frame, the test clock on by a frame, the
// network pumped until quiet). Reports bed frames per second of wall time and the wall
// seconds a 480 s round at 60 frames a second would take; "busy" rooms have every client
// write a player property every frame, so each frame carries a relay to everybody.
//
//   build/bench/bench_matchbed            (or --benchmark_filter=LockstepFrames/4)

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "online/match/MatchBed.h"

namespace {

constexpr int kMap = 1;  // twelve players

void LockstepFrames(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    const bool busy = state.range(1) != 0;
    match_bed::MatchBed bed;
    std::vector<GameThread*> room;
    for (int i = 0; i < players; ++i) {
        GameThread* g = bed.Connect("P" + std::to_string(i));
        if (!g) {
            state.SkipWithError("a client could not connect");
            return;
        }
        match_bed::MatchBed::Pick(*g, kMap, LumoManager::kFreeForAll);
        if (!(i == 0 ? match_bed::MatchBed::Create(*g) : match_bed::MatchBed::Join(*g))) {
            state.SkipWithError("a client did not reach the match");
            return;
        }
        room.push_back(g);
    }
    bed.Frames(30);
    int value = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (busy) {
            ++value;
            for (GameThread* g : room) {
                g->Run([value] { return NetworkClient::Get().LocalPlayer().SetCustomProperties({{"Kills", value}}); });
            }
        }
        bed.Frame();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double framesPerSecond = static_cast<double>(state.iterations()) / wall;
    state.counters["frames/s"] = framesPerSecond;
    state.counters["round_s"] = 480.0 * 60.0 / framesPerSecond;
    state.counters["unsettled"] = bed.unsettledFrames();
}

}  // namespace

BENCHMARK(LockstepFrames)
    ->ArgNames({"players", "busy"})
    ->Args({2, 0})
    ->Args({4, 0})
    ->Args({4, 1})
    ->Args({8, 0})
    ->Args({8, 1})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(2.0);
