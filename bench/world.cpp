// The single-player world: how long scene 2 takes to come up with the sub-scenes the
// streamer brings in around the first hero (their geometry, colliders and navigation tiles),
// cold (an empty data folder: the tiles are baked) and cached (the tiles read back), in wall
// time and in CPU over every thread; the CPU a whole launch of the game spends up to its
// tenth world frame (a child process, cold and cached); the game thread's cost of a steady
// frame with the player standing idle (headless, no renderer), in the peopled city and with
// its people and traffic taken out; and, on the GL ES renderer at
// 1280 x 720 (Mesa's software renderer on machines without a GPU), the draw calls and
// milliseconds per frame looking up the busiest street: the avenue through downtown past the
// park, at eye height, at the game's default quality level, with the game thread's CPU
// apart from the frame's wall time, and the engine's share of it apart from the time the GL
// driver (the software renderer) spends on the game thread; and
// that street by day beside the same street lit up at night.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "activities/MissionControl.h"
#include "content/GraphicsQuality.h"
#include "content/fx/WorldEffects.h"
#include "content/world/WorldLayout.h"
#include "content/world/WorldScene.h"
#include "engine/app/Application.h"
#include "director/FxManager.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Mesh.h"
#include "engine/render/OffscreenGlContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "population/AIManager.h"
#include "population/CarSpawner.h"
#include "population/FollowAI.h"
#include "population/ManAI.h"
#include "population/PoliceHelicopter.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kFrame = 1.f / 60.f;

std::filesystem::path ScratchData() {
    auto dir = std::filesystem::temp_directory_path() / ("korvath-bench-world-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// CPU seconds of this thread, and of the whole process (every thread).
double ThreadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ProcessCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int LoadedSubScenes() {
    int n = 0;
    for (const auto& sub : WorldLayout::kSubScenes) n += SceneManager::GetSceneByName(sub.name).isLoaded();
    return n;
}

// Loads scene 2 and steps until the streamer's first sub-scenes are in and baked.
void LoadWorld(Engine& engine) {
    SceneManager::LoadScene(WorldScene::kName);
    for (int i = 0; i < 10; ++i) engine.Step(kFrame);
}

// Hands the frame to the GL device and keeps the game thread's CPU spent inside it: the
// driver's share of the frame (with Mesa's software renderer, its vertex work and the
// hand-off to its raster threads), kept apart from the engine's and the game's own work.
class TimedDevice final : public RenderDevice {
public:
    explicit TimedDevice(RenderDevice& inner) : inner_(inner) {}
    void DrawFrame(const FrameData& frame) override {
        const double t = ThreadCpu();
        inner_.DrawFrame(frame);
        drawCpu += ThreadCpu() - t;
    }
    bool ReadPixels(int& width, int& height, std::vector<std::uint8_t>& rgba) override {
        return inner_.ReadPixels(width, height, rgba);
    }
    void Finish() override {
        const double t = ThreadCpu();
        inner_.Finish();
        drawCpu += ThreadCpu() - t;
    }
    std::string Describe() const override { return inner_.Describe(); }
    double drawCpu = 0;  // seconds

private:
    RenderDevice& inner_;
};

// One bench's world: a fresh engine context with the world's scenes registered and a scratch
// data folder, optionally drawing into an off-screen GL target. The world is loaded by the
// caller; everything is taken down again when it goes.
struct WorldBench {
    std::filesystem::path data = ScratchData();
    Engine engine;
    Engine::Scope scope{engine};
    std::unique_ptr<GlRenderDevice> device;
    std::unique_ptr<TimedDevice> timed;

    explicit WorldBench(bool headless = false) {
        Debug::SetEcho(false);
        Application::SetPersistentDataPath(data);
        if (headless) Application::SetHeadless(true);
        Screen::ReportSize(kWidth, kHeight);
        GraphicsQuality::Register();
        WorldScene::Register();
    }
    void DrawInto(const OffscreenGlContext& gl) {
        device = std::make_unique<GlRenderDevice>(gl.framebuffer());
        timed = std::make_unique<TimedDevice>(*device);
        RenderSystem::Get().SetDevice(timed.get());
    }
    ~WorldBench() {
        engine.DestroyAllObjects();
        if (device) RenderSystem::Get().SetDevice(nullptr);
        WorldScene::SetCameraPose(std::nullopt);
        std::filesystem::remove_all(data);
    }
};

// One load of the world in a fresh context; prints and returns the wall and CPU milliseconds.
struct LoadCost {
    double wallMs = 0, cpuMs = 0;
    int subScenes = 0, tiles = 0;
};

LoadCost LoadOnce(const std::filesystem::path& data) {
    Engine engine;
    Engine::Scope scope(engine);
    Application::SetPersistentDataPath(data);
    GraphicsQuality::Register();
    WorldScene::Register();
    const auto start = std::chrono::steady_clock::now();
    const double cpu = ProcessCpu();
    LoadWorld(engine);
    LoadCost c;
    c.cpuMs = (ProcessCpu() - cpu) * 1e3;
    c.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    c.subScenes = LoadedSubScenes();
    c.tiles = NavMeshWorld::Get().tileCount();
    engine.DestroyAllObjects();
    return c;
}

void ReportLoad(benchmark::State& state, const char* kind, double wallMs, double cpuMs, const LoadCost& last) {
    const double n = static_cast<double>(state.iterations());
    state.counters["wall_ms"] = wallMs / n;
    state.counters["cpu_ms"] = cpuMs / n;
    state.counters["sub_scenes"] = last.subScenes;
    state.counters["nav_tiles"] = last.tiles;
    std::printf("world: %s load with %d sub-scenes and %d navigation tiles: %.0f ms, %.0f ms CPU on all threads\n",
                kind, last.subScenes, last.tiles, wallMs / n, cpuMs / n);
}

// Cold: every load starts from an empty data folder, so the tiles are baked.
void BM_LoadWorldCold(benchmark::State& state) {
    Debug::SetEcho(false);
    double wall = 0, cpu = 0;
    LoadCost c;
    for (auto _ : state) {
        const auto data = ScratchData();
        c = LoadOnce(data);
        wall += c.wallMs;
        cpu += c.cpuMs;
        std::filesystem::remove_all(data);
    }
    ReportLoad(state, "cold", wall, cpu, c);
}
BENCHMARK(BM_LoadWorldCold)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// Cached: one untimed load bakes the tiles, the timed ones read them back.
void BM_LoadWorldCached(benchmark::State& state) {
    Debug::SetEcho(false);
    const auto data = ScratchData();
    LoadOnce(data);
    double wall = 0, cpu = 0;
    LoadCost c;
    for (auto _ : state) {
        c = LoadOnce(data);
        wall += c.wallMs;
        cpu += c.cpuMs;
    }
    ReportLoad(state, "cached", wall, cpu, c);
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_LoadWorldCached)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The game binary beside the benches (build/korvath next to build/bench/).
std::filesystem::path GameBinary() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (const char* env = std::getenv("KORVATH_BIN")) return env;
    return self.parent_path().parent_path() / "korvath";
}

// Runs the game headless into the world for ten frames; CPU of the child over all its
// threads, in milliseconds, or a negative number when it could not run.
double LaunchCpuMs(const std::filesystem::path& game, const std::filesystem::path& data) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        const int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        execl(game.c_str(), game.c_str(), "--headless", "--scene", WorldScene::kName, "--frames", "10", "--data",
              data.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage use{};
    if (wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3; };
    return ms(use.ru_utime) + ms(use.ru_stime);
}

// Launch to the tenth world frame, from an empty data folder (cold) and from one a previous
// launch filled (cached), CPU over all the game's threads.
void BM_LaunchToWorldFrame(benchmark::State& state) {
    const bool cold = state.range(0) == 0;
    const auto game = GameBinary();
    if (!std::filesystem::exists(game)) {
        state.SkipWithError(("no game binary at " + game.string()).c_str());
        return;
    }
    const auto data = ScratchData();
    if (!cold && LaunchCpuMs(game, data) < 0) {
        state.SkipWithError("the game did not run");
        return;
    }
    double total = 0;
    for (auto _ : state) {
        if (cold) std::filesystem::remove_all(data);
        const double ms = LaunchCpuMs(game, data);
        if (ms < 0) {
            state.SkipWithError("the game did not run");
            break;
        }
        total += ms;
    }
    const double ms = total / static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = ms;
    std::printf("world: launch to the tenth world frame, %s: %.0f ms CPU on all threads\n", cold ? "cold" : "cached", ms);
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_LaunchToWorldFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Steps `state`'s frames and reports the game thread's CPU per frame, and how many of those
// frames moved the main camera's view (the HUD's world markers and the still renderers
// reuse their work only while it stands still).
void MeasureSteadyFrames(benchmark::State& state, Engine& engine, const char* label) {
    std::vector<double> frames;
    int viewMoves = 0;
    std::uint64_t lastPose = 0;
    for (auto _ : state) {
        const double t = ThreadCpu();
        engine.Step(kFrame);
        frames.push_back(ThreadCpu() - t);
        const Camera* cam = Camera::main();
        const std::uint64_t pose = cam ? cam->transform()->version() : 0;
        if (pose != lastPose) ++viewMoves;
        lastPose = pose;
    }
    double cpu = 0;
    for (const double f : frames) cpu += f;
    const double ms = cpu * 1e3 / static_cast<double>(frames.size());
    // On a shared machine other work only ever adds to a frame: the quicker frames show
    // the frame's own cost best.
    std::sort(frames.begin(), frames.end());
    const double medianMs = frames[frames.size() / 2] * 1e3;
    const double quickMs = frames[frames.size() / 10] * 1e3;
    state.counters["game_thread_ms"] = ms;
    state.counters["median_ms"] = medianMs;
    state.counters["tenth_percentile_ms"] = quickMs;
    std::printf("world: %s frame %.3f ms on the game thread (headless); median %.3f ms, tenth percentile %.3f ms\n",
                label, ms, medianMs, quickMs);
    std::printf("world: the main camera's view moved in %d of %zu frames\n", viewMoves, frames.size());
    const RenderSystem& rs = RenderSystem::Get();
    std::printf("world: %d of %zu renderers kept as still by the visibility pass, %d switched off and set aside\n",
                rs.stillCount(), rs.renderers().size(), rs.setAsideCount());
}

// The game thread's CPU for one steady frame of a new game's first minutes in the world,
// headless (no render device): what the HUD, the scripts, physics and culling cost. A new
// game opens on the intro, so these frames are the intro's camera flight over the city
// (64 s; the measured frames all fall inside it) with the player standing idle below.
void BM_IdleWorldFrame(benchmark::State& state) {
    WorldBench w;
    Engine& engine = w.engine;
    LoadWorld(engine);
    for (int i = 0; i < 300; ++i) engine.Step(kFrame);  // settled: streamed in, bodies asleep
    MeasureSteadyFrames(state, engine, "idle");
}
BENCHMARK(BM_IdleWorldFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The same with the intro skipped (its skip control): the player's own first-person camera,
// the HUD showing, the player standing idle. His camera settles once he has landed, so the
// view stands still from then on.
void BM_PlayerIdleFrame(benchmark::State& state) {
    WorldBench w;
    Engine& engine = w.engine;
    LoadWorld(engine);
    if (MissionControl* story = MissionControl::Control()) story->EndCutScene();
    for (int i = 0; i < 300; ++i) engine.Step(kFrame);  // settled: streamed in, bodies asleep
    MeasureSteadyFrames(state, engine, "player idle");
}
BENCHMARK(BM_PlayerIdleFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
// The same for a fixed 300 frames, run once: for instruction counts under callgrind, where
// timing rounds would load the world again and again.
BENCHMARK(BM_PlayerIdleFrame)->Name("BM_PlayerIdleFrameCounted")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

// The same idle frame with the city emptied of its people and traffic: the crowd manager,
// the car spawners, every walker, every AI-driven car and the police helicopter taken out once
// the world has settled. What is left is the streets, the parked cars, the props, the player
// and his HUD: the cost the population adds is the difference from BM_PlayerIdleFrame.
void BM_PlayerIdleFrameEmptyStreets(benchmark::State& state) {
    WorldBench w;
    Engine& engine = w.engine;
    LoadWorld(engine);
    if (MissionControl* story = MissionControl::Control()) story->EndCutScene();
    for (int i = 0; i < 300; ++i) engine.Step(kFrame);
    // Taken out for good (switched off, the crowd manager's and the spawners' repeating jobs
    // would bring them back); pooled ones below switched-off holders too.
    if (AIManager* crowd = AIManager::Instance()) Object::Destroy(crowd->gameObject());
    for (CarSpawner* spawner : Object::FindObjectsOfType<CarSpawner>(true)) Object::Destroy(spawner->gameObject());
    for (ManAI* man : Object::FindObjectsOfType<ManAI>(true)) Object::Destroy(man->gameObject());
    for (FollowAI* driver : Object::FindObjectsOfType<FollowAI>(true)) Object::Destroy(driver->gameObject());
    for (PoliceHelicopter* heli : Object::FindObjectsOfType<PoliceHelicopter>(true)) Object::Destroy(heli->gameObject());
    for (int i = 0; i < 120; ++i) engine.Step(kFrame);  // settled again without them
    MeasureSteadyFrames(state, engine, "player idle, empty streets,");
}
BENCHMARK(BM_PlayerIdleFrameEmptyStreets)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_PlayerIdleFrameEmptyStreets)->Name("BM_PlayerIdleFrameEmptyStreetsCounted")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

// One steady frame of the world headless (no renderer, no sound device), the way
// `korvath --headless --start-world` runs it: the player in scene 2 with the streamer's
// sub-scenes in, after the loads have settled. Reports milliseconds per frame.
void BM_SteadyWorldFrameHeadless(benchmark::State& state) {
    WorldBench w(true);
    Engine& engine = w.engine;
    LoadWorld(engine);
    for (int i = 0; i < 120; ++i) engine.Step(kFrame);  // let the streamed loads settle
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.Step(kFrame);
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const double ms = totalMs / static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = ms;
    std::printf("world: steady headless frame %.2f ms\n", ms);
}
BENCHMARK(BM_SteadyWorldFrameHeadless)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// Memory: scene 2 loaded with its nearest sub-scenes and then replaced by an empty scene,
// six times over. Each round should come back to the same count of live objects (made and
// not yet freed) and the process should stop growing after the first round or two.
long ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

void BM_WorldThenEmptySceneSixTimes(benchmark::State& state) {
    Debug::SetEcho(false);
    const auto data = ScratchData();
    constexpr int kEmptyIndex = 99;
    for (auto _ : state) {
        Engine engine;
        Engine::Scope scope(engine);
        Application::SetPersistentDataPath(data);
        Application::SetHeadless(true);
        GraphicsQuality::Register();
        WorldScene::Register();
        SceneManager::RegisterScene(kEmptyIndex, "Empty", [] {});
        for (int round = 1; round <= 6; ++round) {
            LoadWorld(engine);
            const auto loaded = engine.liveObjectCount();
            SceneManager::LoadScene(kEmptyIndex);
            engine.Step(kFrame);
            engine.Step(kFrame);
            std::printf("world: round %d, %lld live objects with the world, %lld after the empty scene, %ld MB\n",
                        round, static_cast<long long>(loaded), static_cast<long long>(engine.liveObjectCount()),
                        ResidentMegabytes());
        }
        state.counters["live_after"] = static_cast<double>(engine.liveObjectCount());
        engine.DestroyAllObjects();
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_WorldThenEmptySceneSixTimes)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_BusiestStreet(benchmark::State& state) {
    OffscreenGlContext gl(kWidth, kHeight);
    if (!gl.ok()) {
        state.SkipWithError(("no OpenGL ES 3.0: " + gl.error()).c_str());
        return;
    }
    WorldBench w;
    w.DrawInto(gl);
    Engine& engine = w.engine;
    GlRenderDevice& device = *w.device;
    // North up the main avenue from the harbour end of downtown, at eye height.
    WorldScene::SetCameraPose(CameraPose{{4.f, 1.7f, -440.f}, 2.f, 0.f});
    LoadWorld(engine);
    device.Finish();
    FrameData frame;
    RenderSystem::Get().BuildFrame(frame);
    std::size_t draws = 0, props = 0;
    for (const ViewData& v : frame.views) {
        draws += v.items.size();
        for (const DrawItem& d : v.items) props += d.mesh && (d.mesh->name == "Tree" || d.mesh->name == "Fence Panel");
    }
    const std::size_t shadowDraws = frame.lighting.shadowCasters.size();
    double totalMs = 0, gameCpu = 0, drawCpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpu = ThreadCpu();
        const double drawn = w.timed->drawCpu;
        engine.Step(kFrame);
        w.timed->Finish();
        gameCpu += ThreadCpu() - cpu;
        drawCpu += w.timed->drawCpu - drawn;
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const double n = static_cast<double>(state.iterations());
    const double ms = totalMs / n;
    const double driverMs = drawCpu * 1e3 / n;
    const double gameMs = gameCpu * 1e3 / n - driverMs;
    state.counters["ms_per_frame"] = ms;
    state.counters["game_thread_ms"] = gameMs;
    state.counters["driver_ms"] = driverMs;
    state.counters["draw_calls"] = static_cast<double>(draws);
    state.counters["shadow_draws"] = static_cast<double>(shadowDraws);
    state.counters["prop_draws"] = static_cast<double>(props);
    state.SetLabel(device.Describe());
    std::printf("world: busiest street %.1f ms per frame; game thread %.2f ms of engine and game work plus %.2f ms "
                "inside the GL driver (the software renderer's share on this thread; its own threads and the "
                "waiting on them make up the rest), %zu draw calls (%zu of them trees and fences) + %zu shadow "
                "draws (%d x %d, %s)\n",
                ms, gameMs, driverMs, draws, props, shadowDraws, kWidth, kHeight, device.Describe().c_str());
}
BENCHMARK(BM_BusiestStreet)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The same street by day and then lit up at night in one run: the game thread's share of a
// frame (the engine step, which also issues the draws) and the whole frame with the GPU done.
void BM_StreetDayAndNight(benchmark::State& state) {
    OffscreenGlContext gl(kWidth, kHeight);
    if (!gl.ok()) {
        state.SkipWithError(("no OpenGL ES 3.0: " + gl.error()).c_str());
        return;
    }
    WorldBench w;
    w.DrawInto(gl);
    Engine& engine = w.engine;
    GlRenderDevice& device = *w.device;
    WorldScene::SetCameraPose(CameraPose{{4.f, 1.7f, -440.f}, 2.f, 0.f});
    WorldEffects::startHour = 12.f;
    LoadWorld(engine);
    WorldEffects::startHour = -1.f;
    struct Cost {
        double step = 0, frame = 0;
        int lights = 0;
    };
    auto measure = [&](float hour, int frames) {
        if (FxManager* fx = FxManager::Instance()) {
            fx->SetTimeOfDay(hour / 24.f);
            fx->UpdateEnvironment();
        }
        for (int i = 0; i < 10; ++i) engine.Step(kFrame);  // settle: the lights follow the hour
        device.Finish();
        Cost c;
        for (int i = 0; i < frames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            engine.Step(kFrame);
            const auto stepped = std::chrono::steady_clock::now();
            device.Finish();
            const auto done = std::chrono::steady_clock::now();
            c.step += std::chrono::duration<double, std::milli>(stepped - start).count();
            c.frame += std::chrono::duration<double, std::milli>(done - start).count();
        }
        c.step /= frames;
        c.frame /= frames;
        FrameData f;
        RenderSystem::Get().BuildFrame(f);
        c.lights = static_cast<int>(f.lighting.pointLights.size());
        return c;
    };
    Cost day, night;
    for (auto _ : state) {
        measure(12.f, 30);  // warm-up: the streamer's last loads and the GPU's first uploads
        day = measure(12.f, 60);
        night = measure(22.f, 60);
    }
    state.counters["day_step_ms"] = day.step;
    state.counters["night_step_ms"] = night.step;
    state.counters["day_frame_ms"] = day.frame;
    state.counters["night_frame_ms"] = night.frame;
    state.counters["night_lights"] = night.lights;
    std::printf("world: street by day %.1f ms game thread (%.1f ms with the GPU), at night %.1f ms (%.1f ms) with %d "
                "lights in play: the night costs %+.0f %% on the game thread\n",
                day.step, day.frame, night.step, night.frame, night.lights, (night.step / day.step - 1.0) * 100.0);
}
BENCHMARK(BM_StreetDayAndNight)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
