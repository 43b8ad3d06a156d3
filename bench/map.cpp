// The map pictures, headless: building the painted ground (the full map's and the minimap's
// shared texture) and laying the areas as images, with the texture's memory; and the per-frame
// cost of the minimap with ten police cars keeping their icons on it (the minimap's follow,
// turn and zoom, the ten icons' updates, layout and the quads handed to the overlay batch),
// against the same HUD without the police.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "content/director/WorldDirector.h"
#include "content/hud/Hud.h"
#include "content/hud/MapPicture.h"
#include "director/GameManager.h"
#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/OverlayBatch.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/RectTransform.h"
#include "interface/PoliceLocatorUI.h"
#include "interface/UIManager.h"
#include "player/PlayerController.h"

namespace {

// The argument is metres per texel, so a smaller one means a larger picture: going from 4 to 2
// doubles each side and gives about four times the texels to paint.
void BM_PaintGround(benchmark::State& state) {
    const float metres = static_cast<float>(state.range(0));
    std::size_t bytes = 0;
    int w = 0, h = 0;
    for (auto _ : state) {
        auto tex = MapPicture::Paint(MapPicture::Mainland(), MapPicture::kMainlandExtent, metres);
        w = tex->width(), h = tex->height();
        // Four bytes a texel. The cast comes first so the product is formed in size_t, not int;
        // 1000 x 1000 would give 4,000,000 bytes, shown as 3.8 MB.
        bytes = static_cast<std::size_t>(w) * h * 4;
        // Keeps the compiler from treating the painted result as unused.
        benchmark::DoNotOptimize(tex);
    }
    state.counters["texels"] = static_cast<double>(w) * h;
    state.counters["MB_cpu_copy"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    std::printf("map ground at %.0f m a texel: %d x %d, %.1f MB (and as much again on the GPU)\n", metres, w, h,
                static_cast<double>(bytes) / (1024.0 * 1024.0));
}
BENCHMARK(BM_PaintGround)->Arg(5)->Arg(4)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LayAreas(benchmark::State& state) {
    Engine engine;
    Engine::Scope scope(engine);
    GameObject* canvas = DefaultControls::CreateCanvas("HUD", {1280, 720});
    std::size_t n = 0;
    // Creating the parent, laying both areas and destroying them are all inside the timed loop, so
    // Time is the cost of the full cycle.
    for (auto _ : state) {
        GameObject* picture = DefaultControls::CreateUIObject("Picture", canvas);
        MapPicture::Lay(picture, MapPicture::Mainland(), 0.428f, MapPicture::kFullMapOrigin);
        // Same scale and origin as the mainland, so the two areas line up in one picture.
        MapPicture::Lay(picture, MapPicture::Island(), 0.428f, MapPicture::kFullMapOrigin);
        // Must be read before the destroy below, after which the picture can no longer be used.
        n = picture->transform()->childCount();
        // No frame is stepped in this loop, so the picture goes at once and each pass starts from
        // an empty canvas.
        Object::DestroyImmediate(picture);
    }
    state.counters["images"] = static_cast<double>(n);
}
BENCHMARK(BM_LayAreas)->Unit(benchmark::kMillisecond);

void MiniMapFrame(benchmark::State& state, int police) {
    Debug::SetEcho(false);
    Engine engine;
    Engine::Scope scope(engine);
    const auto dir = std::filesystem::temp_directory_path() / "korvath-bench-map";
    // Both runs use this one folder; emptying it before the world is built keeps anything saved by
    // an earlier run out of this one.
    std::filesystem::remove_all(dir);
    Application::SetPersistentDataPath(dir.string());
    Screen::ReportSize(1280, 720);
    WorldDirector::Setup setup;
    setup.heroPoints[0] = Vector3(0.f, 0.f, -8.f);
    setup.heroPoints[1] = Vector3(6.f, 0.f, -8.f);
    GameManager* gm = WorldDirector::Build(setup);
    UIManager* ui = Hud::Build();
    std::vector<Transform*> cars;
    for (int i = 0; i < police; ++i) {
        GameObject* car = GameObject::Create("Police Car");
        car->transform()->SetPosition({-60.f + 12.f * i, 0.f, 20.f});
        // Each car gets its own copy of the icon, parented to the minimap, so the HUD has to be
        // built before this loop.
        GameObject* icon = Object::Instantiate(ui->popoCarLocator.get(), ui->miniMap->transform());
        icon->SetActive(true);
        car->AddComponent<PoliceLocatorUI>()->uiCar = icon->transform();
        cars.push_back(car->transform());
    }
    // Five untimed frames keep the start-up work out of the measurement.
    for (int i = 0; i < 5; ++i) engine.Step(1.f / 60.f);
    Transform* body = gm->player->transform();
    double totalMs = 0;
    // Scripted time, a sixtieth of a second per pass whatever the frame really took, so the route
    // doesn't depend on the machine's speed.
    float t = 0.f;
    for (auto _ : state) {
        t += 1.f / 60.f;
        // The player walks and turns; the police cars drive round him, so every icon moves.
        body->SetPosition({10.f * t, 1.f, -8.f});
        body->SetEulerAngles({0.f, 20.f * t, 0.f});
        for (std::size_t i = 0; i < cars.size(); ++i) {
            // With i = 3 and t = 2 the car is at x = -60 + 36 + 16 = -8, z = 26, and the next line
            // turns it to 60 + 30 = 90 degrees.
            cars[i]->SetPosition({-60.f + 12.f * i + 8.f * t, 0.f, 20.f + 3.f * t});
            cars[i]->SetEulerAngles({0.f, 30.f * t + 10.f * i, 0.f});
        }
        // Started after the moves, so ms_per_frame covers the engine step alone, while the Time
        // column includes the moves too.
        const auto start = std::chrono::steady_clock::now();
        engine.Step(1.f / 60.f);
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const double perFrame = totalMs / static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = perFrame;
    // The count from the final frame, not an average over the run.
    state.counters["quads"] = static_cast<double>(OverlayBatch::lastFrame().size());
    std::printf("minimap with %d police icons: %.3f ms per whole HUD frame (%zu quads)\n", police, perFrame,
                OverlayBatch::lastFrame().size());
}

void BM_MiniMapFrame(benchmark::State& state) { MiniMapFrame(state, static_cast<int>(state.range(0))); }
// With a minimum time the library may call the function again with more iterations, so the world
// is rebuilt and the line printed each time.
BENCHMARK(BM_MiniMapFrame)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
