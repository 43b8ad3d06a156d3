#include <algorithm>
#include <exception>
#include <vector>

#include "engine/app/AppBackend.h"
#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/app/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneManager.h"

namespace {
std::vector<void (*)(const AppOptions&)>& StartHooks() {
    static std::vector<void (*)(const AppOptions&)> hooks;
    return hooks;
}
}  // namespace

void AddAppStartHook(void (*hook)(const AppOptions& options)) {
    auto& hooks = StartHooks();
    if (hook && std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

int RunApp(AppBackend& backend, const AppOptions& options, void (*boot)(const AppOptions&)) {
    Engine engine;
    Engine::Scope scope(engine);
    if (!options.dataDir.empty()) Application::SetPersistentDataPath(options.dataDir);
    if (!backend.Init(options)) return 1;
    for (auto hook : StartHooks()) hook(options);
    Application::pauseChanged().Add([&engine](bool paused) {
        engine.lifecycle().BroadcastApplicationPause(paused);
    });
    try {
        if (boot) boot(options);
        // Asked for after boot's own load, so it is the one that stays.
        if (!options.scene.empty()) SceneManager::LoadScene(options.scene);
    } catch (const std::exception& e) {
        Debug::LogErrorF("boot failed: ", e.what());
        backend.Shutdown();
        return 1;
    }
    int exitCode = 0;
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (!backend.PumpEvents()) break;
        engine.Step(backend.FrameTime());
        if (!options.screenshot.empty() && options.frames >= 0 && frame == options.frames - 1) {
            if (!backend.SaveScreenshot(options.screenshot)) exitCode = 1;
        }
        backend.Present();
        if (Application::isQuitRequested()) break;
    }
    engine.lifecycle().BroadcastApplicationQuit();
    Application::NotifyQuit();
    engine.DestroyAllObjects();
    backend.Shutdown();
    return exitCode;
}
