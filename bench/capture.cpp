// The phone's photo: reading the drawn screen back (ScreenCapture) and encoding it as the
// JPEG the share writes, at 1280 x 720 and 1920 x 1080, drawn offscreen (Mesa's software
// renderer on machines without a GPU). Reports milliseconds per capture and per encode.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenGlContext.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "services/ShareImage.h"

namespace {

// A few hundred coloured boxes, so the picture is not one flat colour (JPEG time depends on it).
void BuildScene() {
    GameObject* cam = GameObject::Create("cam");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 6, -18});
    cam->transform()->LookAt(Vector3(0, 0, 8));
    cam->AddComponent<Camera>([](Camera& c) { c.clearFlags = CameraClearFlags::SolidColor; });
    GameObject* sun = GameObject::Create("sun");
    sun->transform()->SetRotation(Quaternion::LookRotation(Vector3(0.5f, -0.7f, 0.4f)));
    sun->AddComponent<Light>([](Light& l) { l.type = LightType::Directional; });
    // A grid of 20 columns and 20 rows, 1.3 apart. Height depends on i % 5 and 5 divides 20, so a
    // column keeps one height in every row. Box 399 is column 19, row 19: x = 9 * 1.3 = 11.7, y =
    // 0.5 + 4 * 0.5 = 2.5, z = 24.7, turned 6783 % 90 = 33 degrees.
    for (int i = 0; i < 400; ++i) {
        auto paint = Material::Create("Standard");
        paint->SetColor(Color::HSVToRGB(static_cast<float>(i % 37) / 37.f, 0.7f, 0.9f));
        GameObject* b = Primitives::CreatePrimitive(PrimitiveType::Cube);
        b->transform()->SetPosition({(i % 20 - 10) * 1.3f, 0.5f + (i % 5) * 0.5f, (i / 20) * 1.3f});
        b->transform()->SetLocalEulerAngles({0.f, static_cast<float>(i * 17 % 90), 0.f});
        b->GetComponent<MeshRenderer>()->SetSharedMaterial(paint);
    }
}

// An engine with the scene already drawn into an offscreen target, shared by both benches. Members
// are destroyed in reverse order, so the device goes first and the GL context, declared first,
// outlasts everything that uses it.
struct Bed {
    explicit Bed(int w, int h) : gl(w, h) {
        // Without a context device stays null; the benches test that and report gl.error().
        if (!gl.ok()) return;
        scope = std::make_unique<Engine::Scope>(engine);
        Screen::ReportSize(w, h);
        device = std::make_unique<GlRenderDevice>(gl.framebuffer());
        RenderSystem::Get().SetDevice(device.get());
        BuildScene();
        // Draw a few frames before any timing, then wait for the GPU, so the first capture doesn't
        // also pay for drawing still under way.
        for (int i = 0; i < 3; ++i) engine.Step(1.f / 60.f);
        device->Finish();
    }
    ~Bed() {
        // A null device means the constructor stopped early and there is no scene to take down.
        if (!device) return;
        // The objects go while the device is still set; the device is then unhooked before its
        // unique_ptr frees it, so the render system isn't left with a dangling pointer.
        engine.DestroyAllObjects();
        RenderSystem::Get().SetDevice(nullptr);
    }
    OffscreenGlContext gl;
    Engine engine;
    std::unique_ptr<Engine::Scope> scope;
    std::unique_ptr<GlRenderDevice> device;
};

// Args are width and height. The engine isn't stepped inside the loop, so every pass reads back
// the same drawn frame.
void BM_Capture(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Bed bed(w, h);
    if (!bed.device) {
        state.SkipWithError(("no OpenGL ES 3.0: " + bed.gl.error()).c_str());
        return;
    }
    double ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto shot = ScreenCapture::CaptureScreenshotAsTexture();
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!shot || shot->width() != w) state.SkipWithError("no screen read back");
        benchmark::DoNotOptimize(shot);
    }
    // kAvgIterations divides the summed time by the iteration count, giving milliseconds per
    // capture.
    state.counters["ms"] = benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
    std::printf("capture: %.2f ms at %d x %d\n", ms / static_cast<double>(state.iterations()), w, h);
}

void BM_EncodeJpeg(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Bed bed(w, h);
    if (!bed.device) {
        state.SkipWithError(("no OpenGL ES 3.0: " + bed.gl.error()).c_str());
        return;
    }
    // One capture outside the loop: the timed part is the encoding alone, on the same pixels each
    // time.
    auto shot = ScreenCapture::CaptureScreenshotAsTexture();
    if (!shot) {
        state.SkipWithError("no screen read back");
        return;
    }
    double ms = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<std::uint8_t> jpeg = shot->EncodeToJPG(ShareImage::kJpegQuality);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // Taken after the clock is read; the last encode's size is the one reported.
        bytes = jpeg.size();
        benchmark::DoNotOptimize(jpeg.data());
    }
    state.counters["ms"] = benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
    // The counter keeps the fraction while the printed line drops it: 250000 bytes give 244.14 and
    // 244.
    state.counters["kB"] = static_cast<double>(bytes) / 1024.0;
    std::printf("jpeg: %.2f ms at %d x %d, quality %d, %zu kB\n", ms / static_cast<double>(state.iterations()), w, h,
                ShareImage::kJpegQuality, bytes / 1024);
}

}  // namespace

// Wall time rather than the calling thread's CPU time, which would miss waits on the GPU or on a
// software renderer's own threads.
BENCHMARK(BM_Capture)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeJpeg)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->UseRealTime();
