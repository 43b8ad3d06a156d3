// Boot: how long the game takes from launch to the main menu's first frame, as a whole run of
// the game binary (a child process that quits on the menu's first frame): headless (no
// window, fixed frame time, frames as fast as they go) and, when there is a display, in a
// window on the GL ES renderer (frames held to the display as a player sees them), from an
// empty data folder each time; wall time and CPU over all the game's threads. And the part a
// return to the menu pays again: building the menu's rooftop set into a scene, the first time
// in a run (the music and materials made) and afterwards.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "content/menu/MenuScene.h"
#include "content/menu/MenuSet.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"

namespace {

// The game binary beside the benches (build/korvath next to build/bench/).
std::filesystem::path GameBinary() {
    if (const char* env = std::getenv("KORVATH_BIN")) return env;
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "korvath";
}

std::filesystem::path Scratch(const char* what) {
    return std::filesystem::temp_directory_path() / ("korvath-bench-boot-" + std::string(what) + "-" + std::to_string(::getpid()));
}

struct RunCost {
    double wallMs = -1, cpuMs = -1;
};

// One launch that quits on the menu's first frame; negative costs when it could not run.
RunCost LaunchToMenu(const std::filesystem::path& game, const std::filesystem::path& data,
                     const std::filesystem::path& script, bool window) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        const int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        // A frame limit far past the menu: the script's quit ends the run.
        if (window) {
            execl(game.c_str(), game.c_str(), "--frames", "3000", "--data", data.c_str(), "--script", script.c_str(),
                  static_cast<char*>(nullptr));
        } else {
            execl(game.c_str(), game.c_str(), "--headless", "--frames", "3000", "--data", data.c_str(), "--script",
                  script.c_str(), static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    int status = 0;
    rusage use{};
    if (wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    const auto wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3; };
    return {wall, ms(use.ru_utime) + ms(use.ru_stime)};
}

// Arg 0: headless; 1: in a window (skipped without a display).
void BM_LaunchToMenuFirstFrame(benchmark::State& state) {
    const bool window = state.range(0) == 1;
    if (window && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display for the windowed launch");
        return;
    }
    const auto game = GameBinary();
    if (!std::filesystem::exists(game)) {
        state.SkipWithError(("no game binary at " + game.string()).c_str());
        return;
    }
    const auto script = Scratch("script");
    {
        std::ofstream s(script);
        s << "1 wait scene " << MenuScene::kName << "\n1 quit\n";
    }
    const auto data = Scratch("data");
    double wall = 0, cpu = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        const RunCost c = LaunchToMenu(game, data, script, window);
        if (c.wallMs < 0) {
            state.SkipWithError("the game did not reach the menu");
            break;
        }
        wall += c.wallMs;
        cpu += c.cpuMs;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["wall_ms"] = wall / n;
    state.counters["cpu_ms"] = cpu / n;
    std::printf("boot: launch to the menu's first frame, %s, fresh data folder: %.0f ms wall, %.0f ms CPU on all threads\n",
                window ? "in a window" : "headless", wall / n, cpu / n);
    std::filesystem::remove_all(data);
    std::filesystem::remove(script);
}
BENCHMARK(BM_LaunchToMenuFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The rooftop set built into an empty scene: the first build of a run, then later ones.
void BM_BuildMenuSet(benchmark::State& state) {
    Debug::SetEcho(false);
    Engine engine;
    Engine::Scope scope(engine);
    const auto first0 = std::chrono::steady_clock::now();
    MenuSet::Build();
    const double first = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first0).count();
    engine.DestroyAllObjects();
    engine.Step(1.f / 60.f);
    double later = 0;
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        MenuSet::Build();
        later += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
        state.PauseTiming();
        engine.DestroyAllObjects();
        engine.Step(1.f / 60.f);
        state.ResumeTiming();
    }
    const double each = later / static_cast<double>(state.iterations());
    state.counters["first_ms"] = first;
    state.counters["later_ms"] = each;
    std::printf("boot: building the menu set, first in a run: %.1f ms, on a return: %.1f ms\n", first, each);
    Debug::SetEcho(true);
}
BENCHMARK(BM_BuildMenuSet)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
