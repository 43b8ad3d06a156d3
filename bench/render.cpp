// Frame time of a busy scene on the GL ES renderer: 2,000 boxes and 500 particles at
// 1280 x 720, drawn offscreen (on machines without a GPU that is Mesa's software renderer).
// Reports milliseconds per frame; the game's default quality level (with sun shadows) is on.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>

#include "content/GraphicsQuality.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenGlContext.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kBoxes = 2000;
constexpr int kParticles = 500;

// Fills the current engine with the camera, sun, boxes and particles. It runs after the engine
// scope is entered and the device is set.
void BuildScene() {
    GraphicsQuality::Register();
    RenderSettings& rs = RenderSettings::current();
    rs.ambientMode = AmbientMode::Trilight;
    rs.fog = true;
    rs.fogColor = Color(0.7f, 0.8f, 0.9f);
    rs.fogDensity = 0.01f;

    GameObject* cam = GameObject::Create("cam");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 25, -70});
    cam->transform()->LookAt(Vector3(0, 0, 10));
    cam->AddComponent<Camera>([](Camera& c) {
        c.farClipPlane = 400;
        c.clearFlags = CameraClearFlags::SolidColor;
    });
    GameObject* sun = GameObject::Create("sun");
    sun->transform()->SetRotation(Quaternion::LookRotation(Vector3(0.5f, -0.7f, 0.4f)));
    sun->AddComponent<Light>([](Light& l) {
        l.type = LightType::Directional;
        l.shadows = LightShadows::Hard;
    });

    // A 50 x 40 grid of boxes in eight shared colours.
    std::array<std::shared_ptr<Material>, 8> paints;
    // Hues are spread evenly round the colour wheel: i = 2 gives 0.25. Boxes share these eight
    // materials instead of owning one each.
    for (int i = 0; i < 8; ++i) {
        paints[i] = Material::Create("Standard");
        paints[i]->SetColor(Color::HSVToRGB(i / 8.f, 0.6f, 0.9f));
    }
    for (int i = 0; i < kBoxes; ++i) {
        GameObject* b = Primitives::CreatePrimitive(PrimitiveType::Cube);
        // Column is i % 50, row is i / 50 in whole numbers, and the height cycles through three
        // levels. Box 57 is column 7, row 1, level 0, so it sits at (-39.6, 0.5, -7.8).
        b->transform()->SetPosition({(i % 50 - 25) * 2.2f, 0.5f + (i % 3) * 0.4f, (i / 50) * 2.2f - 10.f});
        b->GetComponent<MeshRenderer>()->SetSharedMaterial(paints[i % 8]);
    }
    GameObject* fx = GameObject::Create("fx");
    fx->transform()->SetPosition({0, 3, 0});
    fx->AddComponent<ParticleSystem>([](ParticleSystem& p) {
        // No steady emission: the particles come from the single Emit below, and the huge lifetime
        // keeps them alive for the whole run, so every timed frame has the same load.
        p.rateOverTime = 0;
        p.maxParticles = kParticles;
        p.startLifetime = 1e6f;
        p.startSpeed = {0.5f, 2.f};
        p.startSize = 0.6f;
        p.shapeAngle = 60;
        // A fixed seed keeps the burst the same from run to run.
        p.randomSeed = 11;
    });
    fx->GetComponent<ParticleSystem>()->Emit(kParticles);
}

// Sets up the offscreen context first, since the device is built on its framebuffer, then the
// engine, device and scene. Without a usable context the benchmark is skipped before any of those
// exist.
void BM_RenderBoxesAndParticles(benchmark::State& state) {
    OffscreenGlContext gl(kWidth, kHeight);
    if (!gl.ok()) {
        state.SkipWithError(("no OpenGL ES 3.0: " + gl.error()).c_str());
        return;
    }
    Engine engine;
    Engine::Scope scope(engine);
    Screen::ReportSize(kWidth, kHeight);
    GlRenderDevice device(gl.framebuffer());
    RenderSystem::Get().SetDevice(&device);
    BuildScene();
    for (int i = 0; i < 3; ++i) engine.Step(1.f / 60.f);  // uploads and warm-up
    // Waits for the warm-up drawing, so its cost does not spill into the first timed frame.
    device.Finish();
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.Step(1.f / 60.f);
        // GL may return before the drawing is done, so the wait belongs inside the timed span;
        // without it mostly the submission would be measured.
        device.Finish();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // kAvgIterations divides the total by the iteration count: 300 ms over 100 frames reports 3.
    state.counters["ms_per_frame"] = benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
    state.SetLabel(device.Describe());
    std::printf("render: %.1f ms per frame (%d boxes, %d particles, %d x %d, %s)\n",
                totalMs / static_cast<double>(state.iterations()), kBoxes, kParticles, kWidth, kHeight,
                device.Describe().c_str());
    engine.DestroyAllObjects();
    // The device is a local about to be destroyed, so the render system must let go of its address
    // before the function returns.
    RenderSystem::Get().SetDevice(nullptr);
}

}  // namespace

// Real time makes the library judge the three-second minimum by the wall clock, which includes
// waiting on the renderer that this thread's CPU time would miss.
BENCHMARK(BM_RenderBoxesAndParticles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
