#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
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

namespace {
// A script must be a file we can read; a folder or a missing file is a mistake on the
// command line, not an empty script.
bool CheckScript(const std::string& path) {
    if (path.empty()) return true;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        Debug::LogErrorF("--script ", path, " is a folder, not an input script");
        return false;
    }
    if (!std::filesystem::is_regular_file(path, ec) || !std::ifstream(path)) {
        Debug::LogErrorF("--script ", path, " cannot be read");
        return false;
    }
    return true;
}

bool CheckScene(const std::string& name) {
    if (name.empty() || SceneManager::BuildIndexOfName(name) >= 0) return true;
    std::string known;
    for (const std::string& n : SceneManager::sceneNames()) known += (known.empty() ? "" : ", ") + n;
    Debug::LogErrorF("--scene ", name, ": there is no scene of that name (scenes: ", known, ")");
    return false;
}
}  // namespace

int RunApp(AppBackend& backend, const AppOptions& options, void (*boot)(const AppOptions&)) {
    Engine engine;
    Engine::Scope scope(engine);
    if (!options.dataDir.empty()) Application::SetPersistentDataPath(options.dataDir);
    if (!CheckScript(options.script)) return 2;
    if (!backend.Init(options)) return 1;
    for (auto hook : StartHooks()) hook(options);
    Application::pauseChanged().Add([&engine](bool paused) {
        engine.lifecycle().BroadcastApplicationPause(paused);
    });
    try {
        if (boot) boot(options);
        // Boot registers the scenes, so only now can the name be checked.
        if (!CheckScene(options.scene)) {
            engine.DestroyAllObjects();
            backend.Shutdown();
            return 2;
        }
        // Asked for after boot's own load, so it is the one that stays.
        if (!options.scene.empty()) SceneManager::LoadScene(options.scene);
    } catch (const std::exception& e) {
        Debug::LogErrorF("boot failed: ", e.what());
        backend.Shutdown();
        return 1;
    }
    int exitCode = 0;
    bool shot = false;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = Clock::now();
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (!backend.PumpEvents()) break;
        if (options.realTime && options.headless) {
            // Frame n begins n frame times after the first; a slow frame is not made up twice.
            const auto due = started + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(frame * double(backend.FrameTime())));
            std::this_thread::sleep_until(due);
        }
        engine.Step(backend.FrameTime());
        if (!options.screenshot.empty() && options.frames >= 0 && frame == options.frames - 1) {
            shot = backend.SaveScreenshot(options.screenshot);
        }
        backend.Present();
        if (Application::isQuitRequested()) break;
    }
    // An asked-for picture that is not there is a failed run, whatever stopped it.
    if (!options.screenshot.empty() && !shot) {
        Debug::LogErrorF("screenshot ", options.screenshot, " was not written");
        exitCode = 1;
    } else if (shot) {
        Debug::LogF("screenshot written to ", options.screenshot);
    }
    engine.lifecycle().BroadcastApplicationQuit();
    Application::NotifyQuit();
    engine.DestroyAllObjects();
    backend.Shutdown();
    return exitCode;
}
