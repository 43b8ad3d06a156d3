// The cost of a crowd of skinned humanoids on the GL ES renderer at 1280 x 720: fifty
// walking with their animators and a head look-at toward the camera, fifteen of them in
// view (the rest behind the camera, culled), and two hundred more off screen with their
// animators switched off, as the crowd code does for people nobody sees. Reports the game
// thread's milliseconds per frame (the engine step: animation, IK, skinning palettes,
// culling and the draw submission), the whole frame with the GPU finished, and the draw
// calls of a frame; then the same crowd headless, and the two hundred switched-off people
// on their own.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "content/GraphicsQuality.h"
#include "content/characters/HeadLook.h"
#include "content/characters/Humanoid.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderDevice.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenGlContext.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kWalkers = 50, kInView = 15, kSwitchedOff = 200;

void Person(int i, Vector3 at, bool walking) {
    const Humanoid::Build builds[] = {Humanoid::Build::Man, Humanoid::Build::Woman, Humanoid::Build::Child,
                                      Humanoid::Build::Heavy, Humanoid::Build::Zombie};
    Humanoid::Clothes c;
    c.shirt = Color::HSVToRGB(static_cast<float>(i % 9) / 9.f, 0.6f, 0.85f);
    GameObject* who = Humanoid::Create("Person", Humanoid::Proportions::For(builds[i % 5]), c);
    who->transform()->SetPosition(at);
    who->transform()->SetEulerAngles({0, 180.f + static_cast<float>(i * 37 % 60) - 30.f, 0});
    Animator* a = who->GetComponent<Animator>();
    if (walking) {
        a->SetFloat("Speed", 1.3f);
        a->Play(i % 5 == 4 ? "ZombieWalk" : "Walk", 0, static_cast<float>(i % 7) / 7.f);
        who->AddComponent<HeadLook>();
    } else {
        a->SetEnabled(false);
    }
}

void BuildCrowd(bool withOffscreen) {
    GraphicsQuality::Register();
    GameObject* cam = GameObject::Create("cam");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 1.6f, -9});
    cam->transform()->LookAt(Vector3(0, 1, 0));
    cam->AddComponent<Camera>([](Camera& c) { c.farClipPlane = 200; });
    GameObject* sun = GameObject::Create("sun");
    sun->transform()->SetRotation(Quaternion::LookRotation(Vector3(0.4f, -0.7f, 0.5f)));
    sun->AddComponent<Light>([](Light& l) {
        l.type = LightType::Directional;
        l.shadows = LightShadows::Hard;
    });
    GameObject* ground = Primitives::CreatePrimitive(PrimitiveType::Plane);
    ground->transform()->SetLocalScale({6, 1, 6});
    // Fifteen in a block in front of the camera, the other thirty-five behind it.
    for (int i = 0; i < kWalkers; ++i) {
        const bool inView = i < kInView;
        const int k = inView ? i : i - kInView;
        const Vector3 at = inView ? Vector3((k % 5 - 2) * 1.6f, 0, (k / 5) * 2.f)
                                  : Vector3((k % 7 - 3) * 1.6f, 0, -14.f - (k / 7) * 2.f);
        Person(i, at, true);
    }
    if (!withOffscreen) return;
    for (int i = 0; i < kSwitchedOff; ++i) Person(i, {(i % 20 - 10) * 2.f, 0, -30.f - (i / 20) * 2.f}, false);
}

int DrawCalls() {
    FrameData frame;
    RenderSystem::Get().BuildFrame(frame);
    int n = 0;
    for (const ViewData& v : frame.views) n += static_cast<int>(v.items.size());
    // The shadow pass draws a renderer's neighbouring sub-meshes as one.
    const auto& casters = frame.lighting.shadowCasters;
    for (std::size_t i = 0; i < casters.size(); ++i) {
        const bool joins = i > 0 && casters[i].mesh == casters[i - 1].mesh && casters[i].bones == casters[i - 1].bones &&
                           casters[i].indexCount >= 0 &&
                           casters[i].indexStart == casters[i - 1].indexStart + casters[i - 1].indexCount;
        n += joins ? 0 : 1;
    }
    return n;
}

void BM_CrowdOnScreen(benchmark::State& state) {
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
    BuildCrowd(true);
    // Arg 0: the game's default quality level; arg 1: the same without multisampling, which
    // the software renderer on machines without a GPU pays for dearly.
    if (state.range(0) == 1) QualitySettings::SetAntiAliasing(0);
    for (int i = 0; i < 3; ++i) engine.Step(1.f / 60.f);
    device.Finish();
    double gameMs = 0, frameMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine.Step(1.f / 60.f);
        const auto stepped = std::chrono::steady_clock::now();
        device.Finish();
        const auto done = std::chrono::steady_clock::now();
        gameMs += std::chrono::duration<double, std::milli>(stepped - start).count();
        frameMs += std::chrono::duration<double, std::milli>(done - start).count();
    }
    const double n = static_cast<double>(state.iterations());
    const int visible = [] {
        int v = 0;
        for (Renderer* r : RenderSystem::Get().renderers()) v += r->isVisible() && dynamic_cast<SkinnedMeshRenderer*>(r);
        return v;
    }();
    const int draws = DrawCalls();
    state.counters["game_ms"] = gameMs / n;
    state.counters["frame_ms"] = frameMs / n;
    state.counters["draw_calls"] = draws;
    std::printf("characters: %.2f ms per frame on the game thread, %.1f ms with the GPU done, %d draw calls "
                "(%d walking, %d seen, %d switched off, %d x %d, %dx multisampling, %s)\n",
                gameMs / n, frameMs / n, draws, kWalkers, visible, kSwitchedOff, kWidth, kHeight,
                QualitySettings::antiAliasing(), device.Describe().c_str());
    engine.DestroyAllObjects();
    RenderSystem::Get().SetDevice(nullptr);
}

// The game thread without a device: animation, IK and culling of the same crowd.
void BM_CrowdHeadless(benchmark::State& state) {
    Engine engine;
    Engine::Scope scope(engine);
    Screen::ReportSize(kWidth, kHeight);
    BuildCrowd(state.range(0) != 0);
    engine.Step(1.f / 60.f);
    for (auto _ : state) engine.Step(1.f / 60.f);
    engine.DestroyAllObjects();
}

// Only the two hundred switched-off people (and the camera): what they cost each frame.
void BM_SwitchedOffPeople(benchmark::State& state) {
    Engine engine;
    Engine::Scope scope(engine);
    Screen::ReportSize(kWidth, kHeight);
    GameObject::Create("cam")->AddComponent<Camera>();
    for (int i = 0; i < kSwitchedOff; ++i) Person(i, {(i % 20 - 10) * 2.f, 0, -30.f - (i / 20) * 2.f}, false);
    engine.Step(1.f / 60.f);
    for (auto _ : state) engine.Step(1.f / 60.f);
    state.counters["people"] = kSwitchedOff;
    engine.DestroyAllObjects();
}

}  // namespace

BENCHMARK(BM_CrowdOnScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_CrowdHeadless)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchedOffPeople)->Unit(benchmark::kMicrosecond);
